// The number entry rules and the key decoder: pure functions over bytes.
#include <bit>
#include <cfloat>
#include <charconv>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "input/scan.h"

namespace {

using rules::Scan;

// One row of a number table: the text, what the scan gives, the value
// (or, when not a number, that the start value is kept) and the bytes used.
template <class T>
struct NumberCase {
  std::string text;
  Scan status;
  // Compared only when the status is number; the other rows just fill it in.
  T value;
  // Counts the white space skipped ahead of the number as well: five such characters and "42" make
  // 7.
  std::size_t used;
};

// The scan function is passed in, so one check serves both number types. The value is set to start
// beforehand, which shows whether a scan that finds no number leaves its target alone; the bytes
// used are compared for numbers only.
template <class T>
void expect_scan(const NumberCase<T>& c,
                 rules::ScanResult (*scan)(std::string_view, T&), T start) {
  T value = start;
  const rules::ScanResult got = scan(c.text, value);
  EXPECT_EQ(got.status, c.status);
  EXPECT_EQ(value, c.status == Scan::number ? c.value : start);
  if (c.status == Scan::number) {
    EXPECT_EQ(got.used, c.used);
  }
}

using IntCase = NumberCase<int16_t>;
class ScanInt : public ::testing::TestWithParam<IntCase> {};

TEST_P(ScanInt, FollowsTheEntryRules) {
  // No row expects 1234, so a scan that reports a number without storing it is caught.
  expect_scan<int16_t>(GetParam(), rules::scan_int, 1234);
}

// Whether the number read fits 16 bits, or only its low 16 bits are kept.
TEST(ScanInt, SaysWhenANumberIsBeyond16Bits) {
  // The size of the number decides, not its form or length: 0x8000 is 32768, one too many, octal
  // 077777 is 32767 and fits, and a long run of leading zeros before a 5 changes nothing.
  for (const auto& [text, wrapped] :
       {std::pair<const char*, bool>{"32767", false},
        {"-32768", false},
        {"32768", true},
        {"-32769", true},
        {"0x8000", true},
        {"077777", false},
        {"000000000000000000000000005", false},
        {"123456789012345678901234567890", true}}) {
    int16_t value = 0;
    EXPECT_EQ(rules::scan_int(text, value).wrapped, wrapped) << text;
  }
}

// Numbers too large wrap to their low 16 bits: 40000 - 65536 = -25536, and 65541 - 65536 = 5. A
// digit must follow the sign directly, so "- 5" fails. Blank or empty text is need_more instead of
// failed, since a number may still come. The row with a zero byte passes its length, 2, because a
// plain C string would end at that byte and read as empty; its literal is split so that the 5 does
// not join the octal escape.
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

using FloatCase = NumberCase<float>;
class ScanFloat : public ::testing::TestWithParam<FloatCase> {};

TEST_P(ScanFloat, FollowsTheEntryRules) {
  // As with the integers, no row expects the start value 0.25.
  expect_scan<float>(GetParam(), rules::scan_float, 0.25f);
}

// Digits and exponent are taken together before the range is judged: 0.00001e39 is 1e34 and fits,
// 1000e36 is 1e39 and is held at FLT_MAX. An exponent without digits is given back, so "1e+" uses
// one byte. Exponents of twenty digits must not overflow while being read. There is no hexadecimal
// here, so "0x1A" stops after the 0, and the words nan and inf are refused.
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
        FloatCase{"-1e-99", Scan::number, -0.0f, 6},
        FloatCase{"1e-45", Scan::number, 1e-45f, 5},  // the least float
        FloatCase{"0.00001e39", Scan::number, 1e34f, 10},
        FloatCase{"123e36", Scan::number, 1.23e38f, 6},
        FloatCase{"1000e36", Scan::number, FLT_MAX, 7},
        FloatCase{"0.0001e-42", Scan::number, 0.0f, 10},
        FloatCase{"1e-99999999999999999999", Scan::number, 0.0f, 23},
        FloatCase{".", Scan::failed, 0, 0},
        FloatCase{"-.e5", Scan::failed, 0, 0},
        FloatCase{"e5", Scan::failed, 0, 0},
        FloatCase{"nan", Scan::failed, 0, 0},
        FloatCase{"inf", Scan::failed, 0, 0},
        FloatCase{"-infinity", Scan::failed, 0, 0},
        FloatCase{"", Scan::need_more, 0, 0},
        FloatCase{"\n\n", Scan::need_more, 0, 0}));

