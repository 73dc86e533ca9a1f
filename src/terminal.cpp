// Standard input and output, termios, signals and the clock: the one file
// that talks to the platform.
//
// Standard input is one byte stream for lines and keys (input.h decides
// how). On a terminal it is in key mode, single keys without echo, except
// while a number is typed, when it is in line mode with echo.
#include "terminal.h"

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

#include "console.h"
#include "input.h"

namespace con {

namespace {

// ==== What the program changes, and how to undo it ==========================
//
// Every change the program makes to the terminal registers its undo here,
// and every way out runs the same undo: the end of the program (at exit),
// a fatal signal, Ctrl-Z (whose continue puts the modes back), and a read
// or write error. The handlers only read these flags and make
// async-signal-safe calls.

enum Mode : int { mode_saved, mode_key, mode_line };

// Bytes that undo something shown on the screen: a hint to erase, colour
// to end. Written before the settings go back.
struct ScreenUndo {
  char bytes[64] = {};
  volatile sig_atomic_t length = 0;  // 0: nothing to undo
};

struct Terminal {
  bool stdin_is_terminal = false;
  bool stdout_is_terminal = false;
  termios settings[3] = {};  // indexed by Mode
  volatile sig_atomic_t mode_in_force = mode_saved;
  ScreenUndo hint;          // a hint on the screen, until its key comes
  char hint_text[64] = {};  // the hint itself, to show again after a stop
  std::size_t hint_text_length = 0;
  ScreenUndo colour;  // while output that turns colour on is being written
  // The last byte written to the terminal did not end a line, so the
  // shell's prompt would start in the middle of it.
  volatile sig_atomic_t line_open = false;
};

Terminal terminal;

// Standard output is a screen that takes escape codes: a terminal, with
// TERM set and not dumb.
bool stdout_is_screen() {
  const char* term = std::getenv("TERM");
  return isatty(STDOUT_FILENO) && term && *term &&
         std::strcmp(term, "dumb") != 0;
}

// Only the foreground job may change the terminal: from the background
// tcsetattr would stop the program (SIGTTOU), or, with SIGTTOU blocked,
// change the settings under the shell. A terminal that is not the
// controlling one has no foreground. Async-signal-safe.
bool in_foreground(int fd) {
  const pid_t foreground = tcgetpgrp(fd);
  return foreground == getpgrp() || (foreground < 0 && errno == ENOTTY);
}

// Async-signal-safe: the signal handlers use it.
void set_terminal_mode(Mode mode) {
  if (!terminal.stdin_is_terminal || !in_foreground(STDIN_FILENO)) return;
  while (tcsetattr(STDIN_FILENO, TCSANOW, &terminal.settings[mode]) != 0 &&
         errno == EINTR) {
  }
}

void enter_mode(Mode mode) {
  terminal.mode_in_force = mode;
  set_terminal_mode(mode);
}

// Async-signal-safe.
void write_all(int fd, const char* bytes, std::size_t length) {
  while (length > 0) {
    const ssize_t w = ::write(fd, bytes, length);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    bytes += w;
    length -= static_cast<std::size_t>(w);
  }
}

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

void run_screen_undo(ScreenUndo& undo) {
  const sig_atomic_t length = undo.length;
  if (length == 0) return;
  undo.length = 0;
  write_undo(undo.bytes, static_cast<std::size_t>(length));
}

void register_screen_undo(ScreenUndo& undo, std::string_view bytes) {
  const std::size_t length = std::min(bytes.size(), sizeof undo.bytes);
  std::memcpy(undo.bytes, bytes.data(), length);
  undo.length = static_cast<sig_atomic_t>(length);
}

// What is on the screen first, while the terminal still takes the bytes
// as the program sent them; then the settings. The line is ended only on
// the way out, so that the shell's prompt starts a line of its own.
// Async-signal-safe.
enum class Undo { settings, screen, screen_and_line };

void undo_terminal_changes(Undo what) {
  const int saved_errno = errno;
  if (what != Undo::settings && terminal.stdout_is_terminal &&
      in_foreground(STDOUT_FILENO)) {
    run_screen_undo(terminal.hint);
    run_screen_undo(terminal.colour);
    if (what == Undo::screen_and_line && terminal.line_open) {
      terminal.line_open = false;
      write_undo("\r\n", 2);
    }
  }
  set_terminal_mode(mode_saved);
  errno = saved_errno;
}

// Key mode and line mode start from the settings found, so the user's
// keys (erase, interrupt) stay. What the program needs is forced on, since
// a program that crashed may have left the terminal raw: signals for
// Ctrl-C and Ctrl-Z, and output that turns "\n" into "\r\n".
void derive_modes() {
  const termios& saved = terminal.settings[mode_saved];
  termios& key = terminal.settings[mode_key];
  key = saved;
  key.c_lflag &= ~(ICANON | ECHO | ECHONL);
  key.c_lflag |= ISIG;
  key.c_iflag &= ~IXON;  // Ctrl-S and Ctrl-Q are keys, not flow control
  key.c_oflag |= OPOST | ONLCR;
  key.c_cc[VMIN] = 1;
  key.c_cc[VTIME] = 0;
  termios& line = terminal.settings[mode_line];
  line = saved;
  line.c_lflag |= ICANON | ECHO | ECHOE | ISIG;
  line.c_iflag |= ICRNL;  // Enter ends the entry
  line.c_iflag &= ~(INLCR | IGNCR);
  line.c_oflag |= OPOST | ONLCR;
}

// ==== Signals ===============================================================
//
// The handlers call only tcgetpgrp, getpgrp, tcsetattr, write, sigaction,
// sigemptyset, sigaddset, sigprocmask and raise, which are all
// async-signal-safe, and keep errno as they found it.

void set_handler(int sig, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(sig, &action, nullptr);
}

// Every signal that ends the process: undo, then die of the same signal,
// so that the shell sees why. The signal is blocked while its handler
// runs, so it is delivered, by default now, on return.
extern "C" void on_fatal_signal(int sig) {
  const int saved_errno = errno;
  undo_terminal_changes(Undo::screen_and_line);
  set_handler(sig, SIG_DFL);
  raise(sig);
  errno = saved_errno;
}

// Ctrl-Z: hand the shell the terminal as it was and stop. The SIGCONT
// handler takes the terminal back; in the background (after bg) it is
// left alone until the next read stops the program again and fg brings
// it back.
//
// Where forel leads its own session (tmux new-session forel, ssh -t host
// forel), its process group is orphaned and the kernel discards the stop:
// raise returns at once. Either way the modes and the hint go back, as
// they were, once the program goes on.
extern "C" void on_stop_signal(int) {
  const int saved_errno = errno;
  const sig_atomic_t hint_length = terminal.hint.length;
  const sig_atomic_t colour_length = terminal.colour.length;
  undo_terminal_changes(Undo::screen);
  set_handler(SIGTSTP, SIG_DFL);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
  raise(SIGTSTP);  // stops here; on_continue runs before this returns
  set_handler(SIGTSTP, on_stop_signal);
  set_terminal_mode(static_cast<Mode>(terminal.mode_in_force));
  terminal.colour.length = colour_length;  // the write goes on
  if (hint_length != 0 && in_foreground(STDOUT_FILENO)) {
    write_undo(terminal.hint_text, terminal.hint_text_length);
    terminal.hint.length = hint_length;
  }
  errno = saved_errno;
}

// The one place the modes are put back after a stop: Ctrl-Z, SIGSTOP, or
// a background read (SIGTTIN) followed by fg.
extern "C" void on_continue(int) {
  const int saved_errno = errno;
  set_terminal_mode(static_cast<Mode>(terminal.mode_in_force));
  errno = saved_errno;
}

// A signal ignored at start stays ignored (nohup, a shell's background
// job); any other handler already there (a sanitizer's) stays too.
void catch_if_default(int sig, void (*handler)(int)) {
  struct sigaction old {};
  if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) return;
  set_handler(sig, handler);
}

void catch_signals() {
  // The signals whose default action ends the process.
  for (int sig : {SIGHUP,  SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT,
                  SIGBUS,  SIGFPE,  SIGUSR1,   SIGSEGV, SIGUSR2, SIGPIPE,
                  SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU, SIGXFSZ, SIGVTALRM,
                  SIGPROF, SIGIO,   SIGPWR,    SIGSYS})
    catch_if_default(sig, on_fatal_signal);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; sig++)
    catch_if_default(sig, on_fatal_signal);
  catch_if_default(SIGTSTP, on_stop_signal);
  set_handler(SIGCONT, on_continue);
}

