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

// A blank line, the density line and the interval line; the view's own
// "\nTacson: " ends the last of them.
void picture(std::span<const int16_t> values, int range, int ct, int r) {
  if (!console.features.pictures) return;
  const rules::NumberLine line =
      rules::number_line(values, range, ct, r, console.device->columns());
  if (line.density.empty()) return;  // too narrow to show anything
  std::string& output = console.pending_output;
  output += "\n\n";
  output += line.density;
  output += '\n';
  output += line.interval;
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
