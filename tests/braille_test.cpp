// The braille canvas: its glyphs in UTF-8, where each dot goes, and its
// circles against the true circle, drawn here with cos and sin.
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pictures/braille.h"
#include "text/utf8.h"

namespace {

using rules::BrailleCanvas;
using rules::DotCircle;

TEST(Braille, EveryGlyphIsItsCodePointInUtf8) {
  for (int dots = 0; dots < 256; dots++) {
    std::string glyph;
    rules::append_braille(glyph, static_cast<uint8_t>(dots));
    ASSERT_EQ(glyph.size(), rules::braille_bytes);
    uint32_t code = 0;
    EXPECT_EQ(rules::utf8_character(glyph, 0, code), 3u) << dots;
    EXPECT_EQ(code, 0x2800u + static_cast<uint32_t>(dots));
    EXPECT_EQ(rules::text_columns(glyph), 1u);
  }
  std::string ends;
  rules::append_braille(ends, 0x00);
  rules::append_braille(ends, 0xFF);
  EXPECT_EQ(ends, "\u2800\u28ff");
}

TEST(Braille, TextColumnsCountCharactersNotBytes) {
  EXPECT_EQ(rules::text_columns(""), 0u);
  EXPECT_EQ(rules::text_columns("|. :#|"), 6u);
  EXPECT_EQ(rules::text_columns("|\u2801\u28ff+|"), 5u);
}

// Unicode numbers a cell's dots 1, 2, 3 down the left, 4, 5, 6 down the
// right, and 7 and 8 under them: dot n is bit n - 1.
struct DotCase {
  int x, y;         // on the canvas
  int column, row;  // the cell it falls in
  int unicode_dot;  // 1 to 8
};

TEST(Braille, EachDotIsItsUnicodeDotOfItsCell) {
  const DotCase cases[] = {
      {0, 0, 0, 0, 1}, {0, 1, 0, 0, 2}, {0, 2, 0, 0, 3}, {1, 0, 0, 0, 4},
      {1, 1, 0, 0, 5}, {1, 2, 0, 0, 6}, {0, 3, 0, 0, 7}, {1, 3, 0, 0, 8},
      {2, 4, 1, 1, 1}, {5, 7, 2, 1, 8},
  };
  for (const DotCase& c : cases) {
    BrailleCanvas canvas(3, 2);
    canvas.set(c.x, c.y);
    for (int row = 0; row < 2; row++)
      for (int column = 0; column < 3; column++)
        EXPECT_EQ(canvas.cell(column, row), column == c.column && row == c.row
                                                ? 1 << (c.unicode_dot - 1)
                                                : 0)
            << "dot " << c.x << "," << c.y;
  }
}

TEST(Braille, DotsOffTheCanvasAreLeftOut) {
  BrailleCanvas canvas(2, 1);
  for (const auto& [x, y] : {std::pair{-1, 0}, {0, -1}, {4, 0}, {0, 4}})
    canvas.set(x, y);
  EXPECT_EQ(canvas.cell(0, 0) | canvas.cell(1, 0), 0);
}

// The squares that the circle's line passes through, at the edges: with
// whole-number centers and radii the circle meets corners and sides
// exactly, where a float's rounding would tip the choice.
struct EdgeCase {
  const char* name;
  DotCircle circle;
  int64_t x, y;
  bool on;
};

TEST(Braille, TheCircleAtASquaresEdge) {
  constexpr int64_t u = 9999;       // a dot per Range of values
  constexpr int64_t big = 3000000;  // a radius whose square passes 2^42
  const EdgeCase cases[] = {
      // 3-4-5: the circle through the corner (3, 4) of a unit grid.
      {"TouchesFromOutsideAtACorner", {0, 0, 5 * u, u}, 3, 4, false},
      {"TouchesFromInsideAtACorner", {0, 0, 5 * u, u}, 2, 3, true},
      {"CrossesASquare", {0, 0, 5 * u, u}, 4, 2, true},
      {"WhollyInside", {0, 0, 5 * u, u}, 1, 1, false},
      {"WhollyOutside", {0, 0, 5 * u, u}, 5, 5, false},
      // On the x axis: the square just outside touches at a side.
      {"TouchesASideFromOutside", {0, 0, big, 1}, big, 0, false},
      {"HoldsTheCirclesRightmostPoint", {0, 0, big, 1}, big - 1, 0, true},
      {"JustInsideTheSquare", {0, 0, big, 1}, big - 2, 0, false},
      {"CenterOnTheOtherSide", {0, 0, big, 1}, -big, 0, true},
      {"RadiusZeroHasNoDot", {5, 5, 0, 10}, 0, 0, false},
  };
  for (const EdgeCase& c : cases)
    EXPECT_EQ(rules::on_circle(c.circle, c.x, c.y), c.on) << c.name;
}

struct CircleCase {
  const char* name;
  int columns, rows;
  DotCircle circle;
};

const CircleCase circles[] = {
    {"SmallInTheMiddle", 8, 4, {80, 80, 50, 10}},
    {"OffCenterInADot", 8, 4, {83, 71, 57, 10}},
    {"RadiusUnderADot", 4, 2, {35, 35, 4, 10}},
    {"PastTheEdges", 10, 5, {0, 200, 150, 10}},
    {"AsARangeOf100Maps", 40, 20, {49 * 80, 80 * 100 - 49 * 80, 30 * 80, 100}},
    {"AsARangeOf9999Maps",
     60,
     30,
     {4999 * 120, 120 * 9999 - 4999 * 120, 7071 * 120, 9999}},
};

// Where the true circle runs, by cos and sin, at many angles: the dot of
// every point of it on the canvas is on.
TEST(Braille, TheCircleHasNoGapAtAnyAngle) {
  for (const CircleCase& c : circles) {
    BrailleCanvas canvas(c.columns, c.rows);
    canvas.add_circle(c.circle);
    const double u = static_cast<double>(c.circle.unit);
    const int steps = 20000;
    for (int i = 0; i < steps; i++) {
      const double angle = 2 * std::numbers::pi * i / steps;
      const double r = static_cast<double>(c.circle.radius);
      const double x =
          (static_cast<double>(c.circle.x) + r * std::cos(angle)) / u;
      const double y =
          (static_cast<double>(c.circle.y) + r * std::sin(angle)) / u;
      const int dx = static_cast<int>(std::floor(x));
      const int dy = static_cast<int>(std::floor(y));
      if (dx < 0 || dy < 0 || dx >= canvas.dot_columns() ||
          dy >= canvas.dot_rows())
        continue;
      // A point within a hair of a square's edge may be in its neighbour.
      if (std::abs(x - std::round(x)) < 1e-9 ||
          std::abs(y - std::round(y)) < 1e-9)
        continue;
      ASSERT_TRUE(canvas.cell(dx / 2, dy / 4) &
                  rules::braille_bit(dx % 2, dy % 4))
          << c.name << ": no dot at angle " << angle << ", dot " << dx << ","
          << dy;
    }
  }
}

// And no dot strays from it: the true circle passes within half a
// square's diagonal of every dot's middle.
TEST(Braille, EveryDotLiesOnTheTrueCircle) {
  for (const CircleCase& c : circles) {
    BrailleCanvas canvas(c.columns, c.rows);
    canvas.add_circle(c.circle);
    const double u = static_cast<double>(c.circle.unit);
    int dots = 0;
    for (int y = 0; y < canvas.dot_rows(); y++)
      for (int x = 0; x < canvas.dot_columns(); x++) {
        if (!(canvas.cell(x / 2, y / 4) & rules::braille_bit(x % 2, y % 4)))
          continue;
        dots++;
        const double from_center =
            std::hypot((x + 0.5) * u - static_cast<double>(c.circle.x),
                       (y + 0.5) * u - static_cast<double>(c.circle.y));
        EXPECT_LE(std::abs(from_center - static_cast<double>(c.circle.radius)),
                  u * std::numbers::sqrt2 / 2 + 1e-9)
            << c.name << ": dot " << x << "," << y;
      }
    EXPECT_GT(dots, 0) << c.name;
  }
}

// The canvas finds the circle's dots by walking its line, column by
// column: exactly the dots that on_circle passes, for circles in the
// middle, off every side, on a dot's edge, smaller than a dot and larger
// than the canvas.
TEST(Braille, TheCanvasDrawsExactlyTheDotsOnTheCircle) {
  std::vector<CircleCase> cases(std::begin(circles), std::end(circles));
  cases.push_back({"OnADotsCorner", 8, 4, {80, 40, 50, 10}});
  cases.push_back({"LeftOfTheCanvas", 8, 4, {-60, 20, 100, 10}});
  cases.push_back({"BelowTheCanvas", 8, 4, {40, 90, 70, 10}});
  cases.push_back({"AroundTheCanvas", 20, 10, {400, 200, 3000, 10}});
  std::mt19937 random(11);
  for (int i = 0; i < 300; i++) {
    const int columns = std::uniform_int_distribution(1, 30)(random);
    const int rows = std::uniform_int_distribution(1, 15)(random);
    const int64_t unit = std::uniform_int_distribution(1, 120)(random);
    const auto along = [&](int dots) {
      return std::uniform_int_distribution<int64_t>(-5 * unit,
                                                    (dots + 5) * unit)(random);
    };
    const int64_t x = along(2 * columns), y = along(4 * rows);
    const int64_t radius =
        std::uniform_int_distribution<int64_t>(0, 40 * unit)(random);
    cases.push_back({"Random", columns, rows, {x, y, radius, unit}});
  }
  for (const CircleCase& c : cases) {
    BrailleCanvas canvas(c.columns, c.rows);
    canvas.add_circle(c.circle);
    for (int y = 0; y < canvas.dot_rows(); y++)
      for (int x = 0; x < canvas.dot_columns(); x++)
        ASSERT_EQ(
            (canvas.cell(x / 2, y / 4) & rules::braille_bit(x % 2, y % 4)) != 0,
            rules::on_circle(c.circle, x, y))
            << c.name << " (" << c.circle.x << "," << c.circle.y << ") r "
            << c.circle.radius << " unit " << c.circle.unit << ": dot " << x
            << "," << y;
  }
}

// The picture of a small circle, as a class sees it.
TEST(Braille, ASmallCircleReadsAsACircle) {
  BrailleCanvas canvas(6, 3);
  canvas.add_circle({60, 60, 45, 10});  // 4.5 dots around (6, 6)
  std::vector<std::string> rows(3);
  for (int row = 0; row < 3; row++)
    for (int column = 0; column < 6; column++)
      rules::append_braille(rows[static_cast<std::size_t>(row)],
                            canvas.cell(column, row));
  const std::vector<std::string> expected = {
      "\u2880\u2874\u2812\u2812\u28a6\u2840",  // ⢀⡴⠒⠒⢦⡀
      "\u28b8\u2800\u2800\u2800\u2800\u2847",  // ⢸⠀⠀⠀⠀⡇
      "\u2808\u2833\u2824\u2824\u281e\u2801",  // ⠈⠳⠤⠤⠞⠁
  };
  EXPECT_EQ(rows, expected);
}

TEST(Braille, ACircleAroundTheWholeCanvasHasNoDotOnIt) {
  BrailleCanvas canvas(20, 10);  // 40 by 40 dots
  canvas.add_circle({400, 200, 3000, 10});
  for (int row = 0; row < 10; row++)
    for (int column = 0; column < 20; column++)
      EXPECT_EQ(canvas.cell(column, row), 0);
}

TEST(Braille, ResetClearsEveryDot) {
  BrailleCanvas canvas(4, 2);
  canvas.add_circle({40, 40, 30, 10});
  canvas.reset(4, 2);
  for (int row = 0; row < 2; row++)
    for (int column = 0; column < 4; column++)
      EXPECT_EQ(canvas.cell(column, row), 0);
}

}  // namespace
