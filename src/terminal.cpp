// Standard input and output, termios, signals and the clock: the one file
// that talks to the platform.
//
// Standard input is one byte stream for lines and keys (input.h decides
// how). On a terminal it is in key mode, single keys without echo, except
// while a number is typed, when it is in line mode with echo.
#include "terminal.h"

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

// ==== Terminal modes ========================================================

enum Mode : int { mode_saved, mode_key, mode_line };

bool stdin_is_terminal = false;
termios settings[3];  // indexed by Mode
volatile sig_atomic_t mode_in_force = mode_saved;

// Only the foreground job may change the terminal: from the background
// tcsetattr would stop the program (SIGTTOU), or, with SIGTTOU blocked,
// change the settings under the shell. A terminal that is not the
// controlling one has no foreground. Async-signal-safe.
bool in_foreground() {
  const pid_t foreground = tcgetpgrp(STDIN_FILENO);
  return foreground == getpgrp() || (foreground < 0 && errno == ENOTTY);
}

// Async-signal-safe: the signal handlers use it.
void set_terminal_mode(Mode mode) {
  if (!stdin_is_terminal || !in_foreground()) return;
  while (tcsetattr(STDIN_FILENO, TCSANOW, &settings[mode]) != 0 &&
         errno == EINTR) {
  }
}

void enter_mode(Mode mode) {
  mode_in_force = mode;
  set_terminal_mode(mode);
}

void restore_terminal() { enter_mode(mode_saved); }

// Key mode and line mode start from the settings found, so the user's
// keys (erase, interrupt) stay. What the program needs is forced on, since
// a program that crashed may have left the terminal raw: signals for
// Ctrl-C and Ctrl-Z, and output that turns "\n" into "\r\n".
void derive_modes() {
  const termios& saved = settings[mode_saved];
  termios& key = settings[mode_key];
  key = saved;
  key.c_lflag &= ~(ICANON | ECHO | ECHONL);
  key.c_lflag |= ISIG;
  key.c_iflag &= ~IXON;  // Ctrl-S and Ctrl-Q are keys, not flow control
  key.c_oflag |= OPOST | ONLCR;
  key.c_cc[VMIN] = 1;
  key.c_cc[VTIME] = 0;
  termios& line = settings[mode_line];
  line = saved;
  line.c_lflag |= ICANON | ECHO | ECHOE | ISIG;
  line.c_iflag |= ICRNL;  // Enter ends the entry
  line.c_iflag &= ~(INLCR | IGNCR);
  line.c_oflag |= OPOST | ONLCR;
}

// ==== Signals ===============================================================
//
// The handlers call only tcgetpgrp, getpgrp, tcsetattr, sigaction,
// sigemptyset, sigaddset, sigprocmask and raise, which are all
// async-signal-safe, and keep errno as they found it.

void set_handler(int sig, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(sig, &action, nullptr);
}

// Every signal that ends the process: put the terminal back, then die of
// the same signal, so that the shell sees why. The signal is blocked while
// its handler runs, so it is delivered, by default now, on return.
extern "C" void on_fatal_signal(int sig) {
  const int saved_errno = errno;
  set_terminal_mode(mode_saved);
  set_handler(sig, SIG_DFL);
  raise(sig);
  errno = saved_errno;
}

// Ctrl-Z: hand the shell the terminal as it was, stop, and take it back on
// resume; in the background (after bg) it is left alone until the next
// read stops the program again and fg brings it back.
extern "C" void on_stop_signal(int) {
  const int saved_errno = errno;
  set_terminal_mode(mode_saved);
  set_handler(SIGTSTP, SIG_DFL);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
  raise(SIGTSTP);  // stops here until SIGCONT
  set_handler(SIGTSTP, on_stop_signal);
  set_terminal_mode(static_cast<Mode>(mode_in_force));
  errno = saved_errno;
}

// Also after a stop that did not pass through on_stop_signal: SIGSTOP, or
// a background read (SIGTTIN) followed by fg.
extern "C" void on_continue(int) {
  const int saved_errno = errno;
  set_terminal_mode(static_cast<Mode>(mode_in_force));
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

// The write error path ends with _exit: exit would run the flush at exit,
// which would fail on the same output again.
[[noreturn]] void fail_write(int err) {
  restore_terminal();
  std::string message = "forel: write error: ";
  message += std::strerror(err);
  message += '\n';
  ssize_t ignored = ::write(STDERR_FILENO, message.data(), message.size());
  (void)ignored;
  _exit(1);
}

// Waits until fd is ready, at most timeout_ms (for ever when negative),
// through interruptions by signals. 1 when ready, 0 on time-out, -1 when
// poll itself fails.
int wait_until_ready(int fd, short events, int timeout_ms) {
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
    if (ready >= 0) return ready;
    if (errno != EINTR) return -1;
  }
}

