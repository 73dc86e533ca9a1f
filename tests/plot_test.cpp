// The number line of a taxon view: a pure function, checked by a table of
// pictures and by properties over random inputs.
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/arithmetic.h"
#include "pictures/plot.h"

namespace {

struct PictureCase {
  const char* name;
  std::vector<int16_t> values;
  int range, ct, r, width;
  std::string density;
  std::string interval;
};

class Pictures : public ::testing::TestWithParam<PictureCase> {};

TEST_P(Pictures, AreDrawnSo) {
  const PictureCase& c = GetParam();
  const rules::NumberLine line =
      rules::number_line(c.values, c.range, c.ct, c.r, c.width);
  EXPECT_EQ(line.density, c.density);
  EXPECT_EQ(line.interval, c.interval);
}

const std::vector<int16_t> levels = {2, 4, 4, 6, 6, 6, 8, 8, 8, 8};

INSTANTIATE_TEST_SUITE_P(
    Table, Pictures,
    ::testing::Values(
        // One cell per value up to 10: none, one, two, three, four. The
        // ends stand at the center plus and minus the radius.
        PictureCase{"EachGlyphLevel", levels, 10, 5, 3, 80, "1 | . : # #  | 10",
                    "    [==^==]"},
        PictureCase{
            "EvenRadius", {}, 10, 5, 2, 80, "1 |          | 10", "     [=^=]"},
        PictureCase{
            "OddRadius", {}, 10, 5, 3, 80, "1 |          | 10", "    [==^==]"},
        PictureCase{"RadiusOneHasOneValueInside",
                    {5},
                    10,
                    5,
                    1,
                    80,
                    "1 |    .     | 10",
                    "      [^]"},
        PictureCase{"RadiusZeroShowsTheCenterOnly",
                    {5},
                    10,
                    5,
                    0,
                    80,
                    "1 |    .     | 10",
                    "       ^"},
        PictureCase{"AtTheLeftEdge",
                    {1, 2},
                    10,
                    1,
                    3,
                    80,
                    "1 |..        | 10",
                    "  <^==]"},
        PictureCase{"PastTheLeftEdge",
                    {1},
                    10,
                    2,
                    4,
                    80,
                    "1 |.         | 10",
                    "  <=^===]"},
        PictureCase{"AtTheRightEdge",
                    {10},
                    10,
                    10,
                    2,
                    80,
                    "1 |         .| 10",
                    "          [=^>"},
        PictureCase{"PastTheRightEdge",
                    {},
                    10,
                    9,
                    3,
                    80,
                    "1 |          | 10",
                    "        [==^=>"},
        PictureCase{"PastBothEdges",
                    {3, 7},
                    10,
                    5,
                    50,
                    80,
                    "1 |  .   .   | 10",
                    "  <====^=====>"},
        PictureCase{
            "WhollyOffTheLeft", {}, 10, -20, 5, 80, "1 |          | 10", "  <"},
        PictureCase{"CenterOffTheRight",
                    {},
                    10,
                    14,
                    6,
                    80,
                    "1 |          | 10",
                    "          [==>"},
        PictureCase{"RangeOne", {1, 1, 1}, 1, 1, 1, 80, "1 |#| 1", "  <^>"},
        PictureCase{
            "RangeBelowOne", {1, 0, -3}, -5, 1, 0, 80, "1 |#| 1", "   ^"},
        // 32767 values on 10 cells, about 3277 values each.
        PictureCase{"Range32767Width20",
                    {1, 16384, 32767},
                    32767,
                    16384,
                    5000,
                    20,
                    "1 |.   .    .| 32767",
                    "     [=^=]"},
        // The center in the last cell, and the marks for past both ends
        // in the frame: 32767 - 32767 is below 1.
        PictureCase{"Range32767Width200",
                    {1, 32767},
                    32767,
                    32767,
                    32767,
                    200,
                    "1 |." + std::string(188, ' ') + ".| 32767",
                    "  <" + std::string(189, '=') + "^>"},
        PictureCase{
            "TooNarrowForLabels", {1, 5}, 10, 5, 1, 8, "|. .   |", "  [^]"},
        // Labels stay while they leave ten cells.
        PictureCase{"LabelsWithTenCells",
                    {},
                    100,
                    50,
                    0,
                    18,
                    "1 |          | 100",
                    "       ^"},
        PictureCase{"NoLabelsWithNine",
                    {},
                    100,
                    50,
                    0,
                    17,
                    "|               |",
                    "        ^"},
        PictureCase{"TooNarrowForAnything", {1}, 10, 5, 1, 2, "", ""},
        PictureCase{"OneColumn", {1}, 10, 5, 1, 1, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- A taxon's passes ---------------------------------------------------

std::vector<std::string> texts(const std::vector<rules::Line>& lines) {
  std::vector<std::string> all;
  for (const rules::Line& line : lines) all.push_back(line.text);
  return all;
}

struct PathCase {
  const char* name;
  std::vector<int16_t> path;  // the last is the current center
  std::vector<std::string> lines;
  int center = 0, radius = 4, width = 40;  // center 0: the path's last
};

class Paths : public ::testing::TestWithParam<PathCase> {};

const std::vector<int16_t> few = {2, 5, 6, 9, 20};

// Every earlier pass above the current one, each marked with its center
// after the frame, the current one with its radius too, and no more than
// the last six; the whole-range view (no path) has one line, unmarked.
TEST_P(Paths, ShowTheEarlierPasses) {
  const PathCase& c = GetParam();
  const int center = c.center != 0 ? c.center : c.path.back();
  EXPECT_EQ(texts(rules::view_picture(few, 20, center, c.radius, c.path,
                                      c.width, false)),
            c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Paths,
    ::testing::Values(
        PathCase{"OnePass",
                 {9},
                 {"1 | .  ..  .          .| 20", "       [===^===] ^9 R=4"}},
        PathCase{"TwoPasses",
                 {9, 6},
                 {"1 | .  ..  .          .| 20", "       [===^===] ^9",
                  "    [===^===] ^6 R=4"}},
        PathCase{
            "SevenPassesShowTheLastSix",
            {20, 19, 18, 17, 16, 15, 14},
            {"1 | .  ..  .          .| 20", "                 [===^=> ^19",
             "                [===^==> ^18", "               [===^===> ^17",
             "              [===^===] ^16", "             [===^===] ^15",
             "            [===^===] ^14 R=4"}},
        // With the scale, and the legend as far as it fits.
        PathCase{"TheWholeRangeView",
                 {},
                 {"1 | .  ..  .          .| 20", "   [=========^=========>",
                  "   1   5    10   15  20", ". : # 1, 2, 3+ elements"},
                 11,
                 10},
        PathCase{"ACenterBeforeAnIntervalAtTheRightFrame",
                 {19},
                 {"1 |.  ..  .          .| 20", "        ^19 R=4 [===^=>"},
                 19,
                 4,
                 26},
        PathCase{"ACenterWithRoomOnNeitherSide",
                 {10},
                 {"1 |.  ..  .          .| 20", "  <========^==========>"},
                 10,
                 12,
                 26}),
    [](const auto& info) { return std::string(info.param.name); });

// Colour: the columns of the interval's members, and the center.
TEST(Paths, ColourMarksTheMembersAndTheCenter) {
  const std::vector<int16_t> path = {6};
  const std::vector<rules::Line> lines =
      rules::view_picture(few, 20, 6, 4, path, 40, true);
  ASSERT_EQ(lines.size(), 2u);
  ASSERT_EQ(lines[0].spans.size(), 2u);  // 5 and 6 side by side, then 9
  EXPECT_EQ(lines[0].spans[0].from, 7u);
  EXPECT_EQ(lines[0].spans[0].length, 2u);
  EXPECT_EQ(lines[0].spans[1].from, 11u);
  EXPECT_EQ(lines[0].spans[0].tint, rules::Tint::members);
  ASSERT_EQ(lines[1].spans.size(), 1u);
  EXPECT_EQ(lines[1].text[lines[1].spans[0].from], rules::center_mark);
  EXPECT_TRUE(
      rules::view_picture(few, 20, 6, 4, path, 40, false)[0].spans.empty());
}

// The center at either end of the axis is coloured too; off the axis
// there is no center mark to colour.
TEST(Paths, ColourMarksACenterAtTheEnds) {
  for (const int center : {1, 20}) {
    const std::vector<int16_t> path = {static_cast<int16_t>(center)};
    const std::vector<rules::Line> lines =
        rules::view_picture(few, 20, center, 3, path, 40, true);
    ASSERT_EQ(lines[1].spans.size(), 1u) << center;
    EXPECT_EQ(lines[1].text[lines[1].spans[0].from], rules::center_mark);
  }
  const std::vector<int16_t> off = {0};
  EXPECT_TRUE(
      rules::view_picture(few, 20, 0, 3, off, 40, true)[1].spans.empty());
}

// The current pass's line names its center and its radius: after the
// interval where they and a space fit the width, else before it; where
// both fit neither side, the radius alone, else nothing. An earlier pass
// names its center alone. Two- and three-digit centers, near both ends.
TEST(Paths, EveryCenterAndRadiusIsNamedWhereThereIsRoom) {
  std::mt19937 rng(25);
  const auto placed = [](const std::string& marks, const std::string& label,
                         std::size_t width) {
    const std::size_t first = marks.find_first_not_of(' ');
    if (marks.size() + 1 + label.size() <= width) return marks + " " + label;
    if (first >= label.size() + 1) {
      std::string text = marks;
      text.replace(first - label.size() - 1, label.size(), label);
      return text;
    }
    return std::string();
  };
  for (const int range : {91, 97, 100}) {
    for (const int width : {12, 20, 40, 80, 200}) {
      for (int trial = 0; trial < 200; trial++) {
        const int center = 1 + static_cast<int>(rng() % range);
        const int radius = 1 + static_cast<int>(rng() % 30);
        const int before = 1 + static_cast<int>(rng() % range);
        const std::vector<int16_t> path = {static_cast<int16_t>(before),
                                           static_cast<int16_t>(center)};
        const std::vector<rules::Line> lines =
            rules::view_picture(few, range, center, radius, path, width, false);
        ASSERT_EQ(lines.size(), 3u);
        const auto marks = [&](int ct) {
          return rules::view_picture(few, range, ct, radius, {}, width,
                                     false)[1]
              .text;
        };
        const std::string named = "^" + std::to_string(center),
                          radius_label = "R=" + std::to_string(radius);
        std::string expected = placed(marks(center), named + " " + radius_label,
                                      static_cast<std::size_t>(width));
        if (expected.empty())
          expected = placed(marks(center), radius_label,
                            static_cast<std::size_t>(width));
        if (expected.empty()) expected = marks(center);
        EXPECT_EQ(lines[2].text, expected) << center << " " << width;
        std::string earlier =
            placed(marks(before), "^" + std::to_string(before),
                   static_cast<std::size_t>(width));
        if (earlier.empty()) earlier = marks(before);
        EXPECT_EQ(lines[1].text, earlier) << before << " " << width;
        for (const rules::Line& line : lines)
          EXPECT_LE(line.text.size(), static_cast<std::size_t>(width));
      }
    }
  }
}

// Taxa of one value each: 1, 2, 3, ... on an axis from 1 to their count.
std::vector<std::vector<int16_t>> singles(int count) {
  std::vector<std::vector<int16_t>> taxa;
  for (int t = 1; t <= count; t++) taxa.push_back({static_cast<int16_t>(t)});
  return taxa;
}

std::vector<std::span<const int16_t>> spans_of(
    const std::vector<std::vector<int16_t>>& taxa) {
  return {taxa.begin(), taxa.end()};
}

// A scale label: where it starts and ends, and its value.
struct ScaleLabel {
  std::size_t at, end;
  int value;
};

std::vector<ScaleLabel> scale_labels(const std::string& scale) {
  std::vector<ScaleLabel> labels;
  for (std::size_t at = scale.find_first_not_of(' '); at != std::string::npos;
       at = scale.find_first_not_of(' ', at)) {
    const std::size_t end = std::min(scale.find(' ', at), scale.size());
    labels.push_back({at, end, std::stoi(scale.substr(at, end - at))});
    at = end;
  }
  return labels;
}

bool is_round(int64_t step) {
  while (step % 10 == 0) step /= 10;
  return step == 1 || step == 2 || step == 5;
}

// Whether the multiples of step between 1 and top, less those within two
// columns of an end's label, could stand at their columns three or more,
// two spaces apart.
bool three_fit(int64_t step, int top, const rules::NumberLine& line) {
  const int top_column =
      line.cells - static_cast<int>(std::to_string(top).size());
  int count = 0, free = 3;
  for (int64_t value = step; value < top; value += step) {
    if (value <= 1) continue;
    const int column = rules::column_of(value, top, line.cells);
    const int end = column + static_cast<int>(std::to_string(value).size());
    if (column < 3 || end > top_column - 2) continue;
    if (column < free) return false;
    free = end + 2;
    count++;
  }
  return count >= 3;
}

// Each scale label stands over its value's column (starting there, or
// ending there for Range), two spaces at least from the next; the ends
// are 1 and Range wherever both fit; the labels between are the evenly
// spaced multiples of one round step; and wherever the labels of some
// round step fit three or more, there are three or more. At every width.
TEST(Scale, LabelsRoundValuesOverTheirColumns) {
  for (const int range : {-4, 1, 2, 9, 10, 20, 30, 91, 100, 999, 1000, 32767}) {
    const int top = std::max(range, 1);
    for (int width = 1; width <= 160; width++) {
      SCOPED_TRACE(testing::Message()
                   << "range " << range << " width " << width);
      const rules::NumberLine line = rules::number_line({}, range, 1, 1, width);
      const std::string scale = rules::scale_line(line, range);
      if (line.density.empty()) {
        EXPECT_EQ(scale, "");
        continue;
      }
      ASSERT_LE(scale.size(),
                static_cast<std::size_t>(line.first_column + line.cells));
      const std::vector<ScaleLabel> labels = scale_labels(scale);
      ASSERT_GE(labels.size(), 1u);
      for (std::size_t i = 0; i < labels.size(); i++) {
        const ScaleLabel& label = labels[i];
        EXPECT_GE(label.value, 1);
        EXPECT_LE(label.value, top);
        const std::size_t column = static_cast<std::size_t>(
            line.first_column + rules::column_of(label.value, top, line.cells));
        EXPECT_TRUE(column >= label.at && column < label.end) << label.value;
        if (i > 0) {
          EXPECT_GE(label.at, labels[i - 1].end + 2);
        }
      }
      EXPECT_EQ(labels.front().value, 1);
      EXPECT_EQ(labels.front().at, static_cast<std::size_t>(line.first_column));
      const bool both_ends = top > 1 && static_cast<std::size_t>(line.cells) >=
                                            std::to_string(top).size() + 3;
      if (!both_ends) {
        EXPECT_EQ(labels.size(), 1u);
        continue;
      }
      ASSERT_GE(labels.size(), 2u);
      EXPECT_EQ(labels.back().value, top);
      EXPECT_EQ(labels.back().end, scale.size());
      std::vector<int> inner;
      for (std::size_t i = 1; i + 1 < labels.size(); i++)
        inner.push_back(labels[i].value);
      if (inner.size() >= 2) {
        const int step = inner[1] - inner[0];
        EXPECT_TRUE(is_round(step)) << step;
        for (std::size_t i = 0; i < inner.size(); i++) {
          EXPECT_EQ(inner[i] % step, 0) << inner[i];
          if (i > 0) {
            EXPECT_EQ(inner[i] - inner[i - 1], step);
          }
        }
      }
      bool three = false;
      for (int64_t step = 1; step < top * 10LL && !three; step *= 10)
        three = three_fit(step, top, line) || three_fit(2 * step, top, line) ||
                three_fit(5 * step, top, line);
      if (three) {
        EXPECT_GE(inner.size(), 3u);
      }
    }
  }
}

// Every line of every picture fits the window, or there is no picture:
// views with and without a path, and reports, at every width up to 160,
// for the extreme ranges.
TEST(Pictures, EveryLineFitsTheWidth) {
  std::mt19937 rng(33);
  const std::vector<int16_t> wide = {1, 2, 16384, 32766, 32767};
  const std::vector<int16_t> path = {1, 32767, 16384, 9999, 32767, 2, 30000};
  const std::vector<std::vector<int16_t>> members = {
      {1, 2}, {32767}, {}, {16384, 16000}, {30000}};
  std::vector<std::vector<int16_t>> many;
  for (int t = 0; t < 99; t++)
    many.push_back({static_cast<int16_t>(1 + rng() % 32767),
                    static_cast<int16_t>(1 + rng() % 32767)});
  for (const int range : {-32768, 0, 1, 2, 9, 99, 100, 32766, 32767}) {
    for (int width = 1; width <= 160; width++) {
      SCOPED_TRACE(testing::Message()
                   << "range " << range << " width " << width);
      std::vector<std::vector<rules::Line>> pictures;
      for (const int r : {-5, 0, 1, 50, 32767})
        for (const int16_t ct :
             {static_cast<int16_t>(-3), static_cast<int16_t>(1),
              static_cast<int16_t>(16384), static_cast<int16_t>(32767)}) {
          pictures.push_back(
              rules::view_picture(wide, range, ct, r, {}, width, true));
          pictures.push_back(
              rules::view_picture(wide, range, ct, r, path, width, true));
        }
      pictures.push_back(
          rules::report_picture(spans_of(members), wide, range, width, true));
      pictures.push_back(
          rules::report_picture(spans_of(many), {}, range, width, true));
      for (const std::vector<rules::Line>& lines : pictures) {
        if (width < rules::narrowest) {
          EXPECT_TRUE(lines.empty());
        }
        for (const rules::Line& line : lines) {
          EXPECT_LE(line.text.size(), static_cast<std::size_t>(width))
              << line.text;
          for (const rules::Span& span : line.spans)
            EXPECT_LE(span.from + span.length, line.text.size());
        }
      }
    }
  }
}

// ---- The report's picture -------------------------------------------------

struct ReportCase {
  const char* name;
  int taxa;
  std::string taxon_line;
  std::string last_line;
  std::size_t lines;
};

class Reports : public ::testing::TestWithParam<ReportCase> {};

TEST_P(Reports, SumUpEveryTaxon) {
  const ReportCase& c = GetParam();
  const auto taxa = singles(c.taxa);
  const std::vector<rules::Line> lines =
      rules::report_picture(spans_of(taxa), {}, c.taxa, 80, false);
  ASSERT_EQ(lines.size(), c.lines);
  EXPECT_EQ(lines[1].text, "   " + c.taxon_line);
  EXPECT_EQ(lines.back().text, c.last_line);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Reports,
    ::testing::Values(
        ReportCase{"One", 1, "1",
                   "1 tacson 1: 1 element, 1, center of weight 1.000000", 5},
        ReportCase{"Nine", 9, "123456789",
                   "9 tacson 9: 1 element, 9, center of weight 9.000000", 13},
        ReportCase{"Ten", 10, "123456789a",
                   "a tacson 10: 1 element, 10, center of weight 10.000000",
                   14},
        // Beyond ten, several to a line under a heading, at most thirty.
        ReportCase{"Eleven", 11, "123456789ab",
                   "9: 1, 9, 9       a 10: 1, 10, 10  b 11: 1, 11, 11", 8},
        ReportCase{"Thirty", 30, "123456789abcdefghijklmnopqrstu",
                   "t 29: 1, 29, 29  u 30: 1, 30, 30", 13},
        ReportCase{"ThirtySix", 36, "123456789abcdefghijklmnopqrstuvwxyzA",
                   "and 6 more tacsons, listed above", 14}),
    [](const auto& info) { return std::string(info.param.name); });

struct PartitionCase {
  const char* name;
  std::vector<std::vector<int16_t>> taxa;
  std::vector<int16_t> left;
  int range, width;
  std::vector<std::string> lines;
};

class Partitions : public ::testing::TestWithParam<PartitionCase> {};

TEST_P(Partitions, AreDrawnSo) {
  const PartitionCase& c = GetParam();
  EXPECT_EQ(texts(rules::report_picture(spans_of(c.taxa), c.left, c.range,
                                        c.width, false)),
            c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Partitions,
    ::testing::Values(
        PartitionCase{
            "ASharedColumnAndElementsLeft",
            {{2, 3}, {5, 6}, {20}},
            {9, 3},
            20,
            60,
            {"1 | .: ..  .          .| 20", "    1* 22  -          3",
             "   1   5    10   15  20",
             "1-9 a-z A-Z + tacsons  * shared  - left without a tacson",
             "1 tacson 1: 2 elements, 2 to 3, center of weight 2.500000",
             "2 tacson 2: 2 elements, 5 to 6, center of weight 5.500000",
             "3 tacson 3: 1 element, 20, center of weight 20.000000"}},
        // Radius 0 before any taxon: every element is left.
        PartitionCase{"EveryElementLeftAtRadiusZero",
                      {},
                      {1, 1, 2},
                      2,
                      80,
                      {"1 |:.| 2", "   --", "   1",
                       "1-9 a-z A-Z + tacsons  * shared  - left without a "
                       "tacson"}},
        PartitionCase{"AnEmptyTaxonAndANarrowWindow",
                      {{4, 5}, {}},
                      {},
                      10,
                      24,
                      {"1 |   ..     | 10", "      11", "   1   5   10",
                       "1-9 a-z A-Z + tacsons", "1 tacson 1: 2 elements",
                       "2 tacson 2: no elements", "1 tacson has no element"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Taxa 1 to 9, a to z, A to Z, then one glyph for all later ones.
TEST(Reports, EveryTaxonHasItsGlyph) {
  std::string glyphs;
  for (int t = 1; t <= 63; t++) glyphs += rules::taxon_glyph(t);
  EXPECT_EQ(glyphs,
            "123456789abcdefghijklmnopqrstuvwxyz"
            "ABCDEFGHIJKLMNOPQRSTUVWXYZ++");
}

TEST(Reports, ColourEachTaxonItsOwn) {
  const std::vector<std::vector<int16_t>> taxa = {{2}, {9}};
  const std::vector<rules::Line> lines =
      rules::report_picture(spans_of(taxa), {}, 10, 80, true);
  ASSERT_EQ(lines.size(), 6u);
  ASSERT_EQ(lines[1].spans.size(), 2u);
  EXPECT_EQ(lines[1].spans[0].taxon, 1);
  EXPECT_EQ(lines[1].spans[1].taxon, 2);
  EXPECT_EQ(lines[5].spans[0].taxon, 2);
  EXPECT_EQ(lines[5].spans[0].length, lines[5].text.size());
}

// The taxa a run could form: from random values, taxa taken one after
// another as the elements strictly inside an interval around a live one.
std::vector<std::vector<int16_t>> formed_taxa(std::mt19937& rng, int range) {
  std::vector<int16_t> live(1 + rng() % 100);
  for (int16_t& v : live) v = static_cast<int16_t>(1 + rng() % range);
  std::vector<std::vector<int16_t>> taxa;
  const int radius = 1 + static_cast<int>(rng() % std::max(range / 4, 1));
  while (!live.empty() && taxa.size() < 99) {
    const int ct = live[rng() % live.size()];
    std::vector<int16_t>& members = taxa.emplace_back();
    std::erase_if(live, [&](int16_t v) {
      if (!rules::inside(v, ct, radius)) return false;
      members.push_back(v);
      return true;
    });
  }
  return taxa;
}

// Taxa side by side on the taxon line never share a colour, and a taxon
// has one colour wherever it shows, on the taxon line and in its summary;
// for the partitions a run forms, and for random ones wherever no taxon
// has as many neighbours as there are colours.
TEST(Reports, NeighboursNeverShareAColour) {
  std::mt19937 rng(2009);
  for (int trial = 0; trial < 2000; trial++) {
    const int range = 1 + static_cast<int>(rng() % 1000);
    const bool formed = trial % 2 == 0;
    std::vector<std::vector<int16_t>> taxa;
    if (formed) {
      taxa = formed_taxa(rng, range);
    } else {
      taxa.resize(rng() % 40);
      for (auto& members : taxa) {
        members.resize(rng() % 5);
        for (int16_t& v : members) v = static_cast<int16_t>(1 + rng() % range);
      }
    }
    const int width = 10 + static_cast<int>(rng() % 150);
    const std::vector<rules::Line> lines =
        rules::report_picture(spans_of(taxa), {}, range, width, true);
    ASSERT_GE(lines.size(), 2u);
    std::vector<int> colour(taxa.size() + 1, -1);
    std::vector<std::vector<int>> near(taxa.size() + 1);
    for (const rules::Line& line : lines)
      for (const rules::Span& span : line.spans) {
        ASSERT_EQ(span.tint, rules::Tint::taxon);
        ASSERT_GE(span.colour, 0);
        ASSERT_LT(span.colour, rules::taxon_colours);
        int& own = colour[static_cast<std::size_t>(span.taxon)];
        if (own < 0) own = span.colour;
        EXPECT_EQ(span.colour, own) << "taxon " << span.taxon;
      }
    const std::vector<rules::Span>& on_line = lines[1].spans;
    for (std::size_t i = 1; i < on_line.size(); i++) {
      const int a = on_line[i - 1].taxon, b = on_line[i].taxon;
      if (a == b) continue;
      near[static_cast<std::size_t>(a)].push_back(b);
      near[static_cast<std::size_t>(b)].push_back(a);
    }
    std::size_t most_neighbours = 0;
    for (std::vector<int>& n : near) {
      std::sort(n.begin(), n.end());
      n.erase(std::unique(n.begin(), n.end()), n.end());
      most_neighbours = std::max(most_neighbours, n.size());
    }
    if (!formed && most_neighbours >= rules::taxon_colours) continue;
    for (std::size_t i = 1; i < on_line.size(); i++) {
      if (on_line[i - 1].taxon == on_line[i].taxon) continue;
      EXPECT_NE(on_line[i - 1].colour, on_line[i].colour)
          << "taxa " << on_line[i - 1].taxon << " and " << on_line[i].taxon;
    }
  }
}

struct ColourCase {
  const char* name;
  std::vector<int> owners;  // along the line
  int taxa;
  std::vector<int> colours;
};

// The one rule the terminal's and the page's reports colour their taxa by.
TEST(TaxonColours, NeighboursTakeTheNextColourFree) {
  const ColourCase cases[] = {
      {"apart, each its turn", {1, 2, 3}, 3, {0, 1, 2}},
      {"no taxa", {}, 0, {}},
      {"taxon 9 beside taxon 1, whose turn it shares",
       {1, 9},
       9,
       {0, 1, 2, 3, 4, 5, 6, 7, 1}},
      {"nobody, elements left and a shared place part no neighbours",
       {1, 0, -1, -2, 9},
       9,
       {0, 1, 2, 3, 4, 5, 6, 7, 1}},
      {"taxon 9 beside 1 and 2: the next free after both",
       {1, 9, 2},
       9,
       {0, 1, 2, 3, 4, 5, 6, 7, 2}},
      {"a taxon's own places are no neighbours",
       {1, 1, 9, 9},
       9,
       {0, 1, 2, 3, 4, 5, 6, 7, 1}},
      {"every colour taken around it: its turn",
       {1, 9, 2, 9, 3, 9, 4, 9, 5, 9, 6, 9, 7, 9, 8},
       9,
       {0, 1, 2, 3, 4, 5, 6, 7, 0}},
  };
  for (const ColourCase& c : cases)
    EXPECT_EQ(rules::neighbour_colours(c.owners, c.taxa), c.colours) << c.name;
}

// Taxa 1 and 9 side by side, whose turns in the palette are the same.
TEST(Reports, TaxaOneAndNineSideBySideDiffer) {
  std::vector<std::vector<int16_t>> taxa(9);
  taxa[0] = {1};
  taxa[8] = {2};
  for (int t = 1; t < 8; t++) taxa[static_cast<std::size_t>(t)] = {20};
  const std::vector<rules::Line> lines =
      rules::report_picture(spans_of(taxa), {}, 20, 80, true);
  ASSERT_GE(lines[1].spans.size(), 2u);
  EXPECT_EQ(lines[1].spans[0].taxon, 1);
  EXPECT_EQ(lines[1].spans[1].taxon, 9);
  EXPECT_NE(lines[1].spans[0].colour, lines[1].spans[1].colour);
}

// 99 taxa, 98 of them empty, as at radius 1 when the center of weight of
// equal values falls just below them: thirty summed up, and how many more
// and how many empty.
TEST(Reports, SayHowManyMoreAndHowManyAreEmpty) {
  std::vector<std::vector<int16_t>> taxa(99);
  taxa[4] = {50};
  const std::vector<int16_t> left = {29, 29};
  const std::vector<rules::Line> lines =
      rules::report_picture(spans_of(taxa), left, 50, 80, false);
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[4].text, rules::short_summary_heading);
  EXPECT_EQ(lines[5].text,
            "1: none       2: none       3: none       4: none       5: 1, 50, "
            "50");
  EXPECT_EQ(
      lines[10].text,
      "q 26: none    r 27: none    s 28: none    t 29: none    u 30: none");
  EXPECT_EQ(lines[11].text,
            "and 69 more tacsons, listed above; 98 tacsons have no element");
}

// Entries too wide for three to a line go two or one to a line, and what
// the rows cannot hold is counted. A center of weight loses only the
// zeros at its end.
TEST(Reports, WideEntriesTakeFewerToALine) {
  std::vector<std::vector<int16_t>> taxa;
  for (int t = 0; t < 30; t++)
    taxa.push_back({static_cast<int16_t>(32000 + t), 32767});
  const std::vector<rules::Line> at_80 =
      rules::report_picture(spans_of(taxa), {}, 32767, 80, false);
  ASSERT_EQ(at_80.size(), 4u + rules::summary_rows);
  EXPECT_EQ(at_80[5].text,
            "1: 2, 32000-32767, 32383.5     2: 2, 32001-32767, 32384");
  EXPECT_EQ(at_80.back().text, "and 10 more tacsons, listed above");
  const std::vector<rules::Line> at_40 =
      rules::report_picture(spans_of(taxa), {}, 32767, 40, false);
  EXPECT_EQ(at_40[5].text, "1: 2, 32000-32767, 32383.5");
  EXPECT_EQ(at_40.back().text, "and 20 more tacsons, listed above");
}

// Random partitions: every value's column shows its taxon's glyph, or the
// glyph of a column shared.
TEST(Reports, EveryTaxonCanBeFound) {
  std::mt19937 rng(99);
  for (int trial = 0; trial < 500; trial++) {
    const int range = 1 + static_cast<int>(rng() % 500);
    std::vector<std::vector<int16_t>> taxa(rng() % 40);
    for (auto& members : taxa) {
      members.resize(rng() % 5);
      for (int16_t& v : members) v = static_cast<int16_t>(1 + rng() % range);
    }
    std::vector<int16_t> left(rng() % 4);
    for (int16_t& v : left) v = static_cast<int16_t>(1 + rng() % range);
    const int width = 10 + static_cast<int>(rng() % 150);
    const std::vector<rules::Line> lines =
        rules::report_picture(spans_of(taxa), left, range, width, false);
    ASSERT_GE(lines.size(), 2u);
    const rules::NumberLine frame = rules::number_line({}, range, 0, 0, width);
    const std::string& taxon_line = lines[1].text;
    const auto column = [&](int16_t v) {
      return frame.first_column + rules::column_of(v, range, frame.cells);
    };
    // Who has a value in each column: 0 for the elements left, else the
    // taxon. A column of one owner shows its glyph, of two or more '*'.
    std::vector<std::vector<int>> owners(taxon_line.size() + 1);
    const auto own = [&](int16_t v, int who) {
      std::vector<int>& here = owners[static_cast<std::size_t>(column(v))];
      if (std::find(here.begin(), here.end(), who) == here.end())
        here.push_back(who);
    };
    for (int16_t v : left) own(v, 0);
    for (std::size_t t = 0; t < taxa.size(); t++)
      for (int16_t v : taxa[t]) own(v, static_cast<int>(t) + 1);
    for (std::size_t at = 0; at < owners.size(); at++) {
      const std::vector<int>& here = owners[at];
      const char shown = at < taxon_line.size() ? taxon_line[at] : ' ';
      const char expected = here.empty()      ? ' '
                            : here.size() > 1 ? rules::shared_column
                            : here[0] == 0    ? rules::left_alone
                                              : rules::taxon_glyph(here[0]);
      EXPECT_EQ(shown, expected) << "column " << at;
    }
    for (const rules::Line& line : lines)
      EXPECT_LE(line.text.size(), static_cast<std::size_t>(width));
  }
}

TEST(ColumnOf, GivesEveryColumnAnEqualShare) {
  std::mt19937 rng(7);
  for (int trial = 0; trial < 300; trial++) {
    const int top = 1 + static_cast<int>(rng() % 3000);
    const int cells = 1 + static_cast<int>(rng() % std::min(top, 200));
    std::vector<int> share(static_cast<std::size_t>(cells), 0);
    int last = 0;
    for (int v = 1; v <= top; v++) {
      const int c = rules::column_of(v, top, cells);
      ASSERT_GE(c, last);  // left to right, no column skipped
      ASSERT_LE(c, last + 1);
      share[c]++;
      last = c;
    }
    EXPECT_EQ(rules::column_of(1, top, cells), 0);
    EXPECT_EQ(rules::column_of(top, top, cells), cells - 1);
    const auto [fewest, most] = std::minmax_element(share.begin(), share.end());
    EXPECT_LE(*most - *fewest, 1) << top << " " << cells;
  }
}

// Random views: every line fits, the counts add up, and every mark stands
// where the values and the interval put it.
TEST(NumberLine, Properties) {
  std::mt19937 rng(20261222);
  for (int trial = 0; trial < 3000; trial++) {
    const int kind = static_cast<int>(rng() % 4);
    const int range = kind == 0   ? 32767
                      : kind == 1 ? 1 + static_cast<int>(rng() % 32767)
                                  : static_cast<int>(rng() % 200) - 5;
    const int top = std::max(range, 1);
    std::vector<int16_t> values(rng() % 101);
    for (int16_t& v : values) v = static_cast<int16_t>(1 + rng() % top);
    const int ct = static_cast<int>(rng() % (top + 40)) - 20;
    const int r = static_cast<int>(rng() % (top + 10)) - 3;
    const int width = 3 + static_cast<int>(rng() % 200);
    SCOPED_TRACE(testing::Message() << "range " << range << " ct " << ct
                                    << " r " << r << " width " << width);
    const rules::NumberLine line =
        rules::number_line(values, range, ct, r, width);

    ASSERT_LE(static_cast<int>(line.density.size()), width);
    ASSERT_LE(line.interval.size(), line.density.size());
    const int cells = static_cast<int>(line.counts.size());
    ASSERT_GE(cells, 1);
    int total = 0;
    for (int c = 0; c < cells; c++) {
      total += line.counts[c];
      EXPECT_EQ(line.density[line.first_column + c],
                rules::density_glyphs[std::min(line.counts[c], 3)]);
    }
    EXPECT_EQ(total, static_cast<int>(values.size()));
    for (int16_t v : values)
      EXPECT_GT(line.counts[rules::column_of(v, top, cells)], 0);

    const auto mark = [&](int64_t value) {
      const std::size_t at =
          line.first_column + rules::column_of(value, top, cells);
      return at < line.interval.size() ? line.interval[at] : ' ';
    };
    // The frame columns, beside the cells, hold the marks for past an end.
    const auto frame = [&](int at) {
      return static_cast<std::size_t>(at) < line.interval.size()
                 ? line.interval[at]
                 : ' ';
    };
    // The ends stand a radius, at this scale, from the center's column,
    // wherever the center is: floor((ct - 1) * cells / top), past the
    // axis too.
    const int64_t scaled = (static_cast<int64_t>(ct) - 1) * cells;
    const int64_t center =
        scaled >= 0 ? scaled / top : -((top - 1 - scaled) / top);
    const bool center_on_axis = ct >= 1 && ct <= top;
    ASSERT_EQ(center_on_axis, center >= 0 && center < cells);
    const char left_frame = frame(line.first_column - 1);
    const char right_frame = frame(line.first_column + cells);
    if (r <= 0) {  // nothing inside: the center alone
      EXPECT_EQ(line.interval.find_first_not_of(" ^"), std::string::npos);
      if (center_on_axis) {
        EXPECT_EQ(mark(ct), rules::center_mark);
      }
      continue;
    }
    const int64_t reach = rules::radius_columns(r, top, cells);
    EXPECT_LE(std::abs(static_cast<double>(reach) -
                       static_cast<double>(r) * cells / top),
              0.5);
    const int64_t left = center - reach, right = center + reach;
    EXPECT_EQ(left_frame, left < 0 ? rules::past_left : ' ');
    EXPECT_EQ(right_frame, right >= cells ? rules::past_right : ' ');
    for (int c = 0; c < cells; c++) {
      const std::size_t at = line.first_column + c;
      const char shown = at < line.interval.size() ? line.interval[at] : ' ';
      const char expected = c < left || c > right ? ' '
                            : c == center         ? rules::center_mark
                            : c == left           ? rules::interval_end_left
                            : c == right          ? rules::interval_end_right
                                                  : rules::between_mark;
      EXPECT_EQ(shown, expected) << "cell " << c;
    }
  }
}

// At one scale one radius is one length, wherever its center lies: the
// ends stand the same number of columns apart.
TEST(NumberLine, OneRadiusIsOneLength) {
  for (const int width : {20, 40, 80, 160}) {
    for (const int r : {1, 2, 5, 10, 14}) {
      std::size_t length = 0;
      for (int ct = 1; ct <= 91; ct++) {
        const std::string interval =
            rules::number_line({}, 91, ct, r, width).interval;
        const std::size_t from = interval.find(rules::interval_end_left);
        const std::size_t to = interval.find(rules::interval_end_right);
        if (from == std::string::npos || to == std::string::npos) continue;
        if (length == 0) length = to - from;
        EXPECT_EQ(to - from, length) << width << " " << r << " " << ct;
      }
      const int cells = rules::number_line({}, 91, 1, r, width).cells;
      EXPECT_EQ(length, static_cast<std::size_t>(
                            2 * rules::radius_columns(r, 91, cells)))
          << width << " " << r;
    }
  }
}

// A picture drawn into lines that held another is the picture drawn
// afresh: nothing of the one before stays, in the texts or the spans,
// whichever was the longer; reports and views in turn, in colour and
// without.
TEST(Pictures, DrawnOverAnotherAreDrawnAfresh) {
  std::mt19937 rng(41);
  rules::Picture picture;
  const auto same = [](std::span<const rules::Line> drawn,
                       const std::vector<rules::Line>& fresh) {
    ASSERT_EQ(drawn.size(), fresh.size());
    for (std::size_t i = 0; i < drawn.size(); i++) {
      EXPECT_EQ(drawn[i].text, fresh[i].text);
      ASSERT_EQ(drawn[i].spans.size(), fresh[i].spans.size()) << i;
      for (std::size_t s = 0; s < drawn[i].spans.size(); s++) {
        EXPECT_EQ(drawn[i].spans[s].from, fresh[i].spans[s].from);
        EXPECT_EQ(drawn[i].spans[s].length, fresh[i].spans[s].length);
        EXPECT_EQ(drawn[i].spans[s].colour, fresh[i].spans[s].colour);
      }
    }
  };
  for (int trial = 0; trial < 300; trial++) {
    const int range = 1 + static_cast<int>(rng() % 32767);
    const int width = static_cast<int>(rng() % 120);
    const bool colour = rng() % 2 == 0;
    if (trial % 3 == 0) {
      const auto taxa = formed_taxa(rng, range);
      rules::report_picture(spans_of(taxa), {}, range, width, colour, picture);
      same(picture.lines(),
           rules::report_picture(spans_of(taxa), {}, range, width, colour));
      continue;
    }
    std::vector<int16_t> values(rng() % 100), path(rng() % 8);
    for (int16_t& v : values) v = static_cast<int16_t>(1 + rng() % range);
    for (int16_t& v : path) v = static_cast<int16_t>(1 + rng() % range);
    const int ct = 1 + static_cast<int>(rng() % range);
    const int r = static_cast<int>(rng() % range);
    rules::view_picture(values, range, ct, r, path, width, colour, picture);
    same(picture.lines(),
         rules::view_picture(values, range, ct, r, path, width, colour));
  }
}

}  // namespace
