// How far a colour stands out from another, as WCAG measures it: for the
// tests that hold the palette to its contrasts. Apart from palette.cpp, so
// that the program, which only writes the colours, needs no pow().
#include <algorithm>
#include <cmath>

#include "pictures/palette.h"

namespace rules {

namespace {

double linear(uint8_t channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

double relative_luminance(Rgb colour) {
  return 0.2126 * linear(colour.red) + 0.7152 * linear(colour.green) +
         0.0722 * linear(colour.blue);
}

double contrast_ratio(Rgb one, Rgb other) {
  const double a = relative_luminance(one), b = relative_luminance(other);
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

}  // namespace rules
