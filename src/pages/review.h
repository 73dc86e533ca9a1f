// Looking back at the pauses already shown (--review), and pausing for a
// while only (--delay): which key does what at which page, the keys that a
// held key sends too many of, and the status line of a page looked back
// at. Pure: the console reads the keys and draws the pages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "input/scan.h"

namespace rules {

// The pages are counted among those kept, from the oldest whose page is
// whole (oldest) to the pause that waits now (live).
struct Turn {
  enum What {
    go_on,   // the key is the live pause's, and does what it always does
    ignore,  // the key does nothing
    show,    // page is shown, live for the live pause back
  } what;
  std::size_t page = 0;
};

// What key does with page at on the screen: live when no page is looked
// back at. No key goes on from a page looked back at.
Turn turn(Key key, std::size_t at, std::size_t oldest, std::size_t live);

// Right, PageDown, f and Space: one page forward.
bool is_forward(Key key);

// Once the live pause is back, forward keys that come less than this apart
// are dropped: a held Right stops there instead of running on. So are
// forward keys that were already there when the live pause was drawn
// (waiting), however long that took: one burst on a busy machine.
constexpr int64_t held_key_ms = 250;
bool drop_held(Key key, bool forward_before, bool waiting, int64_t ms_since_it);

// The status line of page pause of live (the live pause's number) for a
// window columns wide: plain text, cut to whole phrases, short of the last
// column. first: the run's first pause; oldest: the oldest kept, when
// older ones are gone.
std::string status_line(long pause, long live, bool first, bool oldest,
                        int columns);

}  // namespace rules
