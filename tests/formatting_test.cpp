// The stages' printf conversions, written without vsnprintf, must give
// exactly vsnprintf's bytes.
#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "text/formatting.h"

namespace {

// What append_formatted writes for a format checked where it is written.
template <class... Args>
std::string written(rules::Format<std::type_identity_t<Args>...> format,
                    Args... args) {
  std::string text = "[";
  rules::append_formatted<Args...>(text, format, args...);
  return text.substr(1);
}

__attribute__((format(printf, 1, 2))) std::string printed(const char* format,
                                                          ...) {
  va_list args;
  va_start(args, format);
  char text[512];
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

class Ints : public ::testing::TestWithParam<int> {};

TEST_P(Ints, AreWrittenAsPrintfWritesThem) {
  const int v = GetParam();
  EXPECT_EQ(written("%d", v), printed("%d", v));
  EXPECT_EQ(written("  %.2d=%.2d", v, v), printed("  %.2d=%.2d", v, v));
}

INSTANTIATE_TEST_SUITE_P(Values, Ints,
                         ::testing::Values(0, 1, 5, 9, 10, 99, 100, 123, 999,
                                           1000, 1005, 9999, 10000, -1, -5, -9,
                                           -10, -123, -999, -1000, -9999,
                                           -10000, 32767, -32768, INT_MAX,
                                           INT_MIN));

class Floats : public ::testing::TestWithParam<double> {};

TEST_P(Floats, AreWrittenAsPrintfWritesThem) {
  const double v = GetParam();
  EXPECT_EQ(written("\nM[data]=%f", v), printed("\nM[data]=%f", v));
}

INSTANTIATE_TEST_SUITE_P(
    Values, Floats,
    ::testing::Values(0.0, -0.0, 1.0, 0.5, -2.5, 51.000008f, 100.999992f,
                      500.999969f, 28.999998f, 16384.089844f, 6.0000005f,
                      0.0078125,  // a tie at the sixth decimal: to even
                      0.0234375,  // and one that rounds up
                      1e-7, 4.9999995e-7, 123456789.123456789, FLT_MAX,
                      -FLT_MAX, FLT_MIN, DBL_MAX, 1e300, NAN, -NAN, INFINITY,
                      -INFINITY));

// Every value a listing entry can show, which is every 16-bit one.
TEST(Formatting, WritesEverySixteenBitValueAsPrintfDoes) {
  for (int v = INT16_MIN; v <= INT16_MAX; v++)
    ASSERT_EQ(written("  %.2d=%d", v, v), printed("  %.2d=%d", v, v)) << v;
}

// Floats widened to double, as the program prints its centers of weight:
// a sweep over every sign, exponent and many mantissas; values spread over
// the widest that a center of weight can take; and every tie at the sixth
// decimal there, the odd multiples of 1/128, which go to the even.
TEST(Formatting, WritesFloatsAsPrintfDoes) {
  std::vector<float> values;
  for (uint64_t bits = 0; bits <= UINT32_MAX; bits += 4099)
    values.push_back(std::bit_cast<float>(static_cast<uint32_t>(bits)));
  std::mt19937 random(11);
  std::uniform_real_distribution<float> spread(-70000.0f, 70000.0f);
  for (int i = 0; i < 300000; i++) values.push_back(spread(random));
  for (int j = -(1 << 16) + 1; j < (1 << 16); j += 2)
    values.push_back(static_cast<float>(j) / 128);
  for (const float v : values)
    ASSERT_EQ(written("%f", v), printed("%f", static_cast<double>(v)))
        << std::bit_cast<uint32_t>(v);
}

// %d after a text, as the pictures and explanations write their figures:
// every value up to sums of 100 elements of 16 bits and well beyond, and
// the ends of int.
TEST(Formatting, AppendsIntsAsPrintfDoes) {
  std::vector<int> values = {INT_MIN, INT_MIN + 1, INT_MAX, INT_MAX - 1};
  for (int v = -(1 << 23); v <= (1 << 23); v++) values.push_back(v);
  for (const int v : values) {
    std::string text = "x";
    rules::append_int(text, v);
    ASSERT_EQ(text, "x" + std::to_string(v));
  }
  for (int v : {INT_MIN, -1, 0, 7, 100, INT_MAX}) {
    std::string text = "=";
    rules::append_int(text, v);
    EXPECT_EQ(text, printed("=%d", v));
  }
}

TEST(Formatting, KeepsTheTextAroundTheConversions) {
  EXPECT_EQ(written("\nTacson with radius R=%d, center=%d", 44, -3),
            "\nTacson with radius R=44, center=-3");
  EXPECT_EQ(written("\nComplite (press any key for continue).\n"),
            "\nComplite (press any key for continue).\n");
}

// Only float and double take %f, and only signed integers no wider than
// int take %d: long double, long and bool have no conversion here. (A
// format that is not written so fails to compile: printf_check.sh.)
static_assert(rules::conversion_kind<float>() == 'f');
static_assert(rules::conversion_kind<double>() == 'f');
static_assert(rules::conversion_kind<long double>() == '?');
static_assert(rules::conversion_kind<int16_t>() == 'd');
static_assert(rules::conversion_kind<int>() == 'd');
static_assert(rules::conversion_kind<long>() == '?');
static_assert(rules::conversion_kind<unsigned>() == '?');
static_assert(rules::conversion_kind<bool>() == '?');

}  // namespace
