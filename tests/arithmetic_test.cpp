// The shared FOREL arithmetic: truncation held to 16 bits, strict
// insideness, and where a row of the taxon table ends.
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "rules/arithmetic.h"

namespace {

struct TruncCase {
  double x;
  int16_t truncated;
};

class Trunc16 : public ::testing::TestWithParam<TruncCase> {};

TEST_P(Trunc16, GoesTowardZeroWithinSixteenBits) {
  EXPECT_EQ(rules::trunc16(GetParam().x), GetParam().truncated);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Trunc16,
    ::testing::Values(TruncCase{8.999999761581421, 8}, TruncCase{-0.5, 0},
                      TruncCase{-1.5, -1}, TruncCase{32767.5, 32767},
                      TruncCase{32767.0, 32767}, TruncCase{32768.0, 32767},
                      TruncCase{-32768.0, -32768}, TruncCase{1e30, 32767},
                      TruncCase{-32768.5, -32768}, TruncCase{-1e30, -32768},
                      TruncCase{std::numeric_limits<double>::quiet_NaN(), 0}));

TEST(Inside, IsStrictAtBothEnds) {
  EXPECT_FALSE(rules::inside(5, 10, 5));
  EXPECT_TRUE(rules::inside(6, 10, 5));
  EXPECT_TRUE(rules::inside(14, 10, 5));
  EXPECT_FALSE(rules::inside(15, 10, 5));
  EXPECT_FALSE(rules::inside(10, 10, 0));           // radius 0 holds nothing
  EXPECT_TRUE(rules::inside(32767, 32767, 32767));  // past 16 bits
}

TEST(RowMembers, EndAtTheFirstZero) {
  const std::vector<int16_t> row = {4, 9, 0, 7, 0};
  EXPECT_EQ(rules::row_members(row).size(), 2u);
  const std::vector<int16_t> full(100, 3);
  EXPECT_EQ(rules::row_members(full).size(), 100u);
  EXPECT_TRUE(rules::row_members(std::vector<int16_t>(5, 0)).empty());
}

}  // namespace
