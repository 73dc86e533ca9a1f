#include "judging/measures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace rules {

namespace {

// Counts and sums of whole values stay exact in 64 bits: 100 values of at
// most 32767 give squares below 2^37, and count times squares below 2^44.
static_assert(most_elements * most_elements * 32767 * 32767 < (1ull << 44));
struct Sums {
  int64_t count = 0, sum = 0, squares = 0;
  void add(int64_t x) {
    count++;
    sum += x;
    squares += x * x;
  }
};

// The squared distances of a group's values to its mean: count * squares -
// sum^2 is a whole number, exact, so the one rounding is the division.
double squared_spread(const Sums& s) {
  if (s.count == 0) return 0;
  return static_cast<double>(s.count * s.squares - s.sum * s.sum) /
         static_cast<double>(s.count);
}

Sums between(const Sums& low, const Sums& high) {
  return {high.count - low.count, high.sum - low.sum,
          high.squares - low.squares};
}

// The members of a partition, each with the index of its taxon among the
// taxa with members, and those taxa's sums, in the order formed.
struct Members {
  std::vector<int16_t> values;
  std::vector<int> taxon;
  std::vector<Sums> taxa;
  std::vector<float> centers;
};

std::size_t element_count(const Partition& p) {
  return std::min(p.values.size(), p.taxon.size());
}

int taxon_of(const Partition& p, std::size_t element) {
  const int t = p.taxon[element];
  return t >= 0 && static_cast<std::size_t>(t) < p.centers.size() ? t
                                                                  : no_taxon;
}

Members members_of(const Partition& p) {
  Members m;
  std::vector<Sums> formed(p.centers.size());
  for (std::size_t e = 0; e < element_count(p); e++)
    if (const int t = taxon_of(p, e); t != no_taxon) formed[t].add(p.values[e]);
  std::vector<int> index(formed.size(), no_taxon);
  for (std::size_t t = 0; t < formed.size(); t++) {
    if (formed[t].count == 0) continue;
    index[t] = static_cast<int>(m.taxa.size());
    m.taxa.push_back(formed[t]);
    m.centers.push_back(p.centers[t]);
  }
  for (std::size_t e = 0; e < element_count(p); e++) {
    if (const int t = taxon_of(p, e); t != no_taxon) {
      m.values.push_back(p.values[e]);
      m.taxon.push_back(index[t]);
    }
  }
  return m;
}

double sum_distances(const Members& m) {
  double total = 0;
  for (std::size_t i = 0; i < m.values.size(); i++)
    total +=
        std::fabs(m.values[i] - static_cast<double>(m.centers[m.taxon[i]]));
  return total;
}

std::optional<double> silhouette(const Members& m) {
  const std::size_t members = m.values.size(), taxa = m.taxa.size();
  if (taxa < 2 || taxa + 1 > members) return std::nullopt;
  std::vector<int64_t> distance_to(taxa);  // from one member, per taxon
  double total = 0;
  for (std::size_t i = 0; i < members; i++) {
    const int own = m.taxon[i];
    if (m.taxa[own].count == 1) continue;  // alone: counts 0
    std::fill(distance_to.begin(), distance_to.end(), 0);
    for (std::size_t j = 0; j < members; j++)
      distance_to[m.taxon[j]] += std::abs(m.values[i] - m.values[j]);
    const double within = static_cast<double>(distance_to[own]) /
                          static_cast<double>(m.taxa[own].count - 1);
    double nearest = std::numeric_limits<double>::infinity();
    for (std::size_t t = 0; t < taxa; t++)
      if (static_cast<int>(t) != own)
        nearest = std::min(nearest, static_cast<double>(distance_to[t]) /
                                        static_cast<double>(m.taxa[t].count));
    const double larger = std::max(within, nearest);
    if (larger > 0) total += (nearest - within) / larger;
  }
  return total / static_cast<double>(members);
}

std::optional<double> davies_bouldin(const Members& m) {
  const std::size_t taxa = m.taxa.size();
  if (taxa < 2) return std::nullopt;
  // Means compared and subtracted as exact fractions sum / count.
  for (std::size_t a = 0; a < taxa; a++)
    for (std::size_t b = a + 1; b < taxa; b++)
      if (m.taxa[a].sum * m.taxa[b].count == m.taxa[b].sum * m.taxa[a].count)
        return std::nullopt;
  // s = sum |x - sum/count| / count = sum |count x - sum| / count^2.
  std::vector<int64_t> scaled(taxa);
  for (std::size_t i = 0; i < m.values.size(); i++) {
    const Sums& t = m.taxa[m.taxon[i]];
    scaled[m.taxon[i]] += std::abs(t.count * m.values[i] - t.sum);
  }
  std::vector<double> spread(taxa);
  for (std::size_t t = 0; t < taxa; t++) {
    const double count = static_cast<double>(m.taxa[t].count);
    spread[t] = static_cast<double>(scaled[t]) / (count * count);
  }
  double total = 0;
  for (std::size_t a = 0; a < taxa; a++) {
    double worst = 0;
    for (std::size_t b = 0; b < taxa; b++) {
      if (a == b) continue;
      const Sums &x = m.taxa[a], &y = m.taxa[b];
      const double apart =
          static_cast<double>(std::abs(x.sum * y.count - y.sum * x.count)) /
          static_cast<double>(x.count * y.count);
      worst = std::max(worst, (spread[a] + spread[b]) / apart);
    }
    total += worst;
  }
  return total / static_cast<double>(taxa);
}

}  // namespace

