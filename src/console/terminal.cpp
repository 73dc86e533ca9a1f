// Standard input and output, the clock, and the way the program dies: the
// one file that talks to the platform's streams. What the program changes
// on the terminal, and its undo, is undo.h's.
//
// Standard input is one byte stream for lines and keys (input/input.h
// decides how). On a terminal it is in key mode, single keys without echo,
// except while a number is typed, when it is in line mode with echo.
#include "console/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "console/console.h"
#include "console/escapes.h"
#include "console/undo.h"
#include "input/input.h"
#include "pictures/plane_plot.h"

namespace con {

namespace {

// Standard output is a screen that takes escape codes: a terminal, with
// TERM set and not dumb.
bool stdout_is_screen() {
  const char* term = std::getenv("TERM");
  return isatty(STDOUT_FILENO) && term && *term &&
         std::strcmp(term, "dumb") != 0;
}

bool stdin_is_terminal = false;
bool stdout_is_terminal = false;

// How long the undo waits for a terminal to take its bytes. Output stopped
// by Ctrl-S takes none, and a signal must end the program all the same.
constexpr int undo_write_wait_ms = 100;

// The undo's writes to the screen: what the terminal does not take in time
// is dropped. Async-signal-safe.
void write_undo(const char* bytes, std::size_t length) {
  while (length > 0) {
    pollfd ready{STDOUT_FILENO, POLLOUT, 0};
    if (poll(&ready, 1, undo_write_wait_ms) <= 0) return;
    const ssize_t w = ::write(STDOUT_FILENO, bytes, length);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    bytes += w;
    length -= static_cast<std::size_t>(w);
  }
}

// ==== Bytes =================================================================

void write_all(int fd, const char* bytes, std::size_t length) {
  while (length > 0) {
    const ssize_t w = ::write(fd, bytes, length);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    bytes += w;
    length -= static_cast<std::size_t>(w);
  }
}

bool started = false;        // the console services are connected
bool output_failed = false;  // a write to standard output has failed

// After a write error nothing more is sent to the screen.
[[noreturn]] void fail(const char* what, int error, bool screen_works) {
  if (!screen_works) {
    output_failed = true;
    undo::lose_screen();
  }
  std::string message = what;
  message += " error: ";
  message += std::strerror(error);
  die(1, message);
}

// A timed wait for typed keys stops in the background as a read does.
// The kernel stops a background job that reads its terminal (SIGTTIN),
// but not one that only polls it, which would go on through its pauses
// over the shell's prompt; so the job stops itself, as the kernel would.
// Where the kernel discards the stop (an orphaned job), the wait goes on.
void stop_if_in_background(int fd) {
  if (fd == STDIN_FILENO && stdin_is_terminal && !undo::in_foreground(fd))
    kill(0, SIGTTIN);
}

// Waits until fd is ready, at most timeout_ms (for ever when negative),
// through interruptions by signals; the time counts again from a stop's
// end. True when ready, false on time-out; a failing poll is a read or
// write error.
bool wait_until_ready(int fd, short events, int timeout_ms) {
  using Clock = std::chrono::steady_clock;
  auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  long stops = undo::stops();
  for (;;) {
    if (events == POLLIN && timeout_ms > 0) stop_if_in_background(fd);
    if (undo::stops() != stops) {
      stops = undo::stops();
      deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    }
    int left = -1;
    if (timeout_ms >= 0) {
      // Rounded up: a wait never ends before its time.
      const auto ms =
          std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
      left = ms.count() > 0 ? static_cast<int>(ms.count()) : 0;
    }
    pollfd p{fd, events, 0};
    const int ready = poll(&p, 1, left);
    if (ready >= 0) return ready > 0;
    if (errno != EINTR) fail(events == POLLIN ? "read" : "write", errno, true);
  }
}

class StandardInput final : public rules::ByteSource {
 public:
  // The end of input is the end; any other failure of read is an error,
  // as it is for every careful tool (forel < / reads a directory).
  rules::Fetched read_some(char* into, std::size_t most, int timeout_ms,
                           std::size_t& got) override {
    for (;;) {
      if (timeout_ms >= 0 &&
          !wait_until_ready(STDIN_FILENO, POLLIN, timeout_ms))
        return rules::Fetched::timed_out;
      const ssize_t read = ::read(STDIN_FILENO, into, most);
      if (read > 0) {
        got = static_cast<std::size_t>(read);
        return rules::Fetched::bytes;
      }
      if (read == 0) return rules::Fetched::ended;
      if (errno == EINTR) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) fail("read", errno, true);
      // A non-blocking standard input, left so by whoever opened it.
      if (!wait_until_ready(STDIN_FILENO, POLLIN, timeout_ms))
        return rules::Fetched::timed_out;
    }
  }

