#include "console.h"

#include <cstdarg>
#include <cstdlib>
#include <optional>

#include "explain.h"
#include "formatting.h"
#include "plot.h"
#include "printable.h"
#include "words.h"

namespace con {

Output cout;
Input cin;

namespace {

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
  NumberReader reader;
  std::vector<rules::EntryRecord> entries;  // how each entry went
  Features features;
  bool clustering = false;  // a taxon has started
  int sample_size = 0;
  std::optional<GivenSample> sample;
};

Console console;

// The record of an entry that was not read, since an earlier one failed.
rules::EntryRecord failed_before() {
  rules::EntryRecord entry;
  entry.kind = rules::EntryRecord::failed_before;
  return entry;
}

// What was typed, from where the entry starts to the end of its line, as
// an explanation may show it.
std::string shown_entry(std::string_view line) {
  while (!line.empty() && rules::is_space(line.front())) line.remove_prefix(1);
  return rules::printable(line.substr(0, line.find_first_of("\r\n")), 20);
}

// The entry as the reader saw it: the rest of its line before the scan,
// and how far the scan went.
rules::EntryRecord entry_record(std::string_view rest, const ScanResult& got) {
  rules::EntryRecord entry;
  if (got.status == Scan::number) {
    std::string_view number = rest.substr(0, got.used);
    while (rules::is_space(number.front())) number.remove_prefix(1);
    entry.number = rules::printable(number, 20);
    entry.wrapped = got.wrapped;
    const std::string_view after = rest.substr(got.used);
    if (!after.empty() && !rules::is_space(after[0])) {
      entry.kind = rules::EntryRecord::stopped;
      entry.typed = shown_entry(rest);
      entry.stop = rules::printable(after.substr(0, 1));
    }
  } else if (got.status == Scan::failed) {
    entry.kind = rules::EntryRecord::not_a_number;
    entry.typed = shown_entry(rest);
  } else {
    entry.kind = rules::EntryRecord::no_input;
  }
  return entry;
}

// Reads from the device only when the rest of the line holds no number:
// only then is line mode set and the prompt sent. A failed reader reads
// nothing, so keys typed ahead stay for the waits that follow.
template <class T>
void read_number(T& value, ScanResult (*scan)(std::string_view, T&)) {
  NumberReader& reader = console.reader;
  if (reader.failed) {
    console.entries.push_back(failed_before());
    return;
  }
  ScanResult got = scan(std::string_view(reader.line).substr(reader.at), value);
  if (got.status == Scan::need_more) {
    console.device->line_mode(true);
    flush();
    reader.at = 0;
    while (got.status == Scan::need_more &&
           console.device->read_line(reader.line)) {
      got = scan(reader.line, value);
    }
    console.device->line_mode(false);
  }
  rules::EntryRecord entry =
      entry_record(std::string_view(reader.line).substr(reader.at), got);
  if (got.status == Scan::number) {
    reader.at += got.used;
    entry.value = value;
  } else {
    reader.failed = true;
  }
  console.entries.push_back(std::move(entry));
}

}  // namespace

void connect(Device& device, Generator& generator) {
  console = Console{};
  console.device = &device;
  console.generator = &generator;
}

void enable(const Features& features) { console.features = features; }

void give_sample(GivenSample sample) { console.sample = std::move(sample); }

const GivenSample* given_sample() {
  return console.sample ? &*console.sample : nullptr;
}

namespace {

// How a span looks: the interval's members bold green, the center bold
// red, and each taxon one of six colours in turn.
std::string_view sgr_of(const rules::Span& span) {
  static constexpr std::string_view taxa[] = {
      "\x1b[31m", "\x1b[32m", "\x1b[33m", "\x1b[34m", "\x1b[35m", "\x1b[36m"};
  switch (span.tint) {
    case rules::Tint::members:
      return "\x1b[1;32m";
    case rules::Tint::center:
      return "\x1b[1;31m";
    case rules::Tint::taxon:
      break;
  }
  return taxa[(span.taxon - 1) % 6];
}

constexpr std::string_view sgr_reset = "\x1b[0m";

// A blank line, then the lines; what follows ends the last of them. Each
// span is closed where it ends, so no colour outlasts its line.
void append_picture(const std::vector<rules::Line>& lines) {
  if (lines.empty()) return;  // too narrow to show anything
  std::string& output = console.pending_output;
  output += '\n';
  for (const rules::Line& line : lines) {
    output += '\n';
    std::size_t at = 0;
    for (const rules::Span& span : line.spans) {
      output.append(line.text, at, span.from - at);
      output += sgr_of(span);
      output.append(line.text, span.from, span.length);
      output += sgr_reset;
      at = span.from + span.length;
    }
    output.append(line.text, at);
  }
}

}  // namespace

