// The plane's pictures at the terminal: the window rule, the locale's
// choice of braille, and the fields of views, as tables of cases.
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/point.h"
#include "pictures/braille.h"
#include "pictures/plane_plot.h"

namespace {

using rules::FieldStyle;
using rules::Line;
using rules::PlaneCircle;
using rules::PlanePoints;

std::vector<std::string> texts(const std::vector<Line>& lines) {
  std::vector<std::string> out;
  for (const Line& line : lines) out.push_back(line.text);
  return out;
}

struct WindowCase {
  const char* name;
  int window_rows, window_columns, other_lines;
  int rows;
};

// A view of 20 points at the pause: a heading of two lines, the listing's
// four, the frame's two, the axis line, the count and the prompt.
constexpr int twenty_points = 2 + 4 + 2 + 1 + 1 + 1;
// 100 points list in twenty lines.
constexpr int hundred_points = twenty_points + 16;

TEST(FieldRows, FitTheWindow) {
  const WindowCase cases[] = {
      {"At80By24", 24, 80, twenty_points, 13},
      {"At120By50TheMost", 50, 120, twenty_points, 30},
      {"At120By40", 40, 120, twenty_points, 29},
      {"A LongListingAt80By24FallsBackTo8", 24, 80, hundred_points, 8},
      {"ALongListingAt120By50", 50, 120, hundred_points, 23},
      {"NeverWiderThanTheWindow", 50, 30, twenty_points, 14},
      {"NarrowerThanEight", 50, 12, twenty_points, 5},
      {"TooNarrowForAnyRow", 50, 3, twenty_points, 0},
  };
  for (const WindowCase& c : cases) {
    EXPECT_EQ(rules::field_rows(c.window_rows, c.window_columns, c.other_lines),
              c.rows)
        << c.name;
    EXPECT_LE(rules::field_width(c.rows), c.window_columns) << c.name;
  }
}

// Every value of every top that a plane's Range makes, on fields of every
// height a terminal gives: the multiply and shift land in the dot that
// the division puts it in. Checked without a division, as the billion and
// a half values are many: dot q holds the value's (value - 1) * dots
// shares of top, q * top <= shares < (q + 1) * top.
TEST(DotScale, PlacesEveryValueOnTheAxisAsTheDivisionDoes) {
  for (int64_t top = 1; top <= rules::PointTraits<rules::Point>::most_range;
       top++)
    for (int rows = 1; rows <= rules::most_field_rows; rows++) {
      const int64_t dots = 4 * rows;
      const rules::DotScale scale(static_cast<int>(top), 4 * rows);
      bool exact = true;
      for (int64_t value = 1; value <= top; value++) {
        const int64_t dot = scale.dot(static_cast<int>(value));
        const int64_t shares = (value - 1) * dots;
        exact &= dot * top <= shares && shares < (dot + 1) * top;
      }
      ASSERT_TRUE(exact) << "top " << top << ", " << rows << " rows";
    }
}

// Off the axis, and on the smallest and the widest: as column_of.
TEST(DotScale, HoldsValuesOffTheAxisToItsEnds) {
  struct Axis {
    int top, dots;
  };
  for (const Axis axis : {Axis{1, 4}, Axis{2, 40}, Axis{100, 40},
                          Axis{9999, 120}, Axis{16, 252}, Axis{0, 40}}) {
    const rules::DotScale scale(axis.top, axis.dots);
    for (const int value :
         {-32768, -1, 0, 1, 2, axis.top, axis.top + 1, 10000, 32767})
      EXPECT_EQ(scale.dot(value),
                rules::column_of(value, std::max(axis.top, 1), axis.dots))
          << "top " << axis.top << ", " << axis.dots << " dots, value "
          << value;
  }
}

struct LocaleCase {
  const char *lc_all, *lc_ctype, *lang;
  bool utf8;
};

TEST(Locale, TheFirstSetDecidesBraille) {
  const LocaleCase cases[] = {
      {nullptr, nullptr, nullptr, false},  // the C locale
      {nullptr, nullptr, "en_US.UTF-8", true},
      {nullptr, nullptr, "de_DE.utf8", true},
      {nullptr, nullptr, "de_DE.UTF-8@euro", true},
      {nullptr, nullptr, "C.UTF-8", true},
      {nullptr, "UTF-8", nullptr, true},  // a character set alone
      {nullptr, nullptr, "en_US", false},
      {nullptr, nullptr, "ru_RU.KOI8-R", false},
      {nullptr, nullptr, "POSIX", false},
      {"C", nullptr, "en_US.UTF-8", false},  // LC_ALL first
      {nullptr, "C", "en_US.UTF-8", false},  // then LC_CTYPE
      {"en_US.UTF-8", "C", "C", true},
      {"", "", "en_US.UTF-8", true},  // empty is unset
      {"", "C", "en_US.UTF-8", false},
  };
  for (const LocaleCase& c : cases)
    EXPECT_EQ(rules::locale_is_utf8(c.lc_all, c.lc_ctype, c.lang), c.utf8)
        << (c.lc_all ? c.lc_all : "-") << " " << (c.lc_ctype ? c.lc_ctype : "-")
        << " " << (c.lang ? c.lang : "-");
}

// A field of 4 rows over Range 16: 8 cells across, two values a cell,
// and four values a row; a dot a value both ways.
struct ViewCase {
  const char* name;
  std::vector<int16_t> x, y;
  PlaneCircle view;
  std::vector<int16_t> path_x, path_y;
  bool braille;
  std::vector<std::string> lines;
};

class Views : public ::testing::TestWithParam<ViewCase> {};

TEST_P(Views, AreDrawnSo) {
  const ViewCase& c = GetParam();
  const FieldStyle style{4, c.braille, false};
  EXPECT_EQ(texts(rules::plane_view_picture({c.x, c.y}, 16, c.view,
                                            {c.path_x, c.path_y}, 80, style)),
            c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Views,
    ::testing::Values(
        // One, two, three and four points in a cell; y upwards, so (1, 1)
        // is the bottom left cell and (16, 16) the top right one. A radius
        // of 0 has no circle.
        ViewCase{
            "DensityAndCorners",
            {1, 3, 3, 5, 5, 5, 7, 7, 7, 7, 16},
            {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 16},
            {12, 12, 0},
            {12},
            {12},
            true,
            {"----------", "|       .|", "|     +  |", "|        |",
             "|.:##    |", "----------", "x, y 1 to 16; center (12,12), R=0"}},
        // The circle from x 3 to 13 and y 3 to 13 around (8, 8), the
        // center; the earlier centers (4, 4) and (6, 6). The point (8, 8)
        // is under the center.
        ViewCase{
            "ASCII",
            {8},
            {8},
            {8, 8, 5},
            {4, 6, 8},
            {4, 6, 8},
            false,
            {"----------", "|        |", "| ooooo  |", "| ox+ o  |",
             "| xoooo  |", "----------", "x, y 1 to 16; center (8,8), R=5"}},
        ViewCase{"Braille",
                 {8},
                 {8},
                 {8, 8, 5},
                 {4, 6, 8},
                 {4, 6, 8},
                 true,
                 {"----------", "|        |",
                  "| \u2874\u280b\u2809\u2819\u28a6  |",  // ⡴⠋⠉⠙⢦
                  "| \u28c7\u2820+ \u28f8  |",            // ⣇⠠+ ⣸
                  "| \u2808\u2813\u2812\u281a\u2801  |",  // ⠈⠓⠒⠚⠁
                  "----------", "x, y 1 to 16; center (8,8), R=5"}},
        // A point on the circle is outside it, and the circle breaks where
        // a cell holds points.
        ViewCase{
            "PointsOnTheCircle",
            {3, 13, 8, 8},
            {8, 8, 3, 13},
            {8, 8, 5},
            {8},
            {8},
            false,
            {"----------", "|   .    |", "| ooooo  |", "| . + o. |",
             "| oo.oo  |", "----------", "x, y 1 to 16; center (8,8), R=5"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Nine passes so far along the diagonal, each in a cell of its own: the
// six before the view's own are marked, and the view's own is the center.
TEST(Views, MarkTheLastSixEarlierCenters) {
  const std::vector<int16_t> path = {1, 3, 5, 7, 9, 11, 13, 15, 16};
  const FieldStyle style{8, false, false};  // 16 cells across, Range 16
  const std::vector<Line> lines =
      rules::plane_view_picture({}, 16, {16, 16, 0}, {path, path}, 80, style);
  std::string field;
  for (std::size_t row = 1; row <= 8; row++) field += lines[row].text;
  EXPECT_EQ(std::count(field.begin(), field.end(), rules::ascii_path), 6);
  // (1, 1) and (3, 3), the oldest, are left out: the bottom row is blank.
  EXPECT_EQ(lines[8].text, "|                |");
  EXPECT_EQ(std::count(field.begin(), field.end(), rules::plane_center), 1);
}

TEST(Views, TheWholeRangeViewAloneHasTheLegend) {
  const std::vector<int16_t> at = {5};
  const FieldStyle braille{8, true, false}, ascii{8, false, false};
  const auto last = [](const std::vector<Line>& lines) {
    return lines.back().text;
  };
  EXPECT_EQ(
      last(rules::plane_view_picture({at, at}, 9, {5, 5, 6}, {}, 80, braille)),
      ". : # 1, 2, 3+ points  + the center  dotted: the circle");
  EXPECT_EQ(
      last(rules::plane_view_picture({at, at}, 9, {5, 5, 6}, {}, 80, ascii)),
      ". : # 1, 2, 3+ points  + the center  o the circle");
  EXPECT_EQ(last(rules::plane_view_picture({at, at}, 9, {5, 5, 6}, {at, at}, 80,
                                           ascii)),
            "x, y 1 to 9; center (5,5), R=6");
  EXPECT_EQ(
      rules::plane_view_picture({at, at}, 9, {5, 5, 6}, {}, 80, ascii).size(),
      static_cast<std::size_t>(8 + rules::view_lines_besides_rows(true)));
  EXPECT_EQ(
      rules::plane_view_picture({at, at}, 9, {5, 5, 6}, {at, at}, 80, ascii)
          .size(),
      static_cast<std::size_t>(8 + rules::view_lines_besides_rows(false)));
}

struct AxisCase {
  int width;
  std::string axis;  // empty: no room for even the radius
};

TEST(Views, TheAxisLineSaysWhatFits) {
  const AxisCase cases[] = {
      {80, "x, y 1 to 9999; center (5000,4999), R=7071"},
      {41, "center (5000,4999), R=7071"},
      {26, "center (5000,4999), R=7071"},
      {25, "(5000,4999) R=7071"},
      {18, "(5000,4999) R=7071"},
  };
  const std::vector<int16_t> path = {5000};
  for (const AxisCase& c : cases) {
    const std::vector<Line> lines = rules::plane_view_picture(
        {}, 9999, {5000, 4999, 7071}, {path, path}, c.width, {8, true, false});
    ASSERT_FALSE(lines.empty()) << c.width;
    EXPECT_EQ(lines.back().text, c.axis) << c.width;
  }
  // Under 18 columns, the field of 8 rows does not fit at all.
  EXPECT_TRUE(rules::plane_view_picture({}, 9999, {5000, 4999, 7071},
                                        {path, path}, 17, {8, true, false})
                  .empty());
}

// Random views at every size: each line within the width, the field's
// rows exactly its width, and colour that changes no glyph.
TEST(Views, FitTheirWidthAndColourChangesNoGlyph) {
  std::mt19937 random(44);
  for (int trial = 0; trial < 300; trial++) {
    const int range = std::uniform_int_distribution(1, 9999)(random);
    const auto coordinate = [&] {
      return static_cast<int16_t>(
          std::uniform_int_distribution(1, range)(random));
    };
    std::vector<int16_t> x, y, path_x, path_y;
    const int count = std::uniform_int_distribution(0, 100)(random);
    for (int i = 0; i < count; i++) {
      x.push_back(coordinate());
      y.push_back(coordinate());
    }
    const int passes = std::uniform_int_distribution(0, 9)(random);
    for (int i = 0; i < passes; i++) {
      path_x.push_back(coordinate());
      path_y.push_back(coordinate());
    }
    const PlaneCircle view{coordinate(), coordinate(),
                           std::uniform_int_distribution(0, 15000)(random)};
    const int rows = std::uniform_int_distribution(1, 30)(random);
    const int width = std::uniform_int_distribution(1, 100)(random);
    const bool braille = trial % 2 == 0;
    const std::vector<Line> plain = rules::plane_view_picture(
        {x, y}, range, view, {path_x, path_y}, width, {rows, braille, false});
    const std::vector<Line> coloured = rules::plane_view_picture(
        {x, y}, range, view, {path_x, path_y}, width, {rows, braille, true});
    ASSERT_EQ(texts(plain), texts(coloured));
    if (rules::field_width(rows) > width) {
      EXPECT_TRUE(plain.empty());
      continue;
    }
    for (std::size_t i = 0; i < plain.size(); i++) {
      const std::size_t columns = rules::text_columns(plain[i].text);
      EXPECT_LE(columns, static_cast<std::size_t>(width));
      if (i <= static_cast<std::size_t>(rows) + 1) {
        EXPECT_EQ(columns, static_cast<std::size_t>(rules::field_width(rows)));
      }
      if (!braille) {
        EXPECT_EQ(columns, plain[i].text.size()) << "ASCII alone";
      }
      EXPECT_TRUE(plain[i].spans.empty());
      for (const rules::Span& span : coloured[i].spans)
        EXPECT_LE(span.from + span.length, coloured[i].text.size());
    }
  }
}

// Views drawn one after another into the same kept cells, as a run
// draws them: each is the picture it is drawn alone, whether its circle,
// its Range or its field's size is the last one's or not, so that no dot
// of an earlier circle stays.
TEST(Views, DrawnIntoKeptCellsAreAsDrawnAlone) {
  struct Step {
    int range;
    PlaneCircle view;
    FieldStyle style;
  };
  const Step steps[] = {
      {100, {51, 51, 30}, {10, true, false}},
      {100, {51, 51, 30}, {10, true, false}},   // the same circle again
      {100, {51, 51, 30}, {10, true, true}},    // and in colour
      {100, {52, 51, 30}, {10, true, false}},   // moved by one
      {100, {52, 51, 29}, {10, true, false}},   // a radius one less
      {100, {52, 51, 29}, {12, true, false}},   // a taller field
      {100, {52, 51, 29}, {10, false, false}},  // in ASCII
      {99, {52, 51, 29}, {10, true, false}},    // another Range
      {99, {52, 51, 0}, {10, true, false}},     // no circle
      {99, {52, 51, 29}, {10, true, false}},
  };
  const std::vector<int16_t> x = {10, 50, 52, 90}, y = {20, 51, 80, 90};
  const std::vector<int16_t> path = {40, 51};
  rules::Picture picture;
  rules::FieldCells cells;
  for (const Step& step : steps) {
    rules::plane_view_picture({x, y}, step.range, step.view, {path, path}, 80,
                              step.style, picture, cells);
    const std::vector<Line> alone = rules::plane_view_picture(
        {x, y}, step.range, step.view, {path, path}, 80, step.style);
    std::vector<std::string> drawn;
    for (const Line& line : picture.lines()) drawn.push_back(line.text);
    EXPECT_EQ(drawn, texts(alone))
        << step.view.x << "," << step.view.y << " R=" << step.view.radius
        << ", Range " << step.range << ", " << step.style.rows << " rows";
  }
}

// What each colour covers: the members' cells, the center's, and the
// circle's; a point outside it, and the path, stay plain.
TEST(Views, ColourTheMembersTheCenterAndTheCircle) {
  const std::vector<int16_t> x = {6, 8, 13}, y = {8, 8, 8};
  const std::vector<int16_t> path_x = {4, 8}, path_y = {8, 8};
  const std::vector<Line> lines = rules::plane_view_picture(
      {x, y}, 16, {8, 8, 5}, {path_x, path_y}, 80, {4, false, true});
  const Line& middle = lines[3];
  ASSERT_EQ(middle.text, "| x.+ o. |");
  std::string tints(middle.text.size(), ' ');
  for (const rules::Span& span : middle.spans)
    for (std::size_t i = span.from; i < span.from + span.length; i++)
      tints[i] = span.tint == rules::Tint::members  ? 'm'
                 : span.tint == rules::Tint::center ? 'c'
                 : span.tint == rules::Tint::circle ? 'o'
                                                    : '?';
  EXPECT_EQ(tints, "   mc o   ");
  // Runs of one tint are one span.
  const Line& top = lines[2];
  ASSERT_EQ(top.text, "| ooooo  |");
  ASSERT_EQ(top.spans.size(), 1u);
  EXPECT_EQ(top.spans[0].from, 2u);
  EXPECT_EQ(top.spans[0].length, 5u);
}

// A report over Range 16 on 4 rows: tacson 1 at the bottom left, where a
// point left shares its cell; tacson 2 at the top right; tacson 3 empty.
TEST(PlaneReports, MarkEveryTaxonAndSumItUp) {
  const std::vector<int16_t> ax = {1, 2}, ay = {1, 2}, bx = {15, 13},
                             by = {16, 11}, lx = {1, 9}, ly = {3, 9};
  const PlanePoints taxa[] = {{ax, ay}, {bx, by}, {}};
  const PlaneCircle circles[] = {{2, 2, 3}, {14, 14, 4}, {9, 9, 0}};
  const std::vector<std::string> expected = {
      "----------",
      "|    oo 2|",
      "|    -o2o|",
      "|        |",
      "|*o      |",
      "----------",
      "x, y 1 to 16",
      "1-9 a-z A-Z + tacsons  * shared  - left without a tacson  o last "
      "circles",
      "1 tacson 1: 2 points, x 1-2, y 1-2, center of weight "
      "(1.500000,1.500000)",
      "2 tacson 2: 2 points, x 13-15, y 11-16, center of weight "
      "(14.000000,13.500000)",
      "3 tacson 3: no points",
      "1 tacson has no element",
  };
  EXPECT_EQ(texts(rules::plane_report_picture(taxa, {lx, ly}, circles, 16, 80,
                                              {4, false, false})),
            expected);
}

struct SummaryCase {
  const char* name;
  std::vector<int16_t> x, y;
  int width;
  std::string line;
};

// The summary's line for tacson 1 (the fourth line after the field).
TEST(PlaneReports, SayEachTaxonsCountRangesAndCenterOfWeight) {
  const SummaryCase cases[] = {
      // Each axis weighed as the clustering weighs it: 1/3 is the float
      // 0.33333334, so 5, 6 and 7 make 6.000000 and 1, 1 and 2 make
      // 1.333333.
      {"Three",
       {5, 6, 7},
       {1, 1, 2},
       80,
       "1 tacson 1: 3 points, x 5-7, y 1-2, center of weight "
       "(6.000000,1.333333)"},
      {"One",
       {9},
       {3},
       80,
       "1 tacson 1: 1 point, x 9, y 3, center of weight (9.000000,3.000000)"},
      {"WithoutTheWordsWhereTheyDoNotFit",
       {1000, 9999},
       {1000, 9999},
       76,
       "1 tacson 1: 2 points, x 1000-9999, y 1000-9999, "
       "(5499.500000,5499.500000)"},
      {"AsManyWordsAsFitOnANarrowScreen",
       {1000, 9999},
       {1000, 9999},
       40,
       "1 tacson 1: 2 points, x 1000-9999, y"},
  };
  for (const SummaryCase& c : cases) {
    const PlanePoints taxa[] = {{c.x, c.y}};
    const PlaneCircle circles[] = {{c.x[0], c.y[0], 1}};
    const std::vector<Line> lines = rules::plane_report_picture(
        taxa, {}, circles, 9999, c.width, {8, true, false});
    ASSERT_EQ(lines.size(), 8u + 5u) << c.name;
    EXPECT_EQ(lines.back().text, c.line) << c.name;
  }
}

TEST(PlaneReports, SayHowManyMoreThereAre) {
  std::vector<std::vector<int16_t>> at;
  for (int16_t i = 1; i <= 12; i++) at.push_back({i});
  std::vector<PlanePoints> taxa;
  std::vector<PlaneCircle> circles;
  for (const std::vector<int16_t>& point : at) {
    taxa.push_back({point, point});
    circles.push_back({point[0], point[0], 1});
  }
  const std::vector<Line> lines =
      rules::plane_report_picture(taxa, {}, circles, 12, 80, {8, true, false});
  ASSERT_EQ(lines.size(), 8u + 4u + rules::summary_lines + 1u);
  EXPECT_EQ(lines.back().text, "and 2 more tacsons, listed above");
}

// Taxa past 61 are all +, as on the line.
TEST(PlaneReports, TaxaPastTheAlphabetsArePlus) {
  std::vector<std::vector<int16_t>> at;
  for (int16_t i = 1; i <= 63; i++) at.push_back({i});
  std::vector<PlanePoints> taxa;
  for (const std::vector<int16_t>& point : at) taxa.push_back({point, point});
  // 126 cells across, 63 rows: a cell a value.
  const std::vector<Line> lines =
      rules::plane_report_picture(taxa, {}, {}, 63, 200, {63, true, false});
  const auto glyph_of = [&](int i) {  // the point (i, i), in cell 2(i - 1)
    return lines[static_cast<std::size_t>(64 - i)]
        .text[static_cast<std::size_t>(2 * (i - 1) + 1)];
  };
  EXPECT_EQ(glyph_of(1), '1');
  EXPECT_EQ(glyph_of(10), 'a');
  EXPECT_EQ(glyph_of(36), 'A');
  EXPECT_EQ(glyph_of(61), 'Z');
  EXPECT_EQ(glyph_of(62), '+');
  EXPECT_EQ(glyph_of(63), '+');
}

// Random partitions: colour changes no glyph, each taxon's cells are in
// its own colour, and taxa within two cells of each other differ.
TEST(PlaneReports, NearTaxaNeverShareAColour) {
  std::mt19937 random(7);
  for (int trial = 0; trial < 100; trial++) {
    const int range = std::uniform_int_distribution(5, 200)(random);
    const int count = std::uniform_int_distribution(
        9, 16)(random);  // colours come round again
    std::vector<std::vector<int16_t>> x(static_cast<std::size_t>(count)),
        y(static_cast<std::size_t>(count));
    std::vector<PlanePoints> taxa;
    std::vector<PlaneCircle> circles;
    for (int t = 0; t < count; t++) {
      const auto at = static_cast<std::size_t>(t);
      const int cx = std::uniform_int_distribution(1, range)(random);
      const int cy = std::uniform_int_distribution(1, range)(random);
      for (int i = 0; i < 5; i++) {
        x[at].push_back(static_cast<int16_t>(std::clamp(
            cx + std::uniform_int_distribution(-5, 5)(random), 1, range)));
        y[at].push_back(static_cast<int16_t>(std::clamp(
            cy + std::uniform_int_distribution(-5, 5)(random), 1, range)));
      }
      taxa.push_back({x[at], y[at]});
      circles.push_back({cx, cy, 6});
    }
    const FieldStyle plain{10, true, false}, coloured{10, true, true};
    const std::vector<Line> lines =
        rules::plane_report_picture(taxa, {}, circles, range, 80, coloured);
    ASSERT_EQ(texts(lines), texts(rules::plane_report_picture(
                                taxa, {}, circles, range, 80, plain)));
    // The colour of each field cell that shows a taxon's glyph.
    std::vector<std::vector<int>> colour(10, std::vector<int>(20, -1));
    for (int row = 0; row < 10; row++) {
      const Line& line = lines[static_cast<std::size_t>(row + 1)];
      for (const rules::Span& span : line.spans) {
        if (span.length != 1) continue;
        const char glyph = line.text[span.from];
        if (glyph != rules::taxon_glyph(span.taxon)) continue;
        // Braille takes three bytes: the column is its characters before.
        const std::size_t column =
            rules::text_columns(
                std::string_view(line.text).substr(0, span.from)) -
            1;
        colour[static_cast<std::size_t>(row)][column] =
            span.colour * 100 + span.taxon;
      }
    }
    for (int row = 0; row < 10; row++)
      for (int column = 0; column < 20; column++) {
        const int here = colour[static_cast<std::size_t>(row)]
                               [static_cast<std::size_t>(column)];
        if (here < 0) continue;
        for (int r = std::max(0, row - 2); r <= std::min(9, row + 2); r++)
          for (int c = std::max(0, column - 2); c <= std::min(19, column + 2);
               c++) {
            const int there = colour[static_cast<std::size_t>(r)]
                                    [static_cast<std::size_t>(c)];
            if (there < 0 || there % 100 == here % 100) continue;
            EXPECT_NE(there / 100, here / 100)
                << "tacsons " << here % 100 << " and " << there % 100;
          }
      }
  }
}

}  // namespace
