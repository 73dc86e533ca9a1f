// The built program, fed through a pipe, compared byte for byte.
#include <sys/wait.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "process.h"
#include "text.h"

namespace {

using test::entries;
using test::run_forel;

// With Range 1 the value drawn can only be 1, so this text holds whatever the seed and can be
// compared whole. It stops at the prompt with no newline, because the text that follows begins
// with a form feed of its own.
const char* const sample_of_ones =
    "\f\nNumber of elements: \nRange 1... "
    "\nRandomizing Data creating: N=7; Range=1--1 ..."
    "\nComplite (press any key for continue).\n"
    "Data printing... \n"
    "  01=01  02=01  03=01  04=01\n"
    "  05=01  06=01  07=01\n"
    "Complite (press any key for continue).";

TEST(Binary, AnnouncesAndListsTheSample) {
  // The seven values of a Range of 100 depend on the seed, so the exact comparison ends at the
  // first entry's "01=" and the rest is only counted.
  const test::Result r = run_forel("7\n100\nkk");
  ASSERT_TRUE(test::exited_with(r, 0));
  // rfind with position 0 can match only at the very start, so it gives 0 or npos and never finds
  // the text further on.
  EXPECT_EQ(r.out.rfind("\f\nNumber of elements: \nRange 1... "
                        "\nRandomizing Data creating: N=7; Range=1--100 ..."
                        "\nComplite (press any key for continue).\n"
                        "Data printing... \n  01=",
                        0),
            0u);
  // The prompt word comes twice: first at index 84, after the announcement, then after the
  // listing. Searching from 120 skips the first, so the cut falls just behind the listed entries.
  const std::string listing = r.out.substr(0, r.out.find("Complite", 120));
  EXPECT_EQ(entries(listing).size(), 7u);
  EXPECT_EQ(r.err, "");
}

TEST(Binary, WholeRunWithRangeOne) {
  // The input ends after the Range, so neither keys nor a coefficient are given. M, 1.5, truncates
  // to center 1, which holds all seven values. The run then stops at radius 0 before it forms a
  // tacson, and the seven are listed again as left.
  const test::Result r = run_forel("7\n1\n");
  ASSERT_TRUE(test::exited_with(r, 0));
  EXPECT_EQ(r.out, std::string(sample_of_ones) +
                       "\f\nForel tacsonomy produsing..."
                       "\nTakson koeficient = "
                       "\nM[data]=1.500000"
                       "\nTacson with minimal radius Rmin=1."
                       "\nTacson: \n"
                       "  01=01  02=01  03=01  04=01  05=01\n"
                       "  06=01  07=01"
                       "\n7 Elements in tacson. "
                       "\nComplite (press any key for continue).\n"
                       "\f\nTacsons creating complite."
                       "\nList of All Tacsons: "
                       "\nStopped at radius 0. Left without tacsons: \n"
                       "  01=01  02=01  03=01  04=01  05=01\n"
                       "  06=01  07=01");
}

// M and Rmin come from the Range alone, so they are printed even for no elements: Range 5 gives
// 3.5 and 3. With nothing left to group, the final list stays empty and has no "Stopped at radius"
// line.
TEST(Binary, WholeRunWithNoElements) {
  const test::Result r = run_forel("0\n5\n");
  ASSERT_TRUE(test::exited_with(r, 0));
  EXPECT_EQ(r.out,
            "\f\nNumber of elements: \nRange 1... "
            "\nRandomizing Data creating: N=0; Range=1--5 ..."
            "\nComplite (press any key for continue).\n"
            "Data printing... \n\nComplite (press any key for continue)."
            "\f\nForel tacsonomy produsing...\nTakson koeficient = "
            "\nM[data]=3.500000\nTacson with minimal radius Rmin=3."
            "\nTacson: \n\n0 Elements in tacson. "
            "\nComplite (press any key for continue).\n"
            "\f\nTacsons creating complite.\nList of All Tacsons: ");
}

struct EntryCase {
  const char* input;
  const char* announcement;
};

class BinaryEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(BinaryEntry, ReadsByTheRules) {
  const test::Result r = run_forel(GetParam().input);
  ASSERT_TRUE(test::exited_with(r, 0));
  EXPECT_NE(r.out.find(GetParam().announcement), std::string::npos) << r.out;
}

// A number ends at the first character that cannot belong to it, and the next read goes on from
// there: "7.5" gives 7, then ".5" gives a Range of 0, and the 100 is not reached. Values wrap to
// 16 bits, so 65541 becomes 5 and 70000 becomes 4464, while a count of 500 is cut to 100.
INSTANTIATE_TEST_SUITE_P(
    Rules, BinaryEntry,
    ::testing::Values(EntryCase{"010\n5\n", "N=8; Range=1--5 ..."},
                      EntryCase{"0x1A\n5\n", "N=26; Range=1--5 ..."},
                      EntryCase{"7.5\n100\n0.5\n", "N=7; Range=1--0 ..."},
                      EntryCase{"12abc\n100\n", "N=12; Range=1--0 ..."},
                      EntryCase{"\n\n   \n7\n\n\n3\n", "N=7; Range=1--3 ..."},
                      EntryCase{"65541\n70000\n", "N=5; Range=1--4464 ..."},
                      EntryCase{"-3\n-7\n", "N=-3; Range=1---7 ..."},
                      EntryCase{"+4\n+2", "N=4; Range=1--2 ..."},
                      EntryCase{"7 100\n", "N=7; Range=1--100 ..."},
                      EntryCase{"500\n9\n", "N=100; Range=1--9 ..."},
                      EntryCase{"", "N=100; Range=1--0 ..."},
                      // Range 5 gives Rmin 3; the coefficient 0.5 then
                      // makes the first radius 1, where 0.9 would make 2.
                      EntryCase{"3 5 0.5\n", "Tacson with radius R=1,"},
                      EntryCase{"3\n5\nkk0.5\n", "Tacson with radius R=1,"}));

TEST(Binary, AWholeRunAccountsForEveryElement) {
  for (int seed = 1; seed <= 5; seed++) {
    const test::Result r =
        run_forel("100\n100\nkkkk0.9\n", {"--seed", std::to_string(seed)});
    ASSERT_TRUE(test::exited_with(r, 0));
    ASSERT_NE(r.out.find("\nList of All Tacsons: "), std::string::npos);
    const std::vector<int> sample = test::listed_sample(r.out);
    ASSERT_EQ(sample.size(), 100u);
    // Vector equality covers order and duplicates, so an element that is lost, reported twice or
    // moved fails here.
    EXPECT_EQ(sample, test::reported(r.out));
  }
}

struct EscapeCase {
  const char* name;
  const char* input;
  int taxon_views;  // shown before the Escape
};

class BinaryEscape : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(BinaryEscape, AtATaxonViewEndsTheRunThere) {
  const test::Result r = run_forel(GetParam().input);
  ASSERT_TRUE(test::exited_with(r, 0));
  const std::string view_end =
      "Elements in tacson. \nComplite (press any key for continue).\n";
  // Without this check a shorter output would make the subtraction below wrap around, and substr
  // would throw instead of failing the test.
  ASSERT_GE(r.out.size(), view_end.size());
  EXPECT_EQ(r.out.substr(r.out.size() - view_end.size()), view_end);
  // The view of the whole range says "with minimal radius", so it is not counted, which is why
  // that case expects 0.
  EXPECT_EQ(test::count(r.out, "Tacson with radius"), GetParam().taxon_views);
  EXPECT_EQ(r.out.find("Center of weight"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Views, BinaryEscape,
    ::testing::Values(EscapeCase{"WholeRange", "5\n100\nkk0.9\nk\x1b", 0},
                      EscapeCase{"FirstTaxon", "5\n100\nkk0.9\nkk\x1b", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Here the Escape byte is followed by "[A", as a cursor key sends it. The run must reach the final
// list, so the byte alone may not decide before what follows it is looked at.
TEST(Binary, ACursorKeyOnAPipeIsNotEscape) {
  const test::Result r = run_forel("5\n100\nkk0.9\nk\x1b[A");
  ASSERT_TRUE(test::exited_with(r, 0));
  EXPECT_NE(r.out.find("List of All Tacsons"), std::string::npos);
}

}  // namespace
