// What --explain says of a comparison's band, and row by row whether each
// row is a choice to trust against the starred number of groups.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "explain/explain.h"

namespace {

// Checks the sentences that rules::explain_band builds from a starred number of groups and a list
// of compared rows. A helper copies them into strings, so that the tests can index and compare
// them. The table test passes one row at a time against a star of 3 and reads the last sentence;
// the two plain tests pin down the sentences ahead of the rows and the case of no star. All of
// them depend on the order: general sentences first, then the rows' own in the order given.
std::vector<std::string> sentences(const rules::Sentences& lines) {
  std::vector<std::string> said;
  lines.for_each([&](std::string_view s) { said.emplace_back(s); });
  return said;
}

struct RowCase {
  const char* name;
  // In the braces: label, tacsons, elements left, whether the WSS is at best, then the start seeds
  // that give the row out of those run.
  rules::ComparedRow row;
  std::string said;  // the row's sentence, against 3 groups starred
};

class Recommendation : public ::testing::TestWithParam<RowCase> {};

TEST_P(Recommendation, IsMadeRowByRow) {
  const std::vector<rules::ComparedRow> rows = {GetParam().row};
  const std::vector<std::string> said = sentences(rules::explain_band(3, rows));
  // back() on an empty vector is undefined, so an empty answer has to stop the test here.
  ASSERT_FALSE(said.empty());
  EXPECT_EQ(said.back(), GetParam().said);
}

// Tacsons and elements left are added before the comparison: K=0.3 makes 2 + 7 = 9 groups, and
// hears of that although its WSS and its 22 seeds fall short too. With no seeds run, 0 of 0 must
// not pass as half.
INSTANTIATE_TEST_SUITE_P(
    Rows, Recommendation,
    ::testing::Values(
        RowCase{"trusted",
                {"R=10", 3, 0, true, 200, 200},
                "R=10 is a choice to trust: 200 of the 200 start seeds give "
                "its 3 tacsons."},
        // Half the seeds are enough.
        RowCase{"half_the_seeds",
                {"R=15", 3, 0, true, 100, 200},
                "R=15 is a choice to trust: 100 of the 200 start seeds give "
                "its 3 tacsons."},
        RowCase{"fewer_than_half",
                {"R=15", 3, 0, true, 99, 200},
                "R=15 is not a choice to trust: only 99 of the 200 start "
                "seeds give it."},
        RowCase{"other_groups",
                {"R=5", 7, 0, true, 200, 200},
                "R=5 is not a choice to trust: it makes 7 groups, not 3."},
        // One tacson looks perfect, and still says nothing of groups.
        RowCase{"one_tacson",
                {"K=1", 1, 0, true, 200, 200},
                "K=1 is not a choice to trust: it makes 1 group, not 3."},
        RowCase{"left_making_other_groups",
                {"K=0.3", 2, 7, false, 22, 200},
                "K=0.3 is not a choice to trust: its 2 tacsons and 7 "
                "elements left make 9 groups, not 3."},
        // As many groups as starred, but one of them an element left.
        RowCase{"left_making_as_many",
                {"K=0.4", 2, 1, true, 200, 200},
                "K=0.4 is not a choice to trust: it leaves 1 element without "
                "a tacson."},
        RowCase{"above_best",
                {"R=20", 3, 0, false, 200, 200},
                "R=20 is not a choice to trust: its WSS is above best: a "
                "partition into 3 groups is tighter."},
        RowCase{"no_seeds_run",
                {"R=9", 3, 0, true, 0, 0},
                "R=9 is not a choice to trust: only 0 of the 0 start seeds "
                "give it."}),
    [](const auto& info) { return info.param.name; });

TEST(Recommendation, SaysHowToReadTheBandThenEachRow) {
  const std::vector<rules::ComparedRow> rows = {{"R=5", 7, 0, true, 2, 200},
                                                {"R=10", 3, 0, true, 200, 200}};
  const std::vector<std::string> said = sentences(rules::explain_band(3, rows));
  // Three general sentences, then one for each of the two rows, which puts the rows at 3 and 4.
  ASSERT_EQ(said.size(), 5u);
  EXPECT_EQ(said[1],
            "WSS always falls as groups are added, so look for where it "
            "stops falling fast; the silhouette says where the groups are "
            "clearest.");
  // rfind with position 0 can match at the start alone, so this tests a prefix and leaves the rest
  // of the sentence free.
  EXPECT_EQ(said[2].rfind("The clearest are the best partitions into 3 "
                          "groups, starred",
                          0),
            0u);
  EXPECT_EQ(said[3].rfind("R=5 is not", 0), 0u);
  EXPECT_EQ(said[4].rfind("R=10 is a choice to trust", 0), 0u);
}

// Without a star no row is one.
TEST(Recommendation, TrustsNoRowWithoutAStar) {
  const std::vector<rules::ComparedRow> rows = {{"R=1", 1, 0, true, 200, 200}};
  const std::vector<std::string> said =
      sentences(rules::explain_band(std::nullopt, rows));
  // The row passed in gets no sentence of its own; the third general one speaks for it.
  ASSERT_EQ(said.size(), 3u);
  EXPECT_EQ(said[2],
            "No best partition here has a silhouette, so no number of groups "
            "is starred, and no row is a choice to trust.");
}

}  // namespace
