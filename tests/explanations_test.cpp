// What --explain says at each point of a run, line for line, with a
// scripted console: no line missing, none extra, none out of place.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "listeners/explanations.h"
#include "script.h"
#include "stages/forel.h"
#include "stages/sample.h"
#include "text.h"

namespace {

using test::pick;
using test::pick_value;

// Every "-- " line of a run, in order.
std::vector<std::string> explained(const std::string& screen) {
  // A mark counts only right after a newline, so a "-- " within a sentence does not open a new
  // line. A screen without any gives an empty vector.
  std::vector<std::string> lines;
  // The search goes on from at + 1, not from past the line's end: the newline that closes one line
  // may be the one that opens the next, and skipping it would lose that next line.
  for (std::size_t at = screen.find("\n-- "); at != std::string::npos;
       at = screen.find("\n-- ", at + 1)) {
    // A line ends at a newline, a form feed or "[k]", the screen's mark for a key wait, whichever
    // comes first. find_first_of looks for single characters, so the three-character mark needs
    // its own find. npos is the largest size_t, so min passes over a search that found nothing; if
    // both found nothing, substr stops at the end of the screen.
    const std::size_t end =
        std::min(screen.find_first_of("\n\f", at + 1), screen.find("[k]", at));
    // Four characters are skipped, the newline and "-- ". In "\n-- Sum 9\n", at is 0 and end is 9,
    // so substr(4, 5) gives "Sum 9".
    lines.push_back(screen.substr(at + 4, end - (at + 4)));
  }
  return lines;
}

// Expected in the rows whose entries can be read. In ALongEntry the failed first entry fails the
// coefficient too, so the sentence is absent there.
const std::string type_it =
    "Type the coefficient, a number such as 0.9 written with a point, then "
    "Enter.";
// Expected in all five rows, even with an empty list or an Rmin of 0.
const std::string whole_range =
    "The whole-range view that follows only shows the elements within Rmin "
    "of the range's middle: it forms no tacson.";
// What a listed entry says, with an entry of the run's own listing.
std::string entry_format(const std::string& entry, int position, int value) {
  // The position and the value are passed apart from the entry's text because the sentence shows
  // them without padding: "05=02" goes with 5 and 2.
  return "A listed entry such as " + entry + " is position " +
         std::to_string(position) + " in the data list, and its value, " +
         std::to_string(value) +
         "; in the report, the number before = counts a tacson's members.";
}

// The rows fill the fields by position, so a field added in the middle or moved means a change in
// every row.
struct ExplainRow {
  // The lambda after the rows makes it part of the test's name, so it must be unique among them
  // and hold only letters, digits and underscores.
  const char* name;
  std::vector<std::string> lines;  // the entries typed
  std::vector<int> values;         // drawn, from 1 to the Range typed
  // pick_value needs the Range that the run itself reads. ALongEntry scripts no values, so its 1
  // goes unused.
  int range;
  // Counted from 0 in the list as it is when the taxon starts, without the elements already taken
  // out. In ASmallRun, 3 is the 10 of 3, 9, 4, 10, 2; once 9 and 10 are gone, 0 is the 3.
  std::vector<int> starts;  // each taxon's start, as a position in the list
  std::vector<std::string> said;
};

// It also serves the TEST_F at the end, which must not call GetParam: a parameter exists only
// inside a TEST_P.
class ExplainRun : public test::StageTest,
                   public ::testing::WithParamInterface<ExplainRow> {};

TEST_P(ExplainRun, SaysExactlyThis) {
  const ExplainRow& row = GetParam();
  listeners::Explanations explanations;
  // Added before Dat_Create, so that the sentences about the draw are caught too.
  events::add_listener(explanations);
  script.lines = {row.lines.begin(), row.lines.end()};
  // The raw picks are queued in the order of use: Dat_Create draws all the values before Forel
  // picks its first start, so the starts go behind them.
  for (int v : row.values) picks.values.push_back(pick_value(v, row.range));
  int left = static_cast<int>(row.values.size());
  // For ASmallRun this queues pick(3, 5) and then pick(0, 4).
  for (int start : row.starts) picks.values.push_back(pick(start, left--));
  // Each stage needs the one before: the list is created, then printed, then clustered.
  Dat_Create(state);
  Dat_Out(run);
  Forel(state);
  // The screen lines are wrapped to the width, while said holds whole sentences; test::sentences
  // stands between the two.
  EXPECT_EQ(test::sentences(explained(screen())), row.said);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ExplainRun,
    ::testing::Values(
        // Range 10, 0.9, the sample 3, 9, 4, 10, 2; taxon 1 starts at 10.
        // The example entry is the listing's fifth, its last.
        ExplainRow{
            "ASmallRun",
            {"5\n", "10\n", "0.9\n"},
            {3, 9, 4, 10, 2},
            10,
            {3, 0},
            {"5 numbers were drawn at random, each from 1 to 10, the Range.",
             type_it,
             "The coefficient is 0.9: each new radius is the last one times "
             "it.",
             "M[data], the middle of 1 to 11, puts the first interval's "
             "center at 6.",
             "Its radius is Rmin = (Range + 1) / 2 = (10 + 1) / 2 = 5, "
             "truncated.",
             whole_range,
             entry_format("05=02", 5, 2),
             "Tacson 1: its radius is the last, 5, times the coefficient 0.9.",
             "5 x 0.9 = 4.4999998807907104, truncated to 4.",
             "Its start center, 10, is a remaining element picked at random.",
             "Values above 6 and below 14 are inside.",
             "Sum 19, count 2: 19 / 2 = 9.5.",
             "The center of weight truncates to 9: the interval moves there.",
             "The next key shows the pass around 9.",
             "Values above 5 and below 13 are inside.",
             "Sum 19, count 2: 19 / 2 = 9.5.",
             "The same center of weight came twice, truncating to 9: the "
             "interval has settled.",
             "Its 2 elements become tacson 1; the next key takes them out of "
             "the data.",
             "3 elements are left without a tacson.",
             "Tacson 2: its radius is the last, 4, times the coefficient 0.9.",
             "4 x 0.9 = 3.5999999046325684, truncated to 3.",
             "Its start center, 3, is a remaining element picked at random.",
             "Values above 0 and below 6 are inside.",
             "Sum 9, count 3: 9 / 3 = 3.",
             "The center of weight truncates to 3, where the interval is "
             "already.",
             "The next key shows one more pass: the center of weight must "
             "come twice.",
             "Values above 0 and below 6 are inside.",
             "Sum 9, count 3: 9 / 3 = 3.",
             "The same center of weight came twice, truncating to 3: the "
             "interval has settled.",
             "Its 3 elements become tacson 2; the next key takes them out of "
             "the data.",
             "Every element now belongs to a tacson.",
             "Every element belongs to a tacson, so the clustering is "
             "complete.",
             "2 tacsons were formed from 5 elements.",
             "The next key ends the program."}},
        ExplainRow{"ALongEntry",
                   {"abcdefghijklmnopqrstuvwxyz\n"},
                   {},
                   1,
                   {},
                   {"No number could be read from \"abcdefghijklmnopqrst...\": "
                    "the count stays 100.",
                    "A failed entry is for the whole run: every later entry "
                    "fails too.",
                    "With a Range below 1, every one of the 100 numbers drawn "
                    "is 1 or less.",
                    "An earlier entry failed, so the coefficient was not "
                    "read: it stays 0.9.",
                    "The first interval's center is M[data] truncated, 1.",
                    "Its radius is Rmin = (Range + 1) / 2 = (0 + 1) / 2 = 0, "
                    "truncated.",
                    whole_range, entry_format("07=01", 7, 1),
                    "The radius has come to 0, and an interval that small "
                    "holds no element:",
                    "the 100 elements left stay without a tacson, listed "
                    "above.",
                    "0 tacsons were formed from 100 elements.",
                    "The next key ends the program."}},
        ExplainRow{
            "ANegativeCount",
            {"-5\n", "10\n", "0.9\n"},
            {},
            10,
            {},
            // No entry is listed, so none is explained.
            {"A count of -5 draws no number: the list is empty.", type_it,
             "The coefficient is 0.9: each new radius is the last one "
             "times it.",
             "M[data], the middle of 1 to 11, puts the first interval's "
             "center at 6.",
             "Its radius is Rmin = (Range + 1) / 2 = (10 + 1) / 2 = 5, "
             "truncated.",
             whole_range,
             "Every element belongs to a tacson, so the clustering is "
             "complete.",
             "0 tacsons were formed from 0 elements.",
             "The next key ends the program."}},
        ExplainRow{"ACountOfZero",
                   {"0\n", "10\n", "0.9\n"},
                   {},
                   10,
                   {},
                   {"A count of 0 draws no number: the list is empty.", type_it,
                    "The coefficient is 0.9: each new radius is the last one "
                    "times it.",
                    "M[data], the middle of 1 to 11, puts the first interval's "
                    "center at 6.",
                    "Its radius is Rmin = (Range + 1) / 2 = (10 + 1) / 2 = 5, "
                    "truncated.",
                    whole_range,
                    "Every element belongs to a tacson, so the clustering is "
                    "complete.",
                    "0 tacsons were formed from 0 elements.",
                    "The next key ends the program."}},
        ExplainRow{"RangeOne",
                   {"2\n", "1\n", "0.9\n"},
                   {1, 1},
                   1,
                   {},
                   {"2 numbers were drawn at random, each from 1 to 1, the "
                    "Range.",
                    type_it,
                    "The coefficient is 0.9: each new radius is the last one "
                    "times it.",
                    "M[data], the middle of 1 to 2, puts the first interval's "
                    "center at 1.",
                    "Its radius is Rmin = (Range + 1) / 2 = (1 + 1) / 2 = 1, "
                    "truncated.",
                    whole_range, entry_format("02=01", 2, 1),
                    "The radius has come to 0, and an interval that small "
                    "holds no element:",
                    "the 2 elements left stay without a tacson, listed above.",
                    "0 tacsons were formed from 2 elements.",
                    "The next key ends the program."}}),
    [](const auto& info) { return std::string(info.param.name); });

// Two columns leave no room for "-- " and a word: the lines are as wide
// as the least room, which the window wraps, and nothing is lost.
TEST_F(ExplainRun, AtTwoColumnsLosesNothing) {
  // Set before the stage runs, since the lines are wrapped to the width as they are shown.
  script.width = 2;
  listeners::Explanations explanations;
  events::add_listener(explanations);
  // Dat_Create reads the count and the Range. The coefficient is read by Forel, which is not
  // called here.
  script.lines = {"-5\n", "10\n", "0.9\n"};
  // With this stage alone and a count below 1, the sentence about the empty list is the only one
  // explained.
  Dat_Create(state);
  const std::vector<std::string> lines = explained(screen());
  // The lines are joined again with one space each, so a lost or split word would show. The last
  // line gets a space as well, hence the one that ends the expected text.
  std::string joined;
  for (const std::string& line : lines) {
    // explained has already cut off the "-- ", so the ten characters are text alone; "A count of"
    // would just fit.
    EXPECT_LE(line.size(), 10u) << line;
    joined += line + " ";
  }
  EXPECT_EQ(joined, "A count of -5 draws no number: the list is empty. ");
}

}  // namespace