// ==== Bytes =================================================================

// The error paths end with _exit: exit would run the flush at exit, which
// would fail on the same output again. After a write error nothing more is
// sent to the screen.
[[noreturn]] void fail(const char* what, int error, bool screen_works) {
  undo_terminal_changes(screen_works ? Undo::screen_and_line : Undo::settings);
  std::string message = "forel: ";
  message += what;
  message += " error: ";
  message += std::strerror(error);
  message += '\n';
  write_all(STDERR_FILENO, message.data(), message.size());
  _exit(1);
}

// Waits until fd is ready, at most timeout_ms (for ever when negative),
// through interruptions by signals. True when ready, false on time-out; a
// failing poll is a read or write error.
bool wait_until_ready(int fd, short events, int timeout_ms) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    int left = -1;
    if (timeout_ms >= 0) {
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - Clock::now());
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
  rules::Fetched read_some(std::string& into, std::size_t most,
                           int timeout_ms) override {
    for (;;) {
      if (timeout_ms >= 0 &&
          !wait_until_ready(STDIN_FILENO, POLLIN, timeout_ms))
        return rules::Fetched::timed_out;
      // Read into a block of our own: growing into by a whole block first
      // would clear it, byte by byte, at every read.
      const ssize_t got =
          ::read(STDIN_FILENO, block_, std::min(most, sizeof block_));
      if (got > 0) {
        into.append(block_, static_cast<std::size_t>(got));
        return rules::Fetched::bytes;
      }
      if (got == 0) return rules::Fetched::ended;
      if (errno == EINTR) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) fail("read", errno, true);
      // A non-blocking standard input, left so by whoever opened it.
      if (!wait_until_ready(STDIN_FILENO, POLLIN, timeout_ms))
        return rules::Fetched::timed_out;
    }
  }

  void discard_typed_ahead() override {
    if (terminal.stdin_is_terminal && in_foreground(STDIN_FILENO))
      tcflush(STDIN_FILENO, TCIFLUSH);
  }

 private:
  char block_[rules::InputQueue::block];
};

