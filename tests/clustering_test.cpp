// The clustering core on its own: no console, no listener, start centers
// chosen by the test.
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/clustering.h"

namespace {

using rules::Clustering;
using rules::Stop;
using Values = std::vector<int16_t>;

std::string fixed(float value) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", value);
  return text;
}

Values values_of(std::span<const int16_t> values) {
  return {values.begin(), values.end()};
}

// A fresh run on sample, set up as the dialogue sets it up.
Clustering set_up(const Values& sample, int16_t rz, float kof,
                  std::optional<int16_t> radius) {
  Clustering run;
  rules::load(run, sample, rz);
  rules::set_up(run, kof, rules::range_mean(rz), radius);
  return run;
}

// Starts from a list, each an index into the live elements; 0 once it is
// used up.
struct Starts {
  std::vector<int> indices;
  std::size_t used = 0;
  int operator()(int) { return used < indices.size() ? indices[used++] : 0; }
};

// ---- The set-up -------------------------------------------------------------

struct MeanCase {
  int16_t rz;
  const char* mean;
  int16_t r_min;
};

class RangeMean : public ::testing::TestWithParam<MeanCase> {};

// The float sum decides the first view's center: just below a whole
// number, it truncates to the number below.
TEST_P(RangeMean, AndTheFirstRadius) {
  EXPECT_EQ(fixed(rules::range_mean(GetParam().rz)), GetParam().mean);
  EXPECT_EQ(rules::first_radius(GetParam().rz), GetParam().r_min);
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, RangeMean,
    ::testing::Values(MeanCase{100, "51.000008", 50},
                      MeanCase{200, "100.999992", 100},
                      MeanCase{1000, "500.999969", 500},
                      MeanCase{10, "6.000000", 5}, MeanCase{3, "2.500000", 2},
                      MeanCase{1, "1.500000", 1}, MeanCase{0, "1.000000", 0},
                      MeanCase{-1, "0.000000", 0}, MeanCase{-5, "0.000000", -2},
                      MeanCase{32767, "16384.089844", 16384}));

// With the float just below 0.9, a product that would be whole falls just
// short of it: 50 gives 44, not 45, and so on down to 0, which stops.
TEST(NextRadius, ShrinksByTheCoefficientToZero) {
  Clustering run = set_up({7}, 100, 0.9f, {});
  std::vector<int> radii;
  for (rules::Radius r = rules::next_radius(run); r.stop == Stop::going;
       r = rules::next_radius(run))
    radii.push_back(run.r);
  EXPECT_EQ(radii, (std::vector<int>{44, 39, 35, 31, 27, 24, 21, 18, 16, 14,
                                     12, 10, 8,  7,  6,  5,  4,  3,  2,  1}));
  EXPECT_EQ(run.r, 0);
}

// ---- Views and passes
// ---------------------------------------------------------

TEST(View, TakesStrictlyInsideInListOrder) {
  Clustering run;
  rules::load(run, Values{5, 6, 10, 14, 15, 7}, 20);
  const rules::View view = rules::view_of(run, 10, 5);
  EXPECT_EQ(values_of(view.values()), (Values{6, 10, 14, 7}));
  EXPECT_EQ(Values(view.at, view.at + view.k), (Values{1, 2, 3, 5}));
  for (const int16_t radius : {0, -3})
    EXPECT_EQ(rules::view_of(run, 10, radius).k, 0);
}

struct EndsCase {
  const char* name;
  int16_t center;
  int16_t radius;
  Values members;
};

// The interval's ends held to 16 bits: an interval past either end of
// the 16-bit values, or wider than all of them, takes what it holds and
// nothing more, in a list longer than a block of the test.
TEST(View, TakesTheEndsOfSixteenBits) {
  const Values sample = {-32768, -32767, -1, 0,     1,     32766,
                         32767,  -32768, 5,  32767, -2,    3,
                         4,      6,      7,  8,     32767, -32768};
  const EndsCase cases[] = {
      {"lowest", -32768, 1, {-32768, -32768, -32768}},
      {"pastTheBottom", -32767, 2, {-32768, -32767, -32768, -32768}},
      {"highest", 32767, 1, {32767, 32767, 32767}},
      {"pastTheTop", 32766, 2, {32766, 32767, 32767, 32767}},
      {"aroundZero", 0, 2, {-1, 0, 1}},
      {"everyValue", 0, 32767, {-1, 0, 1, 32766, 5, -2, 3, 4, 6, 7, 8}},
      {"everyValueFromTheTop",
       32767,
       32767,
       {1, 32766, 32767, 5, 32767, 3, 4, 6, 7, 8, 32767}},
  };
  Clustering run;
  rules::load(run, sample, 32767);
  for (const EndsCase& c : cases)
    EXPECT_EQ(values_of(rules::view_of(run, c.center, c.radius).values()),
              c.members)
        << c.name;
}

