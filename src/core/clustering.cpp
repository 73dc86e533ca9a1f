#include "core/clustering.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>

#include "core/arithmetic.h"
#include "core/tables.h"

namespace rules {

namespace {

// Whether a value lies inside one interval, or circle, of a radius of 1
// or more. On the line the interval's whole values, held to 16 bits, are
// first up to first + width: a value is inside when its distance above
// first, as 16 bits without sign, is at most width. With the sign bits
// flipped, that is one signed comparison in the values' own width, which
// vectorises to sixteen values an instruction or two.
struct LineTest {
  int16_t first;
  int16_t most;  // width with its sign bit flipped
  LineTest(int16_t center, int16_t radius) {
    const WholeValues whole = whole_values_inside(center, radius);
    const int64_t from = std::max<int64_t>(whole.first, INT16_MIN);
    const int64_t to = std::min<int64_t>(whole.last, INT16_MAX);
    first = static_cast<int16_t>(from);
    most = flipped(static_cast<uint16_t>(to - from));
  }
  static int16_t flipped(uint16_t distance) {
    return static_cast<int16_t>(distance ^ 0x8000);
  }
  bool operator()(int16_t value) const {
    return flipped(static_cast<uint16_t>(value - first)) <= most;
  }
};

struct PlaneTest {
  Point center;
  int16_t radius;
  PlaneTest(Point c, int16_t r) : center(c), radius(r) {}
  bool operator()(Point p) const { return inside(p, center, radius); }
};

template <class P>
using TestOf =
    std::conditional_t<std::is_same_v<P, Point>, PlaneTest, LineTest>;

// The members around center, in list order. Each live element is marked
// 1 inside and 0 outside, a block of lanes at a time, in one loop with no
// branch; the marks of the last block past the live elements are cleared.
// Then the marks are read eight to a word: a word of no member costs one
// test, and each member its lowest set bit.
template <class P>
void find_members(const ClusteringOf<P>& run, P center, int16_t radius,
                  ViewOf<P>& view) {
  view.center = center;
  view.radius = radius;
  view.k = 0;
  if (radius <= 0) return;  // no interval or circle of it holds one
  const TestOf<P> test(center, radius);
  uint8_t in[live_room + 8];
  const int blocks = (run.n + lanes - 1) / lanes;
  for (int b = 0; b < blocks; b++)
    for (int j = 0; j < lanes; j++)
      in[b * lanes + j] = test(run.d[b * lanes + j]);
  std::memset(in + run.n, 0, 8);
  for (int w = 0; w < run.n; w += 8) {
    uint64_t word;
    std::memcpy(&word, in + w, sizeof word);
    for (; word != 0; word &= word - 1) {
      const int16_t i = static_cast<int16_t>(w + std::countr_zero(word) / 8);
      view.at[view.k] = i;
      view.value[view.k] = run.d[i];
      view.k++;
    }
  }
}

// Whether the view holds the members around ct: it is of a pass of this
// taxon, whose list changes only when the taxon is taken out, around the
// interval of ct and r.
template <class P>
bool holds_members_around_ct(const ClusteringOf<P>& run) {
  return run.passes > 0 && run.view.center == run.ct &&
         run.view.radius == run.r;
}

// The elements after the first member move down over the members,
// keeping their order. With more than one member, each is stored at the
// next free place, which it keeps only when it is no member, with no
// branch; after a single member, the rest move down whole.
template <class P>
void close_up(ClusteringOf<P>& run, const ViewOf<P>& view) {
  if (view.k == 0) return;
  int16_t kept = view.at[0];
  if (view.k > 1) {
    uint8_t member[live_room] = {};
    for (int16_t j = 0; j < view.k; j++) member[view.at[j]] = 1;
    for (int16_t i = kept; i < run.n; i++) {
      run.d[kept] = run.d[i];
      run.element[kept] = run.element[i];
      kept = static_cast<int16_t>(kept + 1 - member[i]);
    }
    run.n = kept;
    return;
  }
  for (int16_t j = 0; j < view.k; j++) {
    const int16_t from = static_cast<int16_t>(view.at[j] + 1);
    const int16_t to = j + 1 < view.k ? view.at[j + 1] : run.n;
    std::copy(run.d + from, run.d + to, run.d + kept);
    std::copy(run.element + from, run.element + to, run.element + kept);
    kept = static_cast<int16_t>(kept + (to - from));
  }
  run.n = kept;
}

}  // namespace

template <class P>
void load(ClusteringOf<P>& run, std::span<const P> sample, int16_t rz) {
  run = ClusteringOf<P>{};
  run.rz = rz;
  run.n = static_cast<int16_t>(std::min<std::size_t>(sample.size(), nn));
  for (int16_t i = 0; i < run.n; i++) {
    run.d[i] = sample[i];
    run.element[i] = i;
  }
}

// Summed when the program is built (core/derived.h), since at Range 32767
// the sum alone would cost more than the rest of a run.
float PointTraits<int16_t>::range_mean(int16_t rz) {
  return rz < 0 ? 0 : tables::range_means[rz];
}

int16_t PointTraits<int16_t>::first_radius(int16_t rz) {
  return static_cast<int16_t>((int32_t{rz} + 1) / 2);
}

PlaneCenter PointTraits<Point>::range_mean(int16_t rz) {
  const float mean = PointTraits<int16_t>::range_mean(rz);
  return {mean, mean};
}

int16_t PointTraits<Point>::first_radius(int16_t rz) {
  const int64_t c = trunc16(PointTraits<int16_t>::range_mean(rz));
  const int64_t m = std::max<int64_t>({c - 1, rz - c, 0});
  return trunc16(static_cast<double>(isqrt(2 * m * m) + 1));
}

// Digit by digit, two bits at a time.
int64_t isqrt(int64_t square) {
  if (square <= 0) return 0;
  int64_t rest = square, root = 0, bit = int64_t{1} << 62;
  while (bit > rest) bit >>= 2;
  for (; bit != 0; bit >>= 2) {
    if (rest >= root + bit) {
      rest -= root + bit;
      root = (root >> 1) + bit;
    } else {
      root >>= 1;
    }
  }
  return root;
}

template <class P>
void set_up(ClusteringOf<P>& run, float kof,
            typename PointTraits<P>::Center mean,
            std::optional<int16_t> radius) {
  run.kof = kof;
  run.M = mean;
  run.r_min = PointTraits<P>::first_radius(run.rz);
  run.r = run.r_min;
  run.given_radius = radius;
}

template <class P>
ViewOf<P> view_of(const ClusteringOf<P>& run, std::type_identity_t<P> center,
                  int16_t radius) {
  ViewOf<P> view;
  find_members(run, center, radius, view);
  return view;
}

template <class P>
Radius next_radius(ClusteringOf<P>& run) {
  return next_radius(run.n, run.nt, run.kof, run.given_radius, run.r);
}

template <class P>
void start_taxon(ClusteringOf<P>& run, int index) {
  if (run.n <= 0) return;
  run.ct = run.d[std::clamp(index, 0, run.n - 1)];
  run.nt++;
  run.passes = 0;
}

// Why the passes end: moving the interval right drops its smallest members
// and adds larger ones, so its center of weight cannot fall, and moving it
// left cannot make it rise. In exact arithmetic the centers therefore move
// one way only, within the values, and come to rest. Rounding matters only
// where it puts M just below a whole number: the center then lands one
// lower, or at radius 1 off every element and on to 0, where the passes
// repeat.
//
// A pass around the interval of the pass before, over the same list (in
// the same taxon), has that pass's members and center of weight, so it
// keeps them.
template <class P>
PassResultOf<P> pass(ClusteringOf<P>& run) {
  const typename PointTraits<P>::Center Mo = run.M;
  if (!holds_members_around_ct(run)) {
    find_members(run, run.ct, run.r, run.view);
    run.M = center_of_weight(run.view.values());
  }
  run.passes++;
  run.ct = truncate(run.M);
  return {run.M, run.ct, run.passes > 1 && run.M == Mo};
}

// A settled pass was centered on trunc(Mo), which is trunc(M): the set
// taken out is its members, which the taxon's listing showed. The list
// has not changed since, so they are taken as they are; only a taxon
// taken with no pass around ct looks for its members.
template <class P>
void take_taxon(ClusteringOf<P>& run) {
  ViewOf<P>& view = run.view;
  if (!holds_members_around_ct(run)) find_members(run, run.ct, run.r, view);
  TaxonOf<P>& taxon = run.tac[run.nt];
  taxon.first = run.taken;
  taxon.count = view.k;
  taxon.radius = run.r;
  taxon.center_of_weight = run.M;
  for (int16_t j = 0; j < view.k; j++) {
    run.taken_value[run.taken] = view.value[j];
    run.taken_element[run.taken] = run.element[view.at[j]];
    run.taken++;
  }
  close_up(run, view);
  run.passes = 0;
}

template <class P>
std::span<const P> members(const ClusteringOf<P>& run, int t) {
  const TaxonOf<P>& taxon = run.tac[t];
  return {run.taken_value + taxon.first, static_cast<std::size_t>(taxon.count)};
}

template <class P>
std::span<const int16_t> elements(const ClusteringOf<P>& run, int t) {
  const TaxonOf<P>& taxon = run.tac[t];
  return {run.taken_element + taxon.first,
          static_cast<std::size_t>(taxon.count)};
}

template <class P>
std::span<const P> live(const ClusteringOf<P>& run) {
  return {run.d, static_cast<std::size_t>(std::max<int16_t>(run.n, 0))};
}

// The two kinds of point, made here once.
#define FOREL_CLUSTERING_OF(P)                                             \
  template void load(ClusteringOf<P>&, std::span<const P>, int16_t);       \
  template void set_up(ClusteringOf<P>&, float, PointTraits<P>::Center,    \
                       std::optional<int16_t>);                            \
  template ViewOf<P> view_of(const ClusteringOf<P>&, P, int16_t);          \
  template Radius next_radius(ClusteringOf<P>&);                           \
  template void start_taxon(ClusteringOf<P>&, int);                        \
  template PassResultOf<P> pass(ClusteringOf<P>&);                         \
  template void take_taxon(ClusteringOf<P>&);                              \
  template std::span<const P> members(const ClusteringOf<P>&, int);        \
  template std::span<const int16_t> elements(const ClusteringOf<P>&, int); \
  template std::span<const P> live(const ClusteringOf<P>&);
FOREL_CLUSTERING_OF(int16_t)
FOREL_CLUSTERING_OF(Point)
#undef FOREL_CLUSTERING_OF

}  // namespace rules
