// The clustering core in the plane: the line's rules axis by axis, with
// membership by exact squared distance.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/arithmetic.h"
#include "core/clustering.h"

namespace {

using rules::Point;
using Points = std::vector<Point>;

std::string fixed(rules::PlaneCenter m) {
  char text[96];
  std::snprintf(text, sizeof text, "(%f,%f)", double(m.x), double(m.y));
  return text;
}

// ---- Membership
// --------------------------------------------------------------

struct MemberCase {
  const char* name;
  Point point, center;
  int16_t radius;
  bool inside;
};

class PlaneMembership : public ::testing::TestWithParam<MemberCase> {};

TEST_P(PlaneMembership, IsTheSquaredDistanceStrictlyBelowTheRadiusSquared) {
  const MemberCase& c = GetParam();
  EXPECT_EQ(rules::inside(c.point, c.center, c.radius), c.inside);
}

// Above radius 4096 a float square rounds: 3388^2 + 2332^2 is 4113^2 - 1,
// which a float takes for 4113^2 itself.
INSTANTIATE_TEST_SUITE_P(
    Table, PlaneMembership,
    ::testing::Values(
        MemberCase{"OnTheCircleIsOutside", {4, 5}, {1, 1}, 5, false},
        MemberCase{"JustWithin", {4, 4}, {1, 1}, 5, true},
        MemberCase{"TheCenterItself", {7, 7}, {7, 7}, 1, true},
        MemberCase{"RadiusOneTakesOnlyTheCenter", {7, 8}, {7, 7}, 1, false},
        MemberCase{"RadiusZeroHoldsNothing", {7, 7}, {7, 7}, 0, false},
        MemberCase{"NegativeRadiusHoldsNothing", {7, 7}, {7, 7}, -3, false},
        MemberCase{
            "AboveFloatPrecisionInside", {3389, 2333}, {1, 1}, 4113, true},
        MemberCase{
            "AboveFloatPrecisionOnTheCircle", {5001, 1}, {1, 1}, 5000, false},
        MemberCase{"PastSixteenBits", {1, 1}, {9999, 9999}, 32767, true},
        MemberCase{"TheCornerOfTheField", {1, 1}, {51, 51}, 71, true},
        MemberCase{"TheCornerOneShort", {1, 1}, {51, 51}, 70, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The set-up
// --------------------------------------------------------------

struct RminCase {
  int16_t rz;
  const char* mean;
  int16_t r_min;
};

class PlaneRmin : public ::testing::TestWithParam<RminCase> {};

// The least radius whose circle holds the field's corners, from the
// line's range mean truncated.
TEST_P(PlaneRmin, HoldsTheCornersAndNoLess) {
  const RminCase& c = GetParam();
  using Traits = rules::PointTraits<Point>;
  EXPECT_EQ(fixed(Traits::range_mean(c.rz)), c.mean);
  const int16_t r_min = Traits::first_radius(c.rz);
  EXPECT_EQ(r_min, c.r_min);
  const int16_t center = rules::trunc16(Traits::range_mean(c.rz).x);
  int inside = 0, inside_less = 0;
  for (const Point corner :
       {Point{1, 1}, Point{1, c.rz}, Point{c.rz, 1}, Point{c.rz, c.rz}}) {
    inside += rules::inside(corner, {center, center}, r_min);
    inside_less += rules::inside(corner, {center, center}, r_min - 1);
  }
  EXPECT_EQ(inside, 4);
  EXPECT_LT(inside_less, 4);
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, PlaneRmin,
    ::testing::Values(RminCase{100, "(51.000008,51.000008)", 71},
                      RminCase{200, "(100.999992,100.999992)", 142},
                      RminCase{1000, "(500.999969,500.999969)", 708},
                      RminCase{10, "(6.000000,6.000000)", 8},
                      RminCase{3, "(2.500000,2.500000)", 2},
                      RminCase{9999, "(5000.499512,5000.499512)", 7070}));

TEST(PlaneRootOf, IsTheRootRoundedDown) {
  const int64_t roots[] = {1, 2, 70, 707, 7071, 46340, 3037000499};
  EXPECT_EQ(rules::isqrt(0), 0);
  for (const int64_t root : roots) {
    EXPECT_EQ(rules::isqrt(root * root), root);
    EXPECT_EQ(rules::isqrt(root * root - 1), root - 1);
  }
}

// ---- The passes
// ----------------------------------------------------------------

TEST(PlaneCenterOfWeight, IsEachAxisAsTheLineFormsIt) {
  const Points five(5, Point{29, 29});
  EXPECT_EQ(fixed(rules::center_of_weight(five)), "(28.999998,28.999998)");
  EXPECT_EQ(rules::truncate(rules::center_of_weight(five)), (Point{28, 28}));
  const Points four = {{55, 22}, {32, 26}, {63, 49}, {13, 48}};
  const int16_t xs[] = {55, 32, 63, 13}, ys[] = {22, 26, 49, 48};
  const rules::PlaneCenter m = rules::center_of_weight(four);
  EXPECT_EQ(m.x, rules::center_of_weight(xs));
  EXPECT_EQ(m.y, rules::center_of_weight(ys));
}

// Two groups, far apart for radius 7; taxon 1 starts on the first group's
// (1,1), taxon 2 on what is left, the other group.
TEST(PlaneRun, TakesEachRoundGroupAsATaxon) {
  rules::PlaneClustering run;
  const Points sample = {{1, 1}, {9, 9}, {3, 1}, {10, 8}, {2, 4}};
  rules::load(run, sample, 10);
  rules::set_up(run, 0.9f, rules::PointTraits<Point>::range_mean(10));
  EXPECT_EQ(run.r_min, 8);
  EXPECT_EQ(rules::view_of(run, rules::truncate(run.M), run.r_min).k, 5);

  ASSERT_EQ(rules::next_radius(run).stop, rules::Stop::going);
  EXPECT_EQ(run.r, 7);
  rules::start_taxon(run, 0);
  // The first pass gives (2,2), which the range mean (6,6) is not; the
  // second gives it again.
  rules::PassResultOf<Point> pass = rules::pass(run);
  EXPECT_EQ(fixed(pass.center_of_weight), "(2.000000,2.000000)");
  EXPECT_FALSE(pass.settled);
  EXPECT_TRUE(rules::pass(run).settled);
  rules::take_taxon(run);
  EXPECT_EQ(
      Points(rules::members(run, 1).begin(), rules::members(run, 1).end()),
      (Points{{1, 1}, {3, 1}, {2, 4}}));
  EXPECT_EQ(Points(rules::live(run).begin(), rules::live(run).end()),
            (Points{{9, 9}, {10, 8}}));

  ASSERT_EQ(rules::next_radius(run).stop, rules::Stop::going);
  EXPECT_EQ(run.r, 6);
  rules::start_taxon(run, 1);
  pass = rules::pass(run);
  EXPECT_EQ(fixed(pass.center_of_weight), "(9.500000,8.500000)");
  EXPECT_EQ(pass.next_center, (Point{9, 8}));
  EXPECT_TRUE(rules::pass(run).settled);
  rules::take_taxon(run);
  EXPECT_EQ(rules::next_radius(run).stop, rules::Stop::empty);
}

// The first pass of a taxon never settles, even on the center of weight
// it brought along: both floats must repeat, pass after pass.
TEST(PlaneRun, TheFirstPassNeverSettles) {
  rules::PlaneClustering run;
  const Points sample = {{5, 5}, {7, 7}};
  rules::load(run, sample, 10);
  rules::set_up(run, 1.0f, {6.0f, 6.0f}, 3);
  ASSERT_EQ(rules::next_radius(run).stop, rules::Stop::going);
  rules::start_taxon(run, 0);
  EXPECT_FALSE(rules::pass(run).settled);  // (6,6) again, but first
  EXPECT_TRUE(rules::pass(run).settled);
}

// Only one axis repeating is no rest.
TEST(PlaneRun, BothAxesMustRepeat) {
  rules::PlaneClustering run;
  const Points sample = {{5, 1}, {5, 3}, {5, 5}};
  rules::load(run, sample, 10);
  rules::set_up(run, 1.0f, {}, 4);
  ASSERT_EQ(rules::next_radius(run).stop, rules::Stop::going);
  rules::start_taxon(run, 0);  // (5,1): takes (5,1) and (5,3)
  EXPECT_EQ(fixed(rules::pass(run).center_of_weight), "(5.000000,2.000000)");
  const rules::PassResultOf<Point> second = rules::pass(run);  // all three
  EXPECT_EQ(fixed(second.center_of_weight), "(5.000000,3.000000)");
  EXPECT_FALSE(second.settled);
  EXPECT_TRUE(rules::pass(run).settled);
}

// Each point draws x, then y.
TEST(PlaneSample, DrawsXThenY) {
  rules::PlaneClustering run;
  int drawn = 0;
  rules::draw_sample(run, 3, 100, [&](int num) {
    EXPECT_EQ(num, 100);
    return drawn++;
  });
  EXPECT_EQ(Points(rules::live(run).begin(), rules::live(run).end()),
            (Points{{1, 2}, {3, 4}, {5, 6}}));
}

}  // namespace