// An entry this long must not be cut or overrun a buffer. So many threes lie far closer to a third
// than half a float step, so the result has to equal the rounded quotient exactly.
TEST(ScanFloat, ReadsAHundredThousandDigits) {
  const std::string digits = "0." + std::string(100000, '3');
  float value = 0;
  const rules::ScanResult got = rules::scan_float(digits, value);
  EXPECT_EQ(got.status, Scan::number);
  EXPECT_EQ(got.used, digits.size());
  EXPECT_EQ(value, 1.0f / 3.0f);
}

// The reader rounds as std::from_chars does, once and to nearest, and
// holds what is beyond the float range at the largest float or at zero:
// over every shape a number can take, random and at the range's edges.
TEST(ScanFloat, RoundsAsFromCharsDoes) {
  // Values on both sides of the rounding limits: 7e-46 is just under half the least float and goes
  // to zero, 8e-46 goes up to it; 3.4028235e38 is still the largest float, 3.4028236e38 is past
  // it. 16777217 is 2^24 + 1, halfway between two floats, and goes to the even one.
  std::vector<std::string> numbers = {"1e-40",
                                      "1e-45",
                                      "7e-46",
                                      "8e-46",
                                      "1.4e-45",
                                      "1.17549435e-38",
                                      "3.4028235e38",
                                      "3.4028236e38",
                                      "4e38",
                                      "-1e39",
                                      "-1e-50",
                                      "-0",
                                      "123456789012345678901234567890",
                                      "0.1",
                                      "16777217",
                                      "0.89999998"};
  // A fixed seed, and plain remainders instead of library distributions, give the same numbers in
  // every run and with every standard library.
  std::mt19937 random(7);
  for (int k = 0; k < 200000; k++) {
    std::string number = random() % 4 == 0 ? "-" : "";
    const int digits = 1 + static_cast<int>(random() % 14);
    for (int i = 0; i < digits; i++)
      number += static_cast<char>('0' + random() % 10);
    // The position runs from 1 to digits, so it never passes the end of the string. Without a sign
    // the point can come last, as in "5."; with one it can follow the sign at once, as in "-.5".
    if (random() % 2) number.insert(1 + random() % digits, ".");
    // One number in three gets an exponent from -50 to 49, enough to leave the float range at both
    // ends.
    if (random() % 3 == 0)
      number += "e" + std::to_string(static_cast<int>(random() % 100) - 50);
    numbers.push_back(number);
  }
  for (const std::string& number : numbers) {
    float expected = 0;
    const auto [end, error] =
        std::from_chars(number.data(), number.data() + number.size(), expected);
    // from_chars leaves its target unchanged on this error and doesn't say which end was passed,
    // so the expected value is worked out here.
    if (error == std::errc::result_out_of_range) {
      // The exponent's sign is enough to tell the two ends apart: with at most 14 random digits,
      // only a negative exponent can make a number too small and only a positive one too large.
      const bool large = number.find("e-") == std::string::npos &&
                         number.find('e') != std::string::npos;
      expected = large ? FLT_MAX : 0.0f;
      // Applies to zero as well: a tiny negative number is expected to give -0.
      if (number[0] == '-') expected = -expected;
    }
    float value = 0;
    rules::scan_float(number + " ", value);
    // Bits are compared because == takes 0 and -0 as equal. The assert stops at the first mismatch
    // instead of reporting thousands.
    ASSERT_EQ(std::bit_cast<uint32_t>(value), std::bit_cast<uint32_t>(expected))
        << number;
  }
}

// ---- Keys -----------------------------------------------------------------

struct KeyCase {
  const char* name;
  std::string bytes;
  // Nothing further will arrive, because the wait ran out or the pipe ended; an unfinished
  // sequence must then be settled with what is there.
  bool no_more;
  // Whether the bytes come from a terminal; from a pipe, UTF-8 and Alt combinations are not joined
  // into one key.
  bool terminal;
  bool complete;
  // How many bytes the key takes; those after it belong to the next key.
  std::size_t length;
  // The character or byte read, or 0 for a sequence that stands for no character.
  int code;
};

