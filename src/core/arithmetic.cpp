/*
 * Averages a list of values or plane points by looking up one weight for its size, then adding up
 * the weighted members in an order that fixes the rounding.
 */
#include "core/arithmetic.h"

#include <cmath>

#include "core/tables.h"

namespace rules {

float weight(int32_t count) {
  // Keeps the index within the table; a longer list gets weight 0, and so center 0.
  if (count < 1 || count > tables::most_count) return 0;
  return tables::weights[count];
}

float center_of_weight(std::span<const int16_t> members) {
  if (members.empty()) return 0;
  const double p = weight(static_cast<int32_t>(members.size()));
  float sum = 0;
  // A block's products are formed side by side, which vectorises; the
  // additions stay one after another, in list order.
  constexpr std::size_t block = 8;
  std::size_t i = 0;
  for (; i + block <= members.size(); i += block) {
    double product[block];
    // A 16-bit value times a float fits a double exactly, so forming products early changes no
    // rounding.
    for (std::size_t j = 0; j < block; j++) product[j] = members[i + j] * p;
#pragma GCC unroll 8
    for (std::size_t j = 0; j < block; j++)
      sum = static_cast<float>(product[j] + sum);
  }
  // Of 10 members, the last 2 come here.
  for (; i < members.size(); i++)
    sum = static_cast<float>(members[i] * p + sum);
  return sum;
}

PlaneCenter center_of_weight(std::span<const Point> members) {
  if (members.empty()) return {};
  const float p = weight(static_cast<int32_t>(members.size()));
  PlaneCenter sum;
  for (const Point point : members) {
    // Without double(p) the product would already be rounded to float before the addition.
    sum.x = static_cast<float>(point.x * double(p) + sum.x);
    sum.y = static_cast<float>(point.y * double(p) + sum.y);
  }
  return sum;
}

}  // namespace rules
