#include "judging/measures.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace rules {

double root(double square) {
  if (!(square > 0)) return 0;
  // Halving the exponent's bits gives a guess within 7%; from above,
  // Newton's steps fall to the root and stop there, at most a unit in the
  // last place away.
  const uint64_t bits = std::bit_cast<uint64_t>(square);
  double guess = std::bit_cast<double>((bits >> 1) + (uint64_t{1023} << 51));
  guess = (guess + square / guess) / 2;
  for (;;) {
    const double next = (guess + square / guess) / 2;
    if (!(next < guess)) return guess;
    guess = next;
  }
}

namespace {

// Counts and sums of whole values stay exact in 64 bits: 100 values of at
// most 32767 give squares below 2^37, and count times squares below 2^44;
// in the plane, of two coordinates, below 2^45.
static_assert(most_elements * most_elements * 32767 * 32767 < (1ull << 44));
struct Sums {
  int64_t count = 0, sum = 0, squares = 0;
  void add(int64_t x) {
    count++;
    sum += x;
    squares += x * x;
  }
};
struct PlaneSums {
  int64_t count = 0, sum_x = 0, sum_y = 0, squares = 0;
  void add(Point p) {
    count++;
    sum_x += p.x;
    sum_y += p.y;
    squares += int64_t{p.x} * p.x + int64_t{p.y} * p.y;
  }
};

// What differs between the line and the plane, point by point: a group's
// sums, a center as doubles, and distances.
template <class P>
struct Geometry;
template <>
struct Geometry<int16_t> {
  using Sums = rules::Sums;
  using Center = double;
};
template <>
struct Geometry<Point> {
  using Sums = PlaneSums;
  struct Center {
    double x, y;
  };
};
template <class P>
using SumsOf = typename Geometry<P>::Sums;
template <class P>
using CenterOf = typename Geometry<P>::Center;

double center_of(float c) { return c; }
double center_of(int16_t x) { return x; }
Geometry<Point>::Center center_of(PlaneCenter c) { return {c.x, c.y}; }
Geometry<Point>::Center center_of(Point p) {
  return {static_cast<double>(p.x), static_cast<double>(p.y)};
}

double distance(Point a, Point b) {
  const int64_t dx = a.x - b.x, dy = a.y - b.y;
  return root(static_cast<double>(dx * dx + dy * dy));
}
double distance(int16_t x, double c) { return std::fabs(x - c); }
double distance(Point p, Geometry<Point>::Center c) {
  const double dx = p.x - c.x, dy = p.y - c.y;
  return root(dx * dx + dy * dy);
}

// The squared distances of a group's values to its mean: count * squares -
// sum^2 is a whole number, exact, so the one rounding is the division.
double squared_spread(const Sums& s) {
  if (s.count == 0) return 0;
  return static_cast<double>(s.count * s.squares - s.sum * s.sum) /
         static_cast<double>(s.count);
}
double squared_spread(const PlaneSums& s) {
  if (s.count == 0) return 0;
  return static_cast<double>(s.count * s.squares - s.sum_x * s.sum_x -
                             s.sum_y * s.sum_y) /
         static_cast<double>(s.count);
}

Sums between(const Sums& low, const Sums& high) {
  return {high.count - low.count, high.sum - low.sum,
          high.squares - low.squares};
}

// Means compared and subtracted as exact fractions sum / count: whether
// two groups share their mean; count times the distance from a point to
// its group's mean; and the distance between two means.
bool same_mean(const Sums& a, const Sums& b) {
  return a.sum * b.count == b.sum * a.count;
}
bool same_mean(const PlaneSums& a, const PlaneSums& b) {
  return a.sum_x * b.count == b.sum_x * a.count &&
         a.sum_y * b.count == b.sum_y * a.count;
}
double scaled_distance(int16_t x, const Sums& s) {
  return static_cast<double>(std::abs(s.count * x - s.sum));
}
double scaled_distance(Point p, const PlaneSums& s) {
  const int64_t dx = s.count * p.x - s.sum_x, dy = s.count * p.y - s.sum_y;
  return root(static_cast<double>(dx * dx + dy * dy));
}
double apart(const Sums& a, const Sums& b) {
  return static_cast<double>(std::abs(a.sum * b.count - b.sum * a.count)) /
         static_cast<double>(a.count * b.count);
}
double apart(const PlaneSums& a, const PlaneSums& b) {
  // Each difference is below 2^41, so its square may round once.
  const double dx = static_cast<double>(a.sum_x * b.count - b.sum_x * a.count);
  const double dy = static_cast<double>(a.sum_y * b.count - b.sum_y * a.count);
  return root(dx * dx + dy * dy) / static_cast<double>(a.count * b.count);
}

// Every element of a partition, each with the index of its group, and the
// groups' sums and centers: the taxa with members, in the order formed,
// then a group of one for each element left, centered on its value.
template <class P>
struct Groups {
  std::vector<P> values;
  std::vector<int> group;
  std::vector<SumsOf<P>> sums;
  std::vector<CenterOf<P>> centers;
};

template <class P>
std::size_t element_count(const PartitionOf<P>& p) {
  return std::min(p.values.size(), p.taxon.size());
}

template <class P>
int taxon_of(const PartitionOf<P>& p, std::size_t element) {
  const int t = p.taxon[element];
  return t >= 0 && static_cast<std::size_t>(t) < p.centers.size() ? t
                                                                  : no_taxon;
}

template <class P>
Groups<P> groups_of(const PartitionOf<P>& p) {
  Groups<P> g;
  std::vector<SumsOf<P>> formed(p.centers.size());
  for (std::size_t e = 0; e < element_count(p); e++)
    if (const int t = taxon_of(p, e); t != no_taxon) formed[t].add(p.values[e]);
  std::vector<int> index(formed.size(), no_taxon);
  for (std::size_t t = 0; t < formed.size(); t++) {
    if (formed[t].count == 0) continue;
    index[t] = static_cast<int>(g.sums.size());
    g.sums.push_back(formed[t]);
    g.centers.push_back(center_of(p.centers[t]));
  }
  for (std::size_t e = 0; e < element_count(p); e++) {
    const P x = p.values[e];
    int own = no_taxon;
    if (const int t = taxon_of(p, e); t != no_taxon) {
      own = index[t];
    } else {
      own = static_cast<int>(g.sums.size());
      g.sums.emplace_back().add(x);
      g.centers.push_back(center_of(x));
    }
    g.values.push_back(x);
    g.group.push_back(own);
  }
  return g;
}

template <class P>
double sum_distances(const Groups<P>& g) {
  double total = 0;
  for (std::size_t i = 0; i < g.values.size(); i++)
    total += distance(g.values[i], g.centers[g.group[i]]);
  return total;
}

// An element's score from its distances to each group, its own holding
// more than it: the mean distance within against the nearest other
// group's; none where both are 0.
template <class Distance, class GroupSums>
std::optional<double> score_of(const std::vector<Distance>& distance_to,
                               int own, const std::vector<GroupSums>& sums) {
  const double within = static_cast<double>(distance_to[own]) /
                        static_cast<double>(sums[own].count - 1);
  double nearest = std::numeric_limits<double>::infinity();
  for (std::size_t t = 0; t < sums.size(); t++)
    if (static_cast<int>(t) != own)
      nearest = std::min(nearest,
                         distance_to[t] / static_cast<double>(sums[t].count));
  const double larger = std::max(within, nearest);
  if (larger > 0) return (nearest - within) / larger;
  return std::nullopt;
}

// In the plane, by the definition: every distance from every element,
// from the table of them all; distances[i * n + j] from i to j.
std::optional<double> silhouette(const Groups<Point>& g,
                                 std::span<const double> distances) {
  const std::size_t elements = g.values.size(), groups = g.sums.size();
  if (groups < 2 || groups + 1 > elements) return std::nullopt;
  // From one element, per group.
  std::vector<double> distance_to(groups);
  double total = 0;
  for (std::size_t i = 0; i < elements; i++) {
    const int own = g.group[i];
    if (g.sums[own].count == 1) continue;  // alone: counts 0
    std::fill(distance_to.begin(), distance_to.end(), 0);
    const double* from_i = distances.data() + i * elements;
    for (std::size_t j = 0; j < elements; j++)
      distance_to[g.group[j]] += from_i[j];
    if (const std::optional<double> score = score_of(distance_to, own, g.sums))
      total += *score;
  }
  return total / static_cast<double>(elements);
}

// On the line the distances from x to a group's values add up, exactly,
// to x * (values below) - (their sum) + (sum of those above) - x * (values
// above): taken in order of value, each element finds the values below it
// already counted. Figures and divisions are as above, and the scores are
// added in the elements' own order, so the mean is the very same double,
// for about groups rather than elements steps an element.
std::optional<double> silhouette(const Groups<int16_t>& g) {
  const std::size_t elements = g.values.size(), groups = g.sums.size();
  if (groups < 2 || groups + 1 > elements) return std::nullopt;
  std::vector<std::size_t> order(elements);
  for (std::size_t i = 0; i < elements; i++) order[i] = i;
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return g.values[a] < g.values[b];
  });
  struct Below {
    int64_t count = 0, sum = 0;
  };
  std::vector<Below> below(groups);  // per group, of the values so far
  std::vector<int64_t> distance_to(groups);
  std::vector<std::optional<double>> score(elements);  // none: counts 0
  for (const std::size_t i : order) {
    const int64_t x = g.values[i];
    const int own = g.group[i];
    if (g.sums[own].count != 1) {
      for (std::size_t t = 0; t < groups; t++) {
        const Below& b = below[t];
        const Sums& all = g.sums[t];
        distance_to[t] =
            x * b.count - b.sum + (all.sum - b.sum) - x * (all.count - b.count);
      }
      score[i] = score_of(distance_to, own, g.sums);
    }
    below[own].count++;
    below[own].sum += x;
  }
  double total = 0;
  for (const std::optional<double>& s : score)
    if (s) total += *s;
  return total / static_cast<double>(elements);
}

