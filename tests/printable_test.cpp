// Text from outside made safe to show: what passes, what is escaped.
#include <cstddef>
#include <string>

#include <gtest/gtest.h>

#include "rules/printable.h"

namespace {

struct PrintableCase {
  const char* name;
  std::string bytes;
  std::string shown;
};

class Printable : public ::testing::TestWithParam<PrintableCase> {};

TEST_P(Printable, EscapesWhatCouldActOrHide) {
  EXPECT_EQ(rules::printable(GetParam().bytes), GetParam().shown);
}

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
                      "\\xF3\\xA0\\x80\\x81"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ShortCase {
  std::string bytes;
  std::size_t most;
  std::string shown;
};

class PrintableShort : public ::testing::TestWithParam<ShortCase> {};

TEST_P(PrintableShort, MarksOnlyWhatWasLeftOut) {
  EXPECT_EQ(rules::printable(GetParam().bytes, GetParam().most),
            GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Table, PrintableShort,
                         ::testing::Values(ShortCase{"abcd", 4, "abcd"},
                                           ShortCase{"abcde", 4, "abcd..."},
                                           ShortCase{"", 0, ""}));

}  // namespace
