// Straight runs of a sample from chosen starts, through the working list
// and over sets of elements, each left as the partition it took: the
// runs over sets and the taxon memo are held to the list's runs.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "core/clustering.h"
#include "core/set_runs.h"
#include "core/taxon_memo.h"

namespace straight_runs {

// Starts from a list, each an index into the live elements, over and
// over.
struct Starts {
  std::vector<int> indices;
  std::size_t used = 0;
  int operator()(int) { return indices[used++ % indices.size()]; }
};

template <class P>
struct RunCase {
  std::vector<P> sample;
  int16_t rz;
  float kof;
  std::optional<int16_t> radius;
};

// A run's partition as run_to_end leaves it.
template <class P>
struct Taxa {
  rules::Stop stop{};
  int nt = 0;
  std::array<int, rules::nn> taxon_of{};
  std::array<typename rules::PointTraits<P>::Center, rules::nn> centers{};
  bool operator==(const Taxa&) const = default;
};

template <class P>
rules::ClusteringOf<P> set_up(const RunCase<P>& c) {
  rules::ClusteringOf<P> run;
  rules::load(run, std::span<const P>(c.sample), c.rz);
  rules::set_up(run, c.kof, rules::PointTraits<P>::range_mean(c.rz), c.radius);
  return run;
}

// Through the working list.
template <class P>
Taxa<P> straight(const RunCase<P>& c, const std::vector<int>& starts) {
  auto run = std::make_unique<rules::ClusteringOf<P>>(set_up(c));
  Taxa<P> taxa;
  taxa.stop = rules::run_to_end(*run, Starts{starts});
  taxa.nt = run->nt;
  taxa.taxon_of.fill(-1);
  for (int t = 1; t <= run->nt; t++) {
    for (const int16_t e : rules::elements(*run, t)) taxa.taxon_of[e] = t - 1;
    taxa.centers[t - 1] = run->tac[t].center_of_weight;
  }
  return taxa;
}

// Over sets of elements, with the runs and memo given.
template <class P>
Taxa<P> over_sets(const RunCase<P>& c, const std::vector<int>& starts,
                  rules::SetRunsOf<P>& runs, rules::TaxonMemoOf<P>& memo) {
  Taxa<P> taxa;
  taxa.taxon_of.fill(-1);
  const rules::RunEnd end =
      runs.run(set_up(c), memo, Starts{starts}, std::span(taxa.taxon_of),
               std::span(taxa.centers));
  taxa.stop = end.stop;
  taxa.nt = end.taxa;
  return taxa;
}

}  // namespace straight_runs
