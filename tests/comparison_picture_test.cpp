// The picture of several partitions of one sample: the labels in a column
// of their own, each value in one column on every line, and the report's
// marks, in colour and without, at every width.
#include <random>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "judging/comparison_picture.h"

namespace {

std::vector<std::string> texts(const std::vector<rules::Line>& lines) {
  std::vector<std::string> text;
  for (const rules::Line& line : lines) text.push_back(line.text);
  return text;
}

// 2 and 5, 5 in two taxa with 9 left; then all four in one.
struct TwoPartitions {
  std::vector<int16_t> values = {2, 5, 5, 9};
  std::vector<int16_t> two = {2}, fives = {5, 5}, nine = {9};
  std::vector<std::span<const int16_t>> split = {two, fives}, whole = {values};
  std::vector<rules::LabelledPartition> partitions = {{"K=0.5", split, nine},
                                                      {"K=1", whole, {}}};
};

TEST(ComparisonPicture, MarksEachValueUnderItsColumn) {
  const TwoPartitions p;
  EXPECT_EQ(
      texts(rules::comparison_picture(p.values, p.partitions, 10, 30, false)),
      (std::vector<std::string>{"      1 | .  :   . | 10", "K=0.5     1  2   -",
                                "K=1       1  1   1", "         1   5   10",
                                "1-9 a-z A-Z + tacsons"}));
}

// A line ends at its last mark, never in the blanks that pad its label:
// a partition that holds nothing here is its label alone.
TEST(ComparisonPicture, EndsEachLineAtItsLastMark) {
  TwoPartitions p;
  p.partitions.push_back({"R=1", {}, {}});
  const std::vector<std::string> lines =
      texts(rules::comparison_picture(p.values, p.partitions, 10, 30, false));
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[3], "R=1");
  for (const std::string& line : lines)
    EXPECT_EQ(line.find_last_not_of(' ') + 1, line.size()) << line;
}

// Each taxon's mark in its colour, where it stands after the label.
TEST(ComparisonPicture, ColoursEachTaxonsMarks) {
  const TwoPartitions p;
  const std::vector<rules::Line> coloured =
      rules::comparison_picture(p.values, p.partitions, 10, 30, true);
  EXPECT_EQ(texts(coloured), texts(rules::comparison_picture(
                                 p.values, p.partitions, 10, 30, false)));
  ASSERT_EQ(coloured[1].spans.size(), 2u);
  EXPECT_EQ(coloured[1].spans[0].from, 10u);
  EXPECT_EQ(coloured[1].spans[0].taxon, 1);
  EXPECT_EQ(coloured[1].spans[1].from, 13u);
  EXPECT_EQ(coloured[1].spans[1].taxon, 2);
  EXPECT_TRUE(coloured[0].spans.empty());
}

// Below the labels and a frame of one cell, no picture; from there on,
// every line fits.
TEST(ComparisonPicture, FitsEveryWidthOrIsLeftOut) {
  const TwoPartitions p;
  for (int width = 0; width <= 160; width++) {
    const std::vector<rules::Line> lines =
        rules::comparison_picture(p.values, p.partitions, 10, width, false);
    EXPECT_EQ(lines.empty(), width < 6 + 3) << width;
    for (const rules::Line& line : lines)
      EXPECT_LE(line.text.size(), static_cast<std::size_t>(width)) << width;
  }
}

// Random partitions of random samples: a partition's line has a mark
// exactly where the sample's line shows an element, so each value stands
// in the same column on every line.
TEST(ComparisonPicture, EveryValueHasOneColumnOnEveryLine) {
  std::mt19937 random(5);
  for (int round = 0; round < 300; round++) {
    const int range = 1 + static_cast<int>(random() % 400);
    std::vector<int16_t> values(1 + random() % 100);
    for (int16_t& v : values) v = static_cast<int16_t>(1 + random() % range);
    // Up to three partitions: values dealt to up to 70 taxa, or left.
    const std::size_t count = 1 + random() % 3;
    std::vector<std::vector<std::vector<int16_t>>> taxa(count);
    std::vector<std::vector<int16_t>> left(count);
    std::vector<std::vector<std::span<const int16_t>>> spans(count);
    std::vector<rules::LabelledPartition> partitions;
    for (std::size_t c = 0; c < count; c++) {
      taxa[c].resize(1 + random() % 70);
      for (const int16_t v : values) {
        const std::size_t t = random() % (taxa[c].size() + 1);
        (t == taxa[c].size() ? left[c] : taxa[c][t]).push_back(v);
      }
      for (const auto& members : taxa[c]) spans[c].push_back(members);
      partitions.push_back(
          {"R=" + std::to_string(random() % 20000), spans[c], left[c]});
    }
    const int width = static_cast<int>(random() % 170);
    const std::vector<rules::Line> lines =
        rules::comparison_picture(values, partitions, range, width, false);
    if (lines.empty()) continue;
    ASSERT_EQ(lines.size(), count + 3);
    const std::string& sample = lines[0].text;
    const std::size_t first = sample.find('|') + 1;
    const std::size_t end = sample.rfind('|');
    for (std::size_t c = 1; c <= count; c++) {
      const std::string& line = lines[c].text;
      EXPECT_EQ(line.rfind(partitions[c - 1].label, 0), 0u);
      for (std::size_t column = first; column < end; column++) {
        const char mark = column < line.size() ? line[column] : ' ';
        EXPECT_EQ(mark != ' ', sample[column] != ' ')
            << "round " << round << ", line " << c << ", column " << column;
      }
      EXPECT_LE(line.size(), end);
    }
  }
}

}  // namespace
