/*
 * Spells a colour as CSS hex text, red first, then green and blue.
 */
#include "pictures/palette.h"

namespace rules {

std::string css_colour(Rgb colour) {
  constexpr char digits[] = "0123456789abcdef";
  std::string text = "#";
  for (const uint8_t channel : {colour.red, colour.green, colour.blue}) {
    // High nibble first, even when zero: 0x0b gives "0b".
    text += digits[channel >> 4];
    text += digits[channel & 0xF];
  }
  return text;
}

}  // namespace rules
