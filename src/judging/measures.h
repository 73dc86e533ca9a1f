// How good a partition is: how tight its groups are, how far it is from the
// best partition into as many groups, and how well its groups stand apart;
// and the best partitions themselves. On the number line and in the plane,
// where distances are Euclidean. Pure: a run's partition in, figures out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "core/clustering.h"
#include "core/point.h"

namespace rules {

// The taxon of an element that no taxon took.
constexpr int no_taxon = -1;

// The working list's capacity, and so the most elements and taxa a run has.
constexpr std::size_t most_elements = nn;

// One run's partition, as the run ended: every element of the sample, the
// taxon each joined, and each taxon formed (empty ones too) with its last
// center of weight; values and taxon of the same length, at most
// most_elements. A taxon index outside centers counts as no_taxon.
template <class P>
struct PartitionOf {
  std::span<const P> values;   // the elements, in the sample's order
  std::span<const int> taxon;  // per element: its taxon, or no_taxon
  std::span<const typename PointTraits<P>::Center> centers;  // per taxon
};
using Partition = PartitionOf<int16_t>;
using PlanePartition = PartitionOf<Point>;

// The square root of a finite square of 0 or more, by Newton's method, so
// that no run needs the maths library: the plane's distances.
double root(double square);

// How many members each taxon has, and what no taxon holds.
struct TaxonSizes {
  std::vector<int> members;  // of each taxon with members, in the order formed
  int empty = 0;             // taxa formed without a member
  int left = 0;              // elements left without a taxon
};

// The groups of a partition: its taxa with members, and each element
// left, which is a group of one.
std::size_t groups_of(const TaxonSizes& sizes);

// The measures of a partition's groups, every element in one: each taxon
// with members, and each element left a group of one with its own value
// as its center. Empty taxa are not counted. A distance is |x - y| on the
// line and Euclidean in the plane.
struct Measures {
  TaxonSizes sizes;
  double sum_distances = 0;  // of |x - c|, c the taxon's center of weight
  double wss = 0;            // of |x - mean|^2, the group's exact mean
  // The least WSS into as many groups: on the line only. In the plane it
  // is not known, for exact k-means there is NP-hard, and a heuristic's
  // figure would only be a guess.
  std::optional<double> best_wss;
  // The mean silhouette, for 2 to elements - 1 groups; an element alone in
  // its group counts 0, and so does one whose mean distances to its own
  // group and to the nearest other are both 0.
  std::optional<double> silhouette;
  // Davies-Bouldin: the mean over groups of the largest (s_i + s_j) / d_ij,
  // s the mean distance to a group's mean, d the distance between means;
  // for 2 groups or more, none of them with the same mean.
  std::optional<double> davies_bouldin;
};

TaxonSizes taxon_sizes(const Partition& partition);
TaxonSizes taxon_sizes(const PlanePartition& partition);

Measures measure(const Partition& partition);
Measures measure(const PlanePartition& partition);

// The mean silhouette of a partition's groups alone, as measure has it.
std::optional<double> silhouette(const Partition& partition);

// The least sum of squared distances to the group means over every
// partition of values into `groups` groups with members, for 1 to
// values.size() groups (0 for no values, or for groups outside that).
double best_wss(std::span<const int16_t> values, std::size_t groups);

// A best partition of values into `groups` groups: its WSS, the least, and
// the group of each value, numbered from 0 up the number line.
struct BestPartition {
  std::size_t groups = 0;
  double wss = 0;
  std::vector<int> group;  // per value, in the order of values
};

// A best partition for each number of groups from 1 to most, or to the
// number of distinct values where that is less; of two as good, either.
// Found by the programme that finds best_wss, so that the two agree.
std::vector<BestPartition> best_partitions(std::span<const int16_t> values,
                                           std::size_t most);

// What the measures of many partitions of one sample share, worked out
// once, when first asked for, and kept: on the line the sample's best
// partitions, as far as they are asked for, which its band shares too;
// in the plane the distance between each pair of its points. The
// figures are those worked out afresh, to the bit. The values are kept,
// not copied.
template <class P>
class SampleMemo;

template <>
class SampleMemo<int16_t> {
 public:
  explicit SampleMemo(std::span<const int16_t> values);
  SampleMemo(const SampleMemo&) = delete;
  SampleMemo& operator=(const SampleMemo&) = delete;
  ~SampleMemo();

  std::span<const int16_t> values() const { return values_; }
  // best_wss(values(), groups) and best_partitions(values(), most).
  double least_wss(std::size_t groups);
  std::vector<BestPartition> partitions(std::size_t most);

 private:
  class Programme;
  std::span<const int16_t> values_;
  std::unique_ptr<Programme> programme_;
};

template <>
class SampleMemo<Point> {
 public:
  explicit SampleMemo(std::span<const Point> values) : values_(values) {}

  std::span<const Point> values() const { return values_; }
  // The distance from point i to point j at [i * n + j], n the points.
  std::span<const double> distances();

 private:
  std::span<const Point> values_;
  std::vector<double> distances_;  // empty until asked for
};

// measure(partition), with what memo keeps where the partition's elements
// are memo's values themselves.
Measures measure(const Partition& partition, SampleMemo<int16_t>& memo);
Measures measure(const PlanePartition& partition, SampleMemo<Point>& memo);

}  // namespace rules
