// The FOREL arithmetic that the clustering, the dialogue, the pictures and
// the explanations share: which values an interval holds, the weight
// factor, the center of weight and the truncation, each formed exactly as
// the program has always formed it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace rules {

// Strictly inside (ct - r, ct + r). In 64 bits, since ct + r may pass 32767.
constexpr bool inside(int64_t value, int64_t ct, int64_t r) {
  return ct - r < value && value < ct + r;
}

// The first and last whole values inside; first > last when there are none.
struct WholeValues {
  int64_t first, last;
};
constexpr WholeValues whole_values_inside(int64_t ct, int64_t r) {
  return {ct - r + 1, ct + r - 1};
}

// The reciprocal of a count, formed as exp(-log(x)) in double and stored as
// a float (core/derived.h): the centers of weight shown, such as 51.000008
// for Range 100, depend on exactly these roundings. For counts 1 to 32768,
// from a table; 0 for any other.
float weight(int32_t count);

// The members' center of weight: each member times the weight of their
// count, summed in list order in double and stored as a float at every
// step. 0 for no member, the empty sum.
float center_of_weight(std::span<const int16_t> members);

// Toward zero, held within the 16-bit range.
int16_t trunc16(double x);

}  // namespace rules
