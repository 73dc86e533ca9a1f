// The measures of a partition, worked by hand, and the best partition
// checked against every partition of small samples.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "judging/measures.h"

namespace {

// Marks an element that no taxon holds. In the table's taxon lists it stands where an index would,
// so the lists stay as long as the values.
constexpr int left = rules::no_taxon;
// The expected result where a figure is undefined, which is not the same as 0: with every member
// alone the silhouette is none but Davies-Bouldin is 0.
constexpr std::optional<double> none = std::nullopt;

// Rows fill these fields by position, so a new or moved field shifts what the later numbers in
// each row mean.
struct MeasureCase {
  const char* name;
  std::vector<int16_t> values;
  // Runs parallel to values: taxon[i] is the index into centers for values[i].
  std::vector<int> taxon;
  // Has a slot for each taxon, with members or not, so that the indexes in taxon stay valid.
  std::vector<float> centers;
  // Lists only the taxa that have members, in index order: four centers with members under 1 and 3
  // give {2, 1}, and the other two slots go into empty.
  std::vector<int> sizes;
  int empty, left;
  // best_wss is the least WSS for as many groups as there are taxa with members. {1, 9} {5} has 16
  // + 16 + 0 = 32, but {1} {5, 9} has only 8.
  double sum_distances, wss, best_wss;
  std::optional<double> silhouette, davies_bouldin;
};

// Rows instantiated from this fixture register under "Table/Measure", so the plain TEST further
// down can use the suite name Measure without a clash of fixtures.
class Measure : public ::testing::TestWithParam<MeasureCase> {};

// Both must be defined or both undefined. The ASSERT leaves only this helper, not the calling
// test, which is enough to keep *got from being read when it is empty.
void expect_near(std::optional<double> got, std::optional<double> want) {
  ASSERT_EQ(got.has_value(), want.has_value());
  if (want) {
    EXPECT_NEAR(*got, *want, 1e-12);
  }
}

TEST_P(Measure, WorkedByHand) {
  const MeasureCase& c = GetParam();
  const rules::Measures m = rules::measure({c.values, c.taxon, c.centers});
  EXPECT_EQ(m.sizes.members, c.sizes);
  EXPECT_EQ(m.sizes.empty, c.empty);
  EXPECT_EQ(m.sizes.left, c.left);
  EXPECT_NEAR(m.sum_distances, c.sum_distances, 1e-12);
  EXPECT_NEAR(m.wss, c.wss, 1e-12);
  ASSERT_TRUE(m.best_wss.has_value());
  EXPECT_NEAR(*m.best_wss, c.best_wss, 1e-12);
  expect_near(m.silhouette, c.silhouette);
  expect_near(m.davies_bouldin, c.davies_bouldin);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Measure,
    ::testing::Values(
        MeasureCase{"one_taxon",
                    {1, 2, 3, 6},
                    {0, 0, 0, 0},
                    {3},
                    {4},
                    0,
                    0,
                    6,
                    14,
                    14,
                    none,
                    none},
        MeasureCase{
            "one_member", {5}, {0}, {5}, {1}, 0, 0, 0, 0, 0, none, none},
        MeasureCase{"two_taxa",
                    {1, 2, 9, 10, 11},
                    {0, 0, 1, 1, 1},
                    {1.5, 10},
                    {2, 3},
                    0,
                    0,
                    3,
                    2.5,
                    2.5,
                    (8. / 9 + 7. / 8 + 0.8 + 15. / 17 + 16. / 19) / 5,
                    7. / 51},
        // As the run in the README prints it, centers of weight 17.75 and
        // 6.25: a best partition.
        MeasureCase{"a_run",
                    {20, 7, 15, 19, 8, 7, 17, 3},
                    {0, 1, 0, 0, 1, 1, 0, 1},
                    {17.75, 6.25},
                    {4, 4},
                    0,
                    0,
                    13.5,
                    29.5,
                    29.5,
                    (43. / 55 + 2 * 109. / 129 + 61. / 105 + 125. / 153 +
                     89. / 117 + 101. / 129 + 125. / 177) /
                        8,
                    (1.75 + 1.625) / 11.5},
        MeasureCase{"a_member_alone",
                    {1, 2, 3, 20},
                    {0, 0, 0, 1},
                    {2, 20},
                    {3, 1},
                    0,
                    0,
                    2,
                    2,
                    2,
                    (17.5 / 19 + 17. / 18 + 15.5 / 17 + 0) / 4,
                    1. / 27},
        // Two best partitions, {1} {2 3} and {1 2} {3}; 2 is as near its
        // own taxon as the other.
        MeasureCase{"ties",
                    {1, 2, 3},
                    {0, 1, 1},
                    {1, 2.5},
                    {1, 2},
                    0,
                    0,
                    1,
                    0.5,
                    0.5,
                    1. / 6,
                    1. / 3},
        MeasureCase{"the_same_mean",
                    {1, 5, 9},
                    {0, 1, 0},
                    {5, 5},
                    {2, 1},
                    0,
                    0,
                    8,
                    32,
                    8,
                    -1. / 3,
                    none},
        // Every distance 0, within a taxon and to the other: each member
        // stands as near its own as the other, 0 and not 0 / 0.
        MeasureCase{"two_taxa_of_one_value",
                    {5, 5, 5, 5},
                    {0, 0, 1, 1},
                    {5, 5},
                    {2, 2},
                    0,
                    0,
                    0,
                    0,
                    0,
                    0,
                    none},
        MeasureCase{"every_member_alone",
                    {1, 2},
                    {0, 1},
                    {1, 2},
                    {1, 1},
                    0,
                    0,
                    0,
                    0,
                    0,
                    none,
                    0},
        MeasureCase{"worse_than_best",
                    {1, 2, 3, 10},
                    {0, 0, 1, 1},
                    {1.5, 6.5},
                    {2, 2},
                    0,
                    0,
                    8,
                    25,
                    2,
                    (4.5 / 5.5 + 3.5 / 4.5 - 5.5 / 7 + 1.5 / 8.5) / 4,
                    0.8},
        // 50 is a group of one: it counts 0 in the silhouette, where
        // the others see it as a group, and has s = 0 in DB.
        MeasureCase{"elements_left",
                    {1, 2, 50, 10, 11},
                    {0, 0, left, 1, 1},
                    {1.5, 10.5},
                    {2, 2},
                    0,
                    1,
                    2,
                    1,
                    1,
                    (17. / 19 + 15. / 17) * 2 / 5,
                    (1. / 9 + 1. / 9 + 0.5 / 39.5) / 3},
        // Groups {5 6} {1} {1}: the best three groups of 1 1 5 6 put each
        // value alone, and two groups of one with one mean leave DB
        // undefined.
        MeasureCase{"two_left_alike",
                    {1, 5, 1, 6},
                    {left, 0, left, 0},
                    {5.5},
                    {2},
                    0,
                    2,
                    1,
                    0.5,
                    0,
                    (3. / 4 + 4. / 5) / 4,
                    none},
        // {1 2 3} {9} {10}: three groups, where {1 2} {3} {9 10} is
        // tighter.
        MeasureCase{"left_beside_a_tighter_split",
                    {1, 2, 3, 9, 10},
                    {0, 0, 0, left, left},
                    {2},
                    {3},
                    0,
                    2,
                    2,
                    2,
                    1,
                    (6.5 / 8 + 6. / 7 + 4.5 / 6) / 5,
                    (2. / 21 + 2. / 21 + 1. / 12) / 3},
        MeasureCase{"empty_taxa",
                    {3, 4, 8},
                    {1, 1, 3},
                    {0, 3.5, 0, 8},
                    {2, 1},
                    2,
                    0,
                    1,
                    0.5,
                    0.5,
                    (0.8 + 0.75) / 3,
                    1. / 9},
        // Two groups of one, apart: no spread at all.
        MeasureCase{
            "all_left", {4, 7}, {left, left}, {}, {}, 0, 2, 0, 0, 0, none, 0},
        // A taxon index the partition has no taxon for counts as left.
        MeasureCase{
            "unknown_taxon", {4, 7}, {0, 5}, {4}, {1}, 0, 1, 0, 0, 0, none, 0}),
    [](const auto& info) { return info.param.name; });

// ---- The plane: Euclidean distances ----------------------------------------

// The square root that the plane's distances take, against the true one.
struct RootCase {
  double square, root;
};

class Root : public ::testing::TestWithParam<RootCase> {};

TEST_P(Root, IsTheSquareRoot) {
  EXPECT_DOUBLE_EQ(rules::root(GetParam().square), GetParam().root);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Root,
    ::testing::Values(RootCase{0, 0}, RootCase{-4, 0}, RootCase{1, 1},
                      RootCase{4, 2}, RootCase{0.25, 0.5},
                      RootCase{2, 1.4142135623730951},
                      RootCase{56.5, 7.516648189186454},
                      // Two corners of the field apart.
                      RootCase{2.0 * 9998 * 9998, 14139.307196606203},
                      RootCase{1e-300, 1e-150}, RootCase{1e300, 1e150}));

// Every whole square distance a field of 100 can hold has its root within
// a unit in the last place, and every perfect square its exact root.
TEST(Root, OfEverySquaredDistanceInASmallField) {
  for (int64_t n = 0; n <= 2 * 99 * 99; n++)
    ASSERT_DOUBLE_EQ(rules::root(static_cast<double>(n)),
                     std::sqrt(static_cast<double>(n)))
        << n;
  for (int64_t n = 0; n <= 14142; n++)
    ASSERT_EQ(rules::root(static_cast<double>(n * n)), n) << n;
}

struct PlaneMeasureCase {
  const char* name;
  std::vector<rules::Point> points;
  std::vector<int> taxon;
  std::vector<rules::PlaneCenter> centers;
  std::vector<int> sizes;
  int left;
  double sum_distances, wss;
  std::optional<double> silhouette, davies_bouldin;
};

class PlaneMeasure : public ::testing::TestWithParam<PlaneMeasureCase> {};

TEST_P(PlaneMeasure, WorkedByHand) {
  const PlaneMeasureCase& c = GetParam();
  const rules::Measures m = rules::measure({c.points, c.taxon, c.centers});
  EXPECT_EQ(m.sizes.members, c.sizes);
  EXPECT_EQ(m.sizes.left, c.left);
  EXPECT_NEAR(m.sum_distances, c.sum_distances, 1e-12);
  EXPECT_NEAR(m.wss, c.wss, 1e-12);
  // The least WSS in the plane is not known.
  EXPECT_EQ(m.best_wss, none);
  expect_near(m.silhouette, c.silhouette);
  expect_near(m.davies_bouldin, c.davies_bouldin);
}

// a=(1,1) and b=(4,5) are 5 apart, each 2.5 from their mean (2.5,3); c=(10,1)
// and d=(10,4) are 3 apart, each 1.5 from (10,2.5). a is 9 from c and
// sqrt(90) from d; b is sqrt(52) from c and sqrt(37) from d.
const double ac = 9, ad = std::sqrt(90.), bc = std::sqrt(52.),
             bd = std::sqrt(37.);
double silhouette_of(double within, double nearest) {
  return (nearest - within) / std::max(within, nearest);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlaneMeasure,
    ::testing::Values(
        // The means are sqrt(7.5^2 + 0.5^2) = sqrt(56.5) apart.
        PlaneMeasureCase{
            "two_taxa",
            {{1, 1}, {4, 5}, {10, 1}, {10, 4}},
            {0, 0, 1, 1},
            {{2.5f, 3}, {10, 2.5f}},
            {2, 2},
            0,
            2.5 + 2.5 + 1.5 + 1.5,
            12.5 + 4.5,
            (silhouette_of(5, (ac + ad) / 2) + silhouette_of(5, (bc + bd) / 2) +
             silhouette_of(3, (ac + bc) / 2) +
             silhouette_of(3, (ad + bd) / 2)) /
                4,
            (2.5 + 1.5) / std::sqrt(56.5)},
        // c left is a group of one at (10,1): it adds nothing to the sums,
        // counts 0 in the silhouette and has no spread, sqrt(7.5^2 + 2^2)
        // from a and b's mean.
        PlaneMeasureCase{"one_left",
                         {{1, 1}, {4, 5}, {10, 1}},
                         {0, 0, left},
                         {{2.5f, 3}},
                         {2},
                         1,
                         5,
                         12.5,
                         (silhouette_of(5, ac) + silhouette_of(5, bc) + 0) / 3,
                         (2.5 + 0) / std::sqrt(60.25)},
        // Two elements left on the mean of the taxon: three groups with one
        // mean, so DB is undefined; (1,1) and (9,9) are sqrt(128) apart and
        // sqrt(32) from either one left.
        PlaneMeasureCase{"two_left_on_the_mean",
                         {{1, 1}, {5, 5}, {9, 9}, {5, 5}},
                         {0, left, 0, left},
                         {{5, 5}},
                         {2},
                         2,
                         2 * std::sqrt(32.),
                         64,
                         2 * silhouette_of(std::sqrt(128.), std::sqrt(32.)) / 4,
                         none}),
    [](const auto& info) { return info.param.name; });

struct BestCase {
  std::vector<int16_t> values;
  std::size_t groups;
  // The least WSS over the ways to part the values; 0 when there are no values or no groups.
  double best;
};

class BestWss : public ::testing::TestWithParam<BestCase> {};

TEST_P(BestWss, WorkedByHand) {
  EXPECT_NEAR(rules::best_wss(GetParam().values, GetParam().groups),
              GetParam().best, 1e-12);
}

// Two groups of 1, 2, 4, 8 are best as {1, 2, 4} {8}: the mean is 7 / 3, and 16 / 9 + 1 / 9 + 25 /
// 9 = 14 / 3. Cutting in the middle gives 0.5 + 8 = 8.5.
INSTANTIATE_TEST_SUITE_P(
    Table, BestWss,
    ::testing::Values(BestCase{{}, 0, 0}, BestCase{{}, 1, 0},
                      BestCase{{5}, 1, 0}, BestCase{{1, 2, 6}, 1, 14},
                      BestCase{{1, 2, 3}, 2, 0.5},  // two ways, one figure
                      BestCase{{1, 2, 4, 8}, 2, 14. / 3},
                      BestCase{{8, 1, 4, 2}, 2, 14. / 3},  // in any order
                      BestCase{{1, 1, 1, 9}, 2, 0},
                      BestCase{{1, 1, 2, 2}, 3, 0},  // equal values part too
                      BestCase{{1, 2, 4, 8}, 4, 0},
                      BestCase{{1, 2, 4, 8}, 5, 0},  // more groups than values
                      BestCase{{1, 2, 4, 8}, 0, 0}));

// Squared spread of a list, straight from its mean.
double spread(const std::vector<int16_t>& group) {
  double mean = 0;
  for (const int16_t x : group) mean += x;
  // The group must not be empty, or this is 0 / 0. Both callers keep to that: one passes only
  // groups in use, the other runs with a < b.
  mean /= static_cast<double>(group.size());
  double total = 0;
  for (const int16_t x : group) total += (x - mean) * (x - mean);
  return total;
}

// The least over every assignment of values to groups, each group used.
double least_of_all_partitions(const std::vector<int16_t>& values,
                               std::size_t groups) {
  // group[e] is the group of element e in the assignment being built; the recursion below rewrites
  // it in place.
  std::vector<std::size_t> group(values.size(), 0);
  double least = std::numeric_limits<double>::infinity();
  // A std::function, because the lambda has to call itself by name.
  std::function<void(std::size_t, std::size_t)> assign =
      [&](std::size_t element, std::size_t used) {
        if (element == values.size()) {
          // An assignment that opened too few groups would leave some empty, and spread cannot
          // take an empty group.
          if (used != groups) return;
          double total = 0;
          for (std::size_t g = 0; g < groups; g++) {
            std::vector<int16_t> members;
            for (std::size_t e = 0; e < values.size(); e++)
              if (group[e] == g) members.push_back(values[e]);
            total += spread(members);
          }
          least = std::min(least, total);
          return;
        }
        // An element joins a group already open or opens the next one, so each partition comes up
        // once and not again under other group numbers. Three elements in two groups give 001, 010
        // and 011; 000 is reached but rejected at the end.
        for (std::size_t g = 0; g <= used && g < groups; g++) {
          // Nothing has to be undone after the call: the next g overwrites this entry, and deeper
          // elements are assigned afresh.
          group[element] = g;
          assign(element + 1, std::max(used, g + 1));
        }
      };
  assign(0, 0);
  return least;
}

// Eight elements have 4140 partitions in all, few enough to try each of them for every trial and
// group count.
TEST(BestWss, IsTheLeastOfEveryPartitionOfSmallSamples) {
  // A fixed seed, and a generator whose sequence the standard lays down, so a failing trial can be
  // run again.
  std::mt19937 generator(7);
  for (int trial = 0; trial < 300; trial++) {
    const std::size_t n = 1 + generator() % 8;
    const int range = 1 + static_cast<int>(generator() % 12);  // ties often
    std::vector<int16_t> values(n);
    for (int16_t& v : values) v = static_cast<int16_t>(1 + generator() % range);
    // Stops at n: with more groups than elements no assignment uses them all, and the reference
    // would stay infinite.
    for (std::size_t groups = 1; groups <= n; groups++)
      ASSERT_NEAR(rules::best_wss(values, groups),
                  least_of_all_partitions(values, groups), 1e-9)
          << "trial " << trial << ", " << groups << " groups";
  }
}

// Each best partition is a partition into its number of groups, each
// used, whose WSS is the one it names and the least of every partition;
// best_wss says the same.
TEST(BestPartitions, AreTheLeastOfEveryPartitionOfSmallSamples) {
  std::mt19937 generator(5);
  for (int trial = 0; trial < 300; trial++) {
    const std::size_t n = 1 + generator() % 8;
    const int range = 1 + static_cast<int>(generator() % 12);  // ties often
    std::vector<int16_t> values(n);
    for (int16_t& v : values) v = static_cast<int16_t>(1 + generator() % range);
    std::vector<int16_t> distinct = values;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()),
                   distinct.end());
    const std::vector<rules::BestPartition> best =
        rules::best_partitions(values, n);
    ASSERT_EQ(best.size(), distinct.size()) << "trial " << trial;
    for (const rules::BestPartition& p : best) {
      const std::size_t k = p.groups;
      ASSERT_EQ(p.group.size(), n);
      std::vector<std::vector<int16_t>> groups(k);
      for (std::size_t e = 0; e < n; e++) {
        ASSERT_GE(p.group[e], 0);
        ASSERT_LT(static_cast<std::size_t>(p.group[e]), k);
        groups[static_cast<std::size_t>(p.group[e])].push_back(values[e]);
      }
      double wss = 0;
      for (const std::vector<int16_t>& group : groups) {
        ASSERT_FALSE(group.empty()) << "trial " << trial << ", " << k;
        wss += spread(group);
      }
      const double least = least_of_all_partitions(values, k);
      ASSERT_NEAR(p.wss, least, 1e-9) << "trial " << trial << ", " << k;
      ASSERT_NEAR(wss, least, 1e-9) << "trial " << trial << ", " << k;
      if (k < distinct.size()) {
        ASSERT_EQ(rules::best_wss(values, k), p.wss);
      }
    }
  }
}

