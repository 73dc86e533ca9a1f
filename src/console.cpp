// Console and random services. Three sections:
//   1. pure rules: the number entry rules, the key decoder, random();
//   2. the services the stages call, over a Device and a Generator;
//   3. the terminal: termios, signals, reading and writing bytes, the clock.
#include "console.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace con {

// ==== 1. Pure rules =======================================================

namespace {

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
         c == '\r';
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The value of c as a digit, or 99 when it is none.
int digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

std::size_t skip_space(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && is_space(s[i])) i++;
  return i;
}

std::size_t skip_digits(std::string_view s, std::size_t i) {
  while (i < s.size() && is_digit(s[i])) i++;
  return i;
}

}  // namespace

ScanResult scan_int(std::string_view s, int16_t& value) {
  std::size_t i = skip_space(s);
  if (i == s.size()) return {Scan::need_more, i};
  bool negative = false;
  if (s[i] == '+' || s[i] == '-') negative = s[i++] == '-';

  // 0x selects hexadecimal only when a hex digit follows; otherwise the
  // longest number is the 0 alone, and the x stays.
  int base = 10;
  if (i + 2 < s.size() && s[i] == '0' && (s[i + 1] | 0x20) == 'x' &&
      digit_value(s[i + 2]) < 16) {
    base = 16;
    i += 2;
  } else if (i < s.size() && s[i] == '0') {
    base = 8;
  }

  // Only the low 16 bits are kept, so the sum is taken modulo 2^16 as it
  // goes: any number of digits is read without overflow.
  const std::size_t first = i;
  uint32_t v = 0;
  while (i < s.size() && digit_value(s[i]) < base) {
    v = (v * base + digit_value(s[i])) & 0xFFFF;
    i++;
  }
  if (i == first) return {Scan::failed, i};
  if (negative) v = (0x10000 - v) & 0xFFFF;
  value = static_cast<int16_t>(static_cast<uint16_t>(v));
  return {Scan::number, i};
}

ScanResult scan_float(std::string_view s, float& value) {
  const std::size_t begin = skip_space(s);
  if (begin == s.size()) return {Scan::need_more, begin};
  std::size_t i = begin;
  if (s[i] == '+' || s[i] == '-') i++;

  const std::size_t int_end = skip_digits(s, i);
  bool digits = int_end > i;
  i = int_end;
  if (i < s.size() && s[i] == '.') {
    const std::size_t frac_end = skip_digits(s, i + 1);
    if (digits || frac_end > i + 1) {
      digits = true;
      i = frac_end;
    }
  }
  if (!digits) return {Scan::failed, begin};

  // An exponent counts only with digits; "1e" reads as 1 and leaves "e".
  if (i < s.size() && (s[i] | 0x20) == 'e') {
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) j++;
    const std::size_t exp_end = skip_digits(s, j);
    if (exp_end > j) i = exp_end;
  }

  // The text is known to be a plain decimal number here, so strtof sees
  // no hex, inf or nan; it rounds once, straight to float.
  const std::string text(s.substr(begin, i - begin));
  float v = std::strtof(text.c_str(), nullptr);
  if (std::isinf(v)) v = std::copysign(FLT_MAX, v);
  value = v;
  return {Scan::number, i};
}

KeyScan scan_key(std::string_view b, bool no_more, bool terminal) {
  constexpr KeyScan more{false, 0, 0};
  if (b.empty()) return more;
  const auto at = [&](std::size_t i) {
    return static_cast<unsigned char>(b[i]);
  };
  const auto final_byte = [](unsigned char c) {
    return c >= 0x40 && c <= 0x7E;
  };

  if (at(0) != key_escape) return {true, 1, at(0)};
  if (b.size() == 1) return no_more ? KeyScan{true, 1, key_escape} : more;

  if (at(1) == '[') {
    // CSI: parameter and intermediate bytes, then one final byte.
    for (std::size_t i = 2; i < b.size(); i++) {
      if (final_byte(at(i))) return {true, i + 1, 0};
      if (at(i) < 0x20 || at(i) > 0x3F) return {true, i, 0};  // cut short
    }
    return no_more ? KeyScan{true, b.size(), 0} : more;
  }
  if (at(1) == 'O') {
    // SS3: one final byte, as F1 to F4 send on many terminals.
    if (b.size() == 2) return no_more ? KeyScan{true, 2, 0} : more;
    return {true, final_byte(at(2)) ? 3u : 2u, 0};
  }
  // On a terminal, ESC and a printable byte in quick succession is Alt+key.
  if (terminal && at(1) >= 0x20 && at(1) <= 0x7E) return {true, 2, 0};
  return {true, 1, key_escape};
}

int random_of(int r, int num) {
  const int32_t product = static_cast<int32_t>(r) * static_cast<int32_t>(num);
  return product / 32768;
}

// ==== 2. Services =========================================================