template <class P>
std::optional<double> davies_bouldin(const Groups<P>& g) {
  const std::size_t groups = g.sums.size();
  if (groups < 2) return std::nullopt;
  for (std::size_t a = 0; a < groups; a++)
    for (std::size_t b = a + 1; b < groups; b++)
      if (same_mean(g.sums[a], g.sums[b])) return std::nullopt;
  // s = sum |x - sum/count| / count = sum |count x - sum| / count^2.
  std::vector<double> scaled(groups);
  for (std::size_t i = 0; i < g.values.size(); i++)
    scaled[g.group[i]] += scaled_distance(g.values[i], g.sums[g.group[i]]);
  std::vector<double> spread(groups);
  for (std::size_t t = 0; t < groups; t++) {
    const double count = static_cast<double>(g.sums[t].count);
    spread[t] = scaled[t] / (count * count);
  }
  double total = 0;
  for (std::size_t a = 0; a < groups; a++) {
    double worst = 0;
    for (std::size_t b = 0; b < groups; b++) {
      if (a == b) continue;
      worst = std::max(worst,
                       (spread[a] + spread[b]) / apart(g.sums[a], g.sums[b]));
    }
    total += worst;
  }
  return total / static_cast<double>(groups);
}

// The silhouette with what the sample's memo keeps for it.
std::optional<double> silhouette(const Groups<int16_t>& g,
                                 SampleMemo<int16_t>&) {
  return silhouette(g);
}
std::optional<double> silhouette(const Groups<Point>& g,
                                 SampleMemo<Point>& memo) {
  return silhouette(g, memo.distances());
}