// As many as asked for, and no more than the distinct values allow.
TEST(BestPartitions, StopAtTheMostAskedFor) {
  const std::vector<int16_t> values = {4, 1, 9, 1, 16, 25};
  EXPECT_EQ(rules::best_partitions(values, 3).size(), 3u);
  EXPECT_EQ(rules::best_partitions(values, 9).size(), 5u);
  EXPECT_TRUE(rules::best_partitions(values, 0).empty());
  EXPECT_TRUE(rules::best_partitions({}, 4).empty());
  // Groups numbered up the number line; the two 1s together.
  EXPECT_EQ(rules::best_partitions(values, 2)[1].group,
            (std::vector<int>{0, 0, 0, 0, 1, 1}));
}

// The plain dynamic programme over runs of the sorted values, every start
// of the last run tried, for 1 to most groups.
std::vector<double> least_of_runs(std::vector<int16_t> values,
                                  std::size_t most) {
  // In one dimension some best partition consists of runs of the sorted values, so only the places
  // of the cuts need trying. The list was taken by value, so the caller's order stays.
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  // run[a][b] is the spread of the sorted elements from a up to but not including b. Entries with
  // a >= b stay 0 and are never read.
  std::vector<std::vector<double>> run(n + 1, std::vector<double>(n + 1));
  for (std::size_t a = 0; a < n; a++)
    for (std::size_t b = a + 1; b <= n; b++)
      run[a][b] = spread({values.begin() + a, values.begin() + b});
  const double huge = std::numeric_limits<double>::infinity();
  // least[j][i] is the least total for the first i elements in exactly j runs, infinite while no
  // way is known.
  std::vector<std::vector<double>> least(most + 1,
                                         std::vector<double>(n + 1, huge));
  // Only no elements in no runs cost nothing. The rest of row 0 stays infinite, which forces the
  // first run to start at element 0.
  least[0][0] = 0;
  // Here t is where the last run starts, and the t elements before it make j - 1 runs, so t is at
  // least j - 1. For 1, 2, 4, 8 in two runs the least comes at t = 3: 14 / 3 + 0.
  for (std::size_t j = 1; j <= most; j++)
    for (std::size_t i = j; i <= n; i++)
      for (std::size_t t = j - 1; t < i; t++)
        least[j][i] = std::min(least[j][i], least[j - 1][t] + run[t][i]);
  // Indexed by the number of groups itself, so entry 0 is kept although it is infinite for a
  // sample with values.
  std::vector<double> by_groups;
  for (const std::vector<double>& row : least) by_groups.push_back(row[n]);
  return by_groups;
}

