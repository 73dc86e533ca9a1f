#include "judging/stability.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace rules {

// One pass: an element's taxon finds its group in a table, or is met for
// the first time and opens the next one; the one slot past the taxa
// stands for every element left, and is emptied again after each.
Grouping grouping_of(const Partition& partition) {
  Grouping grouping;
  const std::size_t elements = std::min(
      {partition.values.size(), partition.taxon.size(), most_elements});
  const std::size_t taxa = std::min(partition.centers.size(), most_elements);
  constexpr uint8_t unmet = 0xFF;  // above any group's number
  constexpr std::size_t left = most_elements;
  std::array<uint8_t, most_elements + 1> number;  // per taxon, once it is met
  number.fill(unmet);
  std::array<uint8_t, most_elements> size{};  // per group, so far
  uint8_t groups = 0;
  int pairs = 0;
  for (std::size_t e = 0; e < elements; e++) {
    // A negative taxon, converted, is past any taxa too.
    const std::size_t t = static_cast<std::size_t>(partition.taxon[e]);
    const std::size_t slot = t < taxa ? t : left;
    uint8_t g = number[slot];
    if (g == unmet) number[slot] = g = groups++;
    number[left] = unmet;
    pairs += size[g]++;  // the pairs it makes with those already there
    grouping.group[e] = g;
  }
  // FNV-1a over four groups at a time; the groups past the elements are 0.
  static_assert(most_elements % 4 == 0);
  uint64_t hash = 14695981039346656037u;
  for (std::size_t at = 0; at < elements; at += 4) {
    uint32_t four;
    std::memcpy(&four, grouping.group.data() + at, sizeof four);
    hash = (hash ^ four) * 1099511628211u;
  }
  grouping.fingerprint = hash ^ hash >> 32;  // the high bits into the low
  grouping.elements = static_cast<uint8_t>(elements);
  grouping.groups = groups;
  grouping.pairs = static_cast<uint16_t>(pairs);
  return grouping;
}

// With P pairs in all, A together in a, B in b and I in both, the index is
// (I - AB/P) / ((A + B)/2 - AB/P), here times 2P: whole numbers, exact,
// and a zero denominator seen as zero. I is the sum over the cells of
// a's groups by b's of the pairs in each cell, each element adding the
// elements already in its cell.
double adjusted_rand(const Grouping& a, const Grouping& b) {
  const std::size_t elements =
      std::min<std::size_t>({a.elements, b.elements, most_elements});
  // Held to the arrays, whatever a grouping made by hand says.
  const std::size_t rows = std::min<std::size_t>(a.groups, most_elements);
  const std::size_t columns = std::min<std::size_t>(b.groups, most_elements);
  std::array<uint8_t, most_elements * most_elements> cells;
  // Of two groupings into many groups, most cells hold no element: then
  // only the cells the elements fall in are cleared.
  if (rows * columns <= 16 * elements) {
    std::fill_n(cells.begin(), rows * columns, 0);
  } else {
    for (std::size_t e = 0; e < elements; e++) {
      const std::size_t x = a.group[e], y = b.group[e];
      if (x < rows && y < columns) cells[x * columns + y] = 0;
    }
  }
  int64_t in_both = 0;
  for (std::size_t e = 0; e < elements; e++) {
    const std::size_t x = a.group[e], y = b.group[e];
    if (x < rows && y < columns) in_both += cells[x * columns + y]++;
  }
  const int64_t n = static_cast<int64_t>(elements), all = n * (n - 1) / 2;
  const int64_t in_a = a.pairs, in_b = b.pairs;
  const int64_t above_chance = 2 * all * in_both - 2 * in_a * in_b;
  const int64_t most_above_chance = all * (in_a + in_b) - 2 * in_a * in_b;
  if (most_above_chance == 0) return in_both == in_a && in_both == in_b;
  return static_cast<double>(above_chance) /
         static_cast<double>(most_above_chance);
}

std::size_t FingerprintIndex::add(uint64_t fingerprint) {
  if (2 * (entries_ + 1u) > slots_.size()) {
    std::vector<Slot> old(2 * slots_.size());
    std::swap(old, slots_);
    for (const Slot& slot : old)
      if (slot.number != 0) place(slot);
  }
  place({fingerprint, ++entries_});
  return entries_ - 1u;
}