// A taxon taken with no pass around its center takes what is inside the
// interval around it; the rest keep their order.
TEST(TakeTaxon, WithNoPassTakesWhatIsInside) {
  Clustering run = set_up({9, 40, 11, 50, 10, 60}, 100, 1, 3);
  ASSERT_EQ(rules::next_radius(run).stop, Stop::going);
  rules::start_taxon(run, 4);
  rules::take_taxon(run);
  EXPECT_EQ(values_of(rules::members(run, 1)), (Values{9, 11, 10}));
  EXPECT_EQ(values_of(rules::live(run)), (Values{40, 50, 60}));
}

struct PassRow {
  int16_t center;
  Values members;
  const char* center_of_weight;
  int16_t next_center;
  bool settled;
};

// Five 29s at radius 1: a float sum of equal values falls just below them,
// so the next pass, centered on 28, finds no member, and its center of
// weight, the empty sum, is 0; the pass around 0 repeats it.
TEST(Pass, FiveTwentyNinesFallBelowAndOffEveryElement) {
  Clustering run = set_up(Values(5, 29), 1, 1, {});
  ASSERT_EQ(rules::next_radius(run).stop, Stop::going);
  rules::start_taxon(run, 0);
  const std::vector<PassRow> expected = {
      {29, Values(5, 29), "28.999998", 28, false},
      {28, {}, "0.000000", 0, false},
      {0, {}, "0.000000", 0, true}};
  for (const PassRow& row : expected) {
    const rules::PassResult pass = rules::pass(run);
    EXPECT_EQ(run.view.center, row.center);
    EXPECT_EQ(values_of(run.view.values()), row.members);
    EXPECT_EQ(fixed(pass.center_of_weight), row.center_of_weight);
    EXPECT_EQ(pass.next_center, row.next_center);
    EXPECT_EQ(pass.settled, row.settled);
  }
  rules::take_taxon(run);
  EXPECT_TRUE(rules::members(run, 1).empty());
  EXPECT_EQ(run.n, 5);
}

// Range 3 carries M = 2.5 into taxon 1, and its first pass yields 2.5 too;
// it goes on all the same, so that the taxon is the set taken out.
TEST(Pass, TheFirstNeverSettles) {
  Clustering run = set_up({3, 2, 1}, 3, 1, {});
  ASSERT_EQ(rules::next_radius(run).stop, Stop::going);
  rules::start_taxon(run, 0);
  const rules::PassResult first = rules::pass(run);
  EXPECT_EQ(first.center_of_weight, 2.5f);
  EXPECT_FALSE(first.settled);
  EXPECT_EQ(values_of(run.view.values()), (Values{3, 2}));
}

// ---- Whole runs
// ---------------------------------------------------------------

struct RunCase {
  const char* name;
  Values sample;
  int16_t rz;
  float kof;
  std::optional<int16_t> radius;  // the first, given
  std::vector<int> starts;        // indices into the live elements
  Stop stop;
  std::vector<Values> taxa;  // each one's members, in the sample's order
  std::vector<int> radii;
  Values left;
};

// Runs the case pass by pass, as the dialogue does, checking that each
// taxon is its last pass's members.
Stop step_to_end(Clustering& run, Starts& starts) {
  for (;;) {
    const rules::Radius radius = rules::next_radius(run);
    if (radius.stop != Stop::going) return radius.stop;
    rules::start_taxon(run, starts(run.n));
    while (!rules::pass(run).settled) {
    }
    const Values shown = values_of(run.view.values());
    rules::take_taxon(run);
    EXPECT_EQ(values_of(rules::members(run, run.nt)), shown) << run.nt;
  }
}