class ScanKey : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ScanKey, Decodes) {
  const KeyCase& c = GetParam();
  const rules::KeyScan got = rules::scan_key(c.bytes, c.no_more, c.terminal);
  EXPECT_EQ(got.complete, c.complete);
  // An incomplete scan promises nothing about length or code, so the zeros in those rows are not
  // compared.
  if (c.complete) {
    EXPECT_EQ(got.length, c.length);
    EXPECT_EQ(got.code, c.code);
  }
}

// 103 bytes with its final one. It has to stay longer than key_sequence_cap, or the row that uses
// it would no longer test the cut.
const std::string long_csi = "\x1b[" + std::string(100, '1') + "~";

// Most bytes appear under more than one setting, since the same bytes mean different things. C3 A9
// is the one character E9 on a terminal and the single byte C3 on a pipe; Escape and x are Alt+x
// on a terminal, two keys on a pipe. A lead byte without its continuation stands for itself, so E2
// before k has length 1. A control byte inside a sequence ends it without being taken: "\x1b[1\n"
// has length 3, and the newline is left as the next key.
INSTANTIATE_TEST_SUITE_P(
    Keys, ScanKey,
    ::testing::Values(
        KeyCase{"PlainKey", "ab", false, true, true, 1, 'a'},
        KeyCase{"CtrlS", "\x13", false, true, true, 1, 0x13},
        KeyCase{"Latin1ByteOnTerminal", "\xE9k", false, true, true, 1, 0xE9},
        KeyCase{"HighByteOnPipe", "\xC3\xA9", false, false, true, 1, 0xC3},
        KeyCase{"TwoByteUtf8", "\xC3\xA9k", false, true, true, 2, 0xE9},
        KeyCase{"Cyrillic", "\xD0\xB6", false, true, true, 2, 0x436},
        KeyCase{"Euro", "\xE2\x82\xAC", false, true, true, 3, 0x20AC},
        KeyCase{"FourByteUtf8", "\xF0\x9D\x84\x9E", false, true, true, 4,
                0x1D11E},
        KeyCase{"Utf8Unfinished", "\xE2\x82", false, true, false, 0, 0},
        KeyCase{"Utf8CutByTheWait", "\xE2\x82", true, true, true, 2, 0xE2},
        KeyCase{"Utf8CutByAnotherKey", "\xE2k", false, true, true, 1, 0xE2},
        KeyCase{"LoneEscWaits", "\x1b", false, true, false, 0, 0},
        KeyCase{"LoneEscAfterTheWait", "\x1b", true, true, true, 1, 27},
        KeyCase{"LoneEscAtEndOfPipe", "\x1b", true, false, true, 1, 27},
        KeyCase{"CursorUp", "\x1b[Ak", false, true, true, 3, 0},
        KeyCase{"CursorUpOnPipe", "\x1b[A", false, false, true, 3, 0},
        KeyCase{"F5", "\x1b[15~", false, true, true, 5, 0},
        KeyCase{"ShiftF5", "\x1b[15;2~", false, true, true, 7, 0},
        KeyCase{"F1", "\x1bOP", false, true, true, 3, 0},
        KeyCase{"LinuxConsoleF1", "\x1b[[Ak", false, true, true, 4, 0},
        KeyCase{"LinuxConsoleF5", "\x1b[[E", false, true, true, 4, 0},
        KeyCase{"LinuxConsoleUnfinished", "\x1b[[", false, true, false, 0, 0},
        KeyCase{"CsiUnfinished", "\x1b[15", false, true, false, 0, 0},
        KeyCase{"CsiCutByTheWait", "\x1b[15", true, true, true, 4, 0},
        KeyCase{"CsiCutByAControlByte", "\x1b[1\n", false, true, true, 3, 0},
        KeyCase{"CsiCutAtTheCap", long_csi, false, false, true,
                rules::key_sequence_cap, 0},
        KeyCase{"Ss3Unfinished", "\x1bO", false, true, false, 0, 0},
        KeyCase{"Ss3CutByTheWait", "\x1bO", true, true, true, 2, 0},
        KeyCase{"AltKeyOnTerminal", "\x1bx", false, true, true, 2, 0},
        KeyCase{"AltUtf8OnTerminal", "\x1b\xC3\xA9k", false, true, true, 3, 0},
        KeyCase{"AltUtf8Unfinished", "\x1b\xE2\x82", false, true, false, 0, 0},
        KeyCase{"EscThenKeyOnPipe", "\x1bx", false, false, true, 1, 27},
        // Alt with a key that sends a control byte is one key too.
        KeyCase{"AltBackspace", "\x1b\x7f", false, true, true, 2, 0},
        KeyCase{"AltEnter", "\x1b\r", false, true, true, 2, 0},
        KeyCase{"AltTab", "\x1b\t", false, true, true, 2, 0},
        KeyCase{"CtrlAltA", "\x1b\x01", false, true, true, 2, 0},
        KeyCase{"RxvtAltUp", "\x1b\x1b[Ak", false, true, true, 4, 0},
        KeyCase{"RxvtAltF1", "\x1b\x1bOP", false, true, true, 4, 0},
        KeyCase{"ShiftF1Ss3", "\x1bO2Pk", false, true, true, 4, 0},
        KeyCase{"Ss3ParametersUnfinished", "\x1bO2", false, true, false, 0, 0},
        KeyCase{"EscapeInsideCsi", "\x1b[1\x1b", false, true, true, 3, 0},
        // Escape twice: the second may start rxvt's Alt+sequence, so wait.
        KeyCase{"EscEscWaits", "\x1b\x1b", false, true, false, 0, 0},
        KeyCase{"EscEscAfterTheWait", "\x1b\x1b", true, true, true, 1, 27},
        KeyCase{"EscEscThenKey", "\x1b\x1bx", false, true, true, 1, 27},
        KeyCase{"EscEscOnPipe", "\x1b\x1b", false, false, true, 1, 27},
        KeyCase{"Utf8LeadC0IsNoLead", "\xC0\x80", false, true, true, 1, 0xC0},
        KeyCase{"Utf8LeadC1IsNoLead", "\xC1\xBF", false, true, true, 1, 0xC1},
        KeyCase{"NothingYet", "", false, true, false, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScanKey, ASequenceSplitAcrossReadsIsOneKey) {
  for (const std::string whole :
       {"\x1b[15~", "\x1b[[B", "\x1b\xE2\x82\xAC", "\x1b\x1b[A", "\x1bO2P"}) {
    // Each proper beginning must ask for more. If one were settled early, the rest of the sequence
    // would be read as separate keys.
    for (std::size_t have = 1; have < whole.size(); have++)
      EXPECT_FALSE(rules::scan_key(whole.substr(0, have), false, true).complete)
          << have;
    const rules::KeyScan got = rules::scan_key(whole, false, true);
    EXPECT_TRUE(got.complete);
    EXPECT_EQ(got.length, whole.size());
    // An Escape code here would make a cursor or function key act as the Escape key.
    EXPECT_NE(got.code, rules::key_escape);
  }
}

}  // namespace

// The keys a look back needs, in every form the common terminals send:
// xterm's CSI and SS3 (application mode), with modifiers, the Linux
// console's and rxvt's editing keys, and rxvt's Shift, Ctrl and Alt forms.
struct NameCase {
  const char* name;
  std::string bytes;  // one whole key, then a key of its own
  // The name expected; other stands for a whole key that has no name of its own here.
  rules::KeyName key;
};

class NameKey : public ::testing::TestWithParam<NameCase> {};

// A "k" is added behind keys that end themselves, so a scan that reads too far shows up in the
// length. Keys ending in '$' are scanned alone with no_more set, because a following byte would be
// taken for part of the sequence.
TEST_P(NameKey, NamesTheWholeKey) {
  const NameCase& c = GetParam();
  // rxvt's '$' is no final byte: that key ends with the wait.
  const bool ends_itself = c.bytes.back() != '$';
  for (const bool terminal : {true, false}) {
    const rules::KeyScan got =
        ends_itself ? rules::scan_key(c.bytes + "k", false, terminal)
                    : rules::scan_key(c.bytes, true, terminal);
    ASSERT_TRUE(got.complete);
    // From a pipe the first of two Escapes is a key by itself, so the rxvt Alt forms have a name
    // and full length on a terminal only.
    if (!terminal && c.bytes.compare(0, 2, "\x1b\x1b") == 0) continue;
    EXPECT_EQ(got.length, c.bytes.size()) << terminal;
    EXPECT_EQ(got.name, c.key) << terminal;
    EXPECT_NE(got.code, rules::key_escape);
  }
}

using rules::KeyName;

// The final byte names letter keys whatever the modifiers, so "1;5D" is still left. With '~', and
// rxvt's '^', '$' and '@', the first parameter decides, read as a whole number: 5 is page_up,
// while 15 is not home for its leading 1. The Linux console's "[[D" ends in D too but is F4, so
// the second bracket has to be noticed before the letter is judged.
INSTANTIATE_TEST_SUITE_P(
    Keys, NameKey,
    ::testing::Values(
        NameCase{"Left", "\x1b[D", KeyName::left},
        NameCase{"Right", "\x1b[C", KeyName::right},
        NameCase{"Home", "\x1b[H", KeyName::home},
        NameCase{"End", "\x1b[F", KeyName::end},
        NameCase{"LeftSs3", "\x1bOD", KeyName::left},
        NameCase{"RightSs3", "\x1bOC", KeyName::right},
        NameCase{"HomeSs3", "\x1bOH", KeyName::home},
        NameCase{"EndSs3", "\x1bOF", KeyName::end},
        NameCase{"CtrlLeft", "\x1b[1;5D", KeyName::left},
        NameCase{"ShiftRight", "\x1b[1;2C", KeyName::right},
        NameCase{"CtrlHome", "\x1b[1;5H", KeyName::home},
        NameCase{"OldXtermCtrlLeft", "\x1bO5D", KeyName::left},
        NameCase{"PageUp", "\x1b[5~", KeyName::page_up},
        NameCase{"PageDown", "\x1b[6~", KeyName::page_down},
        NameCase{"CtrlPageUp", "\x1b[5;5~", KeyName::page_up},
        NameCase{"LinuxHome", "\x1b[1~", KeyName::home},
        NameCase{"LinuxEnd", "\x1b[4~", KeyName::end},
        NameCase{"RxvtHome", "\x1b[7~", KeyName::home},
        NameCase{"RxvtEnd", "\x1b[8~", KeyName::end},
        NameCase{"RxvtCtrlHome", "\x1b[7^", KeyName::home},
        NameCase{"RxvtShiftEnd", "\x1b[8$", KeyName::end},
        NameCase{"RxvtCtrlShiftPageDown", "\x1b[6@", KeyName::page_down},
        NameCase{"RxvtShiftLeft", "\x1b[d", KeyName::left},
        NameCase{"RxvtCtrlRight", "\x1bOc", KeyName::right},
        NameCase{"RxvtAltLeft", "\x1b\x1b[D", KeyName::left},
        NameCase{"RxvtAltPageUp", "\x1b\x1b[5~", KeyName::page_up},
        NameCase{"Up", "\x1b[A", KeyName::other},
        NameCase{"F1", "\x1bOP", KeyName::other},
        NameCase{"F5", "\x1b[15~", KeyName::other},
        NameCase{"Insert", "\x1b[2~", KeyName::other},
        NameCase{"RxvtShiftInsert", "\x1b[2$", KeyName::other},
        NameCase{"LinuxF4", "\x1b[[D", KeyName::other},
        NameCase{"ShiftF1Ss3", "\x1bO2P", KeyName::other}),
    [](const auto& info) { return std::string(info.param.name); });

// A sequence cut short names nothing, and plain bytes are never named.
TEST(NameKey, OnlyAWholeSequenceIsNamed) {
  // no_more makes each of these complete. "\x1b[5" would be page_up if its '~' had come, and must
  // not be taken for it.
  for (const std::string cut : {"\x1b[", "\x1b[5", "\x1b[1;5", "\x1bO"}) {
    const rules::KeyScan got = rules::scan_key(cut, true, true);
    ASSERT_TRUE(got.complete) << cut;
    EXPECT_EQ(got.name, KeyName::other) << cut;
  }
  // The newline breaks off the sequence, so the 5 before it must not count as page_up either.
  EXPECT_EQ(rules::scan_key("\x1b[5\n", false, true).name, KeyName::other);
  // Escape with D is Alt+D and not the cursor key, which has a '[' or 'O' between them. The
  // literals are split because D and d are hexadecimal digits and would be drawn into the \x
  // escape.
  for (const std::string plain : {"b", "f", " ", "D",
                                  "\x1b"
                                  "D",
                                  "\x1b"
                                  "d"})
    EXPECT_EQ(rules::scan_key(plain, true, true).name, KeyName::other) << plain;
}