TEST(BestWss, AgreesWithThePlainProgrammeOnFullSamples) {
  std::mt19937 generator(11);
  // Range 10 puts 100 values on at most 10 numbers, so ties abound; 32767 is the largest int16_t.
  for (const int range : {10, 100, 32767}) {
    for (int trial = 0; trial < 4; trial++) {
      std::vector<int16_t> values(100);
      for (int16_t& v : values)
        v = static_cast<int16_t>(1 + generator() % range);
      // One table serves all 99 group counts, so the costly part runs once for each sample.
      const std::vector<double> least = least_of_runs(values, 99);
      // The tolerance grows with the figure: at Range 32767 the spread of one group is around 9e9,
      // where neighbouring doubles are already further than 1e-9 apart.
      for (std::size_t groups = 1; groups <= 99; groups++)
        ASSERT_NEAR(rules::best_wss(values, groups), least[groups],
                    1e-9 * std::max(1.0, least[groups]))
            << "Range " << range << ", " << groups << " groups";
    }
  }
}

// A best partition gets best equal to its WSS, not a rounding below it,
// so a table shows the two alike.
TEST(Measure, BestEqualsWssForABestPartition) {
  const std::vector<int16_t> values = {1, 2, 4, 30, 31, 35, 36, 37, 90};
  // The indexes do not follow the order of the values: the lowest run is taxon 2. The total must
  // come out the same whatever order the groups are added in.
  const std::vector<int> taxon = {2, 2, 2, 0, 0, 1, 1, 1, 3};
  // 7 / 3 has no exact float, so this sample brings rounding into play, where whole or half
  // centers would not.
  const std::vector<float> centers = {30.5, 36, 7. / 3, 90};
  const rules::Measures m = rules::measure({values, taxon, centers});
  // Equality on purpose, with no tolerance: a difference in the last bit is just what this test is
  // for.
  EXPECT_EQ(m.best_wss, m.wss);
}

