// The pictures' geometry for a page: where values fall, the scale's round
// values, stacks of equal values, the intervals of the passes and the
// report's taxa, as tables of small cases.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pictures/drawing.h"
#include "pictures/markup.h"
#include "text/escape_html.h"

namespace {

using rules::Axis;
using rules::DotKind;

// Each row gives an axis as its low and high ends, a value on it, and the x where that value must
// be drawn.
struct PositionCase {
  Axis axis;
  double value, x;
};

TEST(Drawing, ValuesFallInProportionBetweenTheAxisEnds) {
  // The rows fix one straight line: 26 on 1..101 is 25/100 of the way, so 70 + 860/4 = 285, and 11
  // on 1..21 is halfway, at 500. An axis whose two ends are equal has no length to divide by, so
  // its one value goes to the middle.
  const PositionCase cases[] = {
      {{1, 20}, 1, rules::axis_start},
      {{1, 20}, 20, rules::axis_end},
      {{1, 21}, 11, 500},
      {{1, 101}, 26, 70 + 860 / 4.0},
      {{5, 5}, 5, 500},  // one value: the middle
      {{-10, 10}, 0, 500},
  };
  for (const PositionCase& c : cases)
    EXPECT_DOUBLE_EQ(rules::x_of(c.axis, c.value), c.x)
        << c.axis.low << ".." << c.axis.high << " at " << c.value;
}

// The high end is the largest of the values, the range and the center: 40 beats the range of 20,
// and a center of 25 beats it when there are no values. The low end stays 1 although the smallest
// value is 3.
TEST(Drawing, TheAxisReachesEveryValueAndTheCenter) {
  const std::vector<int16_t> values = {3, 40};
  EXPECT_EQ(rules::axis_for(values, 20, 5).high, 40);
  EXPECT_EQ(rules::axis_for(values, 20, 5).low, 1);
  EXPECT_EQ(rules::axis_for({}, 0, 1).high, 1);  // Range below 1
  EXPECT_EQ(rules::axis_for({}, 20, 25).high, 25);
}

struct ScaleCase {
  Axis axis;
  std::vector<int64_t> values;
};

TEST(Drawing, TheScaleShowsRoundValuesAndBothEnds) {
  // Inner values are multiples of the step, not steps counted from the low end: 3..91 shows 20,
  // 40, 60 and 80 between its ends. Both ends are listed even when they are not round, and a round
  // value too close to an end gives way to it.
  const ScaleCase cases[] = {
      {{1, 1}, {1}},
      {{1, 2}, {1, 2}},
      {{1, 3}, {1, 2, 3}},
      {{1, 10}, {1, 2, 4, 6, 8, 10}},
      {{1, 20}, {1, 5, 10, 15, 20}},
      {{1, 21}, {1, 5, 10, 15, 21}},  // 20 is too near 21
      {{1, 30}, {1, 5, 10, 15, 20, 25, 30}},
      {{1, 100}, {1, 20, 40, 60, 80, 100}},
      {{3, 91}, {3, 20, 40, 60, 80, 91}},
      {{1, 1000}, {1, 200, 400, 600, 800, 1000}},
      {{1, 32767}, {1, 5000, 10000, 15000, 20000, 25000, 30000, 32767}},
      {{-7, 12}, {-7, 0, 5, 12}},  // -5 and 10 too near the ends
  };
  for (const ScaleCase& c : cases)
    EXPECT_EQ(rules::scale_values(c.axis), c.values)
        << c.axis.low << ".." << c.axis.high;
}

TEST(Drawing, EveryScaleHasAFewValuesThatNeverMeet) {
  // Every high up to 300 is tried, then every 97th, so the last one is 32698; the table above has
  // 32767.
  for (int64_t high = 1; high <= 32767; high += high < 300 ? 1 : 97) {
    const Axis axis{1, high};
    const std::vector<int64_t> values = rules::scale_values(axis);
    ASSERT_LE(values.size(), 9u) << high;  // seven steps and both ends
    ASSERT_EQ(values.front(), 1);
    ASSERT_EQ(values.back(), high);
    // With high 1 the scale is a single value, both front and back, and this loop has no pair to
    // compare.
    for (std::size_t i = 1; i < values.size(); i++) {
      // Labels of five digits, at most, each centred on its value.
      const double gap =
          rules::x_of(axis, values[i]) - rules::x_of(axis, values[i - 1]);
      // Two centred labels reach towards each other by half of each width, taken as 0.6 of the
      // text size per character. For 20000 and 25000 that is 10 characters / 2 x 0.6, or 3 text
      // sizes. The product is a double before the division, so an odd character count keeps its
      // half.
      const double half_widths = 0.6 * rules::text_size *
                                 (std::to_string(values[i]).size() +
                                  std::to_string(values[i - 1]).size()) /
                                 2;
      ASSERT_GT(gap, half_widths) << high << ": " << values[i];
    }
  }
}

// levels[i] is the level expected for the mark at xs[i]; 0 is the level a mark gets when nothing
// is in its way.
struct StackCase {
  const char* name;
  std::vector<double> xs;
  std::vector<int> levels;
};

TEST(Drawing, MarksThatWouldMeetStack) {
  const StackCase cases[] = {
      {"repeats", {50, 50, 50}, {0, 1, 2}},
      {"apart", {0, 20, 40}, {0, 0, 0}},
      {"justApart", {0, 10}, {0, 0}},
      {"neighbours", {0, 5, 10}, {0, 1, 0}},
      {"pairs", {0, 0, 30, 30}, {0, 1, 0, 1}},
      {"none", {}, {}},
  };
  // 10 is the distance from which two marks may share a level, so 0 and 10 both get level 0. In
  // "neighbours" the mark at 5 is lifted to level 1, which leaves level 0 free for the mark at 10,
  // since that is compared with the one at 0.
  for (const StackCase& c : cases)
    EXPECT_EQ(rules::stack_levels(c.xs, 10), c.levels) << c.name;
}

// Unsorted and with 7 twice, so that tests can see the dots come out in order and the repeat
// stacked. The expected titles, member lists and part counts below are worked out from these eight
// values.
const std::vector<int16_t> sample = {20, 7, 15, 19, 8, 7, 17, 3};

TEST(Drawing, AViewShowsItsMembersStackedRepeatsAndItsPasses) {
  const rules::Drawing drawing =
      rules::view_drawing({sample, 20, 17, 8, {19, 17}});
  EXPECT_EQ(drawing.title,
            "interval 9 to 25 around center 17; 4 members, 4 elements "
            "outside; earlier center 19");
  ASSERT_EQ(drawing.dots.size(), sample.size());
  std::vector<int> values, members;
  for (const rules::Dot& dot : drawing.dots) {
    values.push_back(dot.value);
    if (dot.kind == DotKind::member) members.push_back(dot.value);
    EXPECT_DOUBLE_EQ(dot.x, rules::x_of({1, 20}, dot.value));
    EXPECT_LT(dot.y, drawing.axis_y);
    EXPECT_GT(dot.y, 0);
  }
  EXPECT_EQ(values, (std::vector<int>{3, 7, 7, 8, 15, 17, 19, 20}));
  EXPECT_EQ(members, (std::vector<int>{15, 17, 19, 20}));
  EXPECT_EQ(drawing.dots[1].x, drawing.dots[2].x);  // the two 7s
  EXPECT_LT(drawing.dots[2].y, drawing.dots[1].y);  // one above the other
  EXPECT_EQ(drawing.dots[0].y, drawing.dots[1].y);

  ASSERT_EQ(drawing.passes.size(), 2u);
  const rules::PassLine& earlier = drawing.passes[0];
  const rules::PassLine& own = drawing.passes[1];
  EXPECT_FALSE(earlier.current);
  EXPECT_TRUE(own.current);
  EXPECT_EQ(earlier.center, 19);
  EXPECT_EQ(own.center, 17);
  EXPECT_LT(earlier.interval.y, own.interval.y);  // oldest first, on top
  EXPECT_GT(earlier.interval.y, drawing.axis_y);
  // 17 with radius 8 ends at 9 and 25: from 9's bracket past the axis's
  // end at 20.
  EXPECT_DOUBLE_EQ(own.interval.from, rules::x_of({1, 20}, 9));
  EXPECT_DOUBLE_EQ(own.interval.to, rules::axis_end);
  EXPECT_FALSE(own.interval.past_low);
  EXPECT_TRUE(own.interval.past_high);
  EXPECT_DOUBLE_EQ(own.center_x, rules::x_of({1, 20}, 17));
  ASSERT_TRUE(own.label.has_value());
  // The center's value under its triangle, the radius beside the line.
  EXPECT_EQ(own.label->text, "17");
  EXPECT_EQ(own.label->anchor, rules::Anchor::middle);
  EXPECT_DOUBLE_EQ(own.label->x, own.center_x);
  EXPECT_GT(own.label->y, own.interval.y);
  ASSERT_TRUE(own.radius.has_value());
  EXPECT_EQ(own.radius->text, "R=8");
  EXPECT_GT(drawing.height, own.interval.y);
}

struct TitleCase {
  rules::ViewFigures view;
  std::string title;
  std::size_t passes;
};

TEST(Drawing, AViewSaysInWordsWhatItShows) {
  // A clause with nothing to count is left out, and a count of one takes the singular. In the last
  // row the final 5 is the view's own center, and of the seven before it only the latest five are
  // kept, 3 to 7, which makes 6 passes. The earlier 5 still counts, so passes are told apart by
  // position, not by center. An empty list of centers still gives the current pass.
  const TitleCase cases[] = {
      {{sample, 20, 11, 10, {}},
       "interval 1 to 21 around center 11; 8 members",
       1},
      {{{5}, 10, 5, 1, {5}}, "interval 4 to 6 around center 5; 1 member", 1},
      {{{5}, 10, 5, 0, {5}},
       "interval 5 to 5 around center 5; 0 members, 1 element outside",
       1},
      {{{}, 10, 5, 3, {1, 2, 3, 4, 5, 6, 7, 5}},
       "interval 2 to 8 around center 5; 0 members; earlier centers 3, 4, "
       "5, 6 and 7",
       6},
  };
  for (const TitleCase& c : cases) {
    const rules::Drawing drawing = rules::view_drawing(c.view);
    EXPECT_EQ(drawing.title, c.title);
    EXPECT_EQ(drawing.passes.size(), c.passes) << c.title;
    EXPECT_TRUE(drawing.passes.back().current) << c.title;
  }
}

// Radius 0 does not take even the value 5 lying on the center, while radius 1 does; the two
// drawings differ in nothing else.
TEST(Drawing, AnIntervalWithNothingInsideIsItsCenterAlone) {
  const rules::Drawing drawing = rules::view_drawing({{5}, 10, 5, 0, {5}});
  EXPECT_FALSE(drawing.passes[0].holds_values);
  EXPECT_TRUE(rules::view_drawing({{5}, 10, 5, 1, {5}}).passes[0].holds_values);
}

TEST(Drawing, AnIntervalPastTheLowEndEndsInAnArrowThere) {
  // 6 - 7 = -1 lies below the axis's low end of 1, so the line is cut at the axis start and
  // flagged; 6 + 7 = 13 is on the axis and stays exact.
  const rules::PassLine pass =
      rules::view_drawing({sample, 20, 6, 7, {6}}).passes[0];
  EXPECT_TRUE(pass.interval.past_low);
  EXPECT_FALSE(pass.interval.past_high);
  EXPECT_DOUBLE_EQ(pass.interval.from, rules::axis_start);
  EXPECT_DOUBLE_EQ(pass.interval.to, rules::x_of({1, 20}, 13));  // 6 + 7
}

TEST(Drawing, AHundredEqualValuesStayInsideThePicture) {
  const std::vector<int16_t> same(100, 50);
  const rules::Drawing drawing = rules::view_drawing({same, 100, 50, 10, {}});
  // This ends as the smallest y, which is the top of the stack. The radius is taken off below so
  // that the whole top dot, not just its middle, is inside the picture.
  double lowest = drawing.axis_y;
  for (const rules::Dot& dot : drawing.dots) lowest = std::min(lowest, dot.y);
  EXPECT_GE(lowest - drawing.dot_radius, 0);
  // With the axis above 160, a hundred dots have on average about 160/99, or 1.6 units, between
  // neighbours. The check after this one makes sure that they still do not coincide.
  EXPECT_LT(drawing.axis_y, 160);  // the stack is squeezed, not endless
  EXPECT_LT(drawing.dots[1].y, drawing.dots[0].y);
}

TEST(Drawing, TheReportShowsEachTaxonWithItsNumberBesideIt) {
  // The input is the taxa in report order, then the elements left over, then the range. Taxa are
  // numbered from 1 in that order, and a band runs from its smallest to its largest member
  // although the members come unsorted.
  const rules::Drawing drawing =
      rules::report_drawing({{{20, 15, 19, 17}, {7, 8, 7, 3}}, {}, 20});
  EXPECT_EQ(drawing.title,
            "2 tacsons: tacson 1 has 4 members from 15 to 20 and tacson 2 has "
            "4 members from 3 to 8");
  ASSERT_EQ(drawing.bands.size(), 2u);
  const rules::TaxonBand& first = drawing.bands[0];
  EXPECT_EQ(first.taxon, 1);
  EXPECT_DOUBLE_EQ(first.extent.from, rules::x_of({1, 20}, 15));
  EXPECT_DOUBLE_EQ(first.extent.to, rules::x_of({1, 20}, 20));
  EXPECT_EQ(first.number.text, "1");
  EXPECT_GT(first.number.x, first.extent.to);
  // Apart, so both on the first row.
  EXPECT_EQ(drawing.bands[0].extent.y, drawing.bands[1].extent.y);
  for (const rules::Dot& dot : drawing.dots) {
    EXPECT_EQ(dot.kind, DotKind::taxon);
    EXPECT_EQ(dot.taxon, dot.value >= 15 ? 1 : 2) << dot.value;
  }
}

TEST(Drawing, TheReportsNumbersAndBandsNeverMeet) {
  // 40 taxa of one or two values each, on a short axis.
  std::vector<std::vector<int16_t>> taxa;
  for (int16_t v = 1; v <= 40; v++)
    taxa.push_back(v % 3
                       ? std::vector<int16_t>{v}
                       : std::vector<int16_t>{v, static_cast<int16_t>(v + 5)});
  const rules::Drawing drawing = rules::report_drawing({taxa, {2, 9}, 45});
  ASSERT_EQ(drawing.bands.size(), taxa.size());
  const auto extent = [](const rules::TaxonBand& band) {
    const double width = 12.0 * band.number.text.size();
    return band.number.anchor == rules::Anchor::end
               ? std::pair{band.number.x - width, band.extent.to}
               : std::pair{band.extent.from, band.number.x + width};
  };
  for (std::size_t i = 0; i < drawing.bands.size(); i++)
    for (std::size_t j = i + 1; j < drawing.bands.size(); j++) {
      if (drawing.bands[i].extent.y != drawing.bands[j].extent.y) continue;
      const auto [a_low, a_high] = extent(drawing.bands[i]);
      const auto [b_low, b_high] = extent(drawing.bands[j]);
      EXPECT_TRUE(a_high < b_low || b_high < a_low) << i << " and " << j;
    }
  for (const rules::TaxonBand& band : drawing.bands)
    EXPECT_LT(band.extent.y, drawing.height);
  EXPECT_EQ(std::count_if(drawing.dots.begin(), drawing.dots.end(),
                          [](const rules::Dot& dot) {
                            return dot.kind == DotKind::left;
                          }),
            2);
  EXPECT_TRUE(drawing.title.ends_with("; 2 elements left without a tacson"));
}

struct ColourCase {
  const char* name;
  rules::ReportFigures report;
  std::vector<int> colours;
};

// The terminal's rule, on the values in order: taxa side by side take
// different colours, even where their turns in the palette are the same.
TEST(Drawing, TaxaSideBySideNeverShareAColour) {
  const std::vector<int16_t> far = {90};
  const ColourCase cases[] = {
      {"apart, each its turn", {{{1}, {5}, {9}}, {}, 10}, {0, 1, 2}},
      {"taxon 9 beside taxon 1",
       {{{1}, far, far, far, far, far, far, far, {2}}, {}, 90},
       {0, 1, 2, 3, 4, 5, 6, 7, 1}},
      {"elements left part no neighbours",
       {{{1}, far, far, far, far, far, far, far, {3}}, {2}, 90},
       {0, 1, 2, 3, 4, 5, 6, 7, 1}},
      {"a value two hold parts no neighbours",
       {{{1, 2}, far, far, far, far, far, far, far, {2, 3}}, {}, 90},
       {0, 1, 2, 3, 4, 5, 6, 7, 1}},
      {"in value order, not in the order listed",
       {{{9}, {5}, {1}, {7}}, {}, 10},
       {0, 1, 2, 3}},
  };
  for (const ColourCase& c : cases) {
    EXPECT_EQ(rules::report_colours(c.report), c.colours) << c.name;
    const rules::Drawing drawing = rules::report_drawing(c.report);
    for (const rules::Dot& dot : drawing.dots) {
      if (dot.kind != DotKind::taxon) continue;
      EXPECT_EQ(dot.colour, c.colours[dot.taxon - 1]) << c.name;
    }
    for (const rules::TaxonBand& band : drawing.bands)
      EXPECT_EQ(band.colour, c.colours[band.taxon - 1]) << c.name;
  }
}

struct RadiusCase {
  rules::ViewFigures view;
  double radius;
};

// Neighbouring values apart where there is room, never under 6 units (14
// px on a slide) nor over 9.
TEST(Drawing, DotsAreAsLargeAsTheAxisAllows) {
  const RadiusCase cases[] = {
      {{{5}, 20, 5, 1, {}}, 9},   // 45 units a value
      {{{5}, 56, 5, 1, {}}, 7},   // 15.6 a value
      {{{5}, 100, 5, 1, {}}, 6},  // 8.7 a value
      {{{1}, 1, 1, 1, {}}, 8},    // a single value: twice the most apart
  };
  for (const RadiusCase& c : cases)
    EXPECT_EQ(rules::view_drawing(c.view).dot_radius, c.radius) << c.view.range;
}

struct StackedCase {
  const char* name;
  std::vector<int16_t> values;
  std::vector<double> ys;  // in value order
};

// The axis stands at one height in every picture; dots of one row sit a
// gap over it, and stacks rise a dot and a gap apart, squeezed only where
// they would leave the picture.
TEST(Drawing, DotsStackOverAnAxisAtOneHeight) {
  const StackedCase cases[] = {
      {"one row", {3, 10, 17}, {117, 117, 117}},
      {"three equal", {7, 7, 7}, {117, 97, 77}},
      {"six equal",
       std::vector<int16_t>(6, 7),
       {117, 97.4, 77.8, 58.2, 38.6, 19}},  // squeezed
  };
  for (const StackedCase& c : cases) {
    const rules::Drawing drawing =
        rules::view_drawing({c.values, 20, 10, 5, {}});
    EXPECT_EQ(drawing.axis_y, rules::standing_axis_y) << c.name;
    ASSERT_EQ(drawing.dots.size(), c.ys.size()) << c.name;
    for (std::size_t i = 0; i < c.ys.size(); i++)
      EXPECT_NEAR(drawing.dots[i].y, c.ys[i], 1e-9) << c.name << " " << i;
  }
  const std::vector<int16_t> many(100, 7);
  const rules::Drawing squeezed = rules::view_drawing({many, 20, 10, 5, {}});
  EXPECT_DOUBLE_EQ(squeezed.dots.back().y - squeezed.dot_radius,
                   rules::top_margin);
  EXPECT_EQ(squeezed.axis_y, rules::standing_axis_y);
}

TEST(Drawing, CoordinatesRoundHalvesAwayFromZero) {
  const std::pair<double, long> cases[] = {
      {2.5, 3}, {2.4, 2}, {-2.5, -3}, {-2.4, -2}, {-0.4, 0}, {-117.6, -118}};
  for (const auto& [x, whole] : cases)
    EXPECT_EQ(rules::nearest_unit(x), whole) << x;
}

// An interval that ends at the axis's very end ends in a bracket there;
// one a value past it, in an arrow.
TEST(Drawing, AnIntervalToTheAxisEndEndsInABracket) {
  const rules::Bracket at_end =
      rules::view_drawing({sample, 20, 15, 5, {15}}).passes[0].interval;
  EXPECT_FALSE(at_end.past_high);
  EXPECT_DOUBLE_EQ(at_end.to, rules::axis_end);
  EXPECT_TRUE(rules::view_drawing({sample, 20, 16, 5, {16}})
                  .passes[0]
                  .interval.past_high);
  const rules::Bracket at_start =
      rules::view_drawing({sample, 20, 6, 5, {6}}).passes[0].interval;
  EXPECT_FALSE(at_start.past_low);
  EXPECT_DOUBLE_EQ(at_start.from, rules::axis_start);
}

// The radius's label after the interval where it just fits, to the last
// unit of the picture; before it where it would not.
TEST(Drawing, ALabelThatJustFitsStandsAfterItsInterval) {
  // 212, the interval's end, stands at 914; "R=100" is 72 units wide.
  ASSERT_DOUBLE_EQ(rules::text_width("R=100"), 72);
  const std::vector<int16_t> values = {112};
  const rules::PassLine fits =
      rules::view_drawing({values, 216, 112, 100, {112}}).passes[0];
  ASSERT_DOUBLE_EQ(fits.interval.to, 914);
  ASSERT_TRUE(fits.radius.has_value());
  EXPECT_EQ(fits.radius->anchor, rules::Anchor::start);
  EXPECT_DOUBLE_EQ(fits.radius->x, 928);
  const rules::PassLine before =
      rules::view_drawing({values, 216, 113, 100, {113}}).passes[0];
  ASSERT_TRUE(before.radius.has_value());
  EXPECT_EQ(before.radius->anchor, rules::Anchor::end);
  // With no room either side, under the line's end, clear of the center's.
  const rules::PassLine whole =
      rules::view_drawing({sample, 20, 11, 10, {}}).passes[0];
  ASSERT_TRUE(whole.radius.has_value());
  EXPECT_EQ(whole.radius->text, "R=10");
  EXPECT_EQ(whole.radius->anchor, rules::Anchor::end);
  EXPECT_DOUBLE_EQ(whole.radius->x, whole.interval.to);
  EXPECT_DOUBLE_EQ(whole.radius->y, whole.label->y);
  EXPECT_GT(whole.radius->x - rules::text_width("R=10"),
            whole.label->x + rules::text_width("11") / 2);
}

struct LegendCase {
  const char* name;
  rules::Drawing drawing;
  std::vector<rules::Mark> marks;
};

std::vector<rules::Mark> marks_of(const rules::Drawing& drawing) {
  std::vector<rules::Mark> marks;
  for (const rules::LegendEntry& entry : drawing.legend)
    marks.push_back(entry.mark);
  return marks;
}

// A legend names each kind of mark its picture draws, and no other.
TEST(Drawing, ALegendNamesTheMarksDrawnAndNoOthers) {
  using M = rules::Mark;
  const std::vector<int16_t> taxon = {5};
  const LegendCase cases[] = {
      {"a first pass: no earlier centers",
       rules::view_drawing({sample, 20, 17, 8, {17}}),
       {M::member, M::outside, M::ends, M::past_end, M::center}},
      {"a second pass",
       rules::view_drawing({sample, 20, 8, 3, {17, 8}}),
       {M::member, M::outside, M::ends, M::center, M::earlier_center}},
      {"every element inside, past the axis's end",
       rules::view_drawing({sample, 20, 11, 10, {}}),
       {M::member, M::ends, M::past_end, M::center}},
      {"nothing inside: the center alone",
       rules::view_drawing({sample, 20, 11, 0, {11}}),
       {M::outside, M::center}},
      {"one element left",
       rules::report_drawing({{taxon}, {9}, 20}),
       {M::taxon, M::left}},
      {"a partition with none left",
       rules::partitions_drawing(
           std::vector<rules::LabelledReport>{{"K=1", {{taxon}, {}, 20}}}),
       {M::taxon}},
  };
  for (const LegendCase& c : cases)
    EXPECT_EQ(marks_of(c.drawing), c.marks) << c.name;
}

// The report's legend keys every taxon up to its last, or up to
// legend_taxa, each in the colour it is drawn in.
TEST(Drawing, TheReportsLegendKeysEachTaxonInItsColour) {
  for (const std::size_t count :
       {std::size_t{3}, rules::legend_taxa, rules::legend_taxa + 1}) {
    rules::ReportFigures report{{}, {}, 100};
    for (std::size_t t = 0; t < count; t++)
      report.taxa.push_back({static_cast<int16_t>(10 * t + 1)});
    const rules::Drawing drawing = rules::report_drawing(report);
    const std::size_t keyed = std::min(count, rules::legend_taxa);
    ASSERT_EQ(drawing.legend.size(), keyed) << count;
    for (std::size_t t = 0; t < keyed; t++) {
      EXPECT_EQ(drawing.legend[t].taxon, static_cast<int>(t) + 1);
      EXPECT_EQ(drawing.legend[t].colour, drawing.bands[t].colour);
    }
  }
}

// The partitions one row a choice, each label inside the picture at its
// row's left, before the axis; the axis under every row.
TEST(Drawing, ThePartitionsAreRowsOverOneAxis) {
  const std::vector<rules::LabelledReport> partitions = {
      {"K=0.5", {{{20, 15, 19, 17}, {7, 8, 7, 3}}, {}, 20}},
      {"K=0.95", {{{20, 15, 19, 17, 7, 8, 7, 3}}, {}, 20}}};
  const rules::Drawing drawing = rules::partitions_drawing(partitions);
  ASSERT_EQ(drawing.row_labels.size(), 2u);
  const double axis_from = drawing.ticks.front().x;
  for (const rules::Label& label : drawing.row_labels) {
    EXPECT_EQ(label.anchor, rules::Anchor::end);
    EXPECT_GE(label.x - rules::text_width(label.text), 0) << label.text;
    EXPECT_LT(label.x, axis_from) << label.text;
  }
  EXPECT_LT(drawing.row_labels[0].y, drawing.row_labels[1].y);
  EXPECT_LT(drawing.row_labels[1].y, drawing.axis_y);
  EXPECT_EQ(drawing.dots.size(), 16u);
  for (const rules::Dot& dot : drawing.dots) EXPECT_LT(dot.y, drawing.axis_y);
  EXPECT_GT(drawing.height, drawing.axis_y);
}

// How often text occurs in s.
std::size_t occurrences(const std::string& s, const std::string& text) {
  std::size_t found = 0;
  // The search resumes one character after each match, so overlapping occurrences would be counted
  // too.
  for (std::size_t at = s.find(text); at != std::string::npos;
       at = s.find(text, at + 1))
    found++;
  return found;
}

TEST(Drawing, TheSvgStartsWithItsTitleAndDrawsEveryDot) {
  const std::string svg =
      rules::svg_of(rules::view_drawing({sample, 20, 17, 8, {19, 17}}), "p7");
  EXPECT_TRUE(svg.starts_with("<svg viewBox=\"0 0 1000 "));
  EXPECT_NE(svg.find("\" role=\"img\"><title>interval 9 to 25 around center "
                     "17; 4 members"),
            std::string::npos);
  EXPECT_TRUE(svg.ends_with("</svg>"));
  // Each dot once, in the parts; the rings' inside drawn again from their
  // path.
  EXPECT_EQ(occurrences(svg, "h0"), 8u);
  EXPECT_EQ(occurrences(svg, "<defs><path id=\"p7s1\""), 1u);
  EXPECT_EQ(occurrences(svg, "<path id=\"p7s4\""), 1u);
  EXPECT_EQ(occurrences(svg, "<use href=\"#p7s4\" class=\"do\""), 1u);
  EXPECT_EQ(occurrences(svg, "<use href=\"#p7s4\" class=\"dh\""), 1u);
  EXPECT_EQ(occurrences(svg, "class=\"ic\""), 1u);
  EXPECT_EQ(occurrences(svg, "class=\"ie\""), 1u);
  EXPECT_EQ(occurrences(svg, "class=\"cc\""), 1u);
  EXPECT_EQ(occurrences(svg, ">17</text>"), 1u);  // the center
  EXPECT_EQ(occurrences(svg, ">R=8</text>"), 1u);
  EXPECT_EQ(occurrences(svg, ">19</text>"), 1u);  // the earlier one's
}

// Pictures of one page write what they draw alike once: the passes of a
// taxon share the axis and its scale, and equal dots, each placed at the
// picture's own axis height; other dots are parts of their own.
TEST(Drawing, PicturesOfOnePageShareWhatTheyDrawAlike) {
  // One object serves all the pictures and gathers their parts, so the order of the calls matters:
  // the first picture adds the parts, and later ones refer to them by id.
  rules::SharedParts shared("s");
  const std::string first =
      rules::svg_of(rules::view_drawing({sample, 20, 19, 8, {19}}), shared);
  EXPECT_EQ(occurrences(first, "h0"), 0u);  // its dots are parts
  const std::size_t parts = occurrences(shared.parts(), " id=");
  EXPECT_EQ(parts, 4u);  // axis, scale, members and rings
  // 19 and 17 with radius 8 give 11 to 27 and 9 to 25, which take the same members, 15, 17, 19 and
  // 20. Both groups of dots therefore match the first picture's, and no part is added.
  const std::string again =
      rules::svg_of(rules::view_drawing({sample, 20, 17, 8, {19, 17}}), shared);
  EXPECT_EQ(occurrences(shared.parts(), " id="), parts);
  EXPECT_EQ(occurrences(again, "<use href=\"#s1\" class=\"ax\""), 1u);
  EXPECT_EQ(occurrences(again, "<use href=\"#s2\" class=\"sc\""), 1u);
  EXPECT_EQ(occurrences(again, "h0"), 0u);  // no dot of its own
  // The members are now 15, 19 and 20, and the rest are three 3s, so both groups of dots are new,
  // hence two more parts. The range is still 20, so the axis and its scale are reused.
  const std::vector<int16_t> fewer = {20, 15, 19, 3, 3, 3};
  const rules::Drawing stacked = rules::view_drawing({fewer, 20, 17, 8, {17}});
  const std::string other = rules::svg_of(stacked, shared);
  EXPECT_EQ(occurrences(shared.parts(), " id="), parts + 2);
  // The shared axis is placed by the y of its reference, which is this picture's axis height
  // rounded to a whole unit.
  EXPECT_EQ(occurrences(other, "<use href=\"#s1\" class=\"ax\" y=\"" +
                                   std::to_string(std::lround(stacked.axis_y)) +
                                   "\"/>"),
            1u);
}

// A picture of more dots than a sample has, whose paths take their room
// from the heap, draws each of them.
TEST(Drawing, EveryDotIsDrawnHoweverManyThereAre) {
  std::vector<int16_t> many;
  for (int i = 0; i < 400; i++)
    many.push_back(static_cast<int16_t>(i % 97 + 1));
  const std::string svg =
      rules::svg_of(rules::view_drawing({many, 100, 50, 10, {50}}), "m");
  EXPECT_EQ(occurrences(svg, "h0"), many.size());
}

// A picture draws its dots by the last picture's parts only where it
// draws the same dots at the same height over its axis.
TEST(Drawing, APictureReusesTheLastPicturesDotsOnlyWhereTheyAreAlike) {
  rules::SharedParts shared("s");
  const rules::Drawing first = rules::view_drawing({sample, 20, 17, 8, {17}});
  const std::string one = rules::svg_of(first, shared);
  ASSERT_EQ(occurrences(shared.parts(), " id="), 4u);  // axis, scale, dots
  rules::Drawing raised = first;
  raised.axis_y += 10;  // the same dots, 10 nearer the axis
  rules::svg_of(raised, shared);
  EXPECT_EQ(occurrences(shared.parts(), " id="), 6u);
  // The same values, none of them a member now: the rings a new part.
  const std::string none =
      rules::svg_of(rules::view_drawing({sample, 20, 5, 1, {5}}), shared);
  EXPECT_EQ(occurrences(shared.parts(), " id="), 7u);
  EXPECT_EQ(occurrences(none, "<use href=\"#s7\" class=\"do\""), 1u);
  EXPECT_EQ(rules::svg_of(first, shared), one);
  EXPECT_EQ(rules::svg_of(first, shared), one);
  EXPECT_EQ(occurrences(shared.parts(), " id="), 7u);
}

// A page's pictures of one axis, then of another, then of the first again
// draw each axis and scale once, and the first's again by its own parts.
TEST(Drawing, PicturesOfAnotherAxisAndBackShareEachAxis) {
  rules::SharedParts shared("s");
  const std::vector<int16_t> wide = {3, 70};
  const rules::Drawing first = rules::view_drawing({sample, 20, 17, 8, {17}});
  const std::string one = rules::svg_of(first, shared);
  const std::string other =
      rules::svg_of(rules::view_drawing({wide, 80, 40, 8, {40}}), shared);
  const std::size_t parts = occurrences(shared.parts(), " id=");
  const std::string again = rules::svg_of(first, shared);
  EXPECT_EQ(occurrences(shared.parts(), " id="), parts);
  EXPECT_EQ(again, one);
  EXPECT_EQ(occurrences(other, "<use href=\"#s1\" class=\"ax\""), 0u);
  EXPECT_EQ(occurrences(again, "<use href=\"#s1\" class=\"ax\""), 1u);
  EXPECT_EQ(occurrences(again, "<use href=\"#s2\" class=\"sc\""), 1u);
}

// Markup comes out whole and in order however its pieces fall against the
// buffer it is put together in, and outside text comes out as
// escape_html makes it.
TEST(Markup, ComesOutWholeWhereverItsPiecesFall) {
  const std::size_t sizes[] = {1, 7, 2047, 2048, 2049, 5000};
  for (const std::size_t size : sizes) {
    std::string out = "<", expected = "<";
    {
      rules::Markup markup(out);
      for (int i = 0; i < 5; i++) {
        const std::string piece(size, static_cast<char>('a' + i));
        markup.put(piece);
        markup.put_whole(-1234567890123L * i);
        markup.put(' ');
        expected += piece + std::to_string(-1234567890123L * i) + ' ';
      }
    }
    EXPECT_EQ(out, expected) << size;
  }
  const char* texts[] = {"interval 9 to 25",
                         "K=0.5",
                         "a<b & \"c\" 'd'",
                         "caf\xC3\xA9",
                         "tab\there",
                         "bad\x01byte",
                         ""};
  for (const char* text : texts) {
    std::string out;
    {
      rules::Markup markup(out);
      markup.put("[");
      markup.put_escaped(text);
      markup.put("]");
    }
    EXPECT_EQ(out, "[" + rules::escape_html(text) + "]") << text;
  }
}

}  // namespace
