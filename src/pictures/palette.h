// The page's colours: one meaning each, as in the terminal pictures, for a
// light page and for a dark one. Every colour that text or a mark is drawn
// in keeps a contrast of at least 3:1 against its page (text 4.5:1), by
// WCAG's relative luminance. Pure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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

// The report's taxa take taxon_inks colours in turn, in the terminal's
// order of hues: bluish green, vermillion, reddish purple, sky blue, ochre.
constexpr std::size_t taxon_inks = 5;

constexpr Ink inks[] = {
    {"text", {0x1b, 0x1b, 0x1f}, {0xe8, 0xe8, 0xea}, 4.5},
    // The axis, elements outside the interval, earlier passes.
    {"muted", {0x5c, 0x63, 0x70}, {0xa0, 0xa6, 0xb0}, 4.5},
    {"members", {0x0b, 0x62, 0xb0}, {0x5e, 0xb1, 0xff}, 3},
    {"center", {0xb3, 0x54, 0x00}, {0xff, 0xa2, 0x3d}, 3},
    {"taxon1", {0x00, 0x77, 0x5a}, {0x35, 0xc9, 0xa0}, 3},
    {"taxon2", {0xc1, 0x44, 0x0e}, {0xff, 0x84, 0x55}, 3},
    {"taxon3", {0xa3, 0x46, 0x7f}, {0xec, 0x8f, 0xc6}, 3},
    {"taxon4", {0x1f, 0x6e, 0xa8}, {0x7f, 0xc6, 0xf2}, 3},
    {"taxon5", {0x7f, 0x66, 0x00}, {0xe3, 0xc2, 0x4a}, 3},
};

// WCAG 2's relative luminance, 0 for black to 1 for white.
double relative_luminance(Rgb colour);
// (lighter + 0.05) / (darker + 0.05): 1 to 21.
double contrast_ratio(Rgb one, Rgb other);
// "#rrggbb".
std::string css_colour(Rgb colour);

}  // namespace rules
