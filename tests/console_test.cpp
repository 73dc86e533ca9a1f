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

TEST_F(NumberReader, KeepsTheRestOfALineForTheNextEntry) {
  script.lines = {"100 50 0.5\n"};
  int16_t a = 0, b = 0;
  float f = 0;
  con::cin >> a;
  con::cin >> b;
  con::cin >> f;
  EXPECT_EQ(a, 100);
  EXPECT_EQ(b, 50);
  EXPECT_EQ(f, 0.5f);
}

TEST_F(NumberReader, AFailureIsForTheRestOfTheRun) {
  script.lines = {"7.5\n", "100\n", "0.5\n"};
  int16_t count = 100, range = 0;
  float kof = 0.9f;
  con::cin >> count;
  con::cin >> range;  // finds the decimal point
  con::cin >> kof;
  EXPECT_EQ(count, 7);
  EXPECT_EQ(range, 0);
  EXPECT_EQ(kof, 0.9f);
  EXPECT_EQ(script.lines.size(), 2u);  // the later lines are never taken
}

TEST_F(NumberReader, LeavesTheRestAfterGarbageForTheNextRead) {
  script.lines = {"12abc\n", "5\n"};
  int16_t a = 0, b = 3;
  con::cin >> a;
  con::cin >> b;
  EXPECT_EQ(a, 12);
  EXPECT_EQ(b, 3);
}

TEST_F(NumberReader, FailsAtEndOfInput) {
  int16_t v = 100;
  float f = 0.9f;
  con::cin >> v;
  script.lines = {"5\n"};  // too late: the input has failed
  con::cin >> f;
  EXPECT_EQ(v, 100);
  EXPECT_EQ(f, 0.9f);
}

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