// The console's device: standard input and output, whether terminals,
// pipes or files.
class StandardStreams final : public Device {
 public:
  StandardStreams()
      : stdout_is_screen_(stdout_is_screen()),
        queue_(standard_input_, terminal.stdin_is_terminal) {}

  std::string_view clear_code() override {
    return stdout_is_screen_ ? "\x1b[H\x1b[2J" : "\f";
  }

  void write(std::string_view bytes) override {
    // Every colour the buffer turns on it also ends; a signal that comes
    // while it is half written must end it too.
    const bool colour = bytes.find("\x1b[0m") != std::string_view::npos;
    if (colour) register_screen_undo(terminal.colour, "\x1b[0m");
    while (!bytes.empty()) {
      const ssize_t w = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
      if (w > 0) {
        const std::string_view written =
            bytes.substr(0, static_cast<std::size_t>(w));
        terminal.line_open = written.back() != '\n';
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
    if (colour) terminal.colour.length = 0;
  }

  // The mode changes only when the next read needs the other one: leaving
  // line mode makes the driver take a half-typed line as finished, so that
  // Backspace no longer reaches it. So the program starts in the mode it
  // finds, stays in line mode from one entry to the next, and enters key
  // mode only when a key wait comes.
  void line_mode(bool on) override {
    if (!on) return;
    if (terminal.mode_in_force != mode_line) enter_mode(mode_line);
    queue_.start_entry();
  }

  bool read_line(std::string& line) override {
    const bool got = queue_.next_line(line);
    // The echoed Enter has ended the line on the screen.
    if (got && line.back() == '\n' && terminal.stdin_is_terminal)
      terminal.line_open = false;
    return got;
  }

  int read_key() override {
    enter_key_mode();
    return queue_.next_key();
  }

  // Only on a screen that takes the codes, with keys typed there, and with
  // no key already waiting: the hint would only flicker. It goes where the
  // cursor is, and backspaces and an erase to the end of the line take it
  // away again; it is left out where it would not fit on the line.
  int read_key_with_hint(std::string_view hint) override {
    if (!stdout_is_screen_ || !terminal.stdin_is_terminal ||
        queue_.unread() > 0 || wait_until_ready(STDIN_FILENO, POLLIN, 0) ||
        column_ + hint.size() >= static_cast<std::size_t>(columns()))
      return read_key();
    enter_key_mode();
    const bool line_open = terminal.line_open;
    const std::size_t column = column_;
    std::string erase(hint.size(), '\b');
    erase += "\x1b[K";
    terminal.hint_text_length =
        std::min(hint.size(), sizeof terminal.hint_text);
    std::memcpy(terminal.hint_text, hint.data(), terminal.hint_text_length);
    register_screen_undo(terminal.hint, erase);
    write(hint);
    const int key = queue_.next_key();
    run_screen_undo(terminal.hint);
    terminal.line_open = line_open;
    column_ = column;
    return key;
  }

  // The undo at exit puts the terminal back.
  void quit(int status) override { std::exit(status); }

  // The window's width on a terminal, within reason; 80 off one.
  int columns() override {
    winsize size{};
    if (!terminal.stdout_is_terminal ||
        ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0)
      return 80;
    return std::min<int>(size.ws_col, 160);
  }

 private:
  static void enter_key_mode() {
    if (terminal.stdin_is_terminal && terminal.mode_in_force != mode_key)
      enter_mode(mode_key);
  }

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
  undo_terminal_changes(Undo::screen_and_line);
}

// Whether standard input and output are terminals, with the settings of
// the first saved; on a terminal, the modes and the signal handlers.
void find_terminal() {
  terminal.stdout_is_terminal = isatty(STDOUT_FILENO);
  terminal.stdin_is_terminal =
      isatty(STDIN_FILENO) &&
      tcgetattr(STDIN_FILENO, &terminal.settings[mode_saved]) == 0;
  if (terminal.stdin_is_terminal) derive_modes();
  if (terminal.stdin_is_terminal || terminal.stdout_is_terminal)
    catch_signals();
}

}  // namespace

void fail_io(const char* what, int error) { fail(what, error, true); }

bool colour_by_default() {
  const char* no_colour = std::getenv("NO_COLOR");
  return stdout_is_screen() && !(no_colour && *no_colour);
}

// ==== Files =================================================================

FileStart read_file_start(const char* path, std::size_t most) {
  FileStart file;
  const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    file.error = errno;
    return file;
  }
  // One byte more than most tells whether there is more. The buffer grows
  // with what is read, so a small file costs little.
  char block[65536];
  while (file.bytes.size() <= most) {
    const std::size_t want =
        std::min(sizeof block, most + 1 - file.bytes.size());
    const ssize_t got = ::read(fd, block, want);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      file.error = errno;
      break;
    }
    if (got == 0) break;
    file.bytes.append(block, static_cast<std::size_t>(got));
  }
  close(fd);
  file.complete = file.bytes.size() <= most;
  if (!file.complete) file.bytes.resize(most);
  return file;
}

void start(std::optional<uint32_t> seed) {
  find_terminal();
  static StandardStreams streams;
  static IsoRandom generator(clock_seconds);
  if (seed) generator.fix_seed(*seed);
  connect(streams, generator);
  std::atexit(flush_and_undo_at_exit);
}

}  // namespace con
