// Fitting a line of words into a width: whole words only.
#include <string>

#include <gtest/gtest.h>

#include "words.h"

namespace {

struct FitCase {
  const char* text;
  std::size_t width;
  const char* fitted;
};

class FitWords : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitWords, KeepsWholeWords) {
  EXPECT_EQ(rules::fit_words(GetParam().text, GetParam().width),
            GetParam().fitted);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FitWords,
    ::testing::Values(FitCase{"radius 8", 8, "radius 8"},  // fits exactly
                      FitCase{"radius 8", 80, "radius 8"},
                      FitCase{"the radius is 8", 13, "the radius is"},
                      FitCase{"the radius is 8", 14, "the radius is"},
                      FitCase{"the radius is 8", 9, "the"},
                      FitCase{"radius, center", 12, "radius"},  // no comma
                      FitCase{"a: b", 3, "a"},
                      FitCase{"unbreakable", 5, ""},  // say nothing instead
                      FitCase{"", 0, ""}));

}  // namespace
