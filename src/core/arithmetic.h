// The FOREL arithmetic that the clustering, the dialogue, the pictures and
// the explanations share: which values an interval holds, the weight
// factor, the center of weight and the truncation, each formed exactly as
// the program has always formed it.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/point.h"

namespace rules {

// Strictly inside (ct - r, ct + r). In 64 bits, since ct + r may pass 32767.
constexpr bool inside(int64_t value, int64_t ct, int64_t r) {
  return ct - r < value && value < ct + r;
}

// Strictly inside the circle of radius r around ct: the squared distance
// below r^2, exact in 64 bits, where a float square would round above
// 4096. A point on the circle is outside, as an end of the interval is.
constexpr bool inside(Point p, Point ct, int64_t r) {
  if (r <= 0) return false;  // as no interval of radius 0 or less holds one
  const int64_t dx = int64_t{p.x} - ct.x, dy = int64_t{p.y} - ct.y;
  return dx * dx + dy * dy < r * r;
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
// The same for each axis of the plane.
PlaneCenter center_of_weight(std::span<const Point> members);

// Toward zero, held within the 16-bit range. A NaN cannot arise (the
// entry rules give finite numbers only), but its conversion would be
// undefined, so it is held too. Inline: a pass truncates its center, and
// a call would cost as much again.
inline int16_t trunc16(double x) {
  if (std::isnan(x)) return 0;
  if (x >= 32767.0) return 32767;
  if (x <= -32768.0) return -32768;
  return static_cast<int16_t>(x);
}
// A center of weight made the next center: each axis truncated.
inline int16_t truncate(float m) { return trunc16(m); }
inline Point truncate(PlaneCenter m) { return {trunc16(m.x), trunc16(m.y)}; }

}  // namespace rules