  void discard_typed_ahead() override {
    if (stdin_is_terminal && undo::in_foreground(STDIN_FILENO))
      tcflush(STDIN_FILENO, TCIFLUSH);
  }

  std::size_t waiting() override {
    int bytes = 0;
    if (!stdin_is_terminal || ioctl(STDIN_FILENO, FIONREAD, &bytes) != 0)
      return 0;
    return static_cast<std::size_t>(std::max(bytes, 0));
  }
};

// The console's device: standard input and output, whether terminals,
// pipes or files.
class StandardStreams final : public Device {
 public:
  StandardStreams()
      : stdout_is_screen_(stdout_is_screen()),
        queue_(standard_input_, stdin_is_terminal) {}

  std::string_view clear_code() override {
    return stdout_is_screen_ ? escapes::clear_screen : "\f";
  }

  void write(std::string_view bytes, std::string_view undo) override {
    // A signal that comes while the bytes are half written must undo
    // what they did so far.
    if (!undo.empty()) undo::colour_on(undo);
    while (!bytes.empty()) {
      // The record goes first, as the bytes will leave the line, since a
      // signal may come the moment they are out; a write that fails, or
      // takes only some of them, mends it.
      const bool was_open = undo::line_open();
      undo::set_line_open(bytes.back() != '\n');
      const ssize_t w = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
      if (w <= 0) undo::set_line_open(was_open);
      if (w > 0) {
        const std::string_view written =
            bytes.substr(0, static_cast<std::size_t>(w));
        undo::set_line_open(written.back() != '\n');
        const std::size_t newline = written.rfind('\n');
        column_ = newline == std::string_view::npos
                      ? column_ + written.size()
                      : written.size() - newline - 1;
        bytes.remove_prefix(written.size());
      } else if (w < 0 && errno == EINTR) {
        continue;
      } else if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        wait_until_ready(STDOUT_FILENO, POLLOUT, -1);
      } else {
        fail("write", w < 0 ? errno : EIO, false);
      }
    }
    if (!undo.empty()) undo::colour_off();
  }

  // The mode changes only when the next read needs the other one: leaving
  // line mode makes the driver take a half-typed line as finished, so that
  // Backspace no longer reaches it. So the program starts in the mode it
  // finds, stays in line mode from one entry to the next, and enters key
  // mode only when a key wait comes.
  void start_entry() override {
    undo::enter_mode(undo::mode_line);
    queue_.start_entry();
  }

  bool read_line(std::string& line) override {
    const bool got = queue_.next_line(line);
    // The echoed Enter has ended the line on the screen.
    if (got && line.back() == '\n' && stdin_is_terminal)
      undo::set_line_open(false);
    return got;
  }

  bool echoes_lines() override { return stdin_is_terminal; }

  int read_key() override {
    undo::enter_mode(undo::mode_key);
    return queue_.next_key();
  }

  rules::Key read_named_key(int timeout_ms) override {
    undo::enter_mode(undo::mode_key);
    return queue_.next_named_key(timeout_ms);
  }

  // Only on a screen that takes the codes, with keys typed there, and with
  // no key already waiting: the hint would only flicker. It goes where the
  // cursor is, and backspaces and an erase to the end of the line take it
  // away again; it is left out where it would not fit on the line.
  int read_key_with_hint(std::string_view hint) override {
    return read_named_key_with_hint(hint, -1).code;
  }

  rules::Key read_named_key_with_hint(std::string_view hint,
                                      int timeout_ms) override {
    if (!stdout_is_screen_ || !stdin_is_terminal || queue_.unread() > 0 ||
        wait_until_ready(STDIN_FILENO, POLLIN, 0) ||
        column_ + hint.size() >= static_cast<std::size_t>(columns()))
      return read_named_key(timeout_ms);
    undo::enter_mode(undo::mode_key);
    const bool line_open = undo::line_open();
    const std::size_t column = column_;
    undo::show_hint(hint);
    write(hint, {});
    const rules::Key key = queue_.next_named_key(timeout_ms);
    undo::erase_hint();
    undo::set_line_open(line_open);
    column_ = column;
    return key;
  }

