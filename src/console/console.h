// Console and random services: all the stages and the listeners know of
// the platform. Output, number entries, keys, the clock and random numbers.
//
// The stages call the services at the top of this header, named as the
// program has always called them. Underneath, the services talk to a Device
// (standard input and output, or a script in the tests) and a Generator
// (the ISO C sample generator, or chosen values in the tests).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "input/entry.h"
#include "input/scan.h"
#include "pages/pages.h"
#include "text/formatting.h"

namespace con {

using rules::key_escape;

// ---- Services for the stages -------------------------------------------

void clrscr();
// Formatted output: %d, %.2d and %f only, checked where the call is
// written (rules::Format).
template <class... Args>
void printf(rules::Format<std::type_identity_t<Args>...> format, Args... args);
int getch();  // one key, without echo; Escape gives key_escape
[[noreturn]] void exit(int status);
void randomize();
int random(int num);  // (r * num) / 32768 for a 15-bit r

// The pause after every 50th entry of a listing: a key, as getch, with the
// pause hint shown meanwhile where the device can show it.
int listing_pause();

// An entry answered on the command line instead of read: shown as if it
// were typed, the text and a line end, and told to the entry watcher.
void answered(std::string_view text, double value);

// `cout << text` writes text; `cin >> v` reads a number by the entry rules.
struct Output {};
struct Input {};
extern Output cout;
extern Input cin;
Output& operator<<(Output& output, std::string_view text);
Input& operator>>(Input& input, int16_t& value);
Input& operator>>(Input& input, float& value);

// ---- Services for the listeners ----------------------------------------

// Text in the output, where the stages are. undo: what the screen needs
// should the program end while the text goes out; a constant, such as
// escapes::sgr_reset, since it is kept until the output goes out.
void print(std::string_view text, std::string_view undo = {});
// A run straight through (--batch): no wait reads a key or waits, and a
// clear is a form feed, so the whole run stays in the scrollback.
void run_straight_through();
// Whether the output so far ends a line (or is empty).
bool at_line_start();
// How many bytes the listeners have printed so far: whether anything of
// theirs stands between two lines of a stage.
std::size_t listener_bytes();
// How wide a line may be: the window's width on a terminal, else 80.
int columns();
// How many rows the window has on a terminal; 0 off one.
int rows();
// What a listing pause shows while it waits; none when empty.
void set_pause_hint(std::string_view hint);
// Whether the next number entry will read a line typed for it: not when
// what is left of the last line already holds its number (as ".5" after
// "20.5"), nor once an entry has failed.
bool next_entry_is_typed();
// The seed of the random numbers, once randomize() has drawn it (from the
// clock, or as --seed fixed it): what makes the run again. None where the
// generator cannot say.
std::optional<uint32_t> seed();
// The random numbers from here on are those of seed, as from a generator
// seeded with it (--start-seed); seed() still names the first.
void reseed(uint32_t seed);

// Told how every number entry went, once it is read.
class EntryWatcher {
 public:
  virtual ~EntryWatcher() = default;
  virtual void entry_read(const rules::EntryRecord& entry) = 0;
};
void watch_entries(EntryWatcher* watcher);  // one at a time; null for none

// ---- The record of pages -----------------------------------------------
//
// Kept, the record holds what went out, wait by wait (pages/pages.h): for
// every wait, a prompted one or a listing's silent pause, the bytes sent
// since the wait before, each piece marked with its source. The dialogue
// is what the stages print and the echo of the lines typed at entries
// (lines that nothing echoed, a pipe's, are marked typed); what the
// listeners print through print() is marked listener; a clear is marked
// where it falls, with the bytes it was sent as. So a page, what was on
// the screen at a wait, is everything since the last clear before it
// (PageRecord::page), and the dialogue printed since the wait before is a
// wait's dialogue and echo pieces. The waits of --batch and of a pipe are
// recorded as well. Hints at pauses and pages drawn again are the
// device's, and not recorded. Within PageRecord::cap: past it, the oldest
// waits are dropped, and the numbers of the others stay.

// Keeps the record from now on, every wait within the cap, to look back
// at; before the first output, for whole pages.
void keep_pages();
// The record; empty unless kept.
const rules::PageRecord& pages();

// Told at every wait, as it comes, of the wait's record (which the record
// may drop later), before its key is read.
class PageWatcher {
 public:
  virtual ~PageWatcher() = default;
  virtual void waited(const rules::WaitRecord& wait) = 0;
};
// Keeps the record, null for none; only its newest wait, unless the
// record is kept to look back at as well (keep_pages).
void watch_pages(PageWatcher* watcher);

// ---- Pausing -----------------------------------------------------------

// --review: at every pause, the pauses already shown can be looked back
// at and forward again, where the device can draw them again (keys typed
// at a terminal on a screen that takes escape codes); elsewhere nothing
// changes. The keys are pages/review.h's; no key continues the run from a
// page looked back at, and the live pause comes back exactly as it was.
void review_pauses();
// --delay: every pause goes on by itself after ms, unless a key comes
// first, where the device waits for typed keys; looking back stops the
// clock, and it starts again when the live pause is back.
void continue_after(int ms);

// ---- What the services need underneath ----------------------------------

class Device {
 public:
  virtual ~Device() = default;
  virtual std::string_view clear_code() = 0;  // what clears the screen
  // undo: what to write, should the program end midway, for the screen to
  // be as it was before bytes; empty when nothing.
  virtual void write(std::string_view bytes, std::string_view undo) = 0;
  // Before an entry's prompt goes out, so that what is typed after the
  // prompt shows: a terminal enters line mode, and stays in it until a
  // key wait needs key mode.
  virtual void start_entry() {}
  // The next line for a number entry, with its '\n' when it has one.
  // False at end of input.
  virtual bool read_line(std::string& line) = 0;
  // Whether the lines read show as they are typed (a terminal echoes).
  virtual bool echoes_lines() { return false; }
  // The next key; at end of input an ordinary key, never Escape.
  virtual int read_key() = 0;
  // The same, with hint shown while the key is awaited and erased when it
  // comes, where the device can do that.
  virtual int read_key_with_hint(std::string_view /*hint*/) {
    return read_key();
  }
  // The next key named, for a wait that may look back or go on by itself:
  // where keys are typed, awaited at most timeout_ms (for ever when
  // negative), and no key in time is an ordinary key too.
  virtual rules::Key read_named_key(int /*timeout_ms*/) { return read_key(); }
  virtual rules::Key read_named_key_with_hint(std::string_view /*hint*/,
                                              int timeout_ms) {
    return read_named_key(timeout_ms);
  }
  virtual void quit(int status) = 0;    // must not return to the stage
  virtual int columns() { return 80; }  // how wide a line may be
  virtual int rows() { return 0; }      // the window's, on a terminal