void FingerprintIndex::place(const Slot& slot) {
  const std::size_t mask = slots_.size() - 1;
  std::size_t at = slot.fingerprint & mask;
  while (slots_[at].number != 0) at = (at + 1) & mask;
  slots_[at] = slot;
}

namespace {

// The fingerprint of a run's taxa, two at a time, its bits mixed down.
uint64_t fingerprint_of(std::span<const int> taxon, std::size_t taxa) {
  uint64_t hash = 14695981039346656037u ^ taxa;  // FNV-1a
  std::size_t e = 0;
  for (; e + 2 <= taxon.size(); e += 2) {
    uint64_t two;
    std::memcpy(&two, taxon.data() + e, sizeof two);
    hash = (hash ^ two) * 1099511628211u;
  }
  if (e < taxon.size())
    hash = (hash ^ static_cast<uint32_t>(taxon[e])) * 1099511628211u;
  hash ^= hash >> 33;
  hash *= 0xff51afd7ed558ccdu;
  return hash ^ hash >> 33;
}

}  // namespace

void Stability::add(const Grouping& result) { count(met_of(result)); }

// Where the first runs kept never repeat their taxa, as where the taxa
// come in an order of their own each run, later ones hardly will: from
// then on each result is grouped at once.
void Stability::add(const Partition& result) {
  constexpr std::size_t runs_to_try = 32;
  if (runs_.size() >= runs_to_try && run_repeats_ == 0) {
    count(met_of(grouping_of(result)));
    return;
  }
  // As grouping_of holds them.
  const std::size_t elements =
      std::min({result.values.size(), result.taxon.size(), most_elements});
  const std::size_t taxa = std::min(result.centers.size(), most_elements);
  const std::span<const int> taxon = result.taxon.first(elements);
  const uint64_t fingerprint = fingerprint_of(taxon, taxa);
  const auto same = [&](std::size_t r) {
    const Run& run = runs_[r];
    return run.elements == elements && run.taxa == taxa &&
           std::equal(taxon.begin(), taxon.end(), taxa_.begin() + run.from);
  };
  if (const auto run = run_index_.find(fingerprint, same)) {
    run_repeats_++;
    count(runs_[*run].met);
    return;
  }
  const std::size_t met = met_of(grouping_of(result));
  run_index_.add(fingerprint);
  runs_.push_back({taxa_.size(), elements, taxa, met});
  taxa_.insert(taxa_.end(), taxon.begin(), taxon.end());
  count(met);
}

std::size_t Stability::met_of(const Grouping& grouping) {
  const auto same = [&](std::size_t m) { return met_[m].grouping == grouping; };
  if (const auto met = met_index_.find(grouping.fingerprint, same)) return *met;
  met_.push_back({grouping,
                  grouping == own_,
                  adjusted_rand(grouping, own_),
                  {results_, 0}});
  return met_index_.add(grouping.fingerprint);
}

void Stability::count(std::size_t m) {
  Met& met = met_[m];
  met.commonest.count++;
  if (met.same) same_++;
  ari_sum_ += met.ari;
  results_++;
}

// As commonest has it: of two as common, the one met first.
Commonest Stability::commonest() const {
  Commonest best;
  for (const Met& m : met_)
    if (m.commonest.count > best.count) best = m.commonest;
  return best;
}

namespace {

// A grouping is of the taxa alone, wherever their points are.
Partition taxa_alone(const PlanePartition& partition) {
  static constexpr std::array<int16_t, most_elements> nowhere{};
  static constexpr std::array<float, most_elements> no_centers{};
  const auto first = [](const auto& all, std::size_t size) {
    return std::span(all).first(std::min(size, all.size()));
  };
  return {first(nowhere, partition.values.size()), partition.taxon,
          first(no_centers, partition.centers.size())};
}

}  // namespace

Grouping grouping_of(const PlanePartition& partition) {
  return grouping_of(taxa_alone(partition));
}

void Stability::add(const PlanePartition& result) { add(taxa_alone(result)); }

}  // namespace rules
