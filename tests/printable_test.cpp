// Text from outside made safe to show: what passes, what is escaped.
#include <cstddef>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "text/hidden_characters.h"
#include "text/printable.h"

namespace {

// One row of the table below: raw bytes, which need not be valid UTF-8, and the exact text
// expected for them. The name becomes part of the test's own name, so it must be unique in the
// table and made of letters and digits.
struct PrintableCase {
  const char* name;
  std::string bytes;
  std::string shown;
};

class Printable : public ::testing::TestWithParam<PrintableCase> {};

TEST_P(Printable, EscapesWhatCouldActOrHide) {
  EXPECT_EQ(rules::printable(GetParam().bytes), GetParam().shown);
}

// A row with equal bytes and text must pass untouched; the others expect \xHH in upper-case hex
// for each byte escaped, not one escape per character. The backslash is doubled so that typed text
// such as \x41 can't be mistaken for an escape. Malformed input is escaped bytewise too: E0 83 80
// spells U+00C0 in three bytes where two suffice. Some literals are split because a hex escape
// takes every hex digit after it: "\x9B31m" would read 9B31 as one value.
INSTANTIATE_TEST_SUITE_P(
    Table, Printable,
    ::testing::Values(
        PrintableCase{"Ascii", "data 1.txt", "data 1.txt"},
        PrintableCase{"EAcute", "caf\xC3\xA9", "caf\xC3\xA9"},
        PrintableCase{"Euro", "\xE2\x82\xAC", "\xE2\x82\xAC"},
        PrintableCase{"GClef", "\xF0\x9D\x84\x9E", "\xF0\x9D\x84\x9E"},
        PrintableCase{"Backslash", "a\\x41", "a\\\\x41"},
        PrintableCase{"Escape", "\x1b[31m", "\\x1B[31m"},
        PrintableCase{"Delete", "\x7f", "\\x7F"},
        PrintableCase{"Newline", "a\nb", "a\\x0Ab"},
        PrintableCase{"EightBitCsi",
                      "\xC2\x9B"
                      "31m",
                      "\\xC2\\x9B31m"},
        PrintableCase{"RightToLeftOverride", "\xE2\x80\xAE", "\\xE2\\x80\\xAE"},
        PrintableCase{"Surrogate", "\xED\xA0\x81", "\\xED\\xA0\\x81"},
        PrintableCase{"Overlong", "\xE0\x83\x80", "\\xE0\\x83\\x80"},
        PrintableCase{"CutShort", "\xE2\x82", "\\xE2\\x82"},
        PrintableCase{"ByteOrderMark",
                      "\xEF\xBB\xBF"
                      "4",
                      "\\xEF\\xBB\\xBF4"},
        PrintableCase{"NoBreakSpace",
                      "3\xC2\xA0"
                      "4",
                      "3\\xC2\\xA04"},
        PrintableCase{"ZeroWidthSpace",
                      "2\xE2\x80\x8B"
                      "3",
                      "2\\xE2\\x80\\x8B3"},
        PrintableCase{"LineSeparator", "\xE2\x80\xA8", "\\xE2\\x80\\xA8"},
        PrintableCase{"ParagraphSeparator", "\xE2\x80\xA9", "\\xE2\\x80\\xA9"},
        PrintableCase{"IdeographicSpace", "\xE3\x80\x80", "\\xE3\\x80\\x80"},
        PrintableCase{"TagCharacter", "\xF3\xA0\x80\x81",
                      "\\xF3\\xA0\\x80\\x81"},
        // Shown as nothing, or as a blank: the Hangul fillers, the
        // grapheme joiner, a variation selector and the braille blank.
        PrintableCase{"HangulFiller", "a\xE3\x85\xA4", "a\\xE3\\x85\\xA4"},
        PrintableCase{"HangulChoseongFiller", "\xE1\x85\x9F",
                      "\\xE1\\x85\\x9F"},
        PrintableCase{"HalfwidthHangulFiller", "\xEF\xBE\xA0",
                      "\\xEF\\xBE\\xA0"},
        PrintableCase{"CombiningGraphemeJoiner", "\xCD\x8F", "\\xCD\\x8F"},
        PrintableCase{"VariationSelector16", "\xEF\xB8\x8F", "\\xEF\\xB8\\x8F"},
        PrintableCase{"BraillePatternBlank", "\xE2\xA0\x80", "\\xE2\\xA0\\x80"},
        // Their neighbours are seen: a braille dot, Hangul letters.
        PrintableCase{"BrailleDot", "\xE2\xA0\x81", "\xE2\xA0\x81"},
        PrintableCase{"HangulLetter", "\xE3\x85\xA3", "\xE3\x85\xA3"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every character of the table is escaped, at both ends of each range.
TEST(Printable, EscapesEveryCharacterOfTheTable) {
  // Encodes a code point of 0x80 or above; there is no one-byte branch, so ASCII would come out as
  // an invalid two-byte form. U+00A0 gives 0xC0 | 2 = C2, then 0x80 | 0x20 = A0.
  const auto utf8 = [](uint32_t code) {
    std::string bytes;
    if (code < 0x800) {
      bytes += static_cast<char>(0xC0 | code >> 6);
    } else if (code < 0x10000) {
      bytes += static_cast<char>(0xE0 | code >> 12);
      bytes += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    } else {
      bytes += static_cast<char>(0xF0 | code >> 18);
      bytes += static_cast<char>(0x80 | (code >> 12 & 0x3F));
      bytes += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    }
    // The last six bits end every form, so the branches above write only the bytes before them.
    bytes += static_cast<char>(0x80 | (code & 0x3F));
    return bytes;
  };
  for (const auto& range : rules::hidden_characters::ranges) {
    // Both ends count as part of the range, so an off-by-one at either edge of the lookup fails
    // here.
    for (const uint32_t code : {range.first, range.last}) {
      const std::string shown = rules::printable(utf8(code));
      // With a start position of 0, rfind matches only at the front, which makes this a "starts
      // with" check.
      EXPECT_EQ(shown.rfind("\\x", 0), 0u) << std::hex << code;
      // Each byte becomes four characters, so U+200B, three bytes long, must give twelve.
      EXPECT_EQ(shown.size(), 4 * utf8(code).size()) << std::hex << code;
    }
  }
}

struct ShortCase {
  std::string bytes;
  // Limit passed as the second argument. The dots come on top of it: "abcde" with 4 gives seven
  // characters.
  std::size_t most;
  std::string shown;
};

class PrintableShort : public ::testing::TestWithParam<ShortCase> {};

TEST_P(PrintableShort, MarksOnlyWhatWasLeftOut) {
  EXPECT_EQ(rules::printable(GetParam().bytes, GetParam().most),
            GetParam().shown);
}

// Input exactly at the limit gets no dots, nor does empty input with a limit of 0.
INSTANTIATE_TEST_SUITE_P(Table, PrintableShort,
                         ::testing::Values(ShortCase{"abcd", 4, "abcd"},
                                           ShortCase{"abcde", 4, "abcd..."},
                                           ShortCase{"", 0, ""}));

// A typed line as the terminal echoed it: each of the 33 control bytes as
// its caret form, but the tab and the line's own end.
TEST(Echoed, WritesEveryControlByteAsItsCaretForm) {
  std::string line = "0.9";
  std::string shown = "0.9";
  for (int byte = 0; byte < 32; byte++) {
    // The newline may stand only at the end, so it is added after the loop.
    if (byte == '\n') continue;
    line += static_cast<char>(byte);
    // Adding 64 gives the caret letter: 0 becomes ^@ and 27 becomes ^[. The braces list two
    // characters; parentheses would mean a count and a fill character.
    shown += byte == '\t' ? std::string("\t")
                          : std::string{'^', static_cast<char>(byte + 64)};
  }
  // Delete is 127, outside the loop, and adding 64 would not give its '?', so its form is written
  // by hand.
  line += "\x7f\n";
  shown += "^?\n";
  EXPECT_EQ(rules::echoed(line), shown);
  // Spelled-out pieces check the expected text itself, in case the arithmetic above is wrong.
  EXPECT_NE(shown.find("^@^A^B"), std::string::npos);
  EXPECT_NE(shown.find("^Z^[^\\^]^^^_^?"), std::string::npos);
}

struct EchoCase {
  const char* name;
  std::string line;
  std::string shown;
};

class Echoed : public ::testing::TestWithParam<EchoCase> {};

TEST_P(Echoed, ShowsTheLineAsTheScreenDid) {
  EXPECT_EQ(rules::echoed(GetParam().line), GetParam().shown);
}

// Only control bytes change: the UTF-8 row passes as it is, unlike a carriage return before the
// newline, which shows as ^M. A line without a newline gets none added.
INSTANTIATE_TEST_SUITE_P(
    Table, Echoed,
    ::testing::Values(EchoCase{"Plain", "0.9\n", "0.9\n"},
                      EchoCase{"TitleAndCharset", "0.9\x1b]2;PWNED\x07\x1b(0\n",
                               "0.9^[]2;PWNED^G^[(0\n"},
                      EchoCase{"ArrowKey", "1\x1b[A2\n", "1^[[A2\n"},
                      EchoCase{"NoLineEnd", "12", "12"},  // Ctrl-D ended it
                      EchoCase{"NewlineOnly", "\n", "\n"},
                      EchoCase{"CarriageReturn", "5\r\n", "5^M\n"},
                      EchoCase{"Utf8AsItIs", "caf\xC3\xA9\n", "caf\xC3\xA9\n"},
                      EchoCase{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
