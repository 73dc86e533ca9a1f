#include "console.h"

#include <cstdarg>
#include <cstdlib>

#include "formatting.h"
#include "plot.h"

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
  Features features;
  bool sample_given = false;
  GivenSample sample;
};

Console console;

// Reads from the device only when the rest of the line holds no number:
// only then is line mode set and the prompt sent. A failed reader reads
// nothing, so keys typed ahead stay for the waits that follow.
template <class T>
void read_number(T& value, ScanResult (*scan)(std::string_view, T&)) {
  NumberReader& reader = console.reader;
  if (reader.failed) return;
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
  if (got.status == Scan::number) {
    reader.at += got.used;
  } else {
    reader.failed = true;
  }
}

}  // namespace

void connect(Device& device, Generator& generator) {
  console = Console{};
  console.device = &device;
  console.generator = &generator;
}

void enable(const Features& features) { console.features = features; }

void give_sample(GivenSample sample) {
  console.sample = std::move(sample);
  console.sample_given = true;
}

const GivenSample* given_sample() {
  return console.sample_given ? &console.sample : nullptr;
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
