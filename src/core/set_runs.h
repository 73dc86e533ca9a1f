// Straight runs that keep no working list: the live elements are a set,
// and the members of an interval are found from the sample sorted once,
// as the elements between two places of the sorted values that are still
// live. In the plane, the values are the x coordinates, and of the
// elements between the places, the strip that the circle spans, those
// inside the circle are the members. A comparison makes 201 runs of every
// choice from one sample, and this way a pass costs a few steps for its
// interval and a few for each element it tests and weighs, however many
// elements are live.
//
// The runs take the very taxa that run_to_end takes: the passes, their
// centers of weight (the members weighed in the sample's order, which is
// the list's) and the radii are those of ClusteringOf.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <type_traits>
#include <variant>

#include "core/clustering.h"
#include "core/taxon_memo.h"

namespace rules {

// How a run ended, and how many taxa it took.
struct RunEnd {
  Stop stop = Stop::going;
  int taxa = 0;
};

// The centers of weight of the member sets weighed so far, in a table of
// fixed size that keeps no more once it is three quarters full. Runs
// from different starts come to the same few sets: a comparison's 201
// runs of six choices weigh some six thousand sets, fewer than a
// thousand of them different.
template <class Center>
class CenterMemoOf {
 public:
  static constexpr int slots = 4096;  // a power of 2

  const Center* find(const ElementSet& members) const {
    for (int s = home_of(members);; s = (s + 1) % slots) {
      const Slot& slot = slot_[static_cast<std::size_t>(s)];
      if (!slot.used) return nullptr;
      if (slot.members == members) return &slot.center;
    }
  }
  void keep(const ElementSet& members, Center center) {
    if (kept_ >= slots / 4 * 3) return;
    int s = home_of(members);
    while (slot_[static_cast<std::size_t>(s)].used) s = (s + 1) % slots;
    slot_[static_cast<std::size_t>(s)] = {members, center, true};
    kept_++;
  }

 private:
  struct Slot {
    ElementSet members;
    Center center{};
    bool used = false;
  };
  static int home_of(const ElementSet& members) {
    const uint64_t h = (members.word[0] ^ std::rotl(members.word[1], 29)) *
                       0x9E3779B97F4A7C15u;
    return static_cast<int>(h >> 52);  // the top 12 bits: 4096 slots
  }
  std::array<Slot, slots> slot_{};
  int kept_ = 0;
};
using CenterMemo = CenterMemoOf<float>;
static_assert(CenterMemo::slots == 1 << 12);

// The elements inside each circle met so far, live or not, keyed by its
// center and radius, in a table of fixed size that keeps no more once it
// is three quarters full. Runs from different starts pass through the
// same few circles, and in the plane a circle costs a test of every
// point of its strip; a look-up costs a few steps.
class CircleMemo {
 public:
  static constexpr int slots = 4096;  // a power of 2

  static uint64_t key_of(Point center, int16_t radius) {
    // The top bit marks a used slot: no key is 0.
    return uint64_t{1} << 48 | uint64_t{uint16_t(center.x)} << 32 |
           uint64_t{uint16_t(center.y)} << 16 | uint16_t(radius);
  }
  const ElementSet* find(uint64_t key) const {
    for (int s = home_of(key);; s = (s + 1) % slots) {
      const Slot& slot = slot_[static_cast<std::size_t>(s)];
      if (slot.key == 0) return nullptr;
      if (slot.key == key) return &slot.inside;
    }
  }
  void keep(uint64_t key, const ElementSet& inside) {
    if (kept_ >= slots / 4 * 3) return;
    int s = home_of(key);
    while (slot_[static_cast<std::size_t>(s)].key != 0) s = (s + 1) % slots;
    slot_[static_cast<std::size_t>(s)] = {key, inside};
    kept_++;
  }

 private:
  struct Slot {
    uint64_t key = 0;  // 0 for an unused slot
    ElementSet inside;
  };
  static int home_of(uint64_t key) {
    return static_cast<int>((key * 0x9E3779B97F4A7C15u) >> 52);
  }
  std::array<Slot, slots> slot_{};
  int kept_ = 0;
};

// The sample's points coordinate by coordinate, so that a loop can test
// them all at once, and the box that holds them.
struct PointLanes {
  static constexpr int room = 128;
  static_assert(room >= nn && room % 8 == 0);
  std::array<int16_t, room> x{}, y{};
  ElementSet present;  // the elements there are
  int32_t least_x = 0, most_x = 0, least_y = 0, most_y = 0;

  PointLanes() = default;
  explicit PointLanes(std::span<const Point> sample);
  // Whether every point's difference to center fits 16 bits on each axis,
  // as it always does in a field of 1 to 9999.
  bool near(Point center) const;
};

// In the plane, the circles met so far and the points to test.
struct PlaneCircles {
  CircleMemo memo;
  PointLanes lanes;
};

// A value times a weight, as a center of weight forms it: in the plane,
// each axis.
template <class P>
struct ProductOf {
  using type = double;
};
template <>
struct ProductOf<Point> {
  struct type {
    double x = 0, y = 0;
  };
};

template <class P>
class SetRunsOf {
 public:
  using Center = typename PointTraits<P>::Center;