// The least WSS into as many groups, where it is known.
std::optional<double> best_of(SampleMemo<int16_t>& memo, std::size_t groups) {
  return memo.least_wss(groups);
}
std::optional<double> best_of(SampleMemo<Point>&, std::size_t) {
  return std::nullopt;
}

template <class P>
TaxonSizes sizes_of(const PartitionOf<P>& partition) {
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

// memo is of the partition's values.
template <class P>
Measures measures_of(const PartitionOf<P>& partition, SampleMemo<P>& memo) {
  Measures result;
  result.sizes = sizes_of(partition);
  const Groups<P> g = groups_of(partition);
  result.sum_distances = sum_distances(g);
  for (const SumsOf<P>& group : g.sums) result.wss += squared_spread(group);
  result.best_wss = best_of(memo, g.sums.size());
  // When this partition is a best one, best and WSS are one sum formed
  // in two orders: the same figure, not one rounding apart.
  if (result.best_wss && *result.best_wss >= result.wss * (1 - 1e-12))
    result.best_wss = result.wss;
  result.silhouette = silhouette(g, memo);
  result.davies_bouldin = davies_bouldin(g);
  return result;
}

}  // namespace

TaxonSizes taxon_sizes(const Partition& partition) {
  return sizes_of(partition);
}
TaxonSizes taxon_sizes(const PlanePartition& partition) {
  return sizes_of(partition);
}

