/*
 * Undoes the sRGB encoding of a colour's channels, weighs them into one luminance and compares two
 * such luminances as a contrast ratio; separately, it spells a colour as CSS hex.
 */
#include "rules/palette.h"

#include <algorithm>
#include <cmath>

namespace rules {

namespace {

double linear(uint8_t channel) {
  const double c = channel / 255.0;
  // Dark channels take the straight segment: 10 (0.0392) is divided, 11 (0.0431) goes through the
  // power.
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

double relative_luminance(Rgb colour) {
  return 0.2126 * linear(colour.red) + 0.7152 * linear(colour.green) +
         0.0722 * linear(colour.blue);
}

double contrast_ratio(Rgb one, Rgb other) {
  const double a = relative_luminance(one), b = relative_luminance(other);
  // The lighter goes on top, so argument order doesn't matter: 1 for equal luminances, 21 for
  // black and white. The 0.05 also keeps black from dividing by zero.
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

std::string css_colour(Rgb colour) {
  constexpr char digits[] = "0123456789abcdef";
  std::string text = "#";
  for (const uint8_t channel : {colour.red, colour.green, colour.blue}) {
    // High digit first, and a leading zero is kept, so 10 gives "0a" and the text is always seven
    // characters.
    text += digits[channel >> 4];
    text += digits[channel & 0xF];
  }
  return text;
}

}  // namespace rules
