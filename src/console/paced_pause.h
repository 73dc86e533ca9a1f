// The console's waits that are more than one key: looking back at the
// pauses already shown (--review) and the pause that goes on by itself
// (--delay). Only the console's services call them.
#pragma once

#include <string_view>

#include "console/console.h"
#include "pages/pages.h"

namespace con::detail {

// What a paced pause works over: the device, the record of pages (none
// when it is not kept), and what the options asked for.
struct PauseSetting {
  Device& device;
  const rules::PageRecord* pages;
  bool review;
  int delay_ms;           // none when below 0
  std::string_view hint;  // the listing pause's hint, shown while it waits
};

// The key of the live pause, with the hint shown at a listing's (not at a
// prompted wait); timeout_ms below 0 waits for ever.
rules::Key read_live_key(Device& device, std::string_view hint, bool prompted,
                         int timeout_ms);

// A pause that may look back, or that goes on by itself after delay_ms:
// the key that ended it, or, when the time ran out, the ordinary key that
// stands for none.
int paced_pause(const PauseSetting& setting, bool prompted);

}  // namespace con::detail