class StandardInput final : public ByteSource {
 public:
  Fetched read_some(std::string& into, std::size_t most,
                    int timeout_ms) override {
    for (;;) {
      if (timeout_ms >= 0) {
        const int ready = wait_until_ready(STDIN_FILENO, POLLIN, timeout_ms);
        if (ready == 0) return Fetched::timed_out;
        if (ready < 0) return Fetched::ended;
      }
      // Read into a block of our own: growing into by a whole block first
      // would clear it, byte by byte, at every read.
      const ssize_t got =
          ::read(STDIN_FILENO, block_, std::min(most, sizeof block_));
      if (got > 0) {
        into.append(block_, static_cast<std::size_t>(got));
        return Fetched::bytes;
      }
      if (got < 0 && errno == EINTR) continue;
      if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        // A non-blocking standard input, left so by whoever opened it.
        if (wait_until_ready(STDIN_FILENO, POLLIN, timeout_ms) > 0) continue;
        return timeout_ms >= 0 ? Fetched::timed_out : Fetched::ended;
      }
      return Fetched::ended;  // the end, or a read error, which counts as it
    }
  }

  void discard_typed_ahead() override {
    if (stdin_is_terminal && in_foreground()) tcflush(STDIN_FILENO, TCIFLUSH);
  }

 private:
  char block_[InputQueue::block];
};

// The console's device: standard input and output, whether terminals,
// pipes or files.
class StandardStreams final : public Device {
 public:
  StandardStreams() : queue_(standard_input_, find_terminal()) {
    const char* term = std::getenv("TERM");
    stdout_is_screen_ = isatty(STDOUT_FILENO) && term && *term &&
                        std::strcmp(term, "dumb") != 0;
    if (!stdin_is_terminal) return;
    derive_modes();
    catch_signals();
  }

  std::string_view clear_code() override {
    return stdout_is_screen_ ? "\x1b[H\x1b[2J" : "\f";
  }

  void write(std::string_view bytes) override {
    while (!bytes.empty()) {
      const ssize_t w = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
      if (w > 0) {
        bytes.remove_prefix(static_cast<std::size_t>(w));
      } else if (w < 0 && errno == EINTR) {
        continue;
      } else if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        if (wait_until_ready(STDOUT_FILENO, POLLOUT, -1) < 0) fail_write(errno);
      } else {
        fail_write(w < 0 ? errno : EIO);
      }
    }
  }

  // The mode changes only when the next read needs the other one: leaving
  // line mode makes the driver take a half-typed line as finished, so that
  // Backspace no longer reaches it. So the program starts in the mode it
  // finds, stays in line mode from one entry to the next, and enters key
  // mode only when a key wait comes.
  void line_mode(bool on) override {
    if (!on) return;
    if (mode_in_force != mode_line) enter_mode(mode_line);
    queue_.start_entry();
  }

  bool read_line(std::string& line) override { return queue_.next_line(line); }

  int read_key() override {
    if (stdin_is_terminal && mode_in_force != mode_key) enter_mode(mode_key);
    return queue_.next_key();
  }

  void quit(int status) override {
    restore_terminal();
    std::exit(status);
  }

  // The window's width on a terminal, within reason; 80 off one.
  int columns() override {
    winsize size{};
    if (!isatty(STDOUT_FILENO) ||
        ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0)
      return 80;
    return std::min<int>(size.ws_col, 160);
  }

 private:
  // Whether standard input is a terminal, with its settings saved; the
  // queue needs to know before the constructor's body runs.
  static bool find_terminal() {
    stdin_is_terminal = isatty(STDIN_FILENO) &&
                        tcgetattr(STDIN_FILENO, &settings[mode_saved]) == 0;
    return stdin_is_terminal;
  }

  bool stdout_is_screen_ = false;
  StandardInput standard_input_;
  InputQueue queue_;
};

// ==== The clock =============================================================

uint32_t clock_seconds() { return static_cast<uint32_t>(std::time(nullptr)); }

void flush_and_restore_at_exit() {
  flush();
  restore_terminal();
}

}  // namespace

void start(std::optional<uint32_t> seed) {
  static StandardStreams streams;
  static IsoRandom generator(clock_seconds);
  if (seed) generator.fix_seed(*seed);
  connect(streams, generator);
  std::atexit(flush_and_restore_at_exit);
}

}  // namespace con
