// The picture listener: what it prints for a view and for the report, in
// colour and without, and the undo it registers for its colour.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "console/escapes.h"
#include "listeners/pictures.h"
#include "script.h"

namespace {

const std::vector<int16_t> values = {2, 5, 5, 9};

class PictureListener : public test::StageTest {};

// Values 1 to 10, a cell each: the members 5, 5 (two, ':') in the
// members' colour, the center in the center's colour, each closed at once.
TEST_F(PictureListener, ColoursTheMembersAndTheCenterExactly) {
  listeners::Pictures pictures(true);
  pictures.heard(events::ViewShown{
      .taxon = 1, .values = values, .range = 10, .center = 5, .radius = 1});
  EXPECT_EQ(screen(),
            "\n1 | .  \x1b[1;38;5;32m:\x1b[0m   . | 10"
            "\n      [\x1b[1;38;5;214m^\x1b[0m] ^5 R=1");
  EXPECT_EQ(script.undo, "\x1b[0m");
}

// The run's first picture, the whole-range view, has the scale and the
// legend under it; without colour, no code and no undo.
TEST_F(PictureListener, TheWholeRangeViewHasAScaleAndALegend) {
  listeners::Pictures pictures(false);
  pictures.heard(events::ViewShown{
      .taxon = 0, .values = values, .range = 10, .center = 5, .radius = 1});
  EXPECT_EQ(screen(),
            "\n1 | .  :   . | 10\n      [^]\n   1   5   10"
            "\n. : # 1, 2, 3+ elements  [ ] the interval's ends  ^ its "
            "center  < > past an end");
  EXPECT_EQ(script.undo, "");
}

// After a listing that did not end its line, a blank line comes first.
TEST_F(PictureListener, StandsOnLinesOfItsOwn) {
  listeners::Pictures pictures(false);
  con::printf("  01=05");
  pictures.heard(events::ViewShown{
      .taxon = 1, .values = values, .range = 10, .center = 5, .radius = 1});
  EXPECT_EQ(screen(), "  01=05\n\n1 | .  :   . | 10\n      [^] ^5 R=1");
}

// The views' two colours differ, and so do all the report's taxon
// colours (the report, a screen of its own, may share the views' hues).
TEST(PictureColours, EachDiffersFromTheOthers) {
  EXPECT_NE(escapes::sgr_members, escapes::sgr_center);
  for (std::size_t i = 0; i < std::size(escapes::sgr_taxa); i++)
    for (std::size_t j = i + 1; j < std::size(escapes::sgr_taxa); j++)
      EXPECT_NE(escapes::sgr_taxa[i], escapes::sgr_taxa[j]);
}

TEST_F(PictureListener, EachTaxonOfTheReportHasItsColour) {
  listeners::Pictures pictures(true);
  const std::vector<std::vector<int16_t>> members = {{2}, {5}, {9}};
  const std::vector<std::span<const int16_t>> taxa(members.begin(),
                                                   members.end());
  pictures.heard(events::Reported{.taxa = taxa, .left = {}, .range = 10});
  const std::string& out = screen();
  EXPECT_NE(out.find(std::string(escapes::sgr_taxa[0]) + "1\x1b[0m"),
            std::string::npos);
  EXPECT_NE(out.find(std::string(escapes::sgr_taxa[1]) + "2\x1b[0m"),
            std::string::npos);
  EXPECT_NE(out.find(std::string(escapes::sgr_taxa[2]) + "3\x1b[0m"),
            std::string::npos);
  EXPECT_EQ(out.find(escapes::sgr_members), std::string::npos);
  EXPECT_EQ(out.find(escapes::sgr_center), std::string::npos);
}

// A taxon's passes pile up in its picture; the next taxon starts afresh.
TEST_F(PictureListener, EachTaxonHasItsOwnPath) {
  listeners::Pictures pictures(false);
  for (const int center : {9, 5}) {
    pictures.heard(events::ViewShown{.taxon = 1,
                                     .values = values,
                                     .range = 10,
                                     .center = center,
                                     .radius = 2});
  }
  pictures.heard(events::TaxonStarted{.taxon = 2,
                                      .radius_given = false,
                                      .last_radius = 2,
                                      .kof = 1,
                                      .product = 2,
                                      .radius = 2,
                                      .center = 2});
  screen();
  script.screen.clear();
  pictures.heard(events::ViewShown{
      .taxon = 2, .values = values, .range = 10, .center = 2, .radius = 2});
  EXPECT_EQ(screen(), "\n\n1 | .  :   . | 10\n  <=^=] ^2 R=2");
}

// Seven passes: the picture keeps the last six, oldest first.
TEST_F(PictureListener, APathShowsTheLastSixPasses) {
  listeners::Pictures pictures(false);
  for (const int center : {1, 2, 3, 4, 5, 6, 7}) {
    screen();
    script.screen.clear();
    pictures.heard(events::ViewShown{.taxon = 1,
                                     .values = values,
                                     .range = 10,
                                     .center = center,
                                     .radius = 1});
  }
  // The interval lines follow the density line, each with its label last;
  // the current one carries its radius too.
  const std::string& out = screen();
  std::vector<std::string> labels;
  for (std::size_t at = out.find('\n', out.find("1 |"));
       at != std::string::npos; at = out.find('\n', at + 1)) {
    const std::string line =
        out.substr(at + 1, out.find('\n', at + 1) - at - 1);
    labels.push_back(line.substr(line.rfind('^') + 1));
  }
  EXPECT_EQ(labels,
            (std::vector<std::string>{"2", "3", "4", "5", "6", "7 R=1"}));
}

}  // namespace