std::size_t groups_of(const TaxonSizes& sizes) {
  return sizes.members.size() + static_cast<std::size_t>(sizes.left);
}

template <class P>
Measures measure_with(const PartitionOf<P>& partition, SampleMemo<P>& memo) {
  const std::span<const P> values =
      partition.values.first(element_count(partition));
  if (values.data() == memo.values().data() &&
      values.size() == memo.values().size())
    return measures_of(partition, memo);
  SampleMemo<P> own(values);  // another sample's, or a part of it
  return measures_of(partition, own);
}

template <class P>
Measures measure_alone(const PartitionOf<P>& partition) {
  SampleMemo<P> memo(partition.values.first(element_count(partition)));
  return measures_of(partition, memo);
}

Measures measure(const Partition& partition) {
  return measure_alone(partition);
}
Measures measure(const PlanePartition& partition) {
  return measure_alone(partition);
}
Measures measure(const Partition& partition, SampleMemo<int16_t>& memo) {
  return measure_with(partition, memo);
}
Measures measure(const PlanePartition& partition, SampleMemo<Point>& memo) {
  return measure_with(partition, memo);
}

// The distance is the same either way, so each pair's is worked out once.
std::span<const double> SampleMemo<Point>::distances() {
  const std::size_t n = values_.size();
  if (distances_.empty() && n > 0) {
    distances_.assign(n * n, 0);
    for (std::size_t i = 0; i < n; i++)
      for (std::size_t j = i + 1; j < n; j++)
        distances_[i * n + j] = distances_[j * n + i] =
            distance(values_[i], values_[j]);
  }
  return distances_;
}

std::optional<double> silhouette(const Partition& partition) {
  return silhouette(groups_of(partition));
}

// In one dimension a best partition's groups are runs of the sorted values,
// and equal values share a group, so the groups are runs of the distinct
// values. With cost(a, b) the squared spread of distinct values a..b-1,
//   least[j][i] = min over t of least[j-1][t] + cost(t, i),
// and the best t (where the last group starts) never moves left as i or j
// grows, which bounds each search by its neighbours' (Knuth's speed-up):
// about m^2 steps in all for m distinct values, rather than j m^2. Each
// best t is kept, so that a best partition can be read back from it. A
// row j is made from row j - 1 alone, so the rows run so far serve for
// any number of groups up to theirs, and more are added as asked.
class SampleMemo<int16_t>::Programme {
 public:
  explicit Programme(std::span<const int16_t> values) {
    sorted_.assign(values.begin(), values.end());
    std::sort(sorted_.begin(), sorted_.end());
    prefix_.resize(1);  // prefix_[i]: the first i distinct values
    for (std::size_t i = 0; i < sorted_.size(); i++) {
      if (i == 0 || sorted_[i] != sorted_[i - 1])
        prefix_.push_back(prefix_.back());
      prefix_.back().add(sorted_[i]);
    }
    sorted_.erase(std::unique(sorted_.begin(), sorted_.end()), sorted_.end());
  }

  // The least WSS for 1 to groups groups, at most one per distinct value.
  void run(std::size_t groups) {
    groups = std::min(groups, distinct());
    while (most_groups() < groups) add_row();
  }

