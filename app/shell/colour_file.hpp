// The colour file ("color" or "mono"): ten 16-bit little-endian attribute words; the end of
// the file or a word 0xFFFF stores 0xFFFF and ends the reading, later entries stay 0.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "app/state/app_state.hpp"

namespace tevor::app {

std::array<uint16_t, kColourEntries> parseColourScheme(std::span<const uint8_t> bytes);

// Reads the file at path into appState().colourScheme and remembers the path; false when it
// cannot be read.
bool loadColourFile(const std::string& path);

}  // namespace tevor::app
