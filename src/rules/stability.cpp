#include "rules/stability.h"

#include <algorithm>
#include <vector>

namespace rules {

Grouping grouping_of(const Partition& partition) {
  Grouping grouping;
  const std::size_t elements = std::min(
      {partition.values.size(), partition.taxon.size(), most_elements});
  const std::size_t taxa = std::min(partition.centers.size(), most_elements);
  std::array<uint8_t, most_elements> number;  // per taxon, once it is met
  number.fill(Grouping::left);
  uint8_t next = 0;
  for (std::size_t e = 0; e < elements; e++) {
    const int t = partition.taxon[e];
    if (t < 0 || static_cast<std::size_t>(t) >= taxa) {
      grouping.group[e] = Grouping::left;
      continue;
    }
    if (number[t] == Grouping::left) number[t] = next++;
    grouping.group[e] = number[t];
  }
  grouping.elements = static_cast<uint8_t>(elements);
  return grouping;
}

namespace {

// Pairs of elements in one group, each element left being alone.
int64_t pairs_together(const Grouping& g, std::size_t elements) {
  std::array<uint8_t, most_elements> size{};
  int64_t pairs = 0;
  for (std::size_t e = 0; e < elements; e++)
    if (g.group[e] != Grouping::left) pairs += size[g.group[e]]++;
  return pairs;
}

// Pairs of elements in one group of a and in one group of b: a's groups
// taken one at a time (their elements sorted by group, by counting), and
// the elements of each counted by their group in b.
int64_t pairs_together_in_both(const Grouping& a, const Grouping& b,
                               std::size_t elements) {
  std::array<uint8_t, most_elements + 1> end{};  // of each group of a
  for (std::size_t e = 0; e < elements; e++)
    if (a.group[e] != Grouping::left) end[a.group[e] + 1]++;
  for (std::size_t g = 1; g <= most_elements; g++) end[g] += end[g - 1];
  std::array<uint8_t, most_elements> by_group;
  std::array<uint8_t, most_elements + 1> next = end;
  for (std::size_t e = 0; e < elements; e++)
    if (a.group[e] != Grouping::left)
      by_group[next[a.group[e]]++] = static_cast<uint8_t>(e);
  std::array<uint8_t, most_elements> in_b{};  // of a's group now counted
  int64_t pairs = 0;
  std::size_t from = 0;
  for (std::size_t g = 0; g < most_elements && from < end[most_elements]; g++) {
    const std::size_t to = end[g + 1];
    for (std::size_t i = from; i < to; i++)
      if (const uint8_t h = b.group[by_group[i]]; h != Grouping::left)
        pairs += in_b[h]++;
    for (std::size_t i = from; i < to; i++)
      if (const uint8_t h = b.group[by_group[i]]; h != Grouping::left)
        in_b[h] = 0;
    from = to;
  }
  return pairs;
}

}  // namespace

// With P pairs in all, A together in a, B in b and I in both, the index is
// (I - AB/P) / ((A + B)/2 - AB/P), here times 2P: whole numbers, exact,
// and a zero denominator seen as zero.
double adjusted_rand(const Grouping& a, const Grouping& b) {
  const std::size_t elements = std::min(a.elements, b.elements);
  const int64_t n = static_cast<int64_t>(elements), all = n * (n - 1) / 2;
  const int64_t in_a = pairs_together(a, elements);
  const int64_t in_b = pairs_together(b, elements);
  const int64_t in_both = pairs_together_in_both(a, b, elements);
  const int64_t above_chance = 2 * all * in_both - 2 * in_a * in_b;
  const int64_t most_above_chance = all * (in_a + in_b) - 2 * in_a * in_b;
  if (most_above_chance == 0) return in_both == in_a && in_both == in_b;
  return static_cast<double>(above_chance) /
         static_cast<double>(most_above_chance);
}

int count_alike(std::span<const Grouping> results, const Grouping& grouping) {
  return static_cast<int>(std::count(results.begin(), results.end(), grouping));
}

// Each result is looked for among the groupings met so far, of which
// there are few when the start matters little.
Commonest commonest(std::span<const Grouping> results) {
  std::vector<Commonest> met;
  for (std::size_t i = 0; i < results.size(); i++) {
    const auto same = std::find_if(met.begin(), met.end(), [&](const auto& m) {
      return results[m.first] == results[i];
    });
    if (same == met.end())
      met.push_back({i, 1});
    else
      same->count++;
  }
  Commonest best;
  for (const Commonest& m : met)
    if (m.count > best.count) best = m;
  return best;
}

}  // namespace rules
