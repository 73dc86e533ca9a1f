// The number line of a taxon view: a pure function, checked by a table of
// pictures and by properties over random inputs.
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "rules/arithmetic.h"
#include "rules/plot.h"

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
        // One cell per value up to 10: none, one, two, three, four.
        PictureCase{"EachGlyphLevel", levels, 10, 5, 3, 80, "1 | . : # #  | 10",
                    "     [=^=]"},
        PictureCase{
            "EvenRadius", {}, 10, 5, 2, 80, "1 |          | 10", "      [^]"},
        PictureCase{
            "OddRadius", {}, 10, 5, 3, 80, "1 |          | 10", "     [=^=]"},
        PictureCase{"RadiusOneHasOneValueInside",
                    {5},
                    10,
                    5,
                    1,
                    80,
                    "1 |    .     | 10",
                    "       ^"},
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
                    "  <^=]"},
        PictureCase{"PastTheLeftEdge",
                    {1},
                    10,
                    2,
                    4,
                    80,
                    "1 |.         | 10",
                    "  <=^==]"},
        PictureCase{"AtTheRightEdge",
                    {10},
                    10,
                    10,
                    2,
                    80,
                    "1 |         .| 10",
                    "           [^>"},
        PictureCase{"PastTheRightEdge",
                    {},
                    10,
                    9,
                    3,
                    80,
                    "1 |          | 10",
                    "         [=^=>"},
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
                    "           [=>"},
        PictureCase{"RangeOne", {1, 1, 1}, 1, 1, 1, 80, "1 |#| 1", "   ^"},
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
                    "      [^=]"},
        // The center in the last cell, and the mark for past the end
        // beside it, in the frame.
        PictureCase{"Range32767Width200",
                    {1, 32767},
                    32767,
                    32767,
                    32767,
                    200,
                    "1 |." + std::string(188, ' ') + ".| 32767",
                    "   [" + std::string(188, '=') + "^>"},
        PictureCase{
            "TooNarrowForLabels", {1, 5}, 10, 5, 1, 8, "|. .   |", "   ^"},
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
// after the frame, and no more than the last six; the whole-range view
// (no path) has one line, unmarked.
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
                 {"1 | .  ..  .          .| 20", "        [==^==] ^9"}},
        PathCase{"TwoPasses",
                 {9, 6},
                 {"1 | .  ..  .          .| 20", "        [==^==] ^9",
                  "     [==^==] ^6"}},
        PathCase{"SevenPassesShowTheLastSix",
                 {20, 19, 18, 17, 16, 15, 14},
                 {"1 | .  ..  .          .| 20", "                  [==^=> ^19",
                  "                 [==^==> ^18", "                [==^==] ^17",
                  "               [==^==] ^16", "              [==^==] ^15",
                  "             [==^==] ^14"}},
        // With the scale, and the legend as far as it fits.
        PathCase{"TheWholeRangeView",
                 {},
                 {"1 | .  ..  .          .| 20", "    [========^========]",
                  "   1   5    10  14   20", ". : # 1, 2, 3+ elements"},
                 11,
                 10},
        PathCase{"ACenterBeforeAnIntervalAtTheRightFrame",
                 {19},
                 {"1 |.  ..  .          .| 20", "             ^19 [==^=>"},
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

// Every history line names its center: after the interval where the label
// and a space fit the width, else before it, else (no room either side)
// not at all. Two- and three-digit centers, near both ends.
TEST(Paths, EveryCenterIsNamedWhereThereIsRoom) {
  std::mt19937 rng(25);
  for (const int range : {91, 97, 100}) {
    for (const int width : {40, 80, 200}) {
      for (int trial = 0; trial < 200; trial++) {
        const int center = 1 + static_cast<int>(rng() % range);
        const int radius = 1 + static_cast<int>(rng() % 30);
        const std::vector<int16_t> path = {static_cast<int16_t>(center)};
        const std::vector<rules::Line> lines =
            rules::view_picture(few, range, center, radius, path, width, false);
        ASSERT_EQ(lines.size(), 2u);
        const std::string& text = lines[1].text;
        const std::string label = "^" + std::to_string(center);
        EXPECT_LE(text.size(), static_cast<std::size_t>(width));
        const std::string marks =
            rules::view_picture(few, range, center, radius, {}, width, false)[1]
                .text;
        const std::size_t first = marks.find_first_not_of(' ');
        const bool room_after =
            marks.size() + 1 + label.size() <= static_cast<std::size_t>(width);
        const bool room_before = first >= label.size() + 1;
        if (room_after) {
          EXPECT_EQ(text, marks + " " + label) << center << " " << width;
        } else if (room_before) {
          EXPECT_EQ(text.substr(first - label.size() - 1, label.size() + 1),
                    label + " ")
              << center << " " << width;
        } else {
          EXPECT_EQ(text, marks);
        }
      }
    }
  }
}

// Each scale label stands over its value's column (starting there, or
// ending there at the right), the labels never touch, and an axis of 30
// cells or more has at least three between its ends.
TEST(Scale, EachLabelStandsOverItsColumn) {
  for (const int range : {1, 2, 9, 10, 91, 100, 32767}) {
    for (const int width : {12, 24, 40, 80, 160}) {
      const rules::NumberLine line = rules::number_line({}, range, 1, 1, width);
      const std::string scale = rules::scale_line(line, range);
      EXPECT_LE(scale.size(), line.density.size()) << range << " " << width;
      int labels = 0;
      for (std::size_t at = scale.find_first_not_of(' ');
           at != std::string::npos; at = scale.find_first_not_of(' ', at)) {
        const std::size_t end = std::min(scale.find(' ', at), scale.size());
        const int value = std::stoi(scale.substr(at, end - at));
        EXPECT_GE(value, 1);
        EXPECT_LE(value, std::max(range, 1));
        const std::size_t column = static_cast<std::size_t>(
            line.first_column +
            rules::column_of(value, std::max(range, 1), line.cells));
        EXPECT_TRUE(column >= at && column < end)
            << range << " " << width << " " << value;
        labels++;
        at = end;
      }
      EXPECT_GE(labels, 1) << range << " " << width;
      if (line.cells >= 30) {
        EXPECT_GE(labels, 5) << range << " " << width;
      }
    }
  }
}

// ---- The report's picture -------------------------------------------------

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
        ReportCase{"Eleven", 11, "123456789ab",
                   "and 1 more tacson, listed below", 15},
        ReportCase{"ThirtySix", 36, "123456789abcdefghijklmnopqrstuvwxyzA",
                   "and 26 more tacsons, listed below", 15}),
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
             "   1   5    10  14   20",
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
                      {"1 |:.| 2", "   --", "    2",
                       "1-9 a-z A-Z + tacsons  * shared  - left without a "
                       "tacson"}},
        PartitionCase{"AnEmptyTaxonAndANarrowWindow",
                      {{4, 5}, {}},
                      {},
                      10,
                      24,
                      {"1 |   ..     | 10", "      11", "   1   5   10",
                       "1-9 a-z A-Z + tacsons", "1 tacson 1: 2 elements",
                       "2 tacson 2: no elements"}}),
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
    const bool center_on_axis = ct >= 1 && ct <= top;
    if (center_on_axis) {
      EXPECT_EQ(mark(ct), rules::center_mark);
    }
    const auto [lo, hi] = rules::whole_values_inside(ct, r);
    const char left_frame = frame(line.first_column - 1);
    const char right_frame = frame(line.first_column + cells);
    if (lo > hi) {
      EXPECT_EQ(line.interval.find_first_not_of(" ^"), std::string::npos);
      continue;
    }
    EXPECT_EQ(left_frame, lo < 1 ? rules::past_left : ' ');
    EXPECT_EQ(right_frame, hi > top ? rules::past_right : ' ');
    // In a cell, the center wins over the first and last value inside.
    const auto expected = [&](int64_t value, char own) {
      const int c = rules::column_of(value, top, cells);
      if (center_on_axis && c == rules::column_of(ct, top, cells))
        return rules::center_mark;
      return own;
    };
    if (lo >= 1 && lo <= top) {
      EXPECT_EQ(mark(lo), expected(lo, rules::first_inside));
    }
    if (hi >= 1 && hi <= top) {
      EXPECT_EQ(mark(hi), expected(hi, rules::last_inside));
    }
    // Nothing marked in a cell outside the interval's columns.
    for (int c = 0; c < cells; c++) {
      const std::size_t at = line.first_column + c;
      if (at >= line.interval.size() || line.interval[at] == ' ') continue;
      EXPECT_GE(c, rules::column_of(lo, top, cells));
      EXPECT_LE(c, rules::column_of(hi, top, cells));
    }
  }
}

}  // namespace
