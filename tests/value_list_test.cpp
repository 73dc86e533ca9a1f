// Lists of option values, read by each option's rule for one value.
#include <charconv>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "input/value_list.h"

namespace {

// Rules for one value in the manner of the command line's: a coefficient
// above 0 and at most 1, written with a point, and a whole radius.
rules::ValueReading coefficient(const std::string& text) {
  // A value such as ".9" is read as "0.9". A lone "." becomes "0." and is refused below, since it
  // can't read as more than 0. The copy has to outlive the parse, because the end pointer points
  // into it and not into text.
  const std::string padded = text.starts_with('.') ? "0" + text : text;
  float value = 0;
  // from_chars skips no leading space and ignores the locale, so " 0.7" fails at its first
  // character. The fixed format takes no exponent: "5e-1" stops at the "e", short of the end.
  const auto [end, error] =
      std::from_chars(padded.data(), padded.data() + padded.size(), value,
                      std::chars_format::fixed);
  // Text left over after a number is a fault, not just text that is no number. The range is tested
  // as a negated "inside", so a NaN, for which both comparisons are false, is refused too.
  if (error != std::errc() || end != padded.data() + padded.size() ||
      !(value > 0 && value <= 1))
    return {0, "a number above 0 and at most 1, such as 0.9, is needed"};
  return {value, ""};
}

// Reads in base 10 whatever zeros lead, so "010" is 10, the same value as "10".
rules::ValueReading radius(const std::string& text) {
  int value = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value);
  // A number too large for an int comes back as an error with value still 0, and "2.5" stops at
  // the point; neither gets through as a shortened radius.
  if (error != std::errc() || end != text.data() + text.size() || value < 1 ||
      value > 32767)
    return {0, "a whole number from 1 to 32767 is needed"};
  // The cast is needed because braces refuse an int variable as a floating-point value without
  // one.
  return {static_cast<double>(value), ""};
}

// One option argument and what reading it must give: either the values with an empty fault, or a
// fault with no values.
struct ListCase {
  const char* text;
  bool radii;
  std::vector<std::string> values;  // as given, when the list is good
  // The whole message, compared character for character; empty for a good list.
  const char* fault;
};

class ValueList : public ::testing::TestWithParam<ListCase> {};

TEST_P(ValueList, ReadsEachValueByItsOptionsRule) {
  const ListCase& c = GetParam();
  // The option's name is passed without its dashes, while the expected faults show it with them.
  const rules::ValueList list =
      c.radii ? rules::read_value_list(c.text, "compare-radius", radius)
              : rules::read_value_list(c.text, "compare", coefficient);
  EXPECT_EQ(list.fault, c.fault);
  // The texts are compared for faulty lists as well, so "10,0" must give back no values, not even
  // the 10 that read well. Order counts: "10,5,20" stays unsorted.
  std::vector<std::string> texts;
  for (const rules::ListedValue& v : list.values) texts.push_back(v.text);
  EXPECT_EQ(texts, c.values);
  if (list.fault.empty()) {
    // Exact equality holds for floating-point values here, since the same rule reads the same text
    // both times.
    for (const rules::ListedValue& v : list.values)
      EXPECT_EQ(v.value, (c.radii ? radius : coefficient)(v.text).value);
  }
}

constexpr bool radii = true, coefficients = false;

