// Console and random services: the stages' only contact with the platform.
//
// The stages call the services at the top of this header, named as the
// program has always called them. Underneath, the services talk to a Device
// (the terminal, or a script in the tests) and a Generator (the C library's
// well-known generator, or chosen values in the tests). The rules for reading
// numbers and keys are pure functions over bytes, declared at the bottom.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace con {

// ---- Services for the stages -------------------------------------------

void clrscr();
void printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
int getch();  // one key, without echo; Escape gives key_escape
[[noreturn]] void exit(int status);
void randomize();
int random(int num);  // (r * num) / 32768 for a 15-bit r

constexpr int key_escape = 27;

// `cout << text` writes text; `cin >> v` reads a number by the entry rules.
struct Output {};
struct Input {};
extern Output cout;
extern Input cin;
Output& operator<<(Output& out, std::string_view text);
Input& operator>>(Input& in, int16_t& value);
Input& operator>>(Input& in, float& value);

// ---- What the services need underneath ----------------------------------

class Device {
 public:
  virtual ~Device() = default;
  virtual std::string_view clear_code() = 0;  // what clears the screen
  virtual void write(std::string_view bytes) = 0;
  // The next line for a number entry, with its '\n' when it has one.
  // False at end of input.
  virtual bool read_line(std::string& line) = 0;
  // Around a number entry: on, before its prompt goes out, so that what is
  // typed after the prompt shows; off once the entry is read.
  virtual void line_mode(bool /*on*/) {}
  // The next key; at end of input an ordinary key, never Escape.
  virtual int read_key() = 0;
  virtual void quit(int status) = 0;  // must not return to the stage
};

class Generator {
 public:
  virtual ~Generator() = default;
  virtual void randomize() = 0;  // seed from the clock
  virtual int next() = 0;        // uniform in 0..32767
};

// Routes the services to device and generator and starts a fresh number
// reader (not failed, nothing held).
void use(Device& device, Generator& generator);
// The real terminal and generator; restores the terminal on every way out.
void start();
void flush();

// ---- Pure rules --------------------------------------------------------

enum class Scan { number, failed, need_more };
struct ScanResult {
  Scan status;
  std::size_t used;  // bytes taken, white space included, when a number
};

// Skips white space, then reads the longest number at the start of text.
// need_more: text was all white space. value changes only on Scan::number.
ScanResult scan_int(std::string_view text, int16_t& value);
ScanResult scan_float(std::string_view text, float& value);

// Decodes the key at the start of bytes. no_more says that no further byte
// will arrive in time; terminal says whether ESC + a printable byte is one
// key (Alt) or two. Not complete: wait briefly for more bytes and ask again.
struct KeyScan {
  bool complete;
  std::size_t length;
  int code;  // key_escape for a lone ESC, 0 for a whole escape sequence
};
KeyScan scan_key(std::string_view bytes, bool no_more, bool terminal);

int random_of(int r, int num);  // (r * num) / 32768 in 32-bit arithmetic

}  // namespace con