void picture(std::span<const int16_t> values, int range, int ct, int r,
             std::span<const int16_t> path) {
  if (!console.features.pictures) return;
  append_picture(rules::view_picture(values, range, ct, r, path,
                                     console.device->columns(),
                                     console.features.colour));
}

void PassPath::add(int16_t center) {
  if (size_ == rules::history_passes) {
    std::copy(centers_ + 1, centers_ + size_, centers_);
    size_--;
  }
  centers_[size_++] = center;
}

void report_picture_of(std::span<const std::span<const int16_t>> taxa,
                       std::span<const int16_t> left, int range) {
  if (!console.features.pictures) return;
  append_picture(rules::report_picture(
      taxa, left, range, console.device->columns(), console.features.colour));
}

// ---- Explanations ----------------------------------------------------------

namespace {

// Each sentence as "\n-- " and its words, going on in further "-- "
// lines where it does not fit the width. Below a few columns the lines are
// wider than the window, which wraps them: nothing is cut.
void append_explanation(const rules::Lines& lines) {
  constexpr int least_room = 10;
  const int room = std::max(console.device->columns() - 3, least_room);
  for (const std::string& sentence : lines) {
    for (const std::string& line :
         rules::wrap_words(sentence, static_cast<std::size_t>(room))) {
      console.pending_output += "\n-- ";
      console.pending_output += line;
    }
  }
}

// The entry n back from the last (1 the last), or one that failed before
// when there are not so many.
rules::EntryRecord entry_back(std::size_t n) {
  const std::vector<rules::EntryRecord>& entries = console.entries;
  if (entries.size() < n) return failed_before();
  return entries[entries.size() - n];
}

}  // namespace

void explain_sample(int16_t count, int16_t range) {
  console.sample_size = std::max<int>(count, 0);
  if (!console.features.explain) return;
  append_explanation(rules::explain_sample(
      console.sample.has_value(), count, range, entry_back(2), entry_back(1)));
}

void explain_set_up(float kof, int16_t range, int16_t r_min, int16_t center) {
  if (!console.features.explain) return;
  append_explanation(
      rules::explain_set_up(entry_back(1), kof, range, r_min, center));
}

void explain_taxon_start(int16_t taxon, int16_t last_radius, float kof,
                         double product, int16_t radius, int16_t center) {
  console.clustering = true;
  if (!console.features.explain) return;
  append_explanation(rules::explain_taxon_start(taxon, last_radius, kof,
                                                product, radius, center));
}

void explain_pass(int16_t members, int16_t center, int16_t next_center,
                  bool settled, int16_t taxon) {
  if (!console.features.explain) return;
  append_explanation(
      rules::explain_pass(members, center, next_center, settled, taxon));
}

void explain_left(int16_t left) {
  if (!console.features.explain || !console.clustering) return;
  append_explanation(rules::explain_left(left));
}

void explain_stop(int16_t left, int16_t taxa, int16_t radius, bool table_full) {
  if (!console.features.explain) return;
  append_explanation(rules::explain_stop(left, taxa, radius, table_full));
}

void explain_end(int16_t taxa) {
  if (!console.features.explain) return;
  append_explanation(rules::explain_end(taxa, console.sample_size));
}

int listing_pause() {
  if (!console.features.explain) return getch();
  flush();
  return console.device->read_key_with_hint(rules::listing_hint);
}

void flush() {
  if (console.pending_output.empty()) return;
  console.device->write(console.pending_output);
  console.pending_output.clear();
}

void clrscr() { console.pending_output += console.device->clear_code(); }

// The format was checked where it was written: it converts with %d, %.2d
// and %f only, which append_formatted writes.
void print_formatted(const char* format, ...) {
  va_list args;
  va_start(args, format);
  rules::append_formatted(console.pending_output, format, args);
  va_end(args);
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

int getch() {
  flush();
  return console.device->read_key();
}

void exit(int status) {
  flush();
  console.device->quit(status);
  std::exit(status);  // not reached: quit does not return
}

void randomize() { console.generator->randomize(); }

int random(int num) {
  return random_of(console.generator->next() & 0x7FFF, num);
}

int random_of(int r, int num) { return r * num / 32768; }

}  // namespace con
