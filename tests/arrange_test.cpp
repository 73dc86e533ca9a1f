// Pictures side by side where the width holds them, else one under
// another, and the plane's comparison laid out so.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pictures/arrange.h"
#include "pictures/plane_plot.h"

namespace {

using rules::Line;

std::vector<Line> picture(std::vector<std::string> texts) {
  std::vector<Line> lines;
  for (std::string& text : texts) lines.push_back({std::move(text), {}});
  return lines;
}

std::vector<std::string> texts(const std::vector<Line>& lines) {
  std::vector<std::string> out;
  for (const Line& line : lines) out.push_back(line.text);
  return out;
}

struct ArrangeCase {
  const char* name;
  int width;
  std::vector<std::string> lines;
};

// Three pictures, 2, 3 and 2 columns wide, the first of two lines.
TEST(Arrange, AsManyToARowAsTheWidthHolds) {
  const std::vector<std::vector<Line>> pictures = {
      picture({"ab", "c"}), picture({"xyz"}), picture({"12"})};
  const ArrangeCase cases[] = {
      {"AllInOneRow", 11, {"ab  xyz  12", "c"}},
      {"TwoThenOne", 10, {"ab  xyz", "c", "", "12"}},
      {"TwoThenOneAtTheLeast", 7, {"ab  xyz", "c", "", "12"}},
      {"OneUnderAnother", 6, {"ab", "c", "", "xyz", "", "12"}},
      {"WiderThanTheWidthStandsAlone", 1, {"ab", "c", "", "xyz", "", "12"}},
  };
  for (const ArrangeCase& c : cases)
    EXPECT_EQ(texts(rules::arrange_pictures(pictures, c.width)), c.lines)
        << c.name;
}

// Braille takes three bytes and one column: widths count characters, and
// spans move by bytes with their text.
TEST(Arrange, BrailleIsOneColumnAndSpansMoveWithTheirText) {
  const std::vector<std::vector<Line>> pictures = {
      picture({"\u2801\u2802", "\u2803"}),
      {{"ab", {{1, 1, rules::Tint::circle}}}}};
  const std::vector<Line> lines = rules::arrange_pictures(pictures, 6);
  ASSERT_EQ(texts(lines),
            (std::vector<std::string>{"\u2801\u2802  ab", "\u2803"}));
  ASSERT_EQ(lines[0].spans.size(), 1u);
  EXPECT_EQ(lines[0].spans[0].from, 9u);  // 6 bytes of braille, 2 spaces, a
  EXPECT_EQ(lines[0].text.substr(lines[0].spans[0].from, 1), "b");
}

TEST(PlaneComparison, ShowsEachChoiceUnderItsLabel) {
  const std::vector<int16_t> x = {10, 90}, y = {10, 90};
  const rules::PlanePoints taxa[] = {{x, y}};
  const rules::PlaneCircle circles[] = {{50, 50, 60}};
  std::vector<rules::LabelledPlanePartition> choices;
  for (const char* label : {"K=0.5", "K=0.7", "K=0.9", "K=1"})
    choices.push_back({label, taxa, {}, circles});
  const rules::FieldStyle style{8, false, false};
  // Four fields of 18 columns fit 80 side by side.
  const std::vector<Line> wide =
      rules::plane_comparison_picture(choices, 100, 80, style);
  ASSERT_EQ(wide.size(), 1u + 10u + 2u);
  EXPECT_EQ(wide[0].text,
            "K=0.5               K=0.7               K=0.9               K=1");
  EXPECT_EQ(wide[11].text, "x, y 1 to 100");
  // Two to a row at 40.
  const std::vector<Line> narrow =
      rules::plane_comparison_picture(choices, 100, 40, style);
  ASSERT_EQ(narrow.size(), 2u * 11u + 1u + 2u);
  EXPECT_EQ(narrow[12].text, "K=0.9               K=1");
  for (const Line& line : narrow) EXPECT_LE(line.text.size(), 40u);
  // One field does not fit 17 columns.
  EXPECT_TRUE(rules::plane_comparison_picture(choices, 100, 17, style).empty());
}

}  // namespace
