#include "core/set_runs.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <numeric>

#include "core/arithmetic.h"

namespace rules {

namespace {

// What the sample is sorted by, and the interval that holds a circle's
// members: on the line the value itself, in the plane its x.
int32_t sorted_by(int16_t value) { return value; }
int32_t sorted_by(Point point) { return point.x; }

double product_of(int16_t value, double p) { return value * p; }
ProductOf<Point>::type product_of(Point point, double p) {
  return {point.x * p, point.y * p};
}

// The running sum of a center of weight, a product more.
void add(float& sum, double product) {
  sum = static_cast<float>(product + sum);
}
void add(PlaneCenter& sum, const ProductOf<Point>::type& product) {
  sum.x = static_cast<float>(product.x + sum.x);
  sum.y = static_cast<float>(product.y + sum.y);
}

// The eight marks, each 0 or 1, of the bytes of word, as its low eight
// bits: the multiplier moves byte i's mark to bit 56 + i, and no two of
// its products meet, so nothing carries.
uint64_t marks_of(uint64_t word) { return (word * 0x0102040810204080u) >> 56; }

// All the elements strictly inside the circle, each marked 1 inside and 0
// outside in one loop with no branch over 16-bit lanes, where every
// difference to the center fits 16 bits: the sum of two squares then
// fits 31, and is exact.
ElementSet inside_circle(const PointLanes& lanes, Point center,
                         int16_t radius) {
  const int32_t most = int32_t{radius} * radius;
  uint8_t in[PointLanes::room];
  for (int e = 0; e < PointLanes::room; e++) {
    const int16_t dx = static_cast<int16_t>(lanes.x[e] - center.x);
    const int16_t dy = static_cast<int16_t>(lanes.y[e] - center.y);
    in[e] = int32_t{dx} * dx + int32_t{dy} * dy < most;
  }
  ElementSet inside;
  for (int w = 0; w < ElementSet::words; w++) {
    for (int b = 0; b < 8; b++) {
      uint64_t word;
      std::memcpy(&word, in + w * 64 + b * 8, sizeof word);
      inside.word[w] |= marks_of(word) << (b * 8);
    }
    inside.word[w] &= lanes.present.word[w];
  }
  return inside;
}

// Of the elements of the circle's strip, those strictly inside it.
ElementSet inside_circle(const std::array<Point, nn>& value,
                         const ElementSet& strip, Point center,
                         int16_t radius) {
  ElementSet inside;
  strip.for_each([&](int e) {
    if (rules::inside(value[static_cast<std::size_t>(e)], center, radius))
      inside.add(e);
  });
  return inside;
}

}  // namespace

PointLanes::PointLanes(std::span<const Point> sample) {
  const int count = static_cast<int>(std::min<std::size_t>(sample.size(), nn));
  present = ElementSet::first(count);
  if (count == 0) return;
  least_x = most_x = sample[0].x;
  least_y = most_y = sample[0].y;
  // Lanes past the sample copy its first point, so that they too lie in
  // the box, and their sums of squares fit.
  x.fill(sample[0].x);
  y.fill(sample[0].y);
  for (int e = 0; e < count; e++) {
    x[e] = sample[e].x;
    y[e] = sample[e].y;
    least_x = std::min<int32_t>(least_x, x[e]);
    most_x = std::max<int32_t>(most_x, x[e]);
    least_y = std::min<int32_t>(least_y, y[e]);
    most_y = std::max<int32_t>(most_y, y[e]);
  }
}

bool PointLanes::near(Point center) const {
  constexpr int32_t most = INT16_MAX;
  return center.x - least_x <= most && most_x - center.x <= most &&
         center.y - least_y <= most && most_y - center.y <= most;
}

template <class P>
SetRunsOf<P>::SetRunsOf(std::span<const P> sample)
    : count_(static_cast<int>(std::min<std::size_t>(sample.size(), nn))) {
  std::array<int, nn> order;
  for (int e = 0; e < count_; e++) value_[e] = sample[e];
  if constexpr (std::is_same_v<P, Point>) circles_.lanes = PointLanes(sample);
  std::iota(order.begin(), order.begin() + count_, 0);
  std::sort(order.begin(), order.begin() + count_, [&](int a, int b) {
    const int32_t va = sorted_by(value_[a]), vb = sorted_by(value_[b]);
    return va < vb || (va == vb && a < b);
  });
  for (int k = 1; k <= count_; k++) {
    const double p = weight(k);
    for (int e = 0; e < count_; e++) product_[k][e] = product_of(value_[e], p);
  }
  sorted_.fill(INT32_MAX);
  for (int i = 0; i < count_; i++) {
    sorted_[i] = sorted_by(value_[order[i]]);
    below_[i + 1] = below_[i];
    below_[i + 1].add(order[i]);
  }
}

// Seven halvings with no branch.
template <class P>
int SetRunsOf<P>::first_at_least(int32_t bound) const {
  int first = 0;
#pragma GCC unroll 7
  for (int step = search_room / 2; step > 0; step /= 2)
    first +=
        sorted_[static_cast<std::size_t>(first + step - 1)] < bound ? step : 0;
  return first;
}

template <class P>
ElementSet SetRunsOf<P>::members_around(const ElementSet& live, P center,
                                        int16_t radius) {
  ElementSet members;
  if (radius <= 0) return members;
  if constexpr (std::is_same_v<P, Point>) {
    const uint64_t key = CircleMemo::key_of(center, radius);
    if (const ElementSet* inside = circles_.memo.find(key)) {
      members = *inside;
    } else {
      members =
          circles_.lanes.near(center)
              ? inside_circle(circles_.lanes, center, radius)
              : inside_circle(value_, strip(center.x, radius), center, radius);
      circles_.memo.keep(key, members);
    }
  } else {
    members = strip(center, radius);
  }
  for (int w = 0; w < ElementSet::words; w++) members.word[w] &= live.word[w];
  return members;
}

template <class P>
ElementSet SetRunsOf<P>::strip(int32_t middle, int16_t radius) const {
  // An interval of 16-bit values and radius reaches at most 17 bits.
  const WholeValues whole = whole_values_inside(middle, radius);
  const ElementSet& from =
      below_[first_at_least(static_cast<int32_t>(whole.first))];
  const ElementSet& to =
      below_[first_at_least(static_cast<int32_t>(whole.last + 1))];
  ElementSet between;
  for (int w = 0; w < ElementSet::words; w++)
    between.word[w] = to.word[w] & ~from.word[w];
  return between;
}

template <class P>
typename SetRunsOf<P>::Center SetRunsOf<P>::center_of_weight(
    const ElementSet& members, int count) const {
  const std::array<Product, nn>& product =
      product_[static_cast<std::size_t>(count)];
  Center sum{};
  members.for_each(
      [&](int e) { add(sum, product[static_cast<std::size_t>(e)]); });
  return sum;
}

template <class P>
typename SetRunsOf<P>::Center SetRunsOf<P>::weighed(const ElementSet& members,
                                                    int count) {
  if (count < fewest_looked_up) return center_of_weight(members, count);
  if (const Center* center = weighed_.find(members)) return *center;
  const Center center = center_of_weight(members, count);
  weighed_.keep(members, center);
  return center;
}

// A pass around the center of the pass before, or one that finds the
// members of the pass before around a new center, has their center of
// weight, and so settles.
template <class P>
TaxonTakenOf<P> SetRunsOf<P>::taxon(const ElementSet& live, int16_t radius,
                                    int start) {
  TaxonTakenOf<P> taken;
  Center M{};
  P ct = value_[static_cast<std::size_t>(start)];
  P weighed_around{};
  for (int passes = 1;; passes++) {
    const Center Mo = M;
    if (passes == 1 || ct != weighed_around) {
      const ElementSet members = members_around(live, ct, radius);
      if (passes == 1 || members != taken.members) {
        taken.members = members;
        taken.count = static_cast<int16_t>(count_of(members));
        M = weighed(members, taken.count);
      }
      weighed_around = ct;
    }
    ct = truncate(M);
    if (passes > 1 && M == Mo) break;
  }
  taken.center_of_weight = M;
  return taken;
}

template class SetRunsOf<int16_t>;
template class SetRunsOf<Point>;

int count_of(const ElementSet& set) {
  int count = 0;
  for (const uint64_t word : set.word) count += ones(word);
  return count;
}

// The place of each byte's set bits, the first, the second..., made
// when the program is built.
constexpr auto nth_bit_of_byte = [] {
  std::array<std::array<uint8_t, 8>, 256> table{};
  for (int byte = 0; byte < 256; byte++)
    for (int bit = 0, n = 0; bit < 8; bit++)
      if (byte >> bit & 1) table[byte][n++] = static_cast<uint8_t>(bit);
  return table;
}();

// The byte that holds it, from the running counts of the bytes, then the
// bit within that byte.
int nth_element(const ElementSet& live, int index) {
  constexpr uint64_t low = 0x0101010101010101u, high = low << 7;
  for (int w = 0;; w++) {
    uint64_t bits = live.word[static_cast<std::size_t>(w)];
    const uint64_t through = ones_by_byte(bits) * low;  // bytes 0 to b
    const int in_word = static_cast<int>(through >> 56);
    if (index < in_word) {
      // The bytes whose running count passes index have their top bit set.
      const uint64_t past =
          ((through | high) - uint64_t(index + 1) * low) & high;
      const int byte = std::countr_zero(past) / 8;
      if (byte > 0)
        index -= static_cast<int>((through >> (8 * byte - 8)) & 0xFF);
      const uint8_t in_byte = static_cast<uint8_t>(bits >> (8 * byte));
      return w * 64 + 8 * byte + nth_bit_of_byte[in_byte][index];
    }
    index -= in_word;
  }
}

}  // namespace rules