// Whole on the line, and straight lines in the plane.
int64_t distance(int16_t a, int16_t b) { return std::abs(a - b); }
double distance(rules::Point a, rules::Point b) {
  const int64_t dx = a.x - b.x, dy = a.y - b.y;
  return rules::root(static_cast<double>(dx * dx + dy * dy));
}

// The silhouette by its definition, every distance from every element,
// with its figures formed and added in the same order as measure's: so
// the two agree to the last bit, however measure adds the distances up.
template <class P>
std::optional<double> silhouette_by_definition(const std::vector<P>& values,
                                               const std::vector<int>& taxon,
                                               std::size_t taxa) {
  // Groups as measure numbers them: the taxa with members, then each left.
  std::vector<int> members(taxa);
  for (const int t : taxon)
    if (t != left) members[static_cast<std::size_t>(t)]++;
  std::vector<int> number(taxa, -1), size;
  for (std::size_t t = 0; t < taxa; t++) {
    if (members[t] == 0) continue;
    number[t] = static_cast<int>(size.size());
    size.push_back(members[t]);
  }
  std::vector<int> group;
  for (const int t : taxon) {
    if (t != left) {
      group.push_back(number[static_cast<std::size_t>(t)]);
    } else {
      group.push_back(static_cast<int>(size.size()));
      size.push_back(1);
    }
  }
  const std::size_t n = values.size(), groups = size.size();
  if (groups < 2 || groups + 1 > n) return none;
  double total = 0;
  for (std::size_t i = 0; i < n; i++) {
    const int own = group[i];
    if (size[own] == 1) continue;
    std::vector<decltype(distance(values[i], values[i]))> distance_to(groups);
    for (std::size_t j = 0; j < n; j++)
      distance_to[group[j]] += distance(values[i], values[j]);
    const double within = static_cast<double>(distance_to[own]) /
                          static_cast<double>(size[own] - 1);
    double nearest = std::numeric_limits<double>::infinity();
    for (std::size_t t = 0; t < groups; t++)
      if (static_cast<int>(t) != own)
        nearest = std::min(nearest, static_cast<double>(distance_to[t]) /
                                        static_cast<double>(size[t]));
    const double larger = std::max(within, nearest);
    if (larger > 0) total += (nearest - within) / larger;
  }
  return total / static_cast<double>(n);
}

