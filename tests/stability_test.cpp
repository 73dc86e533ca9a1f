// Whether two runs group the elements alike, and the adjusted Rand index,
// worked by hand.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "judging/stability.h"

namespace {

constexpr int left = rules::no_taxon;

// The grouping of a run whose elements joined these taxa, out of `taxa`
// formed (by default, up to the highest one joined).
rules::Grouping grouping(const std::vector<int>& taxon, int taxa = -1) {
  // {0, 0, 2, 2} gives 3 taxa, with taxon 1 empty. The iterator is dereferenced, so an empty list
  // needs an explicit taxa.
  if (taxa < 0) taxa = 1 + *std::max_element(taxon.begin(), taxon.end());
  const std::vector<int16_t> values(taxon.size(), 1);
  // Centers count here by their number, which decides the taxa that exist; their values are all
  // equal.
  const std::vector<float> centers(static_cast<std::size_t>(taxa), 1);
  return rules::grouping_of({values, taxon, centers});
}

// same and adjusted_rand are given apart because an index of 1 does not imply equal groupings, as
// all_alone_against_all_left shows.
struct AlikeCase {
  const char* name;
  std::vector<int> a, b;
  bool same;
  double adjusted_rand;
};

class Alike : public ::testing::TestWithParam<AlikeCase> {};

// The index is taken both ways round since it must not depend on which run comes first.
TEST_P(Alike, WorkedByHand) {
  const AlikeCase& c = GetParam();
  const rules::Grouping a = grouping(c.a), b = grouping(c.b);
  EXPECT_EQ(a == b, c.same);
  EXPECT_NEAR(rules::adjusted_rand(a, b), c.adjusted_rand, 1e-12);
  EXPECT_NEAR(rules::adjusted_rand(b, a), c.adjusted_rand, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Alike,
    ::testing::Values(
        AlikeCase{"identical", {0, 0, 1, 1}, {0, 0, 1, 1}, true, 1},
        AlikeCase{"renumbered", {0, 0, 1, 1, 2}, {2, 2, 0, 0, 1}, true, 1},
        AlikeCase{
            "empty_taxa_do_not_count", {0, 0, 2, 2}, {0, 0, 1, 1}, true, 1},
        AlikeCase{"the_same_left", {left, 0, 0}, {left, 5, 5}, true, 1},
        // A = B = 1, I = 0, P = 3: (0 - 2) / (6 - 2).
        AlikeCase{
            "other_elements_left", {left, 0, 0}, {0, left, 0}, false, -0.5},
        // Pairs together: {1 2 3} has 3, {1 2} {3 4} {5 6} 3, both 2 of
        // 15: (60 - 36) / (135 - 36).
        AlikeCase{"split_finer",
                  {0, 0, 0, 1, 1, 1},
                  {0, 0, 1, 1, 2, 2},
                  false,
                  8. / 33},
        AlikeCase{
            "one_taxon_against_all_alone", {0, 0, 0}, {0, 1, 2}, false, 0},
        // An element left is a group of one, as a taxon of one is.
        AlikeCase{"all_alone_against_all_left",
                  {0, 1, 2},
                  {left, left, left},
                  true,
                  1},
        AlikeCase{"a_taxon_of_one_against_one_left",
                  {0, 0, 1, 2},
                  {0, 0, left, 1},
                  true,
                  1},
        // Two left are two groups, not one: A = 1, B = 2, I = 1 of 6.
        AlikeCase{"two_left_against_a_taxon_of_two",
                  {0, 0, left, left},
                  {0, 0, 1, 1},
                  false,
                  4. / 7},
        AlikeCase{"all_left", {left, left}, {left, left}, true, 1},
        AlikeCase{"one_taxon_each", {0, 0, 0}, {3, 3, 3}, true, 1},
        AlikeCase{"one_member", {0}, {0}, true, 1},
        AlikeCase{"one_member_left", {0}, {left}, true, 1}),
    [](const auto& info) { return info.param.name; });

// An element left is a group of one where it comes.
TEST(GroupingOf, NumbersGroupsByTheirFirstElement) {
  const rules::Grouping g = grouping({3, left, 1, 3, 7, 1, left}, 8);
  EXPECT_EQ(g.elements, 7);
  EXPECT_EQ(g.groups, 5);
  EXPECT_EQ(g.pairs, 2);  // elements 1 and 4, 3 and 6
  const std::vector<uint8_t> groups(g.group.begin(), g.group.begin() + 7);
  EXPECT_EQ(groups, (std::vector<uint8_t>{0, 1, 2, 0, 3, 2, 4}));
}

// Two centers allow taxa 0 and 1, so 4 is past them and -7 is below; both must equal an element
// left.
TEST(GroupingOf, CountsATaxonPastTheCentersAsLeft) {
  EXPECT_EQ(grouping({0, 4}, 2), grouping({0, left}, 2));
  EXPECT_EQ(grouping({0, -7}, 2), grouping({0, left}, 2));
}

// The index from its definition, over every pair of elements.
double adjusted_rand_by_pairs(const std::vector<int>& a,
                              const std::vector<int>& b) {
  double both = 0, in_a = 0, in_b = 0, all = 0;
  for (std::size_t i = 0; i < a.size(); i++) {
    for (std::size_t j = i + 1; j < a.size(); j++) {
      // The first test keeps two left elements from counting as a pair, though their numbers are
      // equal.
      const bool x = a[i] != left && a[i] == a[j];
      const bool y = b[i] != left && b[i] == b[j];
      both += x && y;
      in_a += x;
      in_b += y;
      all += 1;
    }
  }
  // For left_against_a_taxon chance = 1 * 2 / 6 = 1/3 and most = 3/2, so the index is (1 - 1/3) /
  // (3/2 - 1/3) = 4/7.
  const double chance = in_a * in_b / all, most = (in_a + in_b) / 2;
  return (both - chance) / (most - chance);
}

TEST(AdjustedRand, AgreesWithItsDefinitionOverEveryPair) {
  std::mt19937 generator(3);
  for (int trial = 0; trial < 200; trial++) {
    // From 2 to 100 elements: at least one pair, so all is not zero.
    const std::size_t n = 2 + generator() % 99;
    const int taxa = 1 + static_cast<int>(generator() % 12);
    std::vector<int> a(n), b(n);
    for (std::size_t e = 0; e < n; e++) {
      // Gives -1 to taxa - 1. The cast comes before the subtraction because the remainder is
      // unsigned and 0 - 1 would wrap.
      a[e] = static_cast<int>(generator() % (taxa + 1)) - 1;  // some left
      b[e] = static_cast<int>(generator() % (taxa + 1)) - 1;
    }
    const double by_pairs = adjusted_rand_by_pairs(a, b);
    if (!std::isfinite(by_pairs)) continue;  // the division by zero above
    ASSERT_NEAR(rules::adjusted_rand(grouping(a, taxa), grouping(b, taxa)),
                by_pairs, 1e-12)
        << "trial " << trial;
  }
}

struct CommonestCase {
  const char* name;
  std::vector<std::vector<int>> results;
  std::size_t first;
  int count;
};

class Commonest : public ::testing::TestWithParam<CommonestCase> {};

// Against the first result of the commonest grouping, same() counts the
// results that share it.
TEST_P(Commonest, IsTheFirstOfTheMostShared) {
  std::vector<rules::Grouping> results;
  for (const std::vector<int>& taxon : GetParam().results)
    results.push_back(grouping(taxon, 4));
  const rules::Grouping own =
      GetParam().count > 0 ? results[GetParam().first] : grouping({0}, 4);
  rules::Stability stability(own);
  for (const rules::Grouping& result : results) stability.add(result);
  const rules::Commonest c = stability.commonest();
  EXPECT_EQ(c.count, GetParam().count);
  if (c.count > 0) {
    EXPECT_EQ(c.first, GetParam().first);
    EXPECT_EQ(stability.same(), c.count);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Commonest,
    ::testing::Values(
        CommonestCase{"none", {}, 0, 0}, CommonestCase{"one", {{0, 1}}, 0, 1},
        CommonestCase{"renumbered_alike",
                      {{0, 1, 1}, {0, 0, 0}, {1, 0, 0}, {3, 2, 2}},
                      0,
                      3},
        CommonestCase{"a_later_one", {{0, 0}, {0, 1}, {1, 0}, {2, 3}}, 1, 3},
        CommonestCase{
            "a_tie_goes_to_the_first", {{0, 0}, {0, 1}, {1, 0}, {2, 2}}, 0, 2},
        // Left or a taxon of one, the element is alone.
        CommonestCase{"left_alike_a_taxon_of_one",
                      {{0, left, 0}, {0, 1, 0}, {0, 0, 1}, {2, 1, 2}},
                      0,
                      3}),
    [](const auto& info) { return info.param.name; });

// The list's own answers, by their definitions.
int count_alike(const std::vector<rules::Grouping>& results,
                const rules::Grouping& own) {
  return static_cast<int>(std::count(results.begin(), results.end(), own));
}
rules::Commonest commonest(const std::vector<rules::Grouping>& results) {
  rules::Commonest best;
  for (std::size_t i = 0; i < results.size(); i++) {
    const int alike = count_alike(results, results[i]);
    if (alike > best.count) best = {i, alike};
  }
  return best;
}

// Results given one by one tell what the whole list of them tells, to the
// bit: the index summed in their order. Each list mixes repeats of a
// run's very taxa, the same groups renumbered, taxa past the centers, and
// new groups, and some lists run long with no run repeated, after which
// the taxa are no longer kept.
TEST(Stability, TellsWhatTheListOfResultsTells) {
  std::mt19937 generator(21);
  for (int trial = 0; trial < 40; trial++) {
    const std::size_t n = 1 + generator() % 100;
    const int taxa = 1 + static_cast<int>(generator() % 6);
    const auto random_taxa = [&] {
      std::vector<int> taxon(n);
      for (int& t : taxon) t = static_cast<int>(generator() % (taxa + 2)) - 1;
      return taxon;  // taxon == taxa is past the centers: left
    };
    const std::vector<int> own = random_taxa();
    std::vector<std::vector<int>> runs;
    const bool fresh_at_first = trial % 4 == 0;
    for (int r = 0; r < 200; r++) {
      const unsigned kind = fresh_at_first && r < 40 ? 0 : generator() % 4;
      if (kind == 0 || runs.empty()) {
        runs.push_back(random_taxa());
      } else if (kind == 1) {
        runs.push_back(runs[generator() % runs.size()]);
      } else if (kind == 2) {  // renumbered
        std::vector<int> taxon = runs[generator() % runs.size()];
        for (int& t : taxon)
          if (t >= 0 && t < taxa) t = taxa - 1 - t;
        runs.push_back(taxon);
      } else {
        runs.push_back(own);
      }
    }
    const std::vector<int16_t> values(n, 1);
    const std::vector<float> centers(static_cast<std::size_t>(taxa), 1);
    const std::vector<rules::Point> points(n);
    const std::vector<rules::PlaneCenter> plane_centers(
        static_cast<std::size_t>(taxa));
    rules::Stability line(grouping(own, taxa)), plane(grouping(own, taxa)),
        given(grouping(own, taxa));
    std::vector<rules::Grouping> results;
    double ari = 0;
    for (const std::vector<int>& taxon : runs) {
      results.push_back(grouping(taxon, taxa));
      ari += rules::adjusted_rand(results.back(), grouping(own, taxa));
      line.add(rules::Partition{values, taxon, centers});
      plane.add(rules::PlanePartition{points, taxon, plane_centers});
      given.add(results.back());
    }
    const int same = count_alike(results, grouping(own, taxa));
    const rules::Commonest most = commonest(results);
    for (const rules::Stability* s : {&line, &plane, &given}) {
      ASSERT_EQ(s->same(), same) << "trial " << trial;
      ASSERT_EQ(s->ari_sum(), ari) << "trial " << trial;
      ASSERT_EQ(s->commonest().first, most.first) << "trial " << trial;
      ASSERT_EQ(s->commonest().count, most.count) << "trial " << trial;
    }
  }
}

}  // namespace
