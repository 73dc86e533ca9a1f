// The services the stages call: the number reader over lines, the output
// buffer, random() and the generator, against a scripted console.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console/console.h"
#include "script.h"

namespace {

using test::StageTest;

// The reader over lines, as the stages use it.
class NumberReader : public StageTest {};

TEST_F(NumberReader, SkipsEmptyLinesWithoutRepeatingThePrompt) {
  script.lines = {"\n", "   \n", "\t\n", "42\n"};
  con::printf("prompt: ");
  int16_t v = 0;
  con::cin >> v;
  EXPECT_EQ(v, 42);
  EXPECT_EQ(screen(), "prompt: ");
}

// Three entries as the stages make them, a count, a Range and a
// coefficient, over the lines typed: what each reads, and how many lines
// are never taken.
struct ReadCase {
  const char* name;
  std::vector<std::string> lines;  // fed, one at a time, when asked for
  int16_t count, range;
  float kof;
  std::size_t lines_left;
};

class Reads : public StageTest,
              public ::testing::WithParamInterface<ReadCase> {};

TEST_P(Reads, FollowTheEntryRules) {
  script.lines = {GetParam().lines.begin(), GetParam().lines.end()};
  int16_t count = 100, range = 0;
  float kof = 0.9f;
  con::cin >> count;
  con::cin >> range;
  con::cin >> kof;
  EXPECT_EQ(count, GetParam().count);
  EXPECT_EQ(range, GetParam().range);
  EXPECT_EQ(kof, GetParam().kof);
  EXPECT_EQ(script.lines.size(), GetParam().lines_left);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Reads,
    ::testing::Values(
        // The rest of a line is kept for the next entry.
        ReadCase{"OneLine", {"100 50 0.5\n"}, 100, 50, 0.5f, 0},
        ReadCase{"LineByLine", {"7\n", "20\n", "0.5\n"}, 7, 20, 0.5f, 0},
        // A failure is for the rest of the run: the Range finds the point,
        // and the later lines are never taken.
        ReadCase{
            "AFailureIsForTheRun", {"7.5\n", "100\n", "0.5\n"}, 7, 0, 0.9f, 2},
        // Reading stops at the garbage, which fails the next entry.
        ReadCase{
            "GarbageAfterANumber", {"12abc\n", "5\n", "0.5\n"}, 12, 0, 0.9f, 2},
        // The end of input fails the entry, and every later one.
        ReadCase{"EndOfInput", {}, 100, 0, 0.9f, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The entry starts (line mode on a terminal) before the prompt is sent, so that
// whatever is typed once the prompt shows is echoed.
TEST_F(NumberReader, ShowsThePromptInLineModeBeforeWaiting) {
  script.lines = {"1\n"};
  con::cout << "\nRange 1... ";
  EXPECT_EQ(script.writes, 0);
  int16_t v = 0;
  con::cin >> v;
  EXPECT_EQ(script.screen, "\nRange 1... ");
  EXPECT_EQ(script.calls, (std::vector<std::string>{"entry", "write", "read"}));
}

TEST_F(NumberReader, OneWritePerWait) {
  for (int i = 0; i < 100; i++) con::printf("  %.2d=%.2d", i, i);
  con::getch();
  con::printf("x");
  con::getch();
  con::getch();  // nothing new to write
  EXPECT_EQ(script.writes, 2);
}

// ---- random() ---------------------------------------------------------------

struct RandomCase {
  int r;
  int num;
  int expected;
};

class Random : public ::testing::TestWithParam<RandomCase> {};

TEST_P(Random, IsTheScaledQuotient) {
  const RandomCase& c = GetParam();
  EXPECT_EQ(con::random_of(c.r, c.num), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Values, Random,
                         ::testing::Values(RandomCase{0, 1, 0},
                                           RandomCase{32767, 1, 0},
                                           RandomCase{0, 100, 0},
                                           RandomCase{32767, 100, 99},
                                           RandomCase{16384, 100, 50},
                                           RandomCase{32767, 32767, 32766},
                                           RandomCase{32767, -5, -4},
                                           RandomCase{32767, -32768, -32767},
                                           RandomCase{32767, 0, 0}));

// The generator is the ISO C sample rand(), so a seed gives the same
// sample on every machine.
TEST(IsoRandom, WithSeedOneStartsAsTheStandardSample) {
  con::IsoRandom generator([]() -> uint32_t { return 1; });
  generator.randomize();
  EXPECT_EQ(generator.next(), 16838);
  EXPECT_EQ(generator.next(), 5758);
  EXPECT_EQ(generator.next(), 10113);
}

TEST(IsoRandom, AFixedSeedWinsOverTheSeedSource) {
  con::IsoRandom clock_seeded([]() -> uint32_t { return 42; });
  con::IsoRandom fixed([]() -> uint32_t { return 1; });
  fixed.fix_seed(42);
  clock_seeded.randomize();
  fixed.randomize();
  for (int i = 0; i < 100; i++) EXPECT_EQ(fixed.next(), clock_seeded.next());
}

}  // namespace