// Several cases fix which fault wins. A lone "," is told of the value missing before it, not after
// it. Sixteen pieces get the decimal comma hint rather than the limit of 8, yet "0,5,0,5" gets no
// hint, as 0.5 would then be given twice. Repeats are worded by their text: "given twice" when
// spelled alike, "the same value" when not.
INSTANTIATE_TEST_SUITE_P(
    Table, ValueList,
    ::testing::Values(
        ListCase{"0.5", coefficients, {"0.5"}, ""},
        ListCase{"0.5,0.7,.9,1", coefficients, {"0.5", "0.7", ".9", "1"}, ""},
        ListCase{"10,5,20", radii, {"10", "5", "20"}, ""},
        ListCase{"1,2,3,4,5,6,7,8",
                 radii,
                 {"1", "2", "3", "4", "5", "6", "7", "8"},
                 ""},
        ListCase{"1,2,3,4,5,6,7,8,9",
                 radii,
                 {},
                 "invalid argument '1,2,3,4,5,6,7,8,9' for "
                 "'--compare-radius': at most 8 values, not 9"},
        ListCase{"",
                 coefficients,
                 {},
                 "invalid argument '' for '--compare': 1 to 8 values with "
                 "a comma between each two are needed"},
        ListCase{"0.5,,0.7",
                 coefficients,
                 {},
                 "invalid argument '0.5,,0.7' for '--compare': a value is "
                 "missing between two commas"},
        ListCase{"0.5,",
                 coefficients,
                 {},
                 "invalid argument '0.5,' for '--compare': a value is "
                 "missing after the last comma"},
        ListCase{",0.5",
                 coefficients,
                 {},
                 "invalid argument ',0.5' for '--compare': a value is "
                 "missing before the first comma"},
        ListCase{",",
                 radii,
                 {},
                 "invalid argument ',' for '--compare-radius': a value is "
                 "missing before the first comma"},
        ListCase{"0.5,1.5",
                 coefficients,
                 {},
                 "invalid value '1.5' in '--compare': a number above 0 and "
                 "at most 1, such as 0.9, is needed"},
        ListCase{"10,0",
                 radii,
                 {},
                 "invalid value '0' in '--compare-radius': a whole number "
                 "from 1 to 32767 is needed"},
        ListCase{"0.5, 0.7",
                 coefficients,
                 {},
                 "invalid value ' 0.7' in '--compare': a number above 0 and "
                 "at most 1, such as 0.9, is needed"},
        ListCase{"0.5,.5",
                 coefficients,
                 {},
                 "invalid argument '0.5,.5' for '--compare': '0.5' and '.5' "
                 "are the same value"},
        ListCase{"0.7,0.5,0.7",
                 coefficients,
                 {},
                 "invalid argument '0.7,0.5,0.7' for '--compare': '0.7' is "
                 "given twice"},
        ListCase{"10,010",
                 radii,
                 {},
                 "invalid argument '10,010' for '--compare-radius': '10' "
                 "and '010' are the same value"},
        ListCase{"0,5,0,7",
                 coefficients,
                 {},
                 "invalid argument '0,5,0,7' for '--compare': the decimal "
                 "point is a point, and commas go between the values: write "
                 "'0.5,0.7'"},
        ListCase{"0,5",
                 coefficients,
                 {},
                 "invalid argument '0,5' for '--compare': the decimal point "
                 "is a point, and commas go between the values: write "
                 "'0.5'"},
        // Sixteen values, read with decimal commas, are eight.
        ListCase{"0,1,0,2,0,3,0,4,0,5,0,6,0,7,0,8",
                 coefficients,
                 {},
                 "invalid argument '0,1,0,2,0,3,0,4,0,5,0,6,0,7,0,8' for "
                 "'--compare': the decimal point is a point, and commas go "
                 "between the values: write "
                 "'0.1,0.2,0.3,0.4,0.5,0.6,0.7,0.8'"},
        // No hint where points would not help: 1.5 is too large, and a
        // radius is whole.
        ListCase{"1,5",
                 coefficients,
                 {},
                 "invalid value '5' in '--compare': a number above 0 and at "
                 "most 1, such as 0.9, is needed"},
        ListCase{"0,5",
                 radii,
                 {},
                 "invalid value '0' in '--compare-radius': a whole number "
                 "from 1 to 32767 is needed"},
        ListCase{"0,5,0,5",
                 coefficients,
                 {},
                 "invalid value '0' in '--compare': a number above 0 and at "
                 "most 1, such as 0.9, is needed"},
        // Bytes from outside are shown escaped.
        ListCase{"1,\x1b[2J",
                 radii,
                 {},
                 "invalid value '\\x1B[2J' in '--compare-radius': a whole "
                 "number from 1 to 32767 is needed"}));

}  // namespace