  bool redraws_pages() override {
    return stdout_is_screen_ && stdin_is_terminal;
  }

  // The status line goes between a cursor save and restore, so the
  // cursor, its column and the open line stay where the page left them.
  void draw_page(std::string_view page, std::string_view undo,
                 std::string_view status) override {
    std::string bytes(escapes::clear_screen);
    bytes += page;
    write(bytes, undo);
    if (status.empty()) {
      undo::status_line_gone();
      return;
    }
    std::string line(escapes::cursor_save);
    line += escapes::cursor_home;
    line += status;
    line += escapes::erase_to_end_of_line;
    line += escapes::cursor_restore;
    const bool line_open = undo::line_open();
    const std::size_t column = column_;
    undo::show_status_line();
    write(line, {});
    undo::set_line_open(line_open);
    column_ = column;
  }

  int64_t milliseconds() override {
    using namespace std::chrono;
    return duration_cast<std::chrono::milliseconds>(
               steady_clock::now().time_since_epoch())
        .count();
  }

  long stops() override { return undo::stops(); }

  std::size_t input_taken() override { return queue_.taken(); }
  std::size_t input_there() override { return queue_.there(); }

  // The undo at exit puts the terminal back.
  void quit(int status) override { std::exit(status); }

  // The window's width on a terminal, within reason; 80 off one.
  int columns() override {
    winsize size{};
    if (!stdout_is_terminal || ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 ||
        size.ws_col == 0)
      return 80;
    return std::min<int>(size.ws_col, 160);
  }

  int rows() override {
    winsize size{};
    if (!stdout_is_terminal || ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0)
      return 0;
    return size.ws_row;
  }

 private:
  const bool stdout_is_screen_;
  std::size_t column_ = 0;  // where the cursor is, as far as bytes tell
  StandardInput standard_input_;
  rules::InputQueue queue_;
};

// ==== The clock =============================================================

uint32_t clock_seconds() { return static_cast<uint32_t>(std::time(nullptr)); }

// The normal way out, Escape's too: what is left goes out, then the undo.
void flush_and_undo_at_exit() {
  flush();
  undo::at_end();
}

// Whether standard input and output are terminals, with the settings of
// standard input's, or else of standard output's, for the undo.
void find_terminal() {
  termios settings{};
  stdin_is_terminal = tcgetattr(STDIN_FILENO, &settings) == 0;
  stdout_is_terminal = stdin_is_terminal
                           ? isatty(STDOUT_FILENO)
                           : tcgetattr(STDOUT_FILENO, &settings) == 0;
  const bool found = stdin_is_terminal || stdout_is_terminal;
  undo::start(found ? &settings : nullptr, stdin_is_terminal,
              stdout_is_terminal, write_undo);
}

}  // namespace

void hold_standard_streams() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; fd++) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // open takes the lowest free number: fd, since those below are open.
    if (open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY) < 0)
      die(1, std::string("/dev/null: ") + std::strerror(errno));
  }
}

// What the run has written so far goes out first: the message follows it.
void die(int status, std::string_view message) {
  static bool dying = false;  // a flush that fails dies again: once is enough
  if (started && !output_failed && !dying) {
    dying = true;
    flush();
  }
  undo::at_end();
  std::string line = "forel: ";
  line += message;
  line += '\n';
  write_all(STDERR_FILENO, line.data(), line.size());
  _exit(status);
}

void fail_io(const char* what, int error) { fail(what, error, true); }

bool colour_by_default() {
  const char* no_colour = std::getenv("NO_COLOR");
  return stdout_is_screen() && !(no_colour && *no_colour);
}

bool braille_by_default() {
  return rules::locale_is_utf8(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"),
                               std::getenv("LANG"));
}

uint32_t seed_from_clock() { return clock_seconds(); }

void start(std::optional<uint32_t> seed) {
  find_terminal();
  static StandardStreams streams;
  static IsoRandom generator(clock_seconds);
  if (seed) generator.fix_seed(*seed);
  connect(streams, generator);
  started = true;
  std::atexit(flush_and_undo_at_exit);
}

}  // namespace con