Output cout;
Input cin;

namespace {

Device* device = nullptr;
Generator* generator = nullptr;

// All output collects here and goes out in one write before every wait.
std::string out;

// The number reader: the rest of the last line it took, and whether the
// input has failed, which is for good.
std::string held;
std::size_t held_at = 0;
bool input_failed = false;

template <class T>
void read_number(T& value, ScanResult (*scan)(std::string_view, T&)) {
  device->line_mode(true);
  flush();
  while (!input_failed) {
    const ScanResult got = scan(std::string_view(held).substr(held_at), value);
    if (got.status == Scan::number) {
      held_at += got.used;
      break;
    }
    if (got.status == Scan::failed || !device->read_line(held)) {
      input_failed = true;
    } else {
      held_at = 0;
    }
  }
  device->line_mode(false);
}

}  // namespace

void use(Device& d, Generator& g) {
  device = &d;
  generator = &g;
  out.clear();
  held.clear();
  held_at = 0;
  input_failed = false;
}

void flush() {
  if (out.empty()) return;
  std::string pending;
  pending.swap(out);  // a failed write ends the program; send nothing twice
  device->write(pending);
}

void clrscr() { out += device->clear_code(); }

void printf(const char* format, ...) {
  va_list args;
  va_list again;
  va_start(args, format);
  va_copy(again, args);
  const int len = std::vsnprintf(nullptr, 0, format, args);
  if (len > 0) {
    const std::size_t at = out.size();
    out.resize(at + len + 1);
    std::vsnprintf(out.data() + at, len + 1, format, again);
    out.resize(at + len);
  }
  va_end(again);
  va_end(args);
}

Output& operator<<(Output& o, std::string_view text) {
  out += text;
  return o;
}

Input& operator>>(Input& in, int16_t& value) {
  read_number(value, scan_int);
  return in;
}

Input& operator>>(Input& in, float& value) {
  read_number(value, scan_float);
  return in;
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

// ==== 3. The terminal =====================================================
//
// Standard input is one byte stream for both readers. On a terminal it is in
// single-key mode without echo, except while a number is typed, when it is
// in line mode with echo. Every way out puts back the settings found at
// start. The signal handlers only call tcsetattr, signal, sigprocmask and
// raise, which are async-signal-safe.

namespace {

constexpr int escape_wait_ms = 40;         // ESC alone, or a sequence?
constexpr std::size_t pipe_block = 65536;  // read pipes in large blocks
constexpr std::size_t line_cap = 1 << 20;  // longer lines are cut here

enum Mode : int { mode_saved, mode_key, mode_line };

bool on_tty = false;
termios settings[3];  // indexed by Mode
volatile sig_atomic_t mode_in_force = mode_saved;

void apply(int mode) {
  if (!on_tty) return;
  while (tcsetattr(STDIN_FILENO, TCSANOW, &settings[mode]) != 0 &&
         errno == EINTR) {
  }
}

void switch_to(Mode mode) {
  mode_in_force = mode;
  apply(mode);
}

void restore_terminal() { switch_to(mode_saved); }

void set_handler(int sig, void (*handler)(int)) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(sig, &sa, nullptr);
}

// Ctrl-C, Ctrl-\, SIGTERM, SIGHUP: put the terminal back, then die of the
// same signal so that the shell sees why.
extern "C" void on_fatal_signal(int sig) {
  const int saved_errno = errno;
  apply(mode_saved);
  signal(sig, SIG_DFL);
  raise(sig);  // delivered as soon as the handler returns
  errno = saved_errno;
}

// Ctrl-Z: hand the shell a sane terminal, stop, and take it back on resume.
extern "C" void on_stop_signal(int) {
  const int saved_errno = errno;
  apply(mode_saved);
  signal(SIGTSTP, SIG_DFL);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
  raise(SIGTSTP);  // stops here until SIGCONT
  set_handler(SIGTSTP, on_stop_signal);
  apply(mode_in_force);
  errno = saved_errno;
}

// Also after a stop that did not pass through on_stop_signal (SIGSTOP).
extern "C" void on_continue(int) {
  const int saved_errno = errno;
  apply(mode_in_force);
  errno = saved_errno;
}

void catch_unless_ignored(int sig, void (*handler)(int)) {
  struct sigaction old {};
  if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) return;
  set_handler(sig, handler);
}

[[noreturn]] void fail_write(int err) {
  restore_terminal();
  const char* reason = std::strerror(err);
  std::string message = "forel: write error: ";
  message += reason;
  message += '\n';
  ssize_t ignored = ::write(STDERR_FILENO, message.data(), message.size());
  (void)ignored;
  _exit(1);
}

void wait_for(int fd, short events) {
  pollfd p{fd, events, 0};
  poll(&p, 1, -1);
}