  // Over the sample's values (its first nn), in its order.
  explicit SetRunsOf(std::span<const P> sample);

  // The live elements strictly inside the interval, or circle, of radius
  // around center; none for a radius of 0 or less.
  ElementSet members_around(const ElementSet& live, P center, int16_t radius);
  // Their center of weight, as center_of_weight weighs them in the
  // sample's order; count is how many they are.
  Center center_of_weight(const ElementSet& members, int count) const;
  // The taxon that starts on element start with these live elements and
  // radius: the passes of pass() until one settles, and what take_taxon
  // takes after them.
  TaxonTakenOf<P> taxon(const ElementSet& live, int16_t radius, int start);

  // Runs every taxon to the end, as run_to_end does, from set_up: a run
  // loaded with this sample and set up. Taxa the memo holds are taken
  // from it, and those it does not are kept in it. Each element's taxon
  // (from 0) goes into taxon_of, which the caller has filled with its
  // no-taxon mark, and each taxon's center of weight into centers.
  template <class Pick>
  RunEnd run(const ClusteringOf<P>& set_up, TaxonMemoOf<P>& memo, Pick&& pick,
             std::span<int> taxon_of, std::span<Center> centers);

 private:
  using Product = typename ProductOf<P>::type;

  int count_ = 0;
  std::array<P, nn> value_{};  // by element
  // The values (in the plane, the x), ascending, and past them a bound
  // above every value, so that a search takes the same seven halvings at
  // any count.
  static constexpr int search_room = 128;
  static_assert(search_room >= nn);
  std::array<int32_t, search_room> sorted_{};
  // The elements of the first i sorted values, for i from 0 to count_.
  std::array<ElementSet, nn + 1> below_{};

  // Each element's value times the weight of each count: a pass then
  // only adds up its members' products.
  std::array<std::array<Product, nn>, nn + 1> product_{};

  // The centers of the sets of this many members or more are looked up
  // in weighed_; fewer cost less to add up than to look up.
  static constexpr int fewest_looked_up = 5;
  CenterMemoOf<Center> weighed_;
  // In the plane, the circles met so far; on the line an interval costs
  // two searches, less than a look-up.
  std::conditional_t<std::is_same_v<P, Point>, PlaneCircles, std::monostate>
      circles_;

  // Their center of weight, from weighed_ or added up.
  Center weighed(const ElementSet& members, int count);
  // The elements, live or not, whose value (in the plane, x) is strictly
  // inside the interval of radius around middle.
  ElementSet strip(int32_t middle, int16_t radius) const;
  // The first sorted place whose value is at least bound.
  int first_at_least(int32_t bound) const;
};

// The live element at index (from 0) of the live elements, in the
// sample's order; index is below their count.
int nth_element(const ElementSet& live, int index);
// How many elements the set holds.
int count_of(const ElementSet& set);

// The set bits of each byte of bits, each in its byte, by adding them in
// pairs, fours and eights side by side: the machine's own count is not
// taken for granted, and a call to the library's costs more.
constexpr uint64_t ones_by_byte(uint64_t bits) {
  bits -= (bits >> 1) & 0x5555555555555555u;
  bits = (bits & 0x3333333333333333u) + ((bits >> 2) & 0x3333333333333333u);
  return (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
}
constexpr int ones(uint64_t bits) {
  return static_cast<int>((ones_by_byte(bits) * 0x0101010101010101u) >> 56);
}

template <class P>
template <class Pick>
RunEnd SetRunsOf<P>::run(const ClusteringOf<P>& set_up, TaxonMemoOf<P>& memo,
                         Pick&& pick, std::span<int> taxon_of,
                         std::span<Center> centers) {
  ElementSet live = ElementSet::first(set_up.n);
  int16_t n = set_up.n;
  int16_t nt = 0;
  int16_t r = set_up.r;
  for (;;) {
    const Radius radius =
        next_radius(n, nt, set_up.kof, set_up.given_radius, r);
    if (radius.stop != Stop::going) return {radius.stop, nt};
    const TaxonStart key{live, r,
                         static_cast<int16_t>(std::clamp(pick(n), 0, n - 1))};
    TaxonTakenOf<P> taken;
    // A full memo keeps no more, and runs that meet so many states rarely
    // meet one twice: they look for none.
    const TaxonTakenOf<P>* found = memo.full() ? nullptr : memo.find(key);
    if (found) {
      taken = *found;
    } else {
      taken = taxon(live, r, nth_element(live, key.start));
      memo.keep(key, taken);
    }
    live.remove(taken.members);
    n = static_cast<int16_t>(n - taken.count);
    const int t = nt++;
    taken.members.for_each(
        [&](int e) { taxon_of[static_cast<std::size_t>(e)] = t; });
    centers[static_cast<std::size_t>(t)] = taken.center_of_weight;
  }
}

}  // namespace rules