  // Drawing pages again: keys typed at a terminal, on a screen that takes
  // escape codes.
  virtual bool redraws_pages() { return false; }
  // The screen cleared and page drawn on it, and status on its top row
  // when not empty, the cursor put back where page leaves it. undo: as for
  // write.
  virtual void draw_page(std::string_view /*page*/, std::string_view /*undo*/,
                         std::string_view /*status*/) {}
  // A steady clock, in milliseconds.
  virtual int64_t milliseconds() { return 0; }
  // How often the program has been stopped and gone on (Ctrl-Z and fg):
  // the screen may have been written over meanwhile.
  virtual long stops() { return 0; }
  // Where the input stands, in bytes: how much the lines and keys have
  // taken so far, and how much more is there already, unread (a
  // terminal's queue included). Keys that were there when a page went out
  // were typed before it showed, however long it took to draw.
  virtual std::size_t input_taken() { return 0; }
  virtual std::size_t input_there() { return 0; }
};

class Generator {
 public:
  virtual ~Generator() = default;
  virtual void randomize() = 0;  // seed, once per run
  virtual int next() = 0;        // uniform in 0..32767
  // From here on, the numbers of seed, as a generator seeded with it.
  virtual void reseed(uint32_t seed) = 0;
  // The seed randomize() took, where there is one to tell.
  virtual std::optional<uint32_t> seed() const { return std::nullopt; }
};

// The ISO C standard's sample rand(): 15 bits of a 32-bit linear
// congruential generator, the same on every machine.
class IsoRandom final : public Generator {
 public:
  using SeedSource = uint32_t (*)();
  explicit IsoRandom(SeedSource seed_source) : seed_source_(seed_source) {}
  // Seeded as --seed N seeds a run, for runs made side by side.
  explicit IsoRandom(uint32_t seed) : seed_source_(nullptr) { fix_seed(seed); }
  // randomize() then uses this seed instead of asking the seed source.
  void fix_seed(uint32_t seed) {
    fixed_ = true;
    state_ = seed;
  }
  void randomize() override {
    if (!fixed_) state_ = seed_source_();
    seed_ = state_;
  }
  std::optional<uint32_t> seed() const override { return seed_; }
  void reseed(uint32_t seed) override { state_ = seed; }
  int next() override {
    state_ = state_ * 1103515245u + 12345u;
    return static_cast<int>((state_ / 65536) % 32768);
  }

 private:
  SeedSource seed_source_;
  bool fixed_ = false;
  uint32_t state_ = 1;
  std::optional<uint32_t> seed_;  // once randomized
};

// Routes the services to device and generator, with an empty output buffer,
// a fresh number reader (not failed, nothing left of a line), no pause
// hint and no entry watcher.
void connect(Device& device, Generator& generator);
// Sends what the services have buffered; before every wait, and at exit.
void flush();

// (r * num) / 32768 in 32-bit arithmetic, which holds it, since r is at
// most 32767 and |num| at most 65536 (the stages pass 16-bit counts).
int random_of(int r, int num);
// random(num) from a generator of one's own, as random draws it from the
// console's.
int random_from(Generator& generator, int num);

namespace detail {

// Where the output collects until the next flush: bytes written in place,
// in one block that grows only when the output between two waits
// outgrows it.
class PendingOutput {
 public:
  // Room for n more bytes at the end; commit(end) keeps those written
  // there, up to end.
  char* room(std::size_t n) {
    if (capacity_ - size_ < n) grow(n);
    return bytes_.get() + size_;
  }
  void commit(const char* end) {
    size_ = static_cast<std::size_t>(end - bytes_.get());
  }
  void append(std::string_view text) {
    commit(std::copy(text.begin(), text.end(), room(text.size())));
  }
  void append(char c) {
    *room(1) = c;
    size_++;
  }
  void reserve(std::size_t n) { room(n); }

  std::string_view view() const { return {bytes_.get(), size_}; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  char back() const { return bytes_[size_ - 1]; }
  void clear() { size_ = 0; }

 private:
  void grow(std::size_t n);

  std::unique_ptr<char[]> bytes_;
  std::size_t size_ = 0, capacity_ = 0;
};

PendingOutput& pending_output();  // where printf writes

}  // namespace detail

// Inlined, so that the format's pieces are constants where it is written,
// and written straight into the pending output.
template <class... Args>
[[gnu::always_inline]] inline void printf(
    rules::Format<std::type_identity_t<Args>...> format, Args... args) {
  detail::PendingOutput& output = detail::pending_output();
  output.commit(rules::write_formatted<Args...>(
      output.room(rules::formatted_room<Args...>), format, args...));
}

}  // namespace con
