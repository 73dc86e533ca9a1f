// Fitting a line of words into a width: whole words only.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "text/words.h"

namespace {

struct FitCase {
  const char* text;
  // Counted in characters, with the limit included: "radius 8" has eight and fits a width of 8.
  std::size_t width;
  const char* fitted;
};

class FitWords : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitWords, KeepsWholeWords) {
  EXPECT_EQ(rules::fit_words(GetParam().text, GetParam().width),
            GetParam().fitted);
}

// At width 9 "the radius" is one character too long, so the fit drops back to "the". At 14 the cut
// falls just after a space, which goes too, as does a comma, colon or semicolon left at the end.
INSTANTIATE_TEST_SUITE_P(
    Table, FitWords,
    ::testing::Values(FitCase{"radius 8", 8, "radius 8"},  // fits exactly
                      FitCase{"radius 8", 80, "radius 8"},
                      FitCase{"the radius is 8", 13, "the radius is"},
                      FitCase{"the radius is 8", 14, "the radius is"},
                      FitCase{"the radius is 8", 9, "the"},
                      FitCase{"radius, center", 12, "radius"},  // no comma
                      FitCase{"a: b", 3, "a"}, FitCase{"a; b", 3, "a"},
                      FitCase{"unbreakable", 5, ""},  // say nothing instead
                      FitCase{"", 0, ""}));

struct WrapCase {
  const char* text;
  std::size_t width;
  // Empty for empty text, rather than holding one empty line.
  std::vector<std::string> lines;
};

class WrapWords : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapWords, BreaksBetweenWordsAndLosesNothing) {
  EXPECT_EQ(rules::wrap_lines(GetParam().text, GetParam().width),
            GetParam().lines);
}

// The number with its comma takes 18 columns, one over the width of 17, so the comma opens the
// next line, which then fills exactly 17. A word longer than the width is cut into full pieces, 5
// + 5 + 1 letters for "unbreakable".
INSTANTIATE_TEST_SUITE_P(
    Table, WrapWords,
    ::testing::Values(
        WrapCase{"radius 8", 8, {"radius 8"}},  // fits exactly
        WrapCase{"the radius is 8", 13, {"the radius is", "8"}},
        WrapCase{"the radius is 8", 14, {"the radius is", "8"}},
        WrapCase{"10 x 0.9 = 8.999999761581421, truncated to 8.",
                 17,
                 {"10 x 0.9 =", "8.999999761581421", ", truncated to 8."}},
        WrapCase{"a  b", 1, {"a", "b"}},  // the spaces at a break go
        WrapCase{"unbreakable", 5, {"unbre", "akabl", "e"}},
        WrapCase{"x", 0, {"x"}},  // a column at the least
        WrapCase{"", 10, {}}));

}  // namespace
