#include "console/console.h"

#include <cstdlib>

#include "rules/printable.h"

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
  std::string pending_output;
  std::string_view pending_undo;  // what the pending output needs undone
  NumberReader reader;
  std::string pause_hint;
  EntryWatcher* entry_watcher = nullptr;
  bool straight_through = false;
  char last_sent = '\n';  // the last byte of the output that went out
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
std::string& pending_output() { return console.pending_output; }
}  // namespace detail

void connect(Device& device, Generator& generator) {
  console = Console{};
  console.device = &device;
  console.generator = &generator;
  console.pending_output.reserve(1 << 16);
}

void flush() {
  if (console.pending_output.empty()) return;
  console.device->write(console.pending_output, console.pending_undo);
  console.last_sent = console.pending_output.back();
  console.pending_output.clear();
  console.pending_undo = {};
}

void clrscr() {
  console.pending_output +=
      console.straight_through ? "\f" : console.device->clear_code();
}

Output& operator<<(Output& output, std::string_view text) {
  console.pending_output += text;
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

// A straight run's waits take a key of their own: an ordinary one.
constexpr int straight_through_key = ' ';

int getch() {
  flush();
  if (console.straight_through) return straight_through_key;
  return console.device->read_key();
}

int listing_pause() {
  if (console.pause_hint.empty() || console.straight_through) return getch();
  flush();
  return console.device->read_key_with_hint(console.pause_hint);
}

void exit(int status) {
  flush();
  console.device->quit(status);
  std::exit(status);  // not reached: quit does not return
}

void randomize() { console.generator->randomize(); }

int random(int num) { return random_from(*console.generator, num); }

int random_from(Generator& generator, int num) {
  return random_of(generator.next() & 0x7FFF, num);
}

int random_of(int r, int num) { return r * num / 32768; }

void answered(std::string_view text, double value) {
  console.pending_output += text;
  console.pending_output += '\n';
  EntryRecord entry;
  entry.value = value;
  entry.number = rules::printable(text, 20);
  tell_watcher(entry);
}

void run_straight_through() { console.straight_through = true; }

void print(std::string_view text, std::string_view undo) {
  console.pending_output += text;
  if (!undo.empty()) console.pending_undo = undo;
}

bool at_line_start() {
  const std::string& pending = console.pending_output;
  return (pending.empty() ? console.last_sent : pending.back()) == '\n';
}

int columns() { return console.device->columns(); }

void set_pause_hint(std::string_view hint) { console.pause_hint = hint; }

void watch_entries(EntryWatcher* watcher) { console.entry_watcher = watcher; }

}  // namespace con
