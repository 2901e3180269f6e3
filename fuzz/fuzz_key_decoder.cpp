// Fuzz target for the key decoder: any bytes from the terminal, fed at once, one byte per read
// and in uneven reads, give the same events; every key is a PC key code; and once the ESC
// timeout has passed nothing is left waiting, whatever came before.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/terminal/key_decoder.hpp"

using tevor::platform::terminal::DecoderOptions;
using tevor::platform::terminal::KeyDecoder;
using tevor::platform::terminal::KeyEvent;

namespace {

std::vector<KeyEvent> drain(KeyDecoder& d) {
  std::vector<KeyEvent> out;
  while (d.hasEvent()) out.push_back(d.nextEvent());
  return out;
}

// Feeds the bytes in reads of the given lengths (cycled), with no time passing between them,
// then lets the timeout pass.
std::vector<KeyEvent> decode(const DecoderOptions& options, std::string_view bytes,
                             const std::vector<std::size_t>& reads) {
  KeyDecoder d(options);
  std::vector<KeyEvent> events;
  std::size_t at = 0;
  for (std::size_t i = 0; at < bytes.size(); ++i) {
    const std::size_t n = std::min(reads[i % reads.size()], bytes.size() - at);
    d.feed(bytes.substr(at, n));
    at += n;
    for (const KeyEvent& e : drain(d)) events.push_back(e);
  }
  d.tick(options.escTimeoutMs + 1);
  d.tick(1000);
  for (const KeyEvent& e : drain(d)) events.push_back(e);
  if (d.waiting()) std::abort();  // the timeout must end whatever was pending
  return events;
}

}  // namespace

extern "C" const char* __ubsan_default_options() {
  return "halt_on_error=1:print_stacktrace=1";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  DecoderOptions options;
  options.kbs = (data[0] & 1) != 0 ? 0x08 : 0x7F;
  options.linuxConsole = (data[0] & 2) != 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

  const auto whole = decode(options, bytes, {bytes.size() + 1});
  for (const KeyEvent& e : whole) {
    if (e.kind == KeyEvent::Kind::kKey && (e.key == 0 || e.key > 511)) std::abort();
  }
  if (decode(options, bytes, {1}) != whole) std::abort();
  // Reads of uneven lengths taken from the first byte.
  const std::vector<std::size_t> uneven = {std::size_t{1} + (data[0] >> 4), 2, 5, 3};
  if (decode(options, bytes, uneven) != whole) std::abort();

  // Time passing between reads may end a sequence early, but never leaves the decoder stuck.
  KeyDecoder d(options);
  for (std::size_t at = 0; at < bytes.size(); at += 3) {
    d.feed(bytes.substr(at, 3));
    d.tick(static_cast<int>(bytes[at] & 31));
    drain(d);
  }
  d.tick(1000);
  drain(d);
  if (d.waiting()) std::abort();
  return 0;
}
