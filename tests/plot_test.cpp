// The number line of a taxon view: a pure function, checked by a table of
// pictures and by properties over random inputs.
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plot.h"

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
                    "   ^=]"},
        PictureCase{"PastTheLeftEdge",
                    {1},
                    10,
                    2,
                    4,
                    80,
                    "1 |.         | 10",
                    "   <^==]"},
        PictureCase{"AtTheRightEdge",
                    {10},
                    10,
                    10,
                    2,
                    80,
                    "1 |         .| 10",
                    "           [^"},
        PictureCase{"PastTheRightEdge",
                    {},
                    10,
                    9,
                    3,
                    80,
                    "1 |          | 10",
                    "         [=^>"},
        PictureCase{"PastBothEdges",
                    {3, 7},
                    10,
                    5,
                    50,
                    80,
                    "1 |  .   .   | 10",
                    "   <===^====>"},
        PictureCase{"WhollyOffTheLeft",
                    {},
                    10,
                    -20,
                    5,
                    80,
                    "1 |          | 10",
                    "   <"},
        PictureCase{"CenterOffTheRight",
                    {},
                    10,
                    14,
                    6,
                    80,
                    "1 |          | 10",
                    "           [>"},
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
        // The center at the last cell hides the mark for past the end.
        PictureCase{"Range32767Width200",
                    {1, 32767},
                    32767,
                    32767,
                    32767,
                    200,
                    "1 |." + std::string(188, ' ') + ".| 32767",
                    "   [" + std::string(188, '=') + "^"},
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
    const bool center_on_axis = ct >= 1 && ct <= top;
    if (center_on_axis) {
      EXPECT_EQ(mark(ct), rules::center_mark);
    }
    const int64_t lo = int64_t{ct} - r + 1, hi = int64_t{ct} + r - 1;
    if (lo > hi) {
      EXPECT_EQ(line.interval.find_first_not_of(" ^"), std::string::npos);
      continue;
    }
    // Where marks meet in one cell, the center wins, then the marks for
    // past an end, then the first and last value inside.
    const auto expected = [&](int64_t value, char own) {
      const int c = rules::column_of(value, top, cells);
      if (center_on_axis && c == rules::column_of(ct, top, cells))
        return rules::center_mark;
      if (hi > top && c == cells - 1) return rules::past_right;
      if (lo < 1 && c == 0) return rules::past_left;
      return own;
    };
    if (lo >= 1 && lo <= top) {
      EXPECT_EQ(mark(lo), expected(lo, rules::first_inside));
    }
    if (hi >= 1 && hi <= top) {
      EXPECT_EQ(mark(hi), expected(hi, rules::last_inside));
    }
    if (lo < 1) {
      EXPECT_EQ(mark(1), expected(1, rules::past_left));
    }
    if (hi > top) {
      EXPECT_EQ(mark(top), expected(top, rules::past_right));
    }
    // Nothing marked outside the interval's columns.
    for (int c = 0; c < cells; c++) {
      const std::size_t at = line.first_column + c;
      if (at >= line.interval.size() || line.interval[at] == ' ') continue;
      EXPECT_GE(c, rules::column_of(lo, top, cells));
      EXPECT_LE(c, rules::column_of(hi, top, cells));
    }
  }
}

}  // namespace