// Every element is in one taxon or left, and each taxon's elements are
// its members' places in the sample, in order.
void expect_partition(const Clustering& run, const Values& sample) {
  std::vector<int> seen(sample.size(), 0);
  for (int t = 1; t <= run.nt; t++) {
    const std::span<const int16_t> members = rules::members(run, t);
    const std::span<const int16_t> elements = rules::elements(run, t);
    ASSERT_EQ(members.size(), elements.size());
    for (std::size_t j = 0; j < elements.size(); j++) {
      ASSERT_LT(static_cast<std::size_t>(elements[j]), sample.size());
      EXPECT_EQ(sample[elements[j]], members[j]);
      if (j > 0) {
        EXPECT_LT(elements[j - 1], elements[j]);
      }
      seen[elements[j]]++;
    }
  }
  for (int i = 0; i < run.n; i++) {
    EXPECT_EQ(sample[run.element[i]], run.d[i]);
    seen[run.element[i]]++;
  }
  EXPECT_EQ(seen, std::vector<int>(sample.size(), 1));
}

class WholeRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(WholeRun, FormsTheseTaxa) {
  const RunCase& c = GetParam();
  Clustering stepped = set_up(c.sample, c.rz, c.kof, c.radius);
  Clustering straight = stepped;
  Starts stepped_starts{c.starts}, straight_starts{c.starts};
  EXPECT_EQ(step_to_end(stepped, stepped_starts), c.stop);
  EXPECT_EQ(rules::run_to_end(straight, straight_starts), c.stop);

  for (const Clustering* run : {&stepped, &straight}) {
    std::vector<Values> taxa;
    std::vector<int> radii;
    for (int t = 1; t <= run->nt; t++) {
      taxa.push_back(values_of(rules::members(*run, t)));
      radii.push_back(run->tac[t].radius);
    }
    EXPECT_EQ(taxa, c.taxa);
    EXPECT_EQ(radii, c.radii);
    EXPECT_EQ(values_of(rules::live(*run)), c.left);
    expect_partition(*run, c.sample);
  }
}

std::vector<Values> none_of(int taxa) { return std::vector<Values>(taxa); }

