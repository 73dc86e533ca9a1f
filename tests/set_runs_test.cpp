// Runs over sets of elements against the working list, on the line and
// in the plane: the same members for every interval or circle, the same
// centers of weight to the bit, and whole runs that take the taxa
// run_to_end takes, through a memo and again from it.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "core/arithmetic.h"
#include "core/clustering.h"
#include "core/set_runs.h"
#include "core/taxon_memo.h"
#include "straight_runs.h"

namespace {

using rules::ClusteringOf;
using rules::ElementSet;
using rules::Point;
using Values = std::vector<int16_t>;
using Points = std::vector<Point>;
using straight_runs::over_sets;
using straight_runs::RunCase;
using straight_runs::straight;

Values drawn(int count, int16_t rz, uint32_t seed) {
  Values values;
  for (int i = 0; i < count; i++) {
    seed = seed * 1103515245u + 12345u;
    values.push_back(static_cast<int16_t>((seed >> 8) % uint32_t(rz) + 1));
  }
  return values;
}

// The sample's values at the ends of 16 bits, repeated, around zero, and
// a drawn sample with many ties.
const std::vector<Values> samples = {
    {-32768, -32767, -1, 0, 1, 32766, 32767, -32768, 5, 32767, -2, 3, 4, 6, 7,
     8, 32767, -32768},
    drawn(100, 40, 3),
    drawn(100, 32767, 7),
    {29, 29, 29, 29, 29},
    {1},
};

Points points_of(const Values& values) {
  Points points;
  for (std::size_t i = 0; i + 1 < values.size(); i += 2)
    points.push_back({values[i], values[i + 1]});
  return points;
}

// Points at the corners and edges of 16 bits, repeated, around zero; a
// drawn field with many ties; one point.
const std::vector<Points> plane_samples = {
    {{-32768, -32768},
     {32767, 32767},
     {-32768, 32767},
     {0, 0},
     {1, -1},
     {32767, 32767},
     {5, 6},
     {-2, 3},
     {0, 32767},
     {32766, 0}},
    points_of(drawn(200, 30, 3)),
    points_of(drawn(200, 9999, 7)),
    {{29, 29}, {29, 29}, {29, 30}},
    {{1, 1}},
    // Differences of 32767 on both axes, the most that 16-bit lanes hold,
    // around the corners; the ends of 16 bits are a step further.
    {{-1, -1}, {32766, 32766}, {0, 0}, {-1, 32766}, {32766, -1}, {16383, 2}},
};

// Every element, every third one taken out, and only the last few.
std::vector<ElementSet> live_sets(int count) {
  std::vector<ElementSet> sets = {ElementSet::first(count), ElementSet{},
                                  ElementSet{}};
  for (int e = 0; e < count; e++) {
    if (e % 3 != 0) sets[1].add(e);
    if (e >= count - 4) sets[2].add(e);
  }
  return sets;
}

std::vector<int> elements_of(const ElementSet& set) {
  std::vector<int> elements;
  set.for_each([&](int e) { elements.push_back(e); });
  return elements;
}

uint64_t bits_of(float center) { return std::bit_cast<uint32_t>(center); }
uint64_t bits_of(rules::PlaneCenter center) {
  return uint64_t{std::bit_cast<uint32_t>(center.x)} << 32 |
         std::bit_cast<uint32_t>(center.y);
}

// Every center of the sample and the ends of 16 bits, at radii from none
// to past every value, over live sets from the full one to a few.
template <class P>
void expect_members_as_the_list(const std::vector<P>& sample,
                                const std::vector<P>& ends) {
  const std::vector<int16_t> radii = {-1, 0, 1, 2, 7, 100, 16384, 32767};
  const auto runs = std::make_unique<rules::SetRunsOf<P>>(sample);
  for (const ElementSet& live : live_sets(static_cast<int>(sample.size()))) {
    // The working list of the live elements, in the sample's order.
    const std::vector<int> places = elements_of(live);
    std::vector<P> list;
    for (const int e : places) list.push_back(sample[e]);
    auto run = std::make_unique<ClusteringOf<P>>();
    rules::load(*run, std::span<const P>(list), 32767);
    std::vector<P> centers = ends;
    centers.insert(centers.end(), sample.begin(), sample.end());
    for (const P center : centers) {
      for (const int16_t radius : radii) {
        const rules::ViewOf<P> view = rules::view_of(*run, center, radius);
        std::vector<int> expected;
        for (int j = 0; j < view.k; j++) expected.push_back(places[view.at[j]]);
        const ElementSet members = runs->members_around(live, center, radius);
        ASSERT_EQ(elements_of(members), expected) << radius;
        EXPECT_EQ(rules::count_of(members), view.k);
        EXPECT_EQ(bits_of(runs->center_of_weight(members, view.k)),
                  bits_of(rules::center_of_weight(view.values())))
            << radius;
      }
    }
  }
}

TEST(SetRuns, FindTheMembersAndCentersTheListFinds) {
  for (const Values& sample : samples)
    expect_members_as_the_list<int16_t>(sample,
                                        {-32768, -32767, 0, 32766, 32767});
  for (const Points& sample : plane_samples)
    expect_members_as_the_list<Point>(
        sample, {{-32768, -32768}, {-32768, 32767}, {0, 0}, {32767, 32767}});
}

TEST(SetRuns, CountAndPickTheLiveElements) {
  uint64_t seed = 12345;
  for (int round = 0; round < 200; round++) {
    ElementSet set;
    for (int w = 0; w < ElementSet::words; w++) {
      seed = seed * 6364136223846793005u + 1442695040888963407u;
      // Sparse, dense, empty and full words.
      const uint64_t bits = seed >> (round % 5 * 13);
      set.word[w] = round % 7 == 0 ? ~uint64_t{0} : round % 11 == 0 ? 0 : bits;
    }
    set.word[ElementSet::words - 1] &= ElementSet::first(rules::nn).word[1];
    const std::vector<int> elements = elements_of(set);
    ASSERT_EQ(rules::count_of(set), static_cast<int>(elements.size()));
    for (std::size_t i = 0; i < elements.size(); i++)
      ASSERT_EQ(rules::nth_element(set, static_cast<int>(i)), elements[i]);
  }
}

// Sets alike in their first word crowd the table: each is found with its
// own center, up to three quarters full, and none past that is kept.
TEST(CenterMemo, FindsEachSetKeptAndNoneOther) {
  auto memo = std::make_unique<rules::CenterMemo>();
  const int most = rules::CenterMemo::slots / 4 * 3;
  auto set = [](int i) {
    ElementSet s;
    s.word = {uint64_t{1}, uint64_t(i) * 0x10001u};
    return s;
  };
  for (int i = 0; i < most + 10; i++) memo->keep(set(i), float(i));
  for (int i = 0; i < most + 10; i++) {
    const float* found = memo->find(set(i));
    if (i < most) {
      ASSERT_NE(found, nullptr) << i;
      EXPECT_EQ(*found, float(i));
    } else {
      EXPECT_EQ(found, nullptr) << i;
    }
  }
}

// Far above, 64 alike elements; then 36 spread out below, whose sets
// differ only past the first 64 elements.
Values high_and_spread() {
  Values values(64, 30000);
  const Values spread = drawn(36, 2000, 5);
  values.insert(values.end(), spread.begin(), spread.end());
  return values;
}

// One set of runs and one memo a case, as a comparison keeps them, so
// that later runs take centers and taxa that earlier ones weighed.
template <class P>
void expect_taxa_of_run_to_end(const std::vector<RunCase<P>>& cases) {
  const std::vector<std::vector<int>> starts = {
      {0}, {0, 1}, {5, 0}, {99, 3, 1}, {7, 7, 7}, {500, -1}, {70, 80, 90}};
  for (const RunCase<P>& c : cases) {
    auto runs = std::make_unique<rules::SetRunsOf<P>>(c.sample);
    auto memo = std::make_unique<rules::TaxonMemoOf<P>>();
    for (int round = 0; round < 2; round++)
      for (const std::vector<int>& s : starts)
        EXPECT_EQ(over_sets(c, s, *runs, *memo), straight(c, s))
            << c.sample.size() << " " << c.kof << " " << s[0];
  }
}

// Runs to an empty list, to a radius of 0, and to a full table (radius 1
// over distinct values); taxa that fall off every element; ties; a given
// radius; starts past the list.
TEST(SetRuns, TakeTheTaxaOfRunToEndOnTheLine) {
  expect_taxa_of_run_to_end<int16_t>({
      {drawn(100, 32767, 7), 32767, 0.5f, {}},
      {drawn(100, 32767, 7), 32767, 1.0f, {}},
      {drawn(100, 32767, 7), 32767, 1.0f, int16_t{1}},
      {drawn(100, 100, 3), 100, 0.9f, {}},
      {drawn(100, 100, 3), 100, 1.0f, int16_t{3}},
      {drawn(37, 8000, 11), 8000, 0.7f, int16_t{900}},
      {{5, 5, 5, 6, 1, 100, 99}, 100, 0.8f, {}},
      {Values(5, 29), 1, 1.0f, {}},
      {high_and_spread(), 32767, 0.9f, int16_t{300}},
      {high_and_spread(), 32767, 1.0f, int16_t{700}},
      {samples[0], 32767, 0.9f, {}},
      {{1}, 1, 1.0f, {}},
  });
}

TEST(SetRuns, TakeTheTaxaOfRunToEndInThePlane) {
  expect_taxa_of_run_to_end<Point>({
      {points_of(drawn(200, 9999, 7)), 9999, 0.5f, {}},
      {points_of(drawn(200, 9999, 7)), 9999, 1.0f, {}},
      {points_of(drawn(200, 9999, 7)), 9999, 1.0f, int16_t{1}},
      {points_of(drawn(200, 100, 5)), 100, 0.9f, {}},
      {points_of(drawn(120, 500, 2)), 500, 1.0f, int16_t{40}},
      {plane_samples[0], 9999, 0.8f, {}},
      {plane_samples[3], 30, 1.0f, {}},
  });
}

}  // namespace
