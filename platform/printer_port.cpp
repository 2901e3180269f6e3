// Printer ports: device names and the status query.
#include "platform/printer_port.hpp"

#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace tevor::platform {

namespace {
std::function<uint8_t(int)>& statusSource() {
  static std::function<uint8_t(int)> source;
  return source;
}
}  // namespace

std::string printerDevicePath(int port) {
  return "/dev/lp" + std::to_string(port);
}

uint8_t biosStatusFromRegister(int registerBits) {
  return static_cast<uint8_t>((registerBits ^ (kPrinterIoError | kPrinterAcknowledge)) & 0xF8);
}

uint8_t printerStatus(int port) {
  if (statusSource()) return statusSource()(port);
  constexpr uint8_t kMissing = kPrinterTimeOut | kPrinterIoError;
  // O_NONBLOCK: opening a parallel port waits for the printer otherwise.
  const int fd = ::open(printerDevicePath(port).c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return kMissing;
  int reg = 0;
  const int rc = ::ioctl(fd, LPGETSTATUS, &reg);
  ::close(fd);
  return rc < 0 ? kMissing : biosStatusFromRegister(reg);
}

bool printerReady(uint8_t status) {
  constexpr uint8_t kBad = kPrinterTimeOut | kPrinterIoError | kPrinterOutOfPaper;
  constexpr uint8_t kNeeded = kPrinterNotBusy | kPrinterSelected;
  return (status & kBad) == 0 && (status & kNeeded) == kNeeded;
}

void setPrinterStatusSource(std::function<uint8_t(int port)> source) {
  statusSource() = std::move(source);
}

}  // namespace tevor::platform
