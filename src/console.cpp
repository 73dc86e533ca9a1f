#include "console.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "formatting.h"
#include "plot.h"

namespace con {

Output cout;
Input cin;

namespace {

Device* device = nullptr;
Generator* generator = nullptr;

// All output collects here and goes out in one write before every wait.
std::string pending_output;

// The number reader: the line it took last, how far it has read it, and
// whether the input has failed, which is for the rest of the run.
std::string entry_line;
std::size_t entry_at = 0;
bool input_failed = false;

bool pictures = false;

// Reads from the device only when the rest of the line holds no number:
// only then is line mode set and the prompt sent. A failed reader reads
// nothing, so keys typed ahead stay for the waits that follow.
template <class T>
void read_number(T& value, ScanResult (*scan)(std::string_view, T&)) {
  if (input_failed) return;
  ScanResult got = scan(std::string_view(entry_line).substr(entry_at), value);
  if (got.status == Scan::need_more) {
    device->line_mode(true);
    flush();
    entry_at = 0;
    while (got.status == Scan::need_more && device->read_line(entry_line)) {
      entry_at = 0;
      got = scan(entry_line, value);
    }
    device->line_mode(false);
  }
  if (got.status == Scan::number) {
    entry_at += got.used;
  } else {
    input_failed = true;
  }
}

}  // namespace

void connect(Device& d, Generator& g) {
  device = &d;
  generator = &g;
  pending_output.clear();
  entry_line.clear();
  entry_at = 0;
  input_failed = false;
  pictures = false;
}

void show_pictures() { pictures = true; }

// A blank line, the density line and the interval line; the view's own
// "\nTacson: " ends the last of them.
void picture(std::span<const int16_t> values, int range, int ct, int r) {
  if (!pictures) return;
  const plot::NumberLine line =
      plot::number_line(values, range, ct, r, device->columns());
  if (line.density.empty()) return;  // too narrow to show anything
  pending_output += "\n\n";
  pending_output += line.density;
  pending_output += '\n';
  pending_output += line.interval;
}

void flush() {
  if (pending_output.empty()) return;
  device->write(pending_output);
  pending_output.clear();
}

void clrscr() { pending_output += device->clear_code(); }

// The stages' own conversions go straight into the buffer; anything else
// through vsnprintf, which measures first and then writes.
void printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  if (!append_formatted(pending_output, format, args)) {
    va_list measure;
    va_copy(measure, again);
    const int len = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (len > 0) {
      const std::size_t at = pending_output.size();
      pending_output.resize(at + len + 1);
      std::vsnprintf(pending_output.data() + at, len + 1, format, again);
      pending_output.resize(at + len);
    }
  }
  va_end(again);
  va_end(args);
}

Output& operator<<(Output& output, std::string_view text) {
  pending_output += text;
  return output;
}

Input& operator>>(Input& input, int16_t& value) {
  read_number(value, scan_int);
  return input;
}

Input& operator>>(Input& input, float& value) {
  read_number(value, scan_float);
  return input;
}

int getch() {
  flush();
  return device->read_key();
}

void exit(int status) {
  flush();
  device->quit(status);
  std::exit(status);  // not reached: quit does not return
}

void randomize() { generator->randomize(); }

int random(int num) { return random_of(generator->next() & 0x7FFF, num); }

int random_of(int r, int num) {
  const int32_t product = static_cast<int32_t>(r) * static_cast<int32_t>(num);
  return product / 32768;
}

}  // namespace con