  std::size_t distinct() const { return sorted_.size(); }
  // How many groups run has gone to, and the least WSS with groups
  // groups, from 1 to that.
  std::size_t most_groups() const { return least_.size(); }
  double least(std::size_t groups) const { return least_[groups - 1]; }

  // Where each group of a best partition into groups groups starts, as an
  // index of the distinct values, the first group's 0.
  std::vector<std::size_t> starts(std::size_t groups) const {
    std::vector<std::size_t> starts(groups);
    std::size_t end = distinct();
    for (std::size_t j = groups; j >= 1; j--) {
      starts[j - 1] = start_[j - 1][end];
      end = starts[j - 1];
    }
    return starts;
  }

  // The index among the distinct values of a value that is one of them.
  std::size_t index_of(int16_t value) const {
    return static_cast<std::size_t>(
        std::lower_bound(sorted_.begin(), sorted_.end(), value) -
        sorted_.begin());
  }

 private:
  // The row for one group more than so far.
  void add_row() {
    const std::size_t m = distinct(), j = most_groups() + 1;
    std::vector<double> next(m + 1);
    std::vector<std::size_t> next_start(m + 1, 0);
    if (j == 1) {
      for (std::size_t i = 1; i <= m; i++) next[i] = cost(0, i);
    } else {
      const std::vector<std::size_t>& start = start_.back();
      for (std::size_t i = m; i >= j; i--) {
        std::size_t low = std::max(start[i], j - 1);
        std::size_t high = i == m ? m - 1 : std::min(next_start[i + 1], i - 1);
        if (low > high) {  // rounding crossed the bounds: search them all
          low = j - 1;
          high = i - 1;
        }
        double best = std::numeric_limits<double>::infinity();
        for (std::size_t t = low; t <= high; t++) {
          const double total = row_[t] + cost(t, i);
          if (total < best) {
            best = total;
            next_start[i] = t;
          }
        }
        next[i] = best;
      }
    }
    row_ = std::move(next);
    start_.push_back(std::move(next_start));
    least_.push_back(row_[m]);
  }

  double cost(std::size_t a, std::size_t b) const {
    return squared_spread(between(prefix_[a], prefix_[b]));
  }

  std::vector<int16_t> sorted_;  // the distinct values, in order
  std::vector<Sums> prefix_;
  std::vector<double> row_;                      // the last row, per end
  std::vector<double> least_;                    // per number of groups
  std::vector<std::vector<std::size_t>> start_;  // per number, per end
};

SampleMemo<int16_t>::SampleMemo(std::span<const int16_t> values)
    : values_(values), programme_(std::make_unique<Programme>(values)) {}
SampleMemo<int16_t>::~SampleMemo() = default;

double SampleMemo<int16_t>::least_wss(std::size_t groups) {
  if (groups < 1 || groups > values_.size()) return 0;
  if (groups >= programme_->distinct())
    return 0;  // a group per value, or finer
  programme_->run(groups);
  return programme_->least(groups);
}

std::vector<BestPartition> SampleMemo<int16_t>::partitions(std::size_t most) {
  programme_->run(most);
  std::vector<BestPartition> partitions;
  for (std::size_t k = 1; k <= std::min(most, programme_->most_groups()); k++) {
    const std::vector<std::size_t> starts = programme_->starts(k);
    BestPartition& best = partitions.emplace_back();
    best.groups = k;
    best.wss = programme_->least(k);
    for (const int16_t value : values_) {
      const std::size_t at = programme_->index_of(value);
      best.group.push_back(
          static_cast<int>(std::upper_bound(starts.begin(), starts.end(), at) -
                           starts.begin() - 1));
    }
  }
  return partitions;
}

double best_wss(std::span<const int16_t> values, std::size_t groups) {
  return SampleMemo<int16_t>(values).least_wss(groups);
}

std::vector<BestPartition> best_partitions(std::span<const int16_t> values,
                                           std::size_t most) {
  return SampleMemo<int16_t>(values).partitions(most);
}

}  // namespace rules
