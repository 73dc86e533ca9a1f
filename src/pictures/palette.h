// The page's colours: one meaning each, as in the terminal pictures, for a
// light page and for a dark one. Every colour that text or a mark is drawn
// in keeps a contrast of at least 3:1 against its page (text 4.5:1), by
// WCAG's relative luminance. Pure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "pictures/taxon_colours.h"

namespace rules {

struct Rgb {
  uint8_t red, green, blue;
};

// A colour with one meaning, on a light page and on a dark one.
struct Ink {
  std::string_view name;  // its CSS custom property, --name
  Rgb light, dark;
  double least_contrast;  // against its page's background
};

constexpr Rgb light_page{0xff, 0xff, 0xff}, dark_page{0x16, 0x18, 0x1d};

// The report's taxa take the terminal's taxon_colours hues, as its rule
// assigns them (pictures/taxon_colours.h): bluish green, vermillion, blue,
// orange, mauve, sky blue, brown, plum. Their names are text in the
// summary's table, so each stands out as text does.
constexpr std::size_t taxon_inks = taxon_colours;

constexpr Ink inks[] = {
    {"text", {0x1b, 0x1b, 0x1f}, {0xe8, 0xe8, 0xea}, 4.5},
    // The axis, elements outside the interval, earlier passes.
    {"muted", {0x5c, 0x63, 0x70}, {0xa0, 0xa6, 0xb0}, 4.5},
    {"members", {0x0b, 0x62, 0xb0}, {0x5e, 0xb1, 0xff}, 3},
    {"center", {0xb3, 0x54, 0x00}, {0xff, 0xa2, 0x3d}, 3},
    {"taxon1", {0x1c, 0x83, 0x69}, {0x00, 0xba, 0x9a}, 4.5},
    {"taxon2", {0x92, 0x3d, 0x00}, {0xd6, 0x60, 0x00}, 4.5},
    {"taxon3", {0x06, 0x60, 0xfc}, {0x2d, 0x7d, 0xfe}, 4.5},
    {"taxon4", {0x9f, 0x6a, 0x00}, {0xff, 0xb0, 0x03}, 4.5},
    {"taxon5", {0x8a, 0x69, 0x97}, {0xb4, 0x8e, 0xbd}, 4.5},
    {"taxon6", {0x3c, 0x6c, 0x6d}, {0x00, 0xd7, 0xff}, 4.5},
    {"taxon7", {0x89, 0x55, 0x49}, {0x9d, 0x7b, 0x75}, 4.5},
    {"taxon8", {0x73, 0x46, 0x87}, {0x9c, 0x78, 0x8f}, 4.5},
};

// WCAG 2's relative luminance, 0 for black to 1 for white.
double relative_luminance(Rgb colour);
// (lighter + 0.05) / (darker + 0.05): 1 to 21.
double contrast_ratio(Rgb one, Rgb other);
// "#rrggbb".
std::string css_colour(Rgb colour);

}  // namespace rules
