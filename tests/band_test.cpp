// The band of best partitions by number of groups: which numbers it
// covers, which it stars, and its lines at every width.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "judging/band.h"

namespace {

struct BandCase {
  const char* name;
  std::vector<int16_t> values;
  std::size_t most_in_a_row;
  std::size_t columns;
  std::optional<std::size_t> starred;
};

class BestBand : public ::testing::TestWithParam<BandCase> {};

TEST_P(BestBand, CoversAndStars) {
  const BandCase& c = GetParam();
  const rules::Band band = rules::best_band(c.values, c.most_in_a_row);
  ASSERT_EQ(band.columns.size(), c.columns);
  for (std::size_t k = 0; k < band.columns.size(); k++)
    EXPECT_EQ(band.columns[k].groups, k + 1);
  EXPECT_EQ(band.starred, c.starred);
}

// 20 values in twos: 1 2, 11 12, ... 91 92.
std::vector<int16_t> pairs() {
  std::vector<int16_t> values;
  for (int16_t v = 1; v < 100; v += 10)
    values.insert(values.end(), {v, static_cast<int16_t>(v + 1)});
  return values;
}

INSTANTIATE_TEST_SUITE_P(
    Table, BestBand,
    ::testing::Values(
        // 1 to 6 groups at the least; three clumps the clearest.
        BandCase{"three_clumps", {1, 2, 3, 10, 11, 12, 20, 21, 22}, 3, 6, 3},
        // A row with more groups widens the band, to 12 at the most.
        BandCase{"a_row_with_more_groups", pairs(), 9, 9, 9},
        BandCase{"at_most_twelve", pairs(), 40, 12, 10},
        // No more groups than distinct values.
        BandCase{"few_distinct_values", {1, 1, 2, 9}, 2, 3, 2},
        // One group has no silhouette: nothing to star.
        BandCase{"one_repeated_value", {5, 5, 5, 5}, 1, 1, std::nullopt},
        BandCase{"no_values", {}, 0, 0, std::nullopt}),
    [](const auto& info) { return info.param.name; });

// The star goes to the clearest groups, not to the tightest: the least
// WSS always falls as groups are added.
TEST(BestBand, StarsTheLargestSilhouetteNotTheSmallestWss) {
  const std::vector<int16_t> clumps = {1, 2, 3, 10, 11, 12, 20, 21, 22};
  const rules::Band band = rules::best_band(clumps, 1);
  ASSERT_EQ(band.starred, 3u);
  for (std::size_t k = 1; k < band.columns.size(); k++)
    EXPECT_LT(band.columns[k].least_wss, band.columns[k - 1].least_wss);
  EXPECT_DOUBLE_EQ(band.columns[2].least_wss, 6);  // 2 in each clump
  for (const rules::BandColumn& column : band.columns)
    if (column.groups != 3) {
      EXPECT_LT(column.silhouette.value_or(-1), *band.columns[2].silhouette);
    }
  EXPECT_FALSE(band.columns[0].silhouette);
}

rules::Band marks_band() {
  // As data/marks.txt gives it, to the table's decimals.
  rules::Band band;
  const double wss[] = {9067.5, 2417.4, 426.7, 273.6, 172.8, 100.4, 71.7};
  const double silhouette[] = {0, 0.56, 0.74, 0.66, 0.58, 0.53, 0.51};
  for (std::size_t k = 1; k <= 7; k++)
    band.columns.push_back(
        {k, wss[k - 1],
         k == 1 ? std::nullopt : std::optional(silhouette[k - 1])});
  band.starred = 3;
  return band;
}

TEST(BandLines, AreAColumnForEachNumberOfGroupsAndTheSentence) {
  EXPECT_EQ(rules::band_lines(marks_band(), 80),
            (std::vector<std::string>{
                "groups          1       2      3      4      5      6     7",
                "least WSS  9067.5  2417.4  426.7  273.6  172.8  100.4  71.7",
                "silh.           -    0.56   0.74*  0.66   0.58   0.53  0.51",
                "The best partitions are clearest with 3 groups (*)."}));
}

TEST(BandLines, WrapIntoBandsOneUnderAnother) {
  EXPECT_EQ(
      rules::band_lines(marks_band(), 40),
      (std::vector<std::string>{
          "groups          1       2      3      4",
          "least WSS  9067.5  2417.4  426.7  273.6",
          "silh.           -    0.56   0.74*  0.66", "",
          "groups         5      6     7", "least WSS  172.8  100.4  71.7",
          "silh.       0.58   0.53  0.51",
          "The best partitions are clearest with 3", "groups (*)."}));
}

// A star after a band's last column takes a column of its own.
TEST(BandLines, LeaveRoomForAStarAtTheEnd) {
  const std::vector<std::string> lines = rules::band_lines(marks_band(), 33);
  EXPECT_EQ(lines[2], "silh.           -    0.56   0.74*");
  EXPECT_EQ(lines[6], "silh.       0.66   0.58   0.53");
  EXPECT_EQ(rules::band_lines(marks_band(), 32)[0],
            "1 group: WSS=9067.5 silh.=-");
}

TEST(BandLines, BecomePairsWhereTooFewColumnsFit) {
  const std::vector<std::string> lines = rules::band_lines(marks_band(), 28);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4),
            (std::vector<std::string>{"1 group: WSS=9067.5 silh.=-",
                                      "2 groups: WSS=2417.4", "  silh.=0.56",
                                      "3 groups: WSS=426.7"}));
  EXPECT_EQ(lines[4], "  silh.=0.74*");
}

TEST(BandLines, HaveNoSentenceWithoutAStar) {
  const std::vector<int16_t> repeated = {5, 5, 5};
  const rules::Band band = rules::best_band(repeated, 1);
  EXPECT_EQ(rules::band_sentence(band), "");
  EXPECT_EQ(rules::band_lines(band, 80),
            (std::vector<std::string>{"groups       1", "least WSS  0.0",
                                      "silh.        -"}));
}

// Every width from 1 to 160: no line wider, and every pair that fits a
// line stands whole on one.
TEST(BandLines, FitEveryWidthAndSplitNoPairThatFits) {
  const rules::Band band = marks_band();
  const std::vector<std::vector<std::string>> cells = rules::band_cells(band);
  for (std::size_t width = 1; width <= 160; width++) {
    const std::vector<std::string> lines = rules::band_lines(band, width);
    std::string text;
    for (const std::string& line : lines) {
      ASSERT_LE(line.size(), width) << line;
      text += line + "\n";
    }
    for (std::size_t c = 1; c < cells[0].size(); c++)
      for (const std::string& cell : {cells[1][c], cells[2][c]}) {
        if (cell.size() + 6 > width) continue;  // "silh.=" and the cell
        EXPECT_NE(text.find(cell), std::string::npos)
            << cell << " at " << width << ":\n"
            << text;
      }
  }
}

}  // namespace
