// Every colour of the page against the page it is drawn on, light and
// dark, by WCAG's contrast ratio.
#include <gtest/gtest.h>

#include "pictures/palette.h"

namespace {

TEST(Palette, ContrastIsMeasuredAsWcagHasIt) {
  EXPECT_DOUBLE_EQ(rules::relative_luminance({0, 0, 0}), 0);
  EXPECT_DOUBLE_EQ(rules::relative_luminance({255, 255, 255}), 1);
  EXPECT_NEAR(rules::contrast_ratio({0, 0, 0}, {255, 255, 255}), 21, 1e-9);
  EXPECT_NEAR(rules::contrast_ratio({255, 255, 255}, {0, 0, 0}), 21, 1e-9);
  EXPECT_NEAR(rules::contrast_ratio({0x77, 0x77, 0x77}, {255, 255, 255}), 4.48,
              0.01);
  EXPECT_NEAR(rules::contrast_ratio({255, 0, 0}, {255, 255, 255}), 4.0, 0.01);
  // The terminal's orange on a white page, which is why the page has its
  // own colours.
  EXPECT_LT(rules::contrast_ratio({0xff, 0xaf, 0x00}, {255, 255, 255}), 3);
}

TEST(Palette, EveryColourStandsOutFromItsPage) {
  for (const rules::Ink& ink : rules::inks) {
    EXPECT_GE(rules::contrast_ratio(ink.light, rules::light_page),
              ink.least_contrast)
        << ink.name << " on the light page";
    EXPECT_GE(rules::contrast_ratio(ink.dark, rules::dark_page),
              ink.least_contrast)
        << ink.name << " on the dark page";
    EXPECT_GE(ink.least_contrast, 3) << ink.name;
  }
}

TEST(Palette, TheTaxaHaveTheirColours) {
  std::size_t taxa = 0;
  for (const rules::Ink& ink : rules::inks)
    taxa += ink.name.starts_with("taxon") ? 1 : 0;
  EXPECT_EQ(taxa, rules::taxon_inks);
}

TEST(Palette, ColoursAreWrittenForCss) {
  EXPECT_EQ(rules::css_colour({0x0b, 0x62, 0xb0}), "#0b62b0");
  EXPECT_EQ(rules::css_colour({0, 0, 0}), "#000000");
  EXPECT_EQ(rules::css_colour({255, 255, 255}), "#ffffff");
}

}  // namespace
