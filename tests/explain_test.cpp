// --explain through the built program: what each point of a run says,
// and that the explanations only add lines to the run without them.
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "process.h"
#include "text.h"

namespace {

// The run with every "\n-- ..." taken out, up to the next line break,
// form feed or the end.
std::string without_explanations(const std::string& explained) {
  // The result is built from the stretches between explanations, so text that is not an
  // explanation passes through unchanged.
  std::string plain;
  std::size_t from = 0;
  // The search pattern begins with a line break, so a "-- " in the middle of a line is left alone.
  // Each later search starts at the break that ended the last explanation, because that same break
  // may open the next one.
  for (std::size_t at = explained.find("\n-- "); at != std::string::npos;
       at = explained.find("\n-- ", from)) {
    // The break before "-- " is dropped with the explanation and the one after it is kept: "a\n--
    // b\nc" gives "a", then "\nc", so "a\nc".
    plain += explained.substr(from, at - from);
    // The search starts one past the explanation's own line break. From at itself it would find
    // that break again, and the loop would never move on.
    from = explained.find_first_of("\n\f", at + 1);
    // An explanation that ends the output has no break after it. With from at the size, the next
    // find returns npos and the last substr gives an empty string, where npos would make substr
    // throw.
    if (from == std::string::npos) from = explained.size();
  }
  // What follows the last explanation, or the whole text when there is none.
  return plain + explained.substr(from);
}

// The sentences explained, each of its "-- " lines within 80 columns.
std::vector<std::string> explanations(const std::string& explained) {
  std::vector<std::string> lines;
  // Going on from at + 1 is enough to find the following line, even when the break that ends this
  // explanation opens the next.
  for (std::size_t at = explained.find("\n-- "); at != std::string::npos;
       at = explained.find("\n-- ", at + 1)) {
    // A form feed ends an explanation as a line break does, so the start of a new screen is not
    // taken into its text.
    const std::size_t end = explained.find_first_of("\n\f", at + 1);
    // The 4 skips "\n-- ". When end is npos the length comes out far too large, and substr cuts it
    // to what is there.
    lines.push_back(explained.substr(at + 4, end - (at + 4)));
    // The 3 puts back the "-- " cut off above, so 77 bytes of text still pass. A longer line is
    // reported and the collecting goes on.
    EXPECT_LE(lines.back().size() + 3, 80u) << lines.back();
  }
  // Many expected sentences are longer than 80 columns and reach the output in several lines, so
  // the cases can only be compared with the sentences put together again.
  return test::sentences(lines);
}

// One run of forel and what its explanations must and must not say. The run has to end with status
// 0, even when its entries are bad.
struct ExplainCase {
  // Becomes the end of the test's name, so it must be unique and made of letters, digits and
  // underscores, as GoogleTest asks.
  const char* name;
  // The arguments without --explain, which the test adds itself. The word ONES stands for the path
  // of a data file written just before the run.
  std::vector<std::string> args;
  // All that is typed in the run. It may end early: an empty input is the end of input at the
  // first question.
  std::string input;
  std::vector<std::string> said;  // among the explanations, in this order
  // Compared as whole sentences, so an entry here has to be spelled exactly as the program would
  // write it, or it proves nothing.
  std::vector<std::string> unsaid = {};  // nowhere among them
};

// Gives a case a data file of its own when it asks for one, and removes it afterwards.
class Explains : public ::testing::TestWithParam<ExplainCase> {
 protected:
  // Runs after each case, also after a failed assertion. Most cases write no file; unlink then
  // fails, and its result is ignored.
  void TearDown() override { unlink(path_.c_str()); }
  // The stream is a temporary, closed at the end of its statement, so the bytes are in the file
  // before the path goes to the program.
  std::string data_file(const std::string& bytes) {
    std::ofstream(path_) << bytes;
    return path_;
  }
  // The process number keeps test processes that run side by side from writing each other's file.
  // Within one process the cases run in turn and can share the name.
  const std::string path_ =
      "/tmp/forel-explain-" + std::to_string(getpid()) + ".txt";
};

TEST_P(Explains, SayWhatEachStepDoes) {
  // A copy, because the parameter is const and the arguments are changed below.
  std::vector<std::string> args = GetParam().args;
  for (std::string& arg : args)
    if (arg == "ONES") arg = data_file("1 1 1 1 1 1 1 1 1 1 1 1 2\n");
  args.push_back("--explain");
  const test::Result r = test::run_forel(GetParam().input, args);
  // Without a normal end the output may be cut short, and the comparisons below would only bury
  // the real failure.
  ASSERT_TRUE(test::exited_with(r, 0));
  const std::vector<std::string> said = explanations(r.out);
  // Index of the first sentence not yet passed. The expected sentences are looked for from here
  // on, which is what checks their order.
  std::size_t from = 0;
  for (const std::string& line : GetParam().said) {
    // Other sentences may stand between two expected ones. One expected twice has to be said
    // twice, as the search starts after the last match.
    const auto at = std::find(said.begin() + from, said.end(), line);
    EXPECT_NE(at, said.end()) << line;
    // After a miss the position stays, so one missing sentence gives one failure and the ones
    // after it can still be found.
    if (at != said.end()) from = at - said.begin() + 1;
  }
  // Order does not matter here: the whole list is searched for each of them.
  for (const std::string& line : GetParam().unsaid)
    EXPECT_EQ(std::find(said.begin(), said.end(), line), said.end()) << line;
}

// The figures expected follow from the inputs. Range 20 gives radius 21 / 2 = 10, and 0.9 as a
// float is slightly less than 0.9, so 10 times it truncates to 8, not 9. 40000 kept in 16 bits is
// 40000 - 65536 = -25536, and 0x18000 keeps 0x8000, which is -32768. Range 32767 gives radius
// 16384, whose double is the first value past the limit. 1e39 is beyond a float and counts as the
// largest one, 3.4028235e+38. The cases with --seed and random numbers depend on the generator's
// exact sequence.
INSTANTIATE_TEST_SUITE_P(
    Runs, Explains,
    ::testing::Values(
        ExplainCase{
            "AWholeRun",
            {"--seed", "105"},
            "8\n20\nkk0.9\n",
            {"8 numbers were drawn at random, each from 1 to 20, the Range.",
             "The coefficient is 0.9: each new radius is the last one times "
             "it.",
             "M[data], the middle of 1 to 21, puts the first interval's "
             "center at 11.",
             "Its radius is Rmin = (Range + 1) / 2 = (20 + 1) / 2 = 10, "
             "truncated.",
             "Tacson 1: its radius is the last, 10, times the coefficient 0.9.",
             "10 x 0.9 = 8.999999761581421, truncated to 8.",
             "Its start center, 19, is a remaining element picked at random.",
             "The center of weight truncates to 17: the interval moves there.",
             "The next key shows the pass around 17.",
             "The same center of weight came twice, truncating to 17: the "
             "interval has settled.",
             "Its 4 elements become tacson 1; the next key takes them out of "
             "the data.",
             "4 elements are left without a tacson.",
             "Every element now belongs to a tacson.",
             "Every element belongs to a tacson, so the clustering is "
             "complete.",
             "2 tacsons were formed from 8 elements.",
             "The next key ends the program."}},
        ExplainCase{
            "ACountThatIsNoNumber",
            {},
            "abc\n",
            {"No number could be read from \"abc\": the count stays 100.",
             "A failed entry is for the whole run: every later entry "
             "fails too.",
             "An earlier entry failed, so the coefficient was not "
             "read: it stays 0.9."}},
        // A run straight through has no key to wait for at its end.
        ExplainCase{"AStraightRun",
                    {"--seed", "105", "--batch"},
                    "8\n20\n0.9\n",
                    {"2 tacsons were formed from 8 elements.",
                     "The report is the end: a run straight through waits "
                     "for no key."},
                    {"The next key ends the program."}},
        ExplainCase{"AnUnprintableEntry",
                    {},
                    "\x1b[31mred\n",
                    {"No number could be read from \"\\x1B[31mred\": the count "
                     "stays 100."}},
        ExplainCase{"ARangeThatIsNoNumber",
                    {},
                    "8\nx\n",
                    {"No number could be read from \"x\": the Range stays 0.",
                     "With a Range below 1, every one of the 8 numbers drawn "
                     "is 1 or less."}},
        ExplainCase{"ACountCut",
                    {"--seed", "1"},
                    "150\n10\n",
                    {"The list holds 100 numbers, so the count 150 is cut to "
                     "100."}},
        ExplainCase{"ACommaInTheCoefficient",
                    {"--seed", "1"},
                    "8\n20\nkk0,9\n",
                    {"\"0,9\" is read as the coefficient 0: reading stops at "
                     "\",\".",
                     "A coefficient of 0 or less makes every radius 0 or less: "
                     "no taxon can form.",
                     "The radius has come to 0, and an interval that small "
                     "holds no element:",
                     "the 8 elements left stay without a tacson, listed "
                     "above.",
                     "0 tacsons were formed from 8 elements."}},
        ExplainCase{"ACountBeyond16Bits",
                    {},
                    "40000\n100\n",
                    {"40000 does not fit in 16 bits, -32768 to 32767: its low "
                     "16 bits are kept, which make -25536.",
                     "A count of -25536 draws no number: the list is empty."}},
        ExplainCase{"ARangeBeyond16Bits",
                    {"--seed", "1"},
                    "3\n0x18000\n",
                    {"0x18000 does not fit in 16 bits, -32768 to 32767: its "
                     "low 16 bits are kept, which make -32768."}},
        // Exactly 32768 is already beyond 16 bits.
        ExplainCase{"ARadiusHeldAtTheBoundary",
                    {"--seed", "1"},
                    "3\n32767\nkk2\n",
                    {"16384 x 2 = 32768, beyond 32767, so the radius is held "
                     "at 32767."}},
        ExplainCase{"ARadiusHeld",
                    {"--seed", "1"},
                    "3\n100\nkk1e39\n",
                    {"50 x 3.4028235e+38 = 1.7014117331926443e+40, beyond "
                     "32767, so the radius is held at 32767."}},
        // 22 five times sums, in floats, to just below 110.
        ExplainCase{
            "TheFloatSumTruncatesLower",
            {"--data", FOREL_SOURCE "/data/close-pair.txt", "--seed", "5"},
            "kk0.5\n",
            {"Sum 110, count 5: 110 / 5 = 22.",
             "The screen shows 21.999998, not 22.000000: each value is "
             "multiplied by 1/5 held as a 32-bit float, 0.20000000298023224, "
             "and the products are added as floats.",
             "The same center of weight came twice, truncating to 21: "
             "the interval has settled."}},
        // The screen's 88.500008 is no exact 531 / 6 either.
        ExplainCase{
            "TheFloatSumShowsAbove",
            {"--data", FOREL_SOURCE "/data/three-groups.txt", "--seed", "1"},
            "kk0.5\n",
            {"Sum 531, count 6: 531 / 6 = 88.5.",
             "The screen shows 88.500008, not 88.500000: each value "
             "is multiplied by 1/6 held as a 32-bit float, "
             "0.1666666716337204, and the products are added as "
             "floats."}},
        // An exact sum says nothing of floats.
        ExplainCase{"AnExactSumSaysNoMore",
                    {"--seed", "105"},
                    "8\n20\nkk0.9\n",
                    {"Sum 71, count 4: 71 / 4 = 17.75."},
                    {"The screen shows 17.750000, not 17.750000: each value "
                     "is multiplied by 1/4 held as a 32-bit float, 0.25, and "
                     "the products are added as floats."}},
        ExplainCase{"TheCoefficientOneKeepsTheRadius",
                    {"--data", FOREL_SOURCE "/data/marks.txt", "--seed", "5",
                     "--radius", "10"},
                    "",
                    {"The coefficient is 1: every tacson keeps the same "
                     "radius.",
                     "Tacson 1: its radius, 10, was given on the command "
                     "line.",
                     "Tacson 2: with the coefficient 1, its radius stays 10."},
                    {"10 x 1 = 10, truncated to 10."}},
        // The example entry is one the run lists: here its seventh.
        ExplainCase{"TheEntryExampleIsTheRunsOwn",
                    {"--seed", "105"},
                    "8\n20\nkk0.9\n",
                    {"A listed entry such as 07=17 is position 7 in the data "
                     "list, and its value, 17; in the report, the number "
                     "before = counts a tacson's members."}},
        // The file answers the count and the Range, so the coefficient is
        // the first entry typed.
        ExplainCase{
            "WhatToTypeAfterAFile",
            {"--data", FOREL_SOURCE "/data/three-groups.txt", "--seed", "1"},
            "kk0.5\n",
            {"Type the coefficient, a number such as 0.9 written with "
             "a point, then Enter.",
             "The coefficient is 0.5: each new radius is the last one "
             "times it."}},
        // The Range 20.5 leaves .5 on its line, which answers the
        // coefficient at once: nothing is typed for it.
        ExplainCase{"NothingToTypeWhenTheLineHoldsIt",
                    {"--seed", "1"},
                    "3\n20.5\n",
                    {"The coefficient is 0.5: each new radius is the last one "
                     "times it."},
                    {"Type the coefficient, a number such as 0.9 written with "
                     "a point, then Enter."}},
        ExplainCase{
            "OneElementAndMany",
            {"--data", FOREL_SOURCE "/data/outliers.txt", "--seed", "1"},
            "kk0.5\n",
            {"Its 16 elements become tacson 1; the next key takes them "
             "out of the data.",
             "Its 1 element becomes tacson 3; the next key takes it "
             "out of the data."}},
        ExplainCase{"WhatToType",
                    {"--seed", "1"},
                    "3\n9\nkk0.9\n",
                    {"3 numbers were drawn at random, each from 1 to 9, the "
                     "Range.",
                     "Type the coefficient, a number such as 0.9 written with "
                     "a point, then Enter.",
                     "The coefficient is 0.9: each new radius is the last one "
                     "times it."}},
        ExplainCase{"AnEmptyCoefficient",
                    {"--seed", "1"},
                    "8\n20\nkk\n",
                    {"Nothing was typed for the coefficient (the input ended): "
                     "it stays 0.9."}},
        ExplainCase{"EndOfInputAtOnce",
                    {},
                    "",
                    {"Nothing was typed for the count (the input ended): it "
                     "stays 100."}},
        // Twelve 1s weigh in just below 1, so every taxon after the 2's
        // takes nothing, and the table fills.
        ExplainCase{"TheTableFills",
                    {"--data", "ONES", "--seed", "2"},
                    "kk1\n",
                    {"The 13 numbers come from the file; the Range is the "
                     "largest of them, 2.",
                     "Tacson 1 has no element, and nothing is taken out of "
                     "the data.",
                     "The table holds 99 tacsons, and it is full:",
                     "the 12 elements left stay without a tacson, listed "
                     "above.",
                     "98 of the 99 tacsons have no element.",
                     "At radius 1 only the center's value is inside; the "
                     "float sum of 12 values of 1 gave 0.9999999, so the "
                     "center fell to 0, off every element.",
                     "99 tacsons were formed from 13 elements."}}),
    [](const auto& info) { return std::string(info.param.name); });

// Every pass's arithmetic is recomputed from the members it lists: the
// bounds from its center and radius, the sum and the count from its
// entries, and the quotient, exact.
TEST(Explanations, ShowThePassArithmeticOfTheListedMembers) {
  // A fixed seed, so a failing run comes back when the test is repeated.
  std::mt19937 rng(31);
  // Counts the passes whose quotient was compared, for the check at the end.
  int passes = 0;
  for (int run = 0; run < 12; run++) {
    // Between 5 and 64 numbers with a Range of 1 to 200, so the count stays under the 100 that the
    // list holds.
    const test::Result r = test::run_forel(
        std::to_string(5 + rng() % 60) + "\n" +
            std::to_string(1 + rng() % 200) + "\nkk0." +
            std::to_string(1 + rng() % 9) + "\n",
        {"--seed", std::to_string(rng() % 1000), "--explain", "--batch"});
    ASSERT_TRUE(test::exited_with(r, 0));
    const std::string& out = r.out;
    // Opens each pass in the output; the radius follows it directly.
    const std::string heading = "\nTacson with radius R=";
    for (std::size_t at = out.find(heading); at != std::string::npos;
         at = out.find(heading, at + 1)) {
      // From here each position is searched from the one before it, which keeps the figures read
      // below to this pass and not an earlier one.
      const std::size_t r_at = at + heading.size();
      // stoi reads the leading digits and stops at the comma after them.
      const int radius = std::stoi(out.substr(r_at));
      // The 7 is the length of "center=".
      const std::size_t c_at = out.find("center=", r_at) + 7;
      const int center = std::stoi(out.substr(c_at));
      const std::size_t listing = out.find("Tacson: \n", c_at);
      const std::size_t count = out.find(" Elements in tacson.", listing);
      // Goes back to the start of the line with the count, so that the count is not read as one of
      // the entries.
      const std::size_t count_line = out.rfind('\n', count);
      const std::vector<int> members =
          test::entries(out.substr(listing, count_line - listing));
      long sum = 0;
      for (const int v : members) sum += v;
      // Searched from the count on, so this is the explanation of the pass just listed.
      const std::size_t said = out.find("\n-- Values above ", count);
      // Has to stop the test, since substr throws on npos.
      ASSERT_NE(said, std::string::npos);
      // Both bounds are exclusive: center 11 and radius 10 give "above 1 and below 21". The text
      // compared runs up to the next line break, so the sentence must fill its line exactly.
      EXPECT_EQ(out.substr(said, out.find('\n', said + 1) - said),
                "\n-- Values above " + std::to_string(center - radius) +
                    " and below " + std::to_string(center + radius) +
                    " are inside.");
      // An empty pass has its bounds checked but no quotient, and going on would divide by zero.
      if (members.empty()) continue;
      // Ends with the space after the equals sign, so the quotient starts right behind it.
      const std::string arithmetic =
          "\n-- Sum " + std::to_string(sum) + ", count " +
          std::to_string(members.size()) + ": " + std::to_string(sum) + " / " +
          std::to_string(members.size()) + " = ";
      // Compared at the very next line break, so the arithmetic has to follow the bounds with
      // nothing in between.
      ASSERT_EQ(
          out.compare(out.find('\n', said + 1), arithmetic.size(), arithmetic),
          0)
          << out.substr(said, 200);
      const std::size_t quotient = out.find('\n', said + 1) + arithmetic.size();
      // Signed, because with an unsigned size the sum would be converted to unsigned in % and /.
      const long size = static_cast<long>(members.size());
      // A sum that divides evenly, as 110 / 5 = 22, is compared as a whole number.
      if (sum % size == 0) {
        EXPECT_EQ(std::stol(out.substr(quotient)), sum / size);
      } else {
        // A quotient such as 100 / 3 has no last decimal, so its text can only come near. stod
        // stops at the full stop that ends the sentence.
        EXPECT_NEAR(std::stod(out.substr(quotient)),
                    static_cast<double>(sum) / size, 1e-6);
      }
      passes++;
    }
  }
  // If the heading's wording changed, the loop would find no pass and check nothing. This makes
  // that a failure.
  EXPECT_GT(passes, 20);
}

// Taking the explanations out gives back the run without them, byte for
// byte, with pictures or without.
TEST(Explanations, OnlyAddLines) {
  std::mt19937 rng(18);
  for (int run = 0; run < 40; run++) {
    // Kept in a variable because both runs must draw the same numbers, and a failure prints it.
    const std::string seed = std::to_string(rng() % 100000);
    // Counts of 0 to 109 and Ranges of 0 to 299 take in the odd cases too: no numbers at all, a
    // count above the 100 that the list holds, and a coefficient of 0.
    const std::string input = std::to_string(rng() % 110) + "\n" +
                              std::to_string(rng() % 300) + "\nkkkk0." +
                              std::to_string(rng() % 10) + "\n";
    for (const bool plot : {false, true}) {
      std::vector<std::string> args = {"--seed", seed};
      if (plot) args.push_back("--plot");
      // Runs before --explain is added, so the two runs differ in that one argument.
      const test::Result plain = test::run_forel(input, args);
      args.push_back("--explain");
      const test::Result explained = test::run_forel(input, args);
      ASSERT_TRUE(test::exited_with(explained, 0));
      // If --explain did nothing, the comparison below would hold all the same; this rules that
      // out.
      EXPECT_NE(explained.out, plain.out);
      // Fails if an explanation changes, moves or swallows even one byte of the run's own output,
      // such as the line break after it.
      EXPECT_EQ(without_explanations(explained.out), plain.out)
          << seed << " " << input;
    }
  }
}

}  // namespace
