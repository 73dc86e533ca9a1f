// The one undo that every way out runs, against a recorded screen: what
// each way out writes, in which order, and that nothing is undone twice.
#include <cstddef>
#include <string>

#include <gtest/gtest.h>

#include "console/escapes.h"
#include "console/undo.h"

namespace {

namespace undo = con::undo;

std::string screen;

void record(const char* bytes, std::size_t length) {
  screen.append(bytes, length);
}

// Standard output taken for a terminal (a test's is not one, so it has no
// foreground to lose), standard input not: no settings change.
class Undo : public ::testing::Test {
 protected:
  void SetUp() override {
    screen.clear();
    undo::start(nullptr, false, true, record);
  }
};

const std::string hint = "  -- more";
const std::string erase = std::string(hint.size(), '\b') + "\x1b[K";
const std::string reset(escapes::sgr_reset);

TEST_F(Undo, AtTheEndErasesTheHintEndsColourThenTheLine) {
  undo::show_hint(hint);
  undo::colour_on(escapes::sgr_reset);
  undo::set_line_open(true);
  undo::at_end();
  EXPECT_EQ(screen, erase + reset + "\r\n");
  undo::at_end();  // a second way out finds nothing left to undo
  EXPECT_EQ(screen, erase + reset + "\r\n");
}

TEST_F(Undo, WhatIsOverNeedsNoUndo) {
  undo::show_hint(hint);
  undo::erase_hint();  // its key came
  undo::colour_on(escapes::sgr_reset);
  undo::colour_off();  // its output went out
  undo::set_line_open(false);
  EXPECT_EQ(screen, erase);
  screen.clear();
  undo::at_end();
  EXPECT_EQ(screen, "");
}

// Ctrl-Z takes the hint and the colour away; going on shows the hint
// again and keeps the colour's undo for the rest of its output.
TEST_F(Undo, AStopUndoesTheScreenAndGoingOnPutsItBack) {
  undo::show_hint(hint);
  undo::colour_on(escapes::sgr_reset);
  undo::set_line_open(true);
  undo::before_stop();
  EXPECT_EQ(screen, erase + reset);  // the line stays open: no "\r\n"
  screen.clear();
  undo::after_stop();
  EXPECT_EQ(screen, hint);
  screen.clear();
  undo::at_end();
  EXPECT_EQ(screen, erase + reset + "\r\n");
}

TEST_F(Undo, AStopWithNothingShownWritesNothing) {
  undo::before_stop();
  undo::after_stop();
  EXPECT_EQ(screen, "");
}

// A status line over a page looked back at: every way out erases it, the
// cursor put back, before the line is ended; a stop erases it too, and the
// next key draws the page again, so going on writes nothing.
TEST_F(Undo, AStatusLineIsErasedOnTheWayOut) {
  const std::string erase_status =
      "\x1b"
      "7\x1b[H\x1b[2K\x1b"
      "8";
  undo::show_status_line();
  undo::colour_on(escapes::sgr_reset);
  undo::set_line_open(true);
  undo::before_stop();
  EXPECT_EQ(screen, reset + erase_status);
  screen.clear();
  undo::after_stop();
  EXPECT_EQ(screen, "");
  undo::show_status_line();  // drawn again
  undo::at_end();
  EXPECT_EQ(screen, reset + erase_status + "\r\n");
  screen.clear();
  undo::show_status_line();
  undo::status_line_gone();  // the live pause drawn over it
  undo::at_end();
  EXPECT_EQ(screen, "");
}

// After a write error the screen gets nothing more.
TEST_F(Undo, ALostScreenGetsNothing) {
  undo::colour_on(escapes::sgr_reset);
  undo::set_line_open(true);
  undo::lose_screen();
  undo::at_end();
  EXPECT_EQ(screen, "");
}

}  // namespace