TEST(Measure, SilhouetteOnTheLineIsTheDefinitionsToTheBit) {
  std::mt19937 generator(13);
  for (const int range : {3, 100, 32767}) {  // many ties, some, few
    for (int trial = 0; trial < 60; trial++) {
      const std::size_t n = 1 + generator() % 100;
      const std::size_t taxa = 1 + generator() % 12;
      std::vector<int16_t> values(n);
      std::vector<int> taxon(n);
      for (std::size_t e = 0; e < n; e++) {
        values[e] = static_cast<int16_t>(1 + generator() % range);
        taxon[e] = static_cast<int>(generator() % (taxa + 1)) - 1;  // some left
      }
      const std::vector<float> centers(taxa, 1);
      const std::optional<double> expected =
          silhouette_by_definition(values, taxon, taxa);
      ASSERT_EQ(rules::measure({values, taxon, centers}).silhouette, expected)
          << "Range " << range << ", trial " << trial;
      ASSERT_EQ(rules::silhouette({values, taxon, centers}), expected)
          << "Range " << range << ", trial " << trial;
    }
  }
}

// In the plane each pair's distance is worked out once, for every
// partition of the sample.
TEST(Measure, SilhouetteInThePlaneIsTheDefinitionsToTheBit) {
  std::mt19937 generator(19);
  for (const int range : {3, 100, 9999}) {
    for (int trial = 0; trial < 20; trial++) {
      const std::size_t n = 1 + generator() % 100;
      std::vector<rules::Point> points(n);
      for (rules::Point& p : points)
        p = {static_cast<int16_t>(1 + generator() % range),
             static_cast<int16_t>(1 + generator() % range)};
      rules::SampleMemo<rules::Point> memo(points);
      for (int partition = 0; partition < 3; partition++) {
        const std::size_t taxa = 1 + generator() % 12;
        std::vector<int> taxon(n);
        for (int& t : taxon) t = static_cast<int>(generator() % (taxa + 1)) - 1;
        const std::vector<rules::PlaneCenter> centers(taxa);
        const std::optional<double> expected =
            silhouette_by_definition(points, taxon, taxa);
        ASSERT_EQ(rules::measure({points, taxon, centers}).silhouette, expected)
            << "Range " << range << ", trial " << trial;
        ASSERT_EQ(rules::measure({points, taxon, centers}, memo).silhouette,
                  expected)
            << "Range " << range << ", trial " << trial;
      }
    }
  }
}

