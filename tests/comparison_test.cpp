// The comparison's text: figures at their precisions, the table or its
// blocks, the commoner results and the key, within every width; and the
// table as CSV.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "judging/comparison.h"
#include "judging/comparison_csv.h"

namespace {

using rules::Varied;

// Three choices: one taxon; a taxon with one member and elements left;
// an empty taxon with elements left, and a result more seeds give.
std::vector<rules::ComparedChoice> choices() {
  std::vector<rules::ComparedChoice> c(3);
  c[0].value = "0.5";
  // The inner braces are the sizes: the members of each taxon, the empty taxa and the elements
  // left. Then come the sum of distances, WSS, best WSS, silhouette and Davies-Bouldin. The last
  // two are undefined here, so they come out as "-" in the text and as empty fields in the CSV.
  c[0].measures = {{{18}, 0, 0}, 40,           120.25,
                   120.25,       std::nullopt, std::nullopt};
  c[0].same = 200, c[0].seeds = 200, c[0].mean_ari = 1;
  c[1].value = "0.7";
  c[1].measures = {{{12, 5}, 1, 1}, 30.45, 60.75, 58.5, 0.125, 0.3125};
  c[1].same = 97, c[1].seeds = 200, c[1].mean_ari = 0.675;
  // Sizes, then the 101 seeds that give this result, then the first of those seeds, 3. As 101 is
  // more than the row's own 97, the row gets a sentence from commoner_lines.
  c[1].commoner = rules::CommonerResult{{{6, 6, 6}, 0, 0}, 101, 3};
  c[2].value = ".9";
  c[2].measures = {{{1}, 0, 17}, 0, 0, 0, std::nullopt, std::nullopt};
  // At two decimals this rounds to zero and the table shows 0.00 with no sign; the CSV keeps
  // -0.004000.
  c[2].same = 0, c[2].seeds = 200, c[2].mean_ari = -0.004;
  return c;
}

struct FigureCase {
  double value;
  int decimals;
  const char* text;
};

class FixedFigure : public ::testing::TestWithParam<FigureCase> {};

// Exact ties go to the even digit: 120.25 and 0.125 are exact in binary and give 120.2 and 0.12,
// while 60.75 goes up to 60.8. One case departs from printf: a value that rounds to zero loses its
// minus sign.
TEST_P(FixedFigure, RoundsAsPrintfDoes) {
  EXPECT_EQ(rules::fixed_figure(GetParam().value, GetParam().decimals),
            GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FixedFigure,
    ::testing::Values(FigureCase{12.04, 1, "12.0"}, FigureCase{0, 1, "0.0"},
                      FigureCase{120.25, 1, "120.2"},  // a tie, to even
                      FigureCase{60.75, 1, "60.8"},
                      FigureCase{0.125, 2, "0.12"},
                      FigureCase{30.45, 1, "30.4"},  // 30.4499... in binary
                      FigureCase{-0.25, 2, "-0.25"},
                      FigureCase{-0.004, 2, "0.00"},  // no "-0.00"
                      FigureCase{-0.0, 6, "0.000000"},
                      FigureCase{1e10 / 3, 6, "3333333333.333333"}));

struct ChoiceCase {
  rules::Varied varied;
  double value;  // as the option read it
  const char* text;
};

class ChoiceFigure : public ::testing::TestWithParam<ChoiceCase> {};

// The value that ran, in the fewest digits that read back as it: a float
// coefficient is never written with the digits of its double.
TEST_P(ChoiceFigure, IsTheValueThatRan) {
  EXPECT_EQ(rules::choice_figure(GetParam().varied, GetParam().value),
            GetParam().text);
}

constexpr rules::Varied by_k = rules::Varied::coefficient;
constexpr rules::Varied by_r = rules::Varied::radius;

// 0.33333334 needs all its eight digits, because 0.3333333 would read back as a different float.
// Small coefficients stay in plain notation, and a radius is written as a whole number.
INSTANTIATE_TEST_SUITE_P(
    Table, ChoiceFigure,
    ::testing::Values(ChoiceCase{by_k, 0.5f, "0.5"},
                      ChoiceCase{by_k, 0.9f, "0.9"},  // 0.899999976158...
                      ChoiceCase{by_k, 1, "1"}, ChoiceCase{by_k, 0.1f, "0.1"},
                      ChoiceCase{by_k, 0.00001f, "0.00001"},  // not 1e-05
                      ChoiceCase{by_k, 0.33333334f, "0.33333334"},
                      ChoiceCase{by_r, 8, "8"},
                      ChoiceCase{by_r, 32767, "32767"}));

struct PercentCase {
  int count, seeds;
  const char* text;
};

class Percentage : public ::testing::TestWithParam<PercentCase> {};

// Plain rounding would turn 199 of 200 (99.5) into 100% and 1 of 1000 into 0%, so a share that is
// neither all nor none stays between 1% and 99%. Other halves go up, 48.5 to 49, unlike the ties
// of fixed_figure.
TEST_P(Percentage, IsAllOrNoneOnlyWhenSo) {
  EXPECT_EQ(rules::percentage(GetParam().count, GetParam().seeds),
            GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Percentage,
    ::testing::Values(PercentCase{200, 200, "100%"}, PercentCase{0, 200, "0%"},
                      PercentCase{199, 200, "99%"}, PercentCase{1, 200, "1%"},
                      PercentCase{97, 200, "49%"},  // 48.5, a tie, up
                      PercentCase{1, 3, "33%"}, PercentCase{2, 3, "67%"},
                      PercentCase{1, 1000, "1%"},  // 0.1%, which rounds to 0
                      PercentCase{0, 0, "-"}));

TEST(SizesText, ListsMembersThenEmptyTaxaThenElementsLeft) {
  EXPECT_EQ(rules::sizes_text({{6, 6, 6}, 0, 0}), "6 6 6");
  EXPECT_EQ(rules::sizes_text({{1}, 2, 3}), "1 +2 empty +3 left");
  EXPECT_EQ(rules::sizes_text({{}, 0, 5}), "+5 left");
  EXPECT_EQ(rules::sizes_text({{}, 0, 0}), "-");
}

// The table is as wide as its content, not as the window: "12 5 +1 empty +1 left", 21 characters,
// sets the sizes column, and the rows come to 84 columns. The tacsons column leaves out empty
// taxa, so 0.7 shows 2 although it has one more that is empty.
TEST(ComparisonTable, AlignsEveryColumnWhereItFits) {
  const std::vector<std::string> table = {
      "K    tacsons  sizes                  sum|x-c|    WSS   best  silh.    "
      "DB  same   ARI",
      "0.5        1  18                         40.0  120.2  120.2      -    "
      " -  100%  1.00",
      "0.7        2  12 5 +1 empty +1 left      30.4   60.8   58.5   0.12  "
      "0.31   49%  0.68",
      ".9         1  1 +17 left                  0.0    0.0    0.0      -    "
      " -    0%  0.00"};
  EXPECT_EQ(rules::comparison_lines(choices(), Varied::coefficient, 100),
            table);
  EXPECT_EQ(rules::comparison_lines(choices(), Varied::coefficient, 84), table);
  EXPECT_NE(rules::comparison_lines(choices(), Varied::coefficient, 83), table);
  // comparison_table gives no value where the rows do not fit, so it is dereferenced only at a
  // width that is known to hold them.
  EXPECT_EQ(rules::comparison_table(choices(), Varied::radius, 100)->front(),
            "R    tacsons  sizes                  sum|x-c|    WSS   best  "
            "silh.    DB  same   ARI");
}

TEST(ComparisonTable, BecomesBlocksWhereARowDoesNotFit) {
  EXPECT_FALSE(rules::comparison_table(choices(), Varied::coefficient, 83));
  // Filled greedily, the pairs after the head where they fit.
  const std::vector<std::string> blocks = {
      "K=0.5: 1 tacson, 18  sum|x-c|=40.0",
      "  WSS=120.2  best=120.2  silh.=-  DB=-",
      "  same=100%  ARI=1.00",
      "K=0.7: 2 tacsons, 12 5 +1 empty +1 left",
      "  sum|x-c|=30.4  WSS=60.8  best=58.5",
      "  silh.=0.12  DB=0.31  same=49%",
      "  ARI=0.68",
      "K=.9: 1 tacson, 1 +17 left  sum|x-c|=0.0",
      "  WSS=0.0  best=0.0  silh.=-  DB=-",
      "  same=0%  ARI=0.00"};
  // The first head takes 19 columns and sum|x-c|=40.0 brings its line to 34. Two spaces and
  // WSS=120.2 would make 45, so that pair opens the next line, indented by two.
  EXPECT_EQ(rules::comparison_lines(choices(), Varied::coefficient, 40),
            blocks);
  // Its longest lines are 40 columns: at 40 they still fit whole.
  EXPECT_EQ(std::ranges::max(blocks, {}, &std::string::size).size(), 40u);
  // Only seeds becomes 0; same and mean_ari still hold 200 and 1 from choices(). With no seeds
  // run, both are shown as "-" whatever they hold.
  std::vector<rules::ComparedChoice> unseeded = {choices()[0]};
  unseeded[0].value = "10";
  unseeded[0].seeds = 0;
  EXPECT_EQ(rules::comparison_blocks(unseeded, Varied::radius, 80),
            (std::vector<std::string>{
                "R=10: 1 tacson, 18  sum|x-c|=40.0  WSS=120.2  best=120.2  "
                "silh.=-  DB=-  same=-",
                "  ARI=-"}));
}

// At 80 columns the text up to "is" takes 67, and --start-seed alone would still end exactly at
// 80. The option and its number stay together, though, so both move down. In one piece the
// sentence takes 82 columns, which fits at 90.
TEST(CommonerLines, NameTheResultAndItsFirstSeed) {
  EXPECT_EQ(rules::commoner_lines(choices(), Varied::coefficient, 80),
            (std::vector<std::string>{"K=0.7: 51% of the seeds give 3 "
                                      "tacsons, 6 6 6 instead; the first is",
                                      "  --start-seed 3"}));
  EXPECT_EQ(rules::commoner_lines(choices(), Varied::coefficient, 90),
            (std::vector<std::string>{"K=0.7: 51% of the seeds give 3 "
                                      "tacsons, 6 6 6 instead; the first is "
                                      "--start-seed 3"}));
  EXPECT_EQ(rules::commoner_lines(choices(), Varied::coefficient, 40),
            (std::vector<std::string>{"K=0.7: 51% of the seeds give 3 tacsons,",
                                      "  6 6 6 instead; the first is",
                                      "  --start-seed 3"}));
}

// Sizes that are the row's own would say nothing: the line says that the
// tacsons differ.
TEST(CommonerLines, SayWhenTheTacsonsDifferButNotTheirSizes) {
  std::vector<rules::ComparedChoice> c = choices();
  // Different members can make taxa of the same sizes, so equal sizes do not mean equal
  // partitions. The count and the first seed stay 101 and 3.
  c[1].commoner->sizes = c[1].measures.sizes;
  EXPECT_EQ(rules::commoner_lines(c, Varied::radius, 80),
            (std::vector<std::string>{"R=0.7: 51% of the seeds give other "
                                      "tacsons of these sizes instead; the "
                                      "first is",
                                      "  --start-seed 3"}));
}

// What a text holds but for its spaces: the same at every width.
std::string without_spaces(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines)
    for (const char c : line)
      if (c != ' ') text += c;
  return text;
}

TEST(ComparisonText, NoLineIsWiderThanTheWindowAndNothingIsLost) {
  std::vector<rules::ComparedChoice> many = choices();
  // Ninety-nine ones make a sizes text of 197 characters, more than the widest window tried, so
  // the blocks have to break inside the sizes too.
  many[2].measures.sizes.members.assign(99, 1);  // a row that never fits
  many[2].commoner = rules::CommonerResult{{{40, 2}, 3, 55}, 150, 200};
  // The texts at 160 columns are the reference. Wrapping may only move spaces and line ends, so a
  // character lost or repeated at a break makes a narrower text differ from them.
  const std::string blocks =
      without_spaces(rules::comparison_blocks(many, Varied::radius, 160));
  const std::string commoner =
      without_spaces(rules::commoner_lines(many, Varied::radius, 160));
  const std::string key = without_spaces(rules::measures_key(200, 160));
  for (std::size_t width = 1; width <= 160; width++) {
    const auto lines = {
        rules::comparison_lines(choices(), Varied::coefficient, width),
        rules::comparison_lines(many, Varied::radius, width),
        rules::commoner_lines(many, Varied::radius, width),
        rules::measures_key(200, width)};
    for (const std::vector<std::string>& part : lines)
      for (const std::string& line : part)
        ASSERT_LE(line.size(), width) << line;
    ASSERT_EQ(
        without_spaces(rules::comparison_blocks(many, Varied::radius, width)),
        blocks)
        << width;
    ASSERT_EQ(
        without_spaces(rules::commoner_lines(many, Varied::radius, width)),
        commoner)
        << width;
    ASSERT_EQ(without_spaces(rules::measures_key(200, width)), key) << width;
  }
}

// The units of lines, between runs of spaces.
std::vector<std::string> units_of(const std::vector<std::string>& lines,
                                  const char* gap) {
  // Only a whole gap ends a unit. With a gap of two spaces, a head such as "K=0.5: 1 tacson, 18"
  // is one unit in spite of its single spaces.
  std::vector<std::string> units;
  for (const std::string& line : lines) {
    std::size_t from = line.find_first_not_of(' ');
    while (from != std::string::npos) {
      const std::size_t end = std::min(line.find(gap, from), line.size());
      units.push_back(line.substr(from, end - from));
      from = line.find_first_not_of(' ', end);
    }
  }
  return units;
}

// A name=value pair is split only where it is wider than a line.
TEST(ComparisonBlocks, SplitNoPairThatFitsALine) {
  std::vector<std::string> pairs;
  for (const std::string& unit : units_of(
           rules::comparison_blocks(choices(), Varied::coefficient, 160), "  "))
    if (unit.find(':') == std::string::npos) pairs.push_back(unit);
  // Three choices with seven pairs each, from sum|x-c| to ARI. Without this check an empty list
  // would let the loop below pass with nothing compared.
  ASSERT_EQ(pairs.size(), 21u);
  for (std::size_t width = 1; width <= 160; width++) {
    const std::vector<std::string> units = units_of(
        rules::comparison_blocks(choices(), Varied::coefficient, width), "  ");
    for (const std::string& pair : pairs) {
      // A pair exactly as wide as the line must still be whole, so the indent of two has to give
      // way there: DB=- takes 4 columns and is looked for at width 4, but not at 3.
      if (pair.size() > width) continue;
      ASSERT_NE(std::find(units.begin(), units.end(), pair), units.end())
          << pair << " at " << width;
    }
  }
}

// Figures have six decimals, and same is the count 97, not a percentage. The choice is written as
// it was given, .9, and empty taxa and elements left have columns of their own.
TEST(ComparisonCsv, HasEveryFigureInFullAndEmptyFieldsForUndefined) {
  EXPECT_EQ(
      rules::comparison_csv(choices(), Varied::coefficient, 7),
      "coefficient,seed,tacsons,sizes,empty,left,sum_distances,wss,best_wss,"
      "silhouette,davies_bouldin,same,seeds,mean_ari\n"
      "0.5,7,1,18,0,0,40.000000,120.250000,120.250000,,,200,200,1.000000\n"
      "0.7,7,2,12 5,1,1,30.450000,60.750000,58.500000,0.125000,0.312500,97,"
      "200,0.675000\n"
      ".9,7,1,1,0,17,0.000000,0.000000,0.000000,,,0,200,-0.004000\n");
  std::vector<rules::ComparedChoice> odd = {choices()[0]};
  odd[0].value = "1,\"2\"";  // quoted as RFC 4180 has it
  odd[0].measures.sizes = {{}, 0, 4};
  // Without seeds, same and mean_ari are left empty while seeds itself is written as 0. The seed
  // 4294967295 is the largest 32-bit unsigned value and would come out negative if it were printed
  // as signed.
  odd[0].seeds = 0;
  EXPECT_EQ(rules::comparison_csv(odd, Varied::radius, 4294967295u),
            "radius,seed,tacsons,sizes,empty,left,sum_distances,wss,best_wss,"
            "silhouette,davies_bouldin,same,seeds,mean_ari\n"
            "\"1,\"\"2\"\"\",4294967295,0,,0,4,40.000000,120.250000,"
            "120.250000,,,,0,\n");
}

// A line end in a field would start a row of its own unless quoted.
TEST(ComparisonCsv, QuotesAFieldThatHoldsALineEnd) {
  for (const std::string value : {"1\n2", "1\r2"}) {
    std::vector<rules::ComparedChoice> odd = {choices()[0]};
    odd[0].value = value;
    const std::string csv = rules::comparison_csv(odd, Varied::radius, 7);
    // The first line end is the heading's, so the rest is the row. The line end inside the quoted
    // value comes later and is kept as it is.
    EXPECT_EQ(csv.substr(csv.find('\n') + 1),
              "\"" + value +
                  "\",7,1,18,0,0,40.000000,120.250000,120.250000,,,200,200,"
                  "1.000000\n");
  }
}

}  // namespace
