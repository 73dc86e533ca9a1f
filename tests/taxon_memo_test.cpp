// Runs through the taxon memo against runs with none: a taxon taken again
// from the memo is the taxon run afresh, element for element, with the
// same center of weight, whatever run met it first.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "core/clustering.h"
#include "core/set_runs.h"
#include "core/taxon_memo.h"
#include "straight_runs.h"

namespace {

using rules::Point;
using straight_runs::over_sets;
using straight_runs::RunCase;
using straight_runs::straight;
using straight_runs::Taxa;

template <class P>
struct Case {
  RunCase<P> run;
  std::vector<std::vector<int>> starts;  // one list a run
};

// A run over sets of elements, with runs of its own, so that what it
// takes from the memo is all it shares with runs before it.
template <class P>
Taxa<P> memoised(const RunCase<P>& c, const std::vector<int>& starts,
                 rules::TaxonMemoOf<P>& memo) {
  const auto runs = std::make_unique<rules::SetRunsOf<P>>(c.sample);
  return over_sets(c, starts, *runs, memo);
}

// Every run of the case through one memo, then every run again, when
// each of its taxa is one the memo already holds.
template <class P>
void check(const Case<P>& c) {
  auto memo = std::make_unique<rules::TaxonMemoOf<P>>();
  for (const std::vector<int>& indices : c.starts)
    EXPECT_EQ(memoised(c.run, indices, *memo), straight(c.run, indices));
  const int kept = memo->kept();
  EXPECT_GT(kept, 0);
  for (auto s = c.starts.rbegin(); s != c.starts.rend(); ++s)
    EXPECT_EQ(memoised(c.run, *s, *memo), straight(c.run, *s));
  EXPECT_EQ(memo->kept(), kept);  // all taken again
}

std::vector<int16_t> line_sample(int count, int16_t rz, uint32_t seed) {
  std::vector<int16_t> values;
  for (int i = 0; i < count; i++) {
    seed = seed * 1103515245u + 12345u;
    values.push_back(static_cast<int16_t>((seed >> 8) % uint32_t(rz) + 1));
  }
  return values;
}

std::vector<Point> plane_sample(int count, int16_t rz, uint32_t seed) {
  const std::vector<int16_t> v = line_sample(2 * count, rz, seed);
  std::vector<Point> points;
  for (int i = 0; i < count; i++) points.push_back({v[2 * i], v[2 * i + 1]});
  return points;
}

// Runs that share their first taxa and part ways, runs of the same
// starts, the last element's start, starts held to the list, and a given
// radius.
const std::vector<std::vector<int>> starts = {
    {0}, {0, 1}, {0, 1, 2}, {5, 0}, {99, 3, 1}, {0}, {7, 7, 7}, {500, -1}};

TEST(TaxonMemo, LineTaxaTakenAgainAreTheTaxaRunAfresh) {
  const std::vector<Case<int16_t>> cases = {
      {{line_sample(100, 32767, 7), 32767, 0.5f, {}}, starts},
      {{line_sample(100, 32767, 7), 32767, 1.0f, {}}, starts},
      {{line_sample(100, 100, 3), 100, 0.9f, {}}, starts},
      {{line_sample(100, 100, 3), 100, 1.0f, int16_t{3}}, starts},
      {{line_sample(37, 8000, 11), 8000, 0.7f, int16_t{900}}, starts},
      {{{5, 5, 5, 6, 1, 100, 99}, 100, 0.8f, {}}, starts},
      {{{1}, 1, 1.0f, {}}, starts},
  };
  for (const Case<int16_t>& c : cases) check(c);
}

TEST(TaxonMemo, PlaneTaxaTakenAgainAreTheTaxaRunAfresh) {
  const std::vector<Case<Point>> cases = {
      {{plane_sample(100, 9999, 7), 9999, 0.5f, {}}, starts},
      {{plane_sample(100, 100, 5), 100, 0.9f, {}}, starts},
      {{plane_sample(60, 500, 2), 500, 1.0f, int16_t{40}}, starts},
  };
  for (const Case<Point>& c : cases) check(c);
}

}  // namespace