TaxonSizes taxon_sizes(const Partition& partition) {
  TaxonSizes sizes;
  std::vector<int> members(partition.centers.size());
  for (std::size_t e = 0; e < element_count(partition); e++) {
    if (const int t = taxon_of(partition, e); t != no_taxon)
      members[t]++;
    else
      sizes.left++;
  }
  for (const int count : members) {
    if (count > 0)
      sizes.members.push_back(count);
    else
      sizes.empty++;
  }
  return sizes;
}

Measures measure(const Partition& partition) {
  Measures result;
  result.sizes = taxon_sizes(partition);
  const Members m = members_of(partition);
  result.sum_distances = sum_distances(m);
  for (const Sums& t : m.taxa) result.wss += squared_spread(t);
  result.best_wss = best_wss(m.values, m.taxa.size());
  // When this partition is a best one, best and WSS are one sum formed
  // in two orders: the same figure, not one rounding apart.
  if (result.best_wss >= result.wss * (1 - 1e-12)) result.best_wss = result.wss;
  result.silhouette = silhouette(m);
  result.davies_bouldin = davies_bouldin(m);
  return result;
}

// In one dimension a best partition's groups are runs of the sorted values,
// and equal values share a group, so the groups are runs of the distinct
// values. With cost(a, b) the squared spread of distinct values a..b-1,
//   least[j][i] = min over t of least[j-1][t] + cost(t, i),
// and the best t (where the last group starts) never moves left as i or j
// grows, which bounds each search by its neighbours' (Knuth's speed-up):
// about m^2 steps in all for m distinct values, rather than j m^2.
double best_wss(std::span<const int16_t> values, std::size_t groups) {
  if (groups < 1 || groups > values.size()) return 0;
  std::vector<int16_t> sorted(values.begin(), values.end());
  std::sort(sorted.begin(), sorted.end());
  std::vector<Sums> prefix(1);  // prefix[i]: the first i distinct values
  for (std::size_t i = 0; i < sorted.size(); i++) {
    if (i == 0 || sorted[i] != sorted[i - 1]) prefix.push_back(prefix.back());
    prefix.back().add(sorted[i]);
  }
  const std::size_t m = prefix.size() - 1;
  if (groups >= m) return 0;  // a group per distinct value, or finer
  const auto cost = [&](std::size_t a, std::size_t b) {
    return squared_spread(between(prefix[a], prefix[b]));
  };
  std::vector<double> least(m + 1), next(m + 1);
  std::vector<std::size_t> start(m + 1, 0), next_start(m + 1);
  for (std::size_t i = 1; i <= m; i++) least[i] = cost(0, i);
  for (std::size_t j = 2; j <= groups; j++) {
    for (std::size_t i = m; i >= j; i--) {
      std::size_t low = std::max(start[i], j - 1);
      std::size_t high = i == m ? m - 1 : std::min(next_start[i + 1], i - 1);
      if (low > high) {  // rounding crossed the bounds: search them all
        low = j - 1;
        high = i - 1;
      }
      double best = std::numeric_limits<double>::infinity();
      for (std::size_t t = low; t <= high; t++) {
        const double total = least[t] + cost(t, i);
        if (total < best) {
          best = total;
          next_start[i] = t;
        }
      }
      next[i] = best;
    }
    std::swap(least, next);
    std::swap(start, next_start);
  }
  return least[m];
}

}  // namespace rules
