// Whether runs from other random starts group the elements as one run
// does, and how nearly: how much a partition owes to its start. Pure.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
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

// The grouping that the most results share, as the index of the first
// result with it (of two as common, the one that comes first), and how
// many share it; a count of 0 for no results.
struct Commonest {
  std::size_t first = 0;
  int count = 0;
};

// Entries numbered 0, 1, 2... as they are added, found again by a 64-bit
// fingerprint: open addressing, each slot the fingerprint and 1 + the
// number (0 for an empty slot), never more than half full.
class FingerprintIndex {
 public:
  // The entry with this fingerprint that same(number) says is the one.
  template <class Same>
  std::optional<std::size_t> find(uint64_t fingerprint, Same same) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = fingerprint & mask;; at = (at + 1) & mask) {
      const Slot& slot = slots_[at];
      if (slot.number == 0) return std::nullopt;
      if (slot.fingerprint == fingerprint && same(slot.number - 1u))
        return slot.number - 1u;
    }
  }
  // The next entry's number, which find does not find yet.
  std::size_t add(uint64_t fingerprint);

 private:
  struct Slot {
    uint64_t fingerprint = 0;
    uint32_t number = 0;
  };
  void place(const Slot& slot);

  std::vector<Slot> slots_ = std::vector<Slot>(64);
  uint32_t entries_ = 0;
};

// The results of runs from other starts, added one by one, against one
// run's own grouping: how many are grouped as it is, their adjusted Rand
// index with it, and the commonest, without keeping every result. Runs often
// repeat a grouping, so each distinct one is kept once and its index worked out
// once: the very same double for every result that repeats it. Runs often
// repeat their very taxa too, which then give the grouping they gave
// before without working it out again.
class Stability {
 public:
  explicit Stability(const Grouping& own) : own_(own) {}
  void add(const Grouping& result);
  // The same as add(grouping_of(result)).
  void add(const Partition& result);
  void add(const PlanePartition& result);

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
  // A result's taxa as they came, which fix its grouping: the taxon of
  // each element, at taxa_[from] on, and how many taxa there were.
  struct Run {
    std::size_t from = 0, elements = 0, taxa = 0;
    std::size_t met = 0;
  };
  std::size_t met_of(const Grouping& grouping);
  void count(std::size_t met);

  Grouping own_;
  std::vector<Met> met_;  // in the order first met
  FingerprintIndex met_index_;
  std::vector<Run> runs_;
  std::vector<int> taxa_;  // of every run, one after another
  FingerprintIndex run_index_;
  int run_repeats_ = 0;  // results whose taxa a run kept had
  std::size_t results_ = 0;
  int same_ = 0;
  double ari_sum_ = 0;
};

}  // namespace rules