INSTANTIATE_TEST_SUITE_P(
    Cases, WholeRun,
    ::testing::Values(
        // Range 10, 0.9: taxon 1 starts at 10, taxon 2 takes what is left.
        RunCase{"TheSmallRun",
                {3, 9, 4, 10, 2},
                10,
                0.9f,
                {},
                {3, 1},
                Stop::empty,
                {{9, 10}, {3, 4, 2}},
                {4, 3},
                {}},
        RunCase{"TenTwelveAndThirty",
                {10, 12, 30},
                10,
                1,
                {},
                {1, 0},
                Stop::empty,
                {{10, 12}, {30}},
                {5, 5},
                {}},
        // The interval around 2 reaches the 1 that the first pass left out.
        RunCase{"AFirstPassThatMatchesTheCarriedMean",
                {3, 2, 1},
                3,
                1,
                {},
                {0},
                Stop::empty,
                {{3, 2, 1}},
                {2},
                {}},
        // Every taxon falls off the 29s and takes nothing: the table fills.
        RunCase{"EmptyTaxaUntilTheTableIsFull",
                Values(5, 29),
                1,
                1,
                {},
                {},
                Stop::table_full,
                none_of(rules::most_taxa),
                std::vector<int>(rules::most_taxa, 1),
                Values(5, 29)},
        RunCase{"ACoefficientOfZero",
                {3, 4},
                10,
                0,
                {},
                {},
                Stop::radius,
                {},
                {},
                {3, 4}},
        RunCase{
            "RangeZero", {1, 1}, 0, 0.9f, {}, {}, Stop::radius, {}, {}, {1, 1}},
        RunCase{"NoElement", {}, 10, 0.9f, {}, {}, Stop::empty, {}, {}, {}},
        // Rmin 11; the radius given is kept by a coefficient of 1 ...
        RunCase{"AFixedGivenRadius",
                {2, 3, 4, 20, 21, 22},
                22,
                1,
                3,
                {0, 2},
                Stop::empty,
                {{2, 3, 4}, {20, 21, 22}},
                {3, 3},
                {}},
        // ... and shrunk by any other.
        RunCase{"AShrinkingGivenRadius",
                {2, 3, 4, 20, 21, 22},
                22,
                0.5f,
                8,
                {0, 2},
                Stop::empty,
                {{2, 3, 4}, {20, 21, 22}},
                {8, 4},
                {}},
        RunCase{"AGivenRadiusOfZero",
                {2, 3},
                22,
                1,
                0,
                {},
                Stop::radius,
                {},
                {},
                {2, 3}},
        // A Range below 1 draws values of 1 or less, 0 and below included;
        // a given radius still forms taxa of them, and each has them all.
        RunCase{"ValuesOfZeroOrLess",
                {-1, 0, 0, 0, -2, -1, 1, -1, -2, -3, -1, -1},
                -5,
                0.9f,
                3,
                {6, 0},
                Stop::empty,
                {{-1, 0, 0, 0, -2, -1, 1, -1, -2, -1, -1}, {-3}},
                {3, 2},
                {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs side by side keep to themselves: interleaved pass by pass, each
// ends as it ends alone.
TEST(WholeRun, SideBySide) {
  const Values sample = {5, 40, 41, 90, 7, 44, 93, 12};
  Clustering alone[2] = {set_up(sample, 100, 0.5f, {}),
                         set_up(sample, 100, 0.9f, {})};
  Clustering together[2] = {alone[0], alone[1]};
  for (Clustering& run : alone)
    rules::run_to_end(run, [](int n) { return n / 2; });
  bool going[2] = {true, true}, in_taxon[2] = {false, false};
  while (going[0] || going[1]) {
    for (int i = 0; i < 2; i++) {
      if (!going[i]) continue;
      Clustering& run = together[i];
      if (!in_taxon[i]) {
        if (rules::next_radius(run).stop != Stop::going) {
          going[i] = false;
          continue;
        }
        rules::start_taxon(run, run.n / 2);
        in_taxon[i] = true;
      }
      if (rules::pass(run).settled) {
        rules::take_taxon(run);
        in_taxon[i] = false;
      }
    }
  }
  for (int i = 0; i < 2; i++) {
    ASSERT_EQ(together[i].nt, alone[i].nt);
    for (int t = 1; t <= alone[i].nt; t++)
      EXPECT_EQ(values_of(rules::members(together[i], t)),
                values_of(rules::members(alone[i], t)));
  }
}

// Any sample, Range, coefficient and starts: the run ends within the
// table and every element is in one taxon or left.
TEST(WholeRun, EveryRunEndsAndKeepsEveryElement) {
  std::mt19937 rng(31);
  const float kofs[] = {0.9f, 0.5f, 1, 1.1f, 0.1f, 0, -2};
  for (int i = 0; i < 3000; i++) {
    const int16_t rz = static_cast<int16_t>(
        i % 7 == 0 ? static_cast<int>(rng() % 40) - 20 : 1 + rng() % 400);
    Clustering run;
    rules::draw_sample(run, static_cast<int>(rng() % 110), rz, [&](int num) {
      return static_cast<int>(rng() % 32768) * num / 32768;
    });
    const Values sample = values_of(rules::live(run));
    std::optional<int16_t> radius;
    if (i % 3 == 0) radius = static_cast<int16_t>(rng() % 60);
    rules::set_up(run, kofs[rng() % std::size(kofs)], rules::range_mean(rz),
                  radius);
    rules::run_to_end(run, [&](int n) { return static_cast<int>(rng() % n); });
    SCOPED_TRACE("run " + std::to_string(i));
    ASSERT_LE(run.nt, rules::most_taxa);
    expect_partition(run, sample);
  }
}

// ---- The sample
// -----------------------------------------------------------------

// Each value is random(rz) + 1, asked with the Range; a count below 0
// draws none, and the list holds no more than its capacity.
TEST(DrawSample, DrawsRandomOfTheRangePlusOne) {
  for (const int count : {-3, 0, 7, 150}) {
    Clustering run;
    std::vector<int> asked;
    rules::draw_sample(run, count, 20, [&](int num) {
      asked.push_back(num);
      return static_cast<int>(asked.size()) % num;
    });
    const int drawn = std::clamp(count, 0, rules::nn);
    ASSERT_EQ(run.n, drawn);
    EXPECT_EQ(asked, std::vector<int>(static_cast<std::size_t>(drawn), 20));
    for (int i = 0; i < drawn; i++) {
      EXPECT_EQ(run.d[i], (i + 1) % 20 + 1);
      EXPECT_EQ(run.element[i], i);
    }
  }
}

TEST(StartTaxon, TakesItsCenterFromTheListAndHoldsTheIndexToIt) {
  Clustering run = set_up({4, 8, 15}, 20, 1, {});
  rules::start_taxon(run, 1);
  EXPECT_EQ(run.ct, 8);
  EXPECT_EQ(run.nt, 1);
  rules::start_taxon(run, 99);
  EXPECT_EQ(run.ct, 15);
  rules::start_taxon(run, -1);
  EXPECT_EQ(run.ct, 4);
}

}  // namespace
