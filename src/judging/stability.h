// Whether runs from other random starts group the elements as one run
// does, and how nearly: how much a partition owes to its start. Pure.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "judging/measures.h"

namespace rules {

// A run's grouping of its elements, in the one form that every run that
// groups each element alike shares, whatever its taxa's numbers and order:
// groups numbered from 0 in the order their first elements come, empty
// taxa numbered not at all, and each element left a group of one, as a
// taxon of one is. Plain bytes and a few figures drawn from them, so that
// two compare at the cost of a few words when they differ and of a memcmp
// when they do not.
struct Grouping {
  uint64_t fingerprint = 0;  // a hash of the groups, which differs first
  uint8_t elements = 0;
  uint8_t groups = 0;                          // elements left among them
  uint16_t pairs = 0;                          // pairs of elements in one group
  std::array<uint8_t, most_elements> group{};  // per element; 0 past the end

  bool operator==(const Grouping&) const = default;
};
// Every element's group, and the count of elements, fit a byte; the pairs
// of one group of all the elements fit pairs.
static_assert(most_elements <= UINT8_MAX);
static_assert(most_elements * (most_elements - 1) / 2 <= UINT16_MAX);

// The grouping of a partition's first most_elements elements; a taxon
// index from most_elements up counts as no taxon.
Grouping grouping_of(const Partition& partition);
Grouping grouping_of(const PlanePartition& partition);

// The adjusted Rand index of two groupings of the same elements: 1 for
// the same groups, about 0 for groups no more alike than chance. Where the
// index divides by zero, it is 1 for the same groups and 0 otherwise.
double adjusted_rand(const Grouping& a, const Grouping& b);

// How many of results are grouping.
int count_alike(std::span<const Grouping> results, const Grouping& grouping);

// The grouping that the most results share, as the index of the first
// result with it (of two as common, the one that comes first), and how
// many share it; a count of 0 for no results.
struct Commonest {
  std::size_t first = 0;
  int count = 0;
};
Commonest commonest(std::span<const Grouping> results);

// The results of runs from other starts, added one by one, against one
// run's own grouping: what count_alike, adjusted_rand and commonest tell
// of them all, without keeping every result. Runs often repeat a
// grouping, so each distinct one is kept once, found again by its
// fingerprint, and its index worked out once: the very same double for
// every result that repeats it.
class Stability {
 public:
  explicit Stability(const Grouping& own) : own_(own) {}
  void add(const Grouping& result);

  int same() const { return same_; }  // results grouped as own is
  // The sum of adjusted_rand(result, own), in the order results came.
  double ari_sum() const { return ari_sum_; }
  Commonest commonest() const;

 private:
  struct Met {
    Grouping grouping;
    bool same = false;  // as own
    double ari = 0;     // against own
    Commonest commonest;
  };
  std::size_t slot_of(const Grouping& grouping) const;
  void grow();

  Grouping own_;
  std::vector<Met> met_;  // in the order first met
  // Open addressing by fingerprint: 1 + the index in met_, 0 for empty;
  // never more than half full.
  std::vector<uint32_t> slots_ = std::vector<uint32_t>(64);
  std::size_t results_ = 0;
  int same_ = 0;
  double ari_sum_ = 0;
};

}  // namespace rules
