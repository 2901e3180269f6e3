// The eleven status-line texts: label and key-name pairs with an attribute placeholder after
// each 0x01 byte, which start-up replaces by colour entry 0.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "app/state/app_state.hpp"

namespace tevor::app {

// The texts as constants, placeholders still "6".
const std::array<std::string, kStatusTextCount>& statusTextTemplates();

// Replaces the byte after every 0x01 by colour. The texts are read as 0-terminated, so a
// colour 0 cuts a text short after its first 0x01.
void colourStatusTexts(std::string& text, uint8_t colour);

}  // namespace tevor::app