class Terminal final : public Device {
 public:
  Terminal() {
    const char* term = std::getenv("TERM");
    on_screen_ = isatty(STDOUT_FILENO) && term && *term &&
                 std::strcmp(term, "dumb") != 0;
    if (!isatty(STDIN_FILENO) ||
        tcgetattr(STDIN_FILENO, &settings[mode_saved]) != 0)
      return;
    on_tty = true;
    termios& key = settings[mode_key];
    key = settings[mode_saved];
    key.c_lflag &= ~(ICANON | ECHO | ECHONL);  // ISIG stays: Ctrl-C works
    key.c_cc[VMIN] = 1;
    key.c_cc[VTIME] = 0;
    termios& line = settings[mode_line];
    line = settings[mode_saved];
    line.c_lflag |= ICANON | ECHO;

    for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP})
      catch_unless_ignored(sig, on_fatal_signal);
    catch_unless_ignored(SIGTSTP, on_stop_signal);
    set_handler(SIGCONT, on_continue);
    // Keys typed while output is printed are not echoed either.
    switch_to(mode_key);
  }

  std::string_view clear_code() override {
    return on_screen_ ? "\x1b[H\x1b[2J" : "\f";
  }

  void write(std::string_view bytes) override {
    while (!bytes.empty()) {
      const ssize_t w = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
      if (w > 0) {
        bytes.remove_prefix(static_cast<std::size_t>(w));
      } else if (w < 0 && errno == EINTR) {
        continue;
      } else if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        wait_for(STDOUT_FILENO, POLLOUT);
      } else {
        fail_write(w < 0 ? errno : EIO);
      }
    }
  }

  void line_mode(bool on) override { switch_to(on ? mode_line : mode_key); }

  bool read_line(std::string& line) override {
    line.clear();
    for (;;) {
      const std::size_t nl = buf_.find('\n', pos_);
      const std::size_t end = nl == std::string::npos ? buf_.size() : nl + 1;
      line.append(buf_, pos_, std::min(end - pos_, line_cap - line.size()));
      pos_ = end;
      if (nl != std::string::npos || !fill(line_block(), -1)) break;
    }
    return !line.empty();
  }

  int read_key() override {
    if (pos_ == buf_.size() && !fill(key_block(), -1)) return 0;
    bool no_more = false;
    for (;;) {
      const KeyScan key =
          scan_key(std::string_view(buf_).substr(pos_), no_more, on_tty);
      if (key.complete) {
        pos_ += key.length;
        return key.code;
      }
      no_more = !fill(key_block(), escape_wait_ms);
    }
  }

  void quit(int status) override {
    restore_terminal();
    std::exit(status);
  }

 private:
  // A terminal gives one line per read in line mode; in key mode take one
  // byte at a time, so that keys typed ahead stay with the terminal and are
  // not mistaken for the start of a later number entry.
  std::size_t line_block() const { return on_tty ? 4096 : pipe_block; }
  std::size_t key_block() const { return on_tty ? 1 : pipe_block; }

  // Appends what standard input has, waiting at most timeout_ms (or for
  // ever when negative). False on timeout or at end of input. A read error
  // counts as end of input. On a terminal, Ctrl-D ends one entry only.
  bool fill(std::size_t most, int timeout_ms) {
    if (at_end_) return false;
    if (pos_ == buf_.size()) {
      buf_.clear();
      pos_ = 0;
    }
    for (;;) {
      if (timeout_ms >= 0) {
        pollfd p{STDIN_FILENO, POLLIN, 0};
        const int ready = poll(&p, 1, timeout_ms);
        if (ready == 0) return false;
        if (ready < 0 && errno == EINTR) continue;
      }
      const std::size_t old = buf_.size();
      buf_.resize(old + most);
      const ssize_t got = ::read(STDIN_FILENO, buf_.data() + old, most);
      buf_.resize(old + (got > 0 ? static_cast<std::size_t>(got) : 0));
      if (got > 0) return true;
      if (got < 0 && errno == EINTR) continue;
      if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        wait_for(STDIN_FILENO, POLLIN);
        continue;
      }
      if (got < 0 || !on_tty) at_end_ = true;
      return false;
    }
  }

  bool on_screen_ = false;
  std::string buf_;
  std::size_t pos_ = 0;
  bool at_end_ = false;
};

// The ISO C library's sample rand(): 15 bits from a 32-bit LCG.
class CRandom final : public Generator {
 public:
  void randomize() override {
    state_ = static_cast<uint32_t>(std::time(nullptr));
  }
  int next() override {
    state_ = state_ * 1103515245u + 12345u;
    return static_cast<int>((state_ / 65536) % 32768);
  }

 private:
  uint32_t state_ = 1;
};

void at_exit() {
  flush();
  restore_terminal();
}

}  // namespace

void start() {
  static Terminal terminal;
  static CRandom generator;
  use(terminal, generator);
  std::atexit(at_exit);
}

}  // namespace con
