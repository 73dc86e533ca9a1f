// How good a partition is: how tight its taxa are, how far it is from the
// best partition into as many groups, and how well its taxa stand apart.
// Pure: a run's partition in, figures out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/clustering.h"

namespace rules {

// The taxon of an element that no taxon took.
constexpr int no_taxon = -1;

// The working list's capacity, and so the most elements and taxa a run has.
constexpr std::size_t most_elements = nn;

// One run's partition, as the run ended: every element of the sample, the
// taxon each joined, and each taxon formed (empty ones too) with its last
// center of weight; values and taxon of the same length, at most
// most_elements. A taxon index outside centers counts as no_taxon.
struct Partition {
  std::span<const int16_t> values;  // the elements, in the sample's order
  std::span<const int> taxon;       // per element: its taxon, or no_taxon
  std::span<const float> centers;   // per taxon, in the order formed
};

// How many members each taxon has, and what no taxon holds.
struct TaxonSizes {
  std::vector<int> members;  // of each taxon with members, in the order formed
  int empty = 0;             // taxa formed without a member
  int left = 0;              // elements left without a taxon
};

// The measures of a partition's members: the elements left take no part,
// and empty taxa are not counted.
struct Measures {
  TaxonSizes sizes;
  double sum_distances = 0;  // of |x - c|, c the taxon's center of weight
  double wss = 0;            // of (x - mean)^2, the taxon's exact mean
  double best_wss = 0;       // the least WSS into as many groups
  // The mean silhouette, for 2 to members - 1 taxa; a member alone in its
  // taxon counts 0, and so does one whose mean distances to its own taxon
  // and to the nearest other are both 0.
  std::optional<double> silhouette;
  // Davies-Bouldin: the mean over taxa of the largest (s_i + s_j) / d_ij,
  // s the mean distance to a taxon's mean, d the distance between means;
  // for 2 taxa or more, none of them with the same mean.
  std::optional<double> davies_bouldin;
};

TaxonSizes taxon_sizes(const Partition& partition);

Measures measure(const Partition& partition);

// The least sum of squared distances to the group means over every
// partition of values into `groups` groups with members, for 1 to
// values.size() groups (0 for no values, or for groups outside that).
double best_wss(std::span<const int16_t> values, std::size_t groups);

}  // namespace rules