// Kept rows serve any number of groups up to theirs, and more are added as
// asked: in whatever order the numbers come, the figures are those of a
// programme run afresh for each, to the bit.
TEST(SampleMemo, GivesAFreshProgrammesFiguresInAnyOrder) {
  std::mt19937 generator(17);
  for (const int range : {5, 100, 32767}) {
    std::vector<int16_t> values(100);
    for (int16_t& v : values) v = static_cast<int16_t>(1 + generator() % range);
    std::vector<std::size_t> order(101);
    for (std::size_t k = 0; k < order.size(); k++) order[k] = k;
    std::shuffle(order.begin(), order.end(), generator);
    rules::SampleMemo<int16_t> best(values);
    for (const std::size_t groups : order) {
      ASSERT_EQ(best.least_wss(groups), rules::best_wss(values, groups))
          << "Range " << range << ", " << groups << " groups";
      if (groups % 7 != 0) continue;
      const std::vector<rules::BestPartition> kept = best.partitions(groups),
                                              fresh = rules::best_partitions(
                                                  values, groups);
      ASSERT_EQ(kept.size(), fresh.size()) << "Range " << range;
      for (std::size_t k = 0; k < kept.size(); k++) {
        ASSERT_EQ(kept[k].groups, fresh[k].groups);
        ASSERT_EQ(kept[k].wss, fresh[k].wss);
        ASSERT_EQ(kept[k].group, fresh[k].group);
      }
    }
  }
}

// A partition over the kept values takes its best from them; one over
// other values, even equal ones, is measured on its own.
TEST(SampleMemo, MeasuresAsMeasureDoes) {
  const std::vector<int16_t> values = {1, 2, 4, 30, 31, 35, 36, 37, 90};
  const std::vector<int16_t> others = {5, 9, 20, 21, 22, 60, 61, 62, 63};
  const std::vector<int> taxon = {0, 0, 0, 1, 1, 1, 1, 2, left};
  const std::vector<float> centers = {2, 33, 37};
  rules::SampleMemo<int16_t> best(values);
  for (const std::vector<int16_t>* sample : {&values, &others, &values}) {
    const rules::Partition partition{*sample, taxon, centers};
    const rules::Measures kept = rules::measure(partition, best),
                          fresh = rules::measure(partition);
    EXPECT_EQ(kept.best_wss, fresh.best_wss);
    EXPECT_EQ(kept.wss, fresh.wss);
    EXPECT_EQ(kept.silhouette, fresh.silhouette);
    EXPECT_EQ(kept.davies_bouldin, fresh.davies_bouldin);
  }
}

}  // namespace
