// The number entry rules, the key decoder and random(), without a terminal.
#include <cfloat>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console.h"
#include "script.h"

namespace {

using con::Scan;
using test::StageTest;

struct IntCase {
  std::string text;
  Scan status;
  int16_t value;     // expected when a number; else the value kept
  std::size_t used;  // bytes taken when a number
};

class ScanInt : public ::testing::TestWithParam<IntCase> {};

TEST_P(ScanInt, FollowsTheEntryRules) {
  const IntCase& c = GetParam();
  int16_t value = 1234;
  const con::ScanResult got = con::scan_int(c.text, value);
  EXPECT_EQ(got.status, c.status);
  EXPECT_EQ(value, c.status == Scan::number ? c.value : 1234);
  if (c.status == Scan::number) {
    EXPECT_EQ(got.used, c.used);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ScanInt,
    ::testing::Values(
        IntCase{"42\n", Scan::number, 42, 2},
        IntCase{" \t\r\n 42", Scan::number, 42, 7},
        IntCase{"010", Scan::number, 8, 3},    // leading 0: octal
        IntCase{"0x1A", Scan::number, 26, 4},  // 0x: hexadecimal
        IntCase{"0X1a", Scan::number, 26, 4},
        IntCase{"0x20\n", Scan::number, 32, 4},
        IntCase{"09", Scan::number, 0, 1},  // 9 cannot continue octal
        IntCase{"0x", Scan::number, 0, 1},  // no hex digit: the 0 alone
        IntCase{"0xg", Scan::number, 0, 1},
        IntCase{"12abc", Scan::number, 12, 2},  // abc stays for later
        IntCase{"7.5", Scan::number, 7, 1}, IntCase{"-5", Scan::number, -5, 2},
        IntCase{"+7", Scan::number, 7, 2}, IntCase{"-0", Scan::number, 0, 2},
        IntCase{"32767", Scan::number, 32767, 5},
        IntCase{"32768", Scan::number, -32768, 5},  // low 16 bits
        IntCase{"40000", Scan::number, -25536, 5},
        IntCase{"-40000", Scan::number, 25536, 6},
        IntCase{"65541", Scan::number, 5, 5},
        IntCase{"123456789012345678901234567890", Scan::number, 2770, 30},
        IntCase{"-123456789012345678901234567890", Scan::number, -2770, 31},
        IntCase{"01234567012345670123456701234567", Scan::number, 14711, 32},
        IntCase{"0x123456789abcdef0123456789ABCDEF", Scan::number, -12817, 33},
        IntCase{"-", Scan::failed, 0, 0}, IntCase{"+\n", Scan::failed, 0, 0},
        IntCase{"- 5", Scan::failed, 0, 0}, IntCase{"+-5", Scan::failed, 0, 0},
        IntCase{"abc", Scan::failed, 0, 0}, IntCase{".5", Scan::failed, 0, 0},
        IntCase{std::string("\0"
                            "5",
                            2),
                Scan::failed, 0, 0},
        IntCase{"", Scan::need_more, 0, 0},
        IntCase{" \n\t ", Scan::need_more, 0, 0}));

struct FloatCase {
  const char* text;
  Scan status;
  float value;
  std::size_t used;
};

class ScanFloat : public ::testing::TestWithParam<FloatCase> {};

TEST_P(ScanFloat, FollowsTheEntryRules) {
  const FloatCase& c = GetParam();
  float value = 0.25f;
  const con::ScanResult got = con::scan_float(c.text, value);
  EXPECT_EQ(got.status, c.status);
  EXPECT_EQ(value, c.status == Scan::number ? c.value : 0.25f);
  if (c.status == Scan::number) {
    EXPECT_EQ(got.used, c.used);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ScanFloat,
    ::testing::Values(
        FloatCase{"0.9\n", Scan::number, 0.9f, 3},
        FloatCase{"  1\n", Scan::number, 1.0f, 3},
        FloatCase{"7.5", Scan::number, 7.5f, 3},
        FloatCase{"5.", Scan::number, 5.0f, 2},
        FloatCase{".5", Scan::number, 0.5f, 2},
        FloatCase{"-2.5e-1x", Scan::number, -0.25f, 7},
        FloatCase{"+1E3", Scan::number, 1000.0f, 4},
        FloatCase{"1e", Scan::number, 1.0f, 1},  // no exponent digits
        FloatCase{"1e+", Scan::number, 1.0f, 1},
        FloatCase{"12abc", Scan::number, 12.0f, 2},
        FloatCase{"0x1A", Scan::number, 0.0f, 1},
        FloatCase{"1e39", Scan::number, FLT_MAX, 4},  // beyond float: largest
        FloatCase{"-1e39", Scan::number, -FLT_MAX, 5},
        FloatCase{"1e99999999999999999999", Scan::number, FLT_MAX, 22},
        FloatCase{"1e-99", Scan::number, 0.0f, 5},
        FloatCase{".", Scan::failed, 0, 0},
        FloatCase{"-.e5", Scan::failed, 0, 0},
        FloatCase{"e5", Scan::failed, 0, 0},
        FloatCase{"nan", Scan::failed, 0, 0},
        FloatCase{"inf", Scan::failed, 0, 0},
        FloatCase{"-infinity", Scan::failed, 0, 0},
        FloatCase{"", Scan::need_more, 0, 0},
        FloatCase{"\n\n", Scan::need_more, 0, 0}));

TEST(ScanFloat, ReadsAHundredThousandDigits) {
  const std::string digits = "0." + std::string(100000, '3');
  float value = 0;
  const con::ScanResult got = con::scan_float(digits, value);
  EXPECT_EQ(got.status, Scan::number);
  EXPECT_EQ(got.used, digits.size());
  EXPECT_EQ(value, 1.0f / 3.0f);
}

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

TEST_F(NumberReader, ShowsThePromptBeforeWaiting) {
  script.lines = {"1\n"};
  con::cout << "\nRange 1... ";
  EXPECT_EQ(script.writes, 0);
  int16_t v = 0;
  con::cin >> v;
  EXPECT_EQ(script.screen, "\nRange 1... ");
}

TEST_F(NumberReader, OneWritePerWait) {
  for (int i = 0; i < 100; i++) con::printf("  %.2d=%.2d", i, i);
  con::getch();
  con::printf("x");
  con::getch();
  con::getch();  // nothing new to write
  EXPECT_EQ(script.writes, 2);
}

// ---- Keys -----------------------------------------------------------------

struct KeyCase {
  const char* name;
  std::string bytes;
  bool no_more;
  bool terminal;
  bool complete;
  std::size_t length;
  int code;
};

class ScanKey : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ScanKey, Decodes) {
  const KeyCase& c = GetParam();
  const con::KeyScan got = con::scan_key(c.bytes, c.no_more, c.terminal);
  EXPECT_EQ(got.complete, c.complete);
  if (c.complete) {
    EXPECT_EQ(got.length, c.length);
    EXPECT_EQ(got.code, c.code);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ScanKey,
    ::testing::Values(
        KeyCase{"PlainKey", "ab", false, true, true, 1, 'a'},
        KeyCase{"HighByte", "\xE9", false, true, true, 1, 0xE9},
        KeyCase{"LoneEscWaits", "\x1b", false, true, false, 0, 0},
        KeyCase{"LoneEscAfterTheWait", "\x1b", true, true, true, 1, 27},
        KeyCase{"LoneEscAtEndOfPipe", "\x1b", true, false, true, 1, 27},
        KeyCase{"CursorUp", "\x1b[Ak", false, true, true, 3, 0},
        KeyCase{"CursorUpOnPipe", "\x1b[A", false, false, true, 3, 0},
        KeyCase{"F5", "\x1b[15~", false, true, true, 5, 0},
        KeyCase{"ShiftF5", "\x1b[15;2~", false, true, true, 7, 0},
        KeyCase{"F1", "\x1bOP", false, true, true, 3, 0},
        KeyCase{"CsiUnfinished", "\x1b[15", false, true, false, 0, 0},
        KeyCase{"CsiCutByTheWait", "\x1b[15", true, true, true, 4, 0},
        KeyCase{"CsiCutByAControlByte", "\x1b[1\n", false, true, true, 3, 0},
        KeyCase{"Ss3Unfinished", "\x1bO", false, true, false, 0, 0},
        KeyCase{"Ss3CutByTheWait", "\x1bO", true, true, true, 2, 0},
        KeyCase{"AltKeyOnTerminal", "\x1bx", false, true, true, 2, 0},
        KeyCase{"EscThenKeyOnPipe", "\x1bx", false, false, true, 1, 27},
        KeyCase{"EscEsc", "\x1b\x1b", false, true, true, 1, 27},
        KeyCase{"NothingYet", "", false, true, false, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScanKey, ASequenceSplitAcrossReadsIsOneKey) {
  const std::string whole = "\x1b[15~";
  for (std::size_t have = 1; have < whole.size(); have++)
    EXPECT_FALSE(con::scan_key(whole.substr(0, have), false, true).complete)
        << have;
  const con::KeyScan got = con::scan_key(whole, false, true);
  EXPECT_TRUE(got.complete);
  EXPECT_EQ(got.length, whole.size());
  EXPECT_NE(got.code, con::key_escape);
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

}  // namespace
