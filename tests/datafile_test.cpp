// The data file format: a pure parser, values or the first fault with its
// line.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "input/datafile.h"

namespace {

// A file of values, or of points, and what it parses to.
template <class P>
struct FileCase {
  // Becomes the last part of the test's name through the lambda that ends each table, so it must
  // be unique in its table and hold only letters, digits and underscores, as googletest requires.
  const char* name;
  // A std::string rather than a C string, so that a case can hold a NUL byte in its middle.
  std::string bytes;
  std::vector<P> values;  // when it parses
  // The default of -1 marks a case that parses. 0 is a real expectation: a fault of the file as a
  // whole, such as one with no values in it.
  int line = -1;          // when it does not: the fault's line
  // The whole message, compared in full, so a change of wording in the parser must be made here
  // too.
  const char* what = "";
};

// Shared by the tables of values and of points. P is deduced from both arguments, so a case can
// only be checked against a result of its own kind, and P needs an == for the comparison of the
// lists.
template <class P>
void expect_parsed(const FileCase<P>& c, const rules::DataFileOf<P>& got) {
  if (c.line < 0) {
    EXPECT_FALSE(got.faulty) << got.fault.what;
    EXPECT_EQ(got.values, c.values);
  } else {
    // EXPECT rather than ASSERT, so that a wrong line and a wrong message show up in the same run.
    EXPECT_TRUE(got.faulty);
    EXPECT_EQ(got.fault.line, c.line);
    EXPECT_EQ(got.fault.what, c.what);
  }
}

using DataCase = FileCase<int16_t>;
class DataFiles : public ::testing::TestWithParam<DataCase> {};

// The true says that the bytes are the whole file, so its last number is complete even without a
// newline after it: "007" gives 7. CutFiles passes false.
TEST_P(DataFiles, ParseSo) {
  expect_parsed(GetParam(), rules::parse_data(GetParam().bytes, true));
}

std::string numbers(int count) {
  std::string text;
  for (int i = 1; i <= count; i++) text += std::to_string(i) + "\n";
  return text;
}

// The values that numbers(count) should parse to. The cast keeps its value only up to 32767, far
// above the counts used here.
std::vector<int16_t> one_to(int count) {
  std::vector<int16_t> values;
  for (int i = 1; i <= count; i++) values.push_back(static_cast<int16_t>(i));
  return values;
}

INSTANTIATE_TEST_SUITE_P(
    Table, DataFiles,
    ::testing::Values(
        DataCase{"OnePerLine", "3\n1\n2\n", {3, 1, 2}},
        DataCase{"Spaces", "3 1\t2", {3, 1, 2}},
        DataCase{"Commas", "3,1,2\n", {3, 1, 2}},
        DataCase{"Semicolons", "3;1;;2;", {3, 1, 2}},
        DataCase{"CsvColumn", "3,\r\n1,\r\n2,\r\n", {3, 1, 2}},
        DataCase{"Crlf", "3\r\n1\r\n", {3, 1}},
        DataCase{"VerticalTabAndFormFeed", "3\v1\f2", {3, 1, 2}},
        DataCase{"CrOnly", "3\r1\r# one\r2\r", {3, 1, 2}},
        DataCase{"CrlfCountsOnce",
                 "1\r\n2\r\nx\r\n",
                 {},
                 3,
                 "'x' is not a whole number"},
        DataCase{
            "CrOnlyCounts", "1\r2\rx\r", {}, 3, "'x' is not a whole number"},
        DataCase{"ByteOrderMarkMidFile",
                 "1\n\xEF\xBB\xBF"
                 "4\n",
                 {},
                 2,
                 "'\\xEF\\xBB\\xBF4' is not a whole number"},
        DataCase{"NoBreakSpace",
                 "3\xC2\xA0"
                 "4",
                 {},
                 1,
                 "'3\\xC2\\xA04' is not a whole number"},
        DataCase{"ZeroWidthSpace",
                 "2\xE2\x80\x8B"
                 "3",
                 {},
                 1,
                 "'2\\xE2\\x80\\x8B3' is not a whole number"},
        DataCase{"Comments", "# header\n3 # three\n#\n1#one\n", {3, 1}},
        DataCase{"ByteOrderMark",
                 "\xEF\xBB\xBF"
                 "7\n",
                 {7}},
        DataCase{"PlusSign", "+7 +32767", {7, 32767}},
        DataCase{"LeadingZeros", "007", {7}},
        DataCase{"AHundred", numbers(100), one_to(100)},
        DataCase{"Empty", "", {}, 0, "no values in it"},
        DataCase{"OnlyComments", "# a\n\n  # b\n", {}, 0, "no values in it"},
        DataCase{
            "AFraction", "1\n2\n3.5\n", {}, 3, "'3.5' is not a whole number"},
        DataCase{"Letters", "12abc", {}, 1, "'12abc' is not a whole number"},
        DataCase{"Hex", "\n0x1A", {}, 2, "'0x1A' is not a whole number"},
        DataCase{"SignAlone", "5 + 6", {}, 1, "'+' is not a whole number"},
        DataCase{"Zero",
                 "1\n0\n",
                 {},
                 2,
                 "'0' is below 1: values run from 1 to 32767"},
        DataCase{"Negative",
                 "-4",
                 {},
                 1,
                 "'-4' is below 1: values run from 1 to 32767"},
        DataCase{"TooLarge",
                 "32768",
                 {},
                 1,
                 "'32768' is above 32767: values run from 1 to 32767"},
        DataCase{"HugeNumber",
                 std::string(100, '9'),
                 {},
                 1,
                 "'999999999999999999999999...' is above 32767: values run "
                 "from 1 to 32767"},
        DataCase{"HundredAndOne",
                 numbers(101),
                 {},
                 101,
                 "more than 100 values: the list holds 100"},
        DataCase{"NulByte",
                 std::string("1\n2\0"
                             "3\n",
                             6),
                 {},
                 2,
                 "a NUL byte: this is not a text file of numbers"},
        DataCase{"BinaryJunk",
                 "\x7f"
                 "ELF\x02\x01",
                 {},
                 1,
                 "'\\x7FELF\\x02\\x01' is not a whole number"},
        DataCase{"EscapeCodes",
                 "\x1b[31m",
                 {},
                 1,
                 "'\\x1B[31m' is not a whole number"}),
    [](const auto& info) { return std::string(info.param.name); });

// A file longer than the cap: the part read decides, where a fault stands
// in it; a number cut at the cap is no fault of its own.
struct CutCase {
  const char* name;
  // Only the part that was read, handed to the parser as cut short; the cases need not be anywhere
  // near 1 MiB long.
  std::string start;
  // 0 where the size itself is the fault, otherwise the line of a fault found within the part
  // read.
  int line;
  const char* what;
};

class CutFiles : public ::testing::TestWithParam<CutCase> {};

TEST_P(CutFiles, SayWhy) {
  const rules::DataFile got = rules::parse_data(GetParam().start, false);
  EXPECT_TRUE(got.faulty);
  EXPECT_EQ(got.fault.line, GetParam().line);
  EXPECT_EQ(got.fault.what, GetParam().what);
}

const char* const too_large =
    "larger than 1 MiB: a data file holds at most 100 values";

INSTANTIATE_TEST_SUITE_P(
    Table, CutFiles,
    ::testing::Values(
        CutCase{"EndlessSeparators", std::string(1000, ' '), 0, too_large},
        CutCase{"CutInANumber", "5\n6\n+", 0, too_large},
        CutCase{"CutInZeros", "5\n000", 0, too_large},
        CutCase{"EndlessNumber", std::string(1000, '1'), 1,
                "'111111111111111111111111...' is above 32767: values run "
                "from 1 to 32767"},
        CutCase{"AHundredThenACutNumber", numbers(100) + "7", 101,
                "more than 100 values: the list holds 100"},
        CutCase{"FaultBeforeTheCut", "5\nx\n" + std::string(100, ' '), 2,
                "'x' is not a whole number"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Points of the plane (--plane)
// -------------------------------------------

using PointCase = FileCase<rules::Point>;
class PointFiles : public ::testing::TestWithParam<PointCase> {};

TEST_P(PointFiles, ParseSo) {
  expect_parsed(GetParam(), rules::parse_points(GetParam().bytes, true));
}

std::string pairs(int count) {
  std::string text;
  for (int i = 1; i <= count; i++)
    text += std::to_string(i) + " " + std::to_string(i) + "\n";
  return text;
}

std::vector<rules::Point> diagonal(int count) {
  std::vector<rules::Point> points;
  for (int i = 1; i <= count; i++)
    points.push_back({static_cast<int16_t>(i), static_cast<int16_t>(i)});
  return points;
}

INSTANTIATE_TEST_SUITE_P(
    Table, PointFiles,
    ::testing::Values(
        PointCase{"APairALine", "20 5\n3,9\n", {{20, 5}, {3, 9}}},
        PointCase{"TheLinesSeparators",
                  "\xEF\xBB\xBF# x y\r\n1;2 # one\r\n\r\n+3\t4\r5,6,\n",
                  {{1, 2}, {3, 4}, {5, 6}}},
        PointCase{"TheLargestCoordinate", "9999 1", {{9999, 1}}},
        PointCase{"AHundred", pairs(100), diagonal(100)},
        PointCase{"ThreeNumbers",
                  "1 2\n3 4 5\n",
                  {},
                  2,
                  "a point is two numbers, x and y: this line has 3"},
        PointCase{"OneNumber",
                  "1 2\n3\n4 5\n",
                  {},
                  2,
                  "a point is two numbers, x and y: this line has 1"},
        PointCase{"OneNumberLast",
                  "1 2\n# end\n3",
                  {},
                  3,
                  "a point is two numbers, x and y: this line has 1"},
        PointCase{"APointSplitOverTwoLines",
                  "1\n2\n",
                  {},
                  1,
                  "a point is two numbers, x and y: this line has 1"},
        PointCase{"ACoordinateTooLarge",
                  "1 2\n10000 3\n",
                  {},
                  2,
                  "'10000' is above 9999: coordinates run from 1 to 9999"},
        PointCase{"ACoordinateBelowOne",
                  "1 0\n",
                  {},
                  1,
                  "'0' is below 1: coordinates run from 1 to 9999"},
        PointCase{"AWord", "1 2\n3 y\n", {}, 2, "'y' is not a whole number"},
        PointCase{"HundredAndOne",
                  pairs(101),
                  {},
                  101,
                  "more than 100 points: the list holds 100"},
        PointCase{"Empty", "# nothing\n", {}, 0, "no points in it"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
