// The picture listener: what it prints for a view and for the report, in
// colour and without, and the undo it registers for its colour.
#include <string>
#include <vector>

#include <gtest/gtest.h>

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
      .taxon = 0, .values = values, .range = 10, .center = 5, .radius = 1});
  EXPECT_EQ(screen(),
            "\n\n1 | .  \x1b[1;32m:\x1b[0m   . | 10"
            "\n       \x1b[1;31m^\x1b[0m");
  EXPECT_EQ(script.undo, "\x1b[0m");
}

TEST_F(PictureListener, WithoutColourPrintsNoCodeAndNeedsNoUndo) {
  listeners::Pictures pictures(false);
  pictures.heard(events::ViewShown{
      .taxon = 0, .values = values, .range = 10, .center = 5, .radius = 1});
  EXPECT_EQ(screen(), "\n\n1 | .  :   . | 10\n       ^");
  EXPECT_EQ(script.undo, "");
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
  EXPECT_EQ(screen(), "\n\n1 | .  :   . | 10\n   [^]         ^2");
}

}  // namespace
