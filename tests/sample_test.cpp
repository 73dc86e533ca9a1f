// Creating the sample and listing the working list.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "listeners/start_seed.h"
#include "script.h"
#include "stages/sample.h"
#include "text.h"

namespace {

using test::count;
using test::pick_value;

// Runs Dat_Out and Dat_Create against scripted keys, entry lines and random draws, and compares
// the captured screen and the run they leave behind. The listing tests load the working list first
// and then print it, while the creation tests queue the entries, count before range, and let
// Dat_Create fill the list. In the captured text "[k]" marks a wait for a key, so the strings fix
// where the program pauses as well as what it prints.
class Listing : public test::StageTest {
 protected:
  void fill(const std::vector<int16_t>& values) {
    rules::load(run, values, 100);
  }
};

// Numbers and values are padded to two digits, and 100 keeps its three. The first row holds four
// elements because the break comes before number 5.
TEST_F(Listing, SevenElementsBreakBeforeTheFifth) {
  fill({12, 5, 100, 7, 33, 41, 2});
  Dat_Out(run);
  EXPECT_EQ(screen(),
            "Data printing... \n"
            "  01=12  02=05  03=100  04=07\n"
            "  05=33  06=41  07=02\n"
            "Complite (press any key for continue).[k]");
}

TEST_F(Listing, AnEmptyListShowsHeadingAndPrompt) {
  for (int16_t empty : {0, -7}) {
    // Both counts share one fixture, so the first listing has to go before the second is compared
    // whole.
    script.screen.clear();
    run.n = empty;
    Dat_Out(run);
    EXPECT_EQ(screen(),
              "Data printing... \n\nComplite (press any key for continue).[k]");
  }
}

TEST_F(Listing, AHundredElementsPauseAfterFiftyAndAHundred) {
  fill(std::vector<int16_t>(100, 1));
  Dat_Out(run);
  const std::string& s = screen();
  // One wait after element 50, one after element 100, and one at the closing prompt.
  EXPECT_EQ(count(s, "[k]"), 3);
  EXPECT_NE(s.find("  49=01\n  50=01[k]  51=01"), std::string::npos);
  EXPECT_NE(s.find("  100=01[k]\nComplite (press any key for continue).[k]"),
            std::string::npos);
  // A break comes before every fifth element, 5, 10 and so on to 100, which makes 100 / 5 = 20;
  // element 100 therefore stands alone in its row.
  EXPECT_EQ(count(s, "\n"), 1 + 20 + 1);  // heading, 20 breaks, prompt
}

TEST_F(Listing, EscapeIsAnOrdinaryKeyHere) {
  fill(std::vector<int16_t>(50, 3));
  // One Escape for the pause after element 50, one for the closing prompt.
  script.keys = {27, 27};
  Dat_Out(run);  // a Quit would end the test here
  EXPECT_EQ(script.waits, 2);
  const std::string end =
      "  50=03[k]\nComplite (press any key for continue).[k]";
  EXPECT_EQ(screen().substr(screen().size() - end.size()), end);
}

class Creation : public test::StageTest {};

TEST_F(Creation, AsksAnnouncesAndWaits) {
  script.lines = {"7\n", "100\n"};
  // Each wanted element is turned into the draw that gives it in a range of 100.
  for (int v : {12, 5, 100, 7, 33, 41, 2})
    picks.values.push_back(pick_value(v, 100));
  Dat_Create(state);
  EXPECT_EQ(screen(),
            "\f\nNumber of elements: \nRange 1... "
            "\nRandomizing Data creating: N=7; Range=1--100 ..."
            "\nComplite (press any key for continue).\n[k]");
  EXPECT_TRUE(picks.randomized);
  EXPECT_EQ(run.n, 7);
  EXPECT_EQ(run.rz, 100);
  EXPECT_EQ(std::vector<int16_t>(run.d, run.d + 7),
            (std::vector<int16_t>{12, 5, 100, 7, 33, 41, 2}));
}

// --start-seed: the starts come from its seed once the whole sample is
// drawn, before the sample is listed.
TEST_F(Creation, AStartSeedTakesOverOnceTheSampleIsDrawn) {
  listeners::StartSeed start_seed(9);
  events::add_listener(start_seed);
  script.lines = {"7\n", "100\n"};
  Dat_Create(state);
  EXPECT_EQ(picks.reseeded, 9u);
  // Seven elements, seven draws: an earlier reseed would change the sample itself, a later one
  // would miss the starts.
  EXPECT_EQ(picks.drawn_before_reseed, 7);
  EXPECT_EQ(script.waits, 1);

  fresh_run();
  events::add_listener(start_seed);
  // A given sample takes no draws, yet the seed must still be set for the starts.
  state.given = GivenSample{"set.txt", {4, 8}};
  Dat_Create(state);
  EXPECT_EQ(picks.reseeded, 9u);
  EXPECT_EQ(picks.drawn_before_reseed, 0);
}

// StageTest is already a fixture, so the parameter comes in through WithParamInterface instead of
// TestWithParam.
class SmallRange : public test::StageTest,
                   public ::testing::WithParamInterface<const char*> {};

// Draws from the lowest to the highest the generator gives.
TEST_P(SmallRange, GivesOnlyOnes) {
  script.lines = {"20\n", GetParam()};
  // Nineteen draws from 0 to 18 * 1724 = 31032, and then the highest, 32767, make up the twenty
  // asked for.
  for (int i = 0; i < 19; i++) picks.values.push_back(i * 1724);
  picks.values.push_back(32767);
  Dat_Create(state);
  EXPECT_EQ(picks.drawn, 20);
  for (int i = 0; i < 20; i++) EXPECT_EQ(run.d[i], 1) << i;
}

INSTANTIATE_TEST_SUITE_P(Ranges, SmallRange, ::testing::Values("0\n", "1\n"));

// The top draw must give 100 and not step over to 101.
TEST_F(Creation, TheHighestDrawStaysInRange) {
  script.lines = {"1\n", "100\n"};
  picks.values = {32767};
  Dat_Create(state);
  EXPECT_EQ(run.d[0], 100);
}

struct CountCase {
  const char* entry;
  int16_t drawn;  // the live elements
  const char* shown;
};

class Counts : public test::StageTest,
               public ::testing::WithParamInterface<CountCase> {};

// Octal and hex entries, counts below one, which draw nothing, and counts
// above the capacity, which are cut to it.
TEST_P(Counts, DrawAsManyAsTheCountSays) {
  script.lines = {GetParam().entry, "10\n"};
  Dat_Create(state);
  EXPECT_EQ(run.n, GetParam().drawn);
  EXPECT_EQ(picks.drawn, GetParam().drawn);
  EXPECT_NE(screen().find(GetParam().shown), std::string::npos);
}

// 65536 keeps only its low 16 bits, which are 0. A count of -3 is announced as entered though
// run.n ends at 0, while 150 is already cut to 100 when announced.
INSTANTIATE_TEST_SUITE_P(Entries, Counts,
                         ::testing::Values(CountCase{"010\n", 8, "N=8;"},
                                           CountCase{"0x20\n", 32, "N=32;"},
                                           CountCase{"0\n", 0, "N=0;"},
                                           CountCase{"-3\n", 0, "N=-3;"},
                                           CountCase{"65536\n", 0, "N=0;"},
                                           // The list holds no more.
                                           CountCase{"150\n", 100, "N=100;"}));

// After the failed count the 50 is not taken as the range either: rz stays 0, and a range of 0
// gives only ones.
TEST_F(Creation, AFailedCountKeepsTheDefaults) {
  script.lines = {"abc\n", "50\n"};
  Dat_Create(state);
  EXPECT_EQ(run.n, 100);
  EXPECT_EQ(run.rz, 0);
  EXPECT_NE(screen().find("N=100; Range=1--0 ..."), std::string::npos);
  for (int i = 0; i < 100; i++) EXPECT_EQ(run.d[i], 1);
}

}  // namespace
