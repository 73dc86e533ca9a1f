// Looking back at the pauses already shown (--review), and the pause that
// goes on by itself after a while (--delay): the waits that are more than
// one key, over the console's device and its record of pages.
#include "console/paced_pause.h"

#include <algorithm>
#include <optional>

#include "console/escapes.h"
#include "pages/review.h"

namespace con::detail {

// The key of the live pause, with the pause hint shown at a listing's.
rules::Key read_live_key(Device& device, std::string_view hint, bool prompted,
                         int timeout_ms) {
  if (prompted || hint.empty()) return device.read_named_key(timeout_ms);
  return device.read_named_key_with_hint(hint, timeout_ms);
}

namespace {

// Draws kept page i; with a status line, unless it is the live pause.
void draw(Device& device, const rules::PageRecord& pages, std::size_t i,
          std::size_t oldest) {
  const std::size_t live = pages.kept() - 1;
  const long number = pages.wait(i).number;
  const std::string status =
      i == live
          ? std::string()
          : rules::status_line(number, pages.wait(live).number, number == 1,
                               i == oldest, device.columns());
  // The pictures' colour may be on while the page goes out.
  device.draw_page(pages.page(i), escapes::sgr_reset, status);
}

struct KeyAt {
  rules::Key key;
  int64_t ms;
};

// From page at on, the pages the keys ask for, until the live pause is
// back on the screen: the key that brought it back, and when it came. The
// clock of --delay stands meanwhile, so the keys are awaited for ever.
KeyAt look_back(Device& device, const rules::PageRecord& pages, std::size_t at,
                std::size_t oldest) {
  const std::size_t live = pages.kept() - 1;
  draw(device, pages, at, oldest);
  long stops = device.stops();
  for (;;) {
    const rules::Key key = device.read_named_key(-1);
    const int64_t came = device.milliseconds();
    const rules::Turn turn = rules::turn(key, at, oldest, live);
    // A stop may have let the shell write over the page.
    if (turn.page != at || device.stops() != stops) {
      at = turn.page;
      draw(device, pages, at, oldest);
      stops = device.stops();
    }
    if (at == live) return {key, came};
  }
}

}  // namespace

int paced_pause(const PauseSetting& setting, bool prompted) {
  Device& device = setting.device;
  const bool review = setting.review && setting.pages && device.redraws_pages();
  const int delay = setting.delay_ms;
  int64_t started = device.milliseconds();
  long stops = device.stops();
  std::optional<int64_t> last_forward;  // since the live pause came back
  std::size_t there_until = 0;          // the input there when it came back
  for (;;) {
    // A stop starts the clock again, as a look back does.
    if (device.stops() != stops) {
      stops = device.stops();
      started = device.milliseconds();
    }
    int timeout = -1;
    if (delay >= 0) {
      // The clock counts whole milliseconds: the time left may be up to
      // one more than they say, and the pause never ends before its time.
      const int64_t left = started + delay - device.milliseconds() + 1;
      timeout = static_cast<int>(std::clamp<int64_t>(left, 0, delay));
    }
    const bool waiting = device.input_taken() < there_until;
    const rules::Key key =
        read_live_key(device, setting.hint, prompted, timeout);
    if (!review) return key.code;
    const int64_t came = device.milliseconds();
    if (rules::drop_held(key, last_forward.has_value(), waiting,
                         came - last_forward.value_or(came))) {
      last_forward = came;
      continue;
    }
    const std::size_t live = setting.pages->kept() - 1;
    const std::size_t oldest = setting.pages->oldest_page();
    const rules::Turn turn = rules::turn(key, live, oldest, live);
    if (turn.what == rules::Turn::go_on) return key.code;
    if (turn.what == rules::Turn::ignore) continue;
    const KeyAt back = look_back(device, *setting.pages, turn.page, oldest);
    last_forward.reset();
    if (rules::is_forward(back.key)) last_forward = back.ms;
    there_until = device.input_taken() + device.input_there();
    started = device.milliseconds();
    stops = device.stops();
  }
}

}  // namespace con::detail
