// The shared FOREL arithmetic: truncation held to 16 bits and strict
// insideness.
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "core/arithmetic.h"
#include "core/clustering.h"
#include "core/derived.h"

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

// The tables made at build time hold exactly what the functions that
// define them give, bit for bit, for every count and every Range.
TEST(Tables, HoldEveryWeightAsTheLogarithmGivesIt) {
  for (int32_t count = 1; count <= 32768; count++)
    ASSERT_EQ(std::bit_cast<uint32_t>(rules::weight(count)),
              std::bit_cast<uint32_t>(rules::weight_through_log(count)))
        << count;
}

TEST(Tables, HoldEveryRangeMeanAsTheSumGivesIt) {
  for (int32_t rz = -32768; rz <= 32767; rz++) {
    const auto range = static_cast<int16_t>(rz);
    ASSERT_EQ(std::bit_cast<uint32_t>(rules::range_mean(range)),
              std::bit_cast<uint32_t>(rules::range_mean_summed(range)))
        << rz;
  }
}

}  // namespace
