#include "console/console.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "console/paced_pause.h"
#include "text/printable.h"

namespace con {

Output cout;
Input cin;

namespace {

using rules::EntryRecord;
using rules::Scan;
using rules::ScanResult;

// The number reader: the line it took last, how far it has read it, and
// whether the input has failed, which is for the rest of the run.
struct NumberReader {
  std::string line;
  std::size_t at = 0;
  bool failed = false;
};

// Everything the services keep for a run.
struct Console {
  Device* device = nullptr;
  Generator* generator = nullptr;
  // All output collects here and goes out in one write before every wait.
  detail::PendingOutput pending_output;
  std::string_view pending_undo;  // what the pending output needs undone
  NumberReader reader;
  std::string pause_hint;
  EntryWatcher* entry_watcher = nullptr;
  bool straight_through = false;
  char last_sent = '\n';  // the last byte of the output that went out
  std::size_t listener_bytes = 0;
  // The record of pages, when kept, and where the pending output changes
  // source: each piece ends where the next begins.
  std::unique_ptr<rules::PageRecord> pages;
  std::vector<rules::Piece> pending_pieces;
  PageWatcher* page_watcher = nullptr;
  bool review = false;
  int delay_ms = -1;  // none
  // A straight run, the record kept or the waits paced: not a plain wait.
  bool waits_differ = false;
};

Console console;

// What was typed, from where the entry starts to the end of its line, as
// an explanation may show it.
std::string shown_entry(std::string_view line) {
  while (!line.empty() && rules::is_space(line.front())) line.remove_prefix(1);
  return rules::printable(line.substr(0, line.find_first_of("\r\n")), 20);
}

// The entry as the reader saw it: the rest of its line before the scan,
// and how far the scan went.
EntryRecord entry_record(std::string_view rest, const ScanResult& got) {
  EntryRecord entry;
  if (got.status == Scan::number) {
    std::string_view number = rest.substr(0, got.used);
    while (rules::is_space(number.front())) number.remove_prefix(1);
    entry.number = rules::printable(number, 20);
    entry.wrapped = got.wrapped;
    const std::string_view after = rest.substr(got.used);
    if (!after.empty() && !rules::is_space(after[0])) {
      entry.kind = EntryRecord::stopped;
      entry.typed = shown_entry(rest);
      entry.stop = rules::printable(after.substr(0, 1));
    }
  } else if (got.status == Scan::failed) {
    entry.kind = EntryRecord::not_a_number;
    entry.typed = shown_entry(rest);
  } else {
    entry.kind = EntryRecord::no_input;
  }
  return entry;
}

// The pending output up to here was of source.
// The record's work stays out of the way of the output's: it is called
// only with the record kept.
[[gnu::noinline, gnu::cold]] void end_piece(rules::Source source) {
  console.pending_pieces.push_back({source, console.pending_output.size()});
}

void record(rules::Source source, std::string_view bytes) {
  if (console.pages) console.pages->add(source, bytes);
}

// A line read at an entry, as a terminal shows it: the record holds what
// the screen showed, never the control bytes typed.
[[gnu::noinline, gnu::cold]] void record_line(const std::string& line) {
  record(console.device->echoes_lines() ? rules::Source::echo
                                        : rules::Source::typed,
         rules::echoed(line));
}

// The pending output into the record, as it goes out.
[[gnu::noinline, gnu::cold]] void record_pending() {
  std::size_t from = 0;
  const std::string_view pending = console.pending_output.view();
  for (const rules::Piece& piece : console.pending_pieces) {
    record(piece.source, pending.substr(from, piece.end - from));
    from = piece.end;
  }
  record(rules::Source::dialogue, pending.substr(from));
  console.pending_pieces.clear();
}

void tell_watcher(const EntryRecord& entry) {
  if (console.entry_watcher) console.entry_watcher->entry_read(entry);
}

// Reads from the device only when the rest of the line holds no number:
// only then is the entry started and the prompt sent. A failed reader
// reads nothing, so keys typed ahead stay for the waits that follow.
template <class T>
void read_number(T& value, ScanResult (*scan)(std::string_view, T&)) {
  NumberReader& reader = console.reader;
  if (reader.failed) {
    EntryRecord entry;
    entry.kind = EntryRecord::failed_before;
    tell_watcher(entry);
    return;
  }
  ScanResult got = scan(std::string_view(reader.line).substr(reader.at), value);
  if (got.status == Scan::need_more) {
    console.device->start_entry();
    flush();
    reader.at = 0;
    while (got.status == Scan::need_more &&
           console.device->read_line(reader.line)) {
      if (console.pages) record_line(reader.line);
      got = scan(reader.line, value);
    }
  }
  EntryRecord entry =
      entry_record(std::string_view(reader.line).substr(reader.at), got);
  if (got.status == Scan::number) {
    reader.at += got.used;
    entry.value = value;
  } else {
    reader.failed = true;
  }
  tell_watcher(entry);
}

}  // namespace

namespace detail {

void PendingOutput::grow(std::size_t n) {
  const std::size_t capacity = std::max(2 * capacity_, size_ + n);
  auto bytes = std::make_unique_for_overwrite<char[]>(capacity);
  std::copy_n(bytes_.get(), size_, bytes.get());
  bytes_ = std::move(bytes);
  capacity_ = capacity;
}

PendingOutput& pending_output() { return console.pending_output; }

}  // namespace detail

void connect(Device& device, Generator& generator) {
  console = Console{};
  console.device = &device;
  console.generator = &generator;
  console.pending_output.reserve(1 << 16);
}

void flush() {
  if (console.pages) [[unlikely]]
    record_pending();
  if (console.pending_output.empty()) return;
  console.device->write(console.pending_output.view(), console.pending_undo);
  console.last_sent = console.pending_output.back();
  console.pending_output.clear();
  console.pending_undo = {};
}

void clrscr() {
  const bool kept = console.pages != nullptr;
  if (kept) end_piece(rules::Source::dialogue);
  console.pending_output.append(
      console.straight_through ? "\f" : console.device->clear_code());
  if (kept) end_piece(rules::Source::clear);
}

Output& operator<<(Output& output, std::string_view text) {
  console.pending_output.append(text);
  return output;
}

Input& operator>>(Input& input, int16_t& value) {
  read_number(value, rules::scan_int);
  return input;
}

Input& operator>>(Input& input, float& value) {
  read_number(value, rules::scan_float);
  return input;
}

namespace {

// A straight run's waits take a key of their own: an ordinary one.
constexpr int straight_through_key = ' ';

// A wait with the record kept, or a paced one, or a straight run's.
[[gnu::noinline]] int recorded_or_paced_wait(bool prompted) {
  if (console.pages) {
    const rules::WaitRecord& wait = console.pages->close_wait(prompted);
    if (console.page_watcher) console.page_watcher->waited(wait);
  }
  if (console.straight_through) return straight_through_key;
  if (console.review || console.delay_ms >= 0)
    return detail::paced_pause(
        {*console.device, console.pages.get(), console.review, console.delay_ms,
         console.pause_hint},
        prompted);
  return detail::read_live_key(*console.device, console.pause_hint, prompted,
                               -1)
      .code;
}

}  // namespace

// A plain wait reads its key as it always has.
int getch() {
  flush();
  if (console.waits_differ) [[unlikely]]
    return recorded_or_paced_wait(true);
  return console.device->read_key();
}

int listing_pause() {
  flush();
  if (console.waits_differ) [[unlikely]]
    return recorded_or_paced_wait(false);
  if (console.pause_hint.empty()) return console.device->read_key();
  return console.device->read_key_with_hint(console.pause_hint);
}

void exit(int status) {
  flush();
  console.device->quit(status);
  std::exit(status);  // not reached: quit does not return
}

void randomize() { console.generator->randomize(); }

std::optional<uint32_t> seed() { return console.generator->seed(); }

void reseed(uint32_t seed) { console.generator->reseed(seed); }

int random(int num) { return random_from(*console.generator, num); }

int random_from(Generator& generator, int num) {
  return random_of(generator.next() & 0x7FFF, num);
}

int random_of(int r, int num) { return r * num / 32768; }

void answered(std::string_view text, double value) {
  console.pending_output.append(text);
  console.pending_output.append('\n');
  EntryRecord entry;
  entry.value = value;
  entry.number = rules::printable(text, 20);
  tell_watcher(entry);
}

void run_straight_through() {
  console.straight_through = true;
  console.waits_differ = true;
}

namespace {

[[gnu::noinline, gnu::cold]] void print_recorded(std::string_view text) {
  end_piece(rules::Source::dialogue);
  console.pending_output.append(text);
  end_piece(rules::Source::listener);
}

}  // namespace

void print(std::string_view text, std::string_view undo) {
  console.listener_bytes += text.size();
  if (console.pages) [[unlikely]]
    print_recorded(text);
  else
    console.pending_output.append(text);
  if (!undo.empty()) console.pending_undo = undo;
}

bool at_line_start() {
  const detail::PendingOutput& pending = console.pending_output;
  return (pending.empty() ? console.last_sent : pending.back()) == '\n';
}

std::size_t listener_bytes() { return console.listener_bytes; }

int columns() { return console.device->columns(); }

int rows() { return console.device->rows(); }

void set_pause_hint(std::string_view hint) { console.pause_hint = hint; }

bool next_entry_is_typed() {
  const NumberReader& reader = console.reader;
  float unused = 0;
  return !reader.failed &&
         rules::scan_float(std::string_view(reader.line).substr(reader.at),
                           unused)
                 .status == Scan::need_more;
}

void watch_entries(EntryWatcher* watcher) { console.entry_watcher = watcher; }

namespace {

void record_pages(bool older_waits) {
  if (!console.pages)
    console.pages = std::make_unique<rules::PageRecord>(older_waits);
  else if (older_waits)
    console.pages->keep_older_waits();
  console.waits_differ = true;
}

}  // namespace

void keep_pages() { record_pages(true); }

const rules::PageRecord& pages() {
  static const rules::PageRecord none;
  return console.pages ? *console.pages : none;
}

void watch_pages(PageWatcher* watcher) {
  // A watcher is told of each wait as it comes: it needs no older one.
  if (watcher) record_pages(false);
  console.page_watcher = watcher;
}

// The record is kept only where the pages can be drawn again.
void review_pauses() {
  console.review = true;
  console.waits_differ = true;
  if (console.device->redraws_pages()) keep_pages();
}

void continue_after(int ms) {
  console.delay_ms = ms;
  console.waits_differ = true;
}

}  // namespace con
