#include "console/undo.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

#include "console/escapes.h"

namespace con::undo {

namespace {

// Bytes that undo something on the screen. Written before the settings go
// back; length 0 when there is nothing to undo.
struct ScreenUndo {
  char bytes[64] = {};
  volatile sig_atomic_t length = 0;
};

struct State {
  bool stdin_is_terminal = false;
  int terminal_fd = -1;  // whose settings the modes are; -1 for none
  bool stdout_is_terminal = false;
  Writer writer = nullptr;
  termios settings[4] = {};  // indexed by Mode
  volatile sig_atomic_t mode_in_force = mode_saved;
  ScreenUndo hint_erase;  // a hint on the screen, until its key comes
  ScreenUndo hint_text;   // the hint itself, to show again after a stop
  ScreenUndo colour;      // while output that turns colour on goes out
  ScreenUndo status;      // a status line on the top row
  volatile sig_atomic_t stops = 0;  // continues after a stop
  volatile sig_atomic_t line_open = false;
  // Files removed at the end: each its name, and its directory once the
  // name is all there (-1 for none).
  struct Unfinished {
    char name[longest_name] = {};
    volatile sig_atomic_t dir = -1;
  } unfinished[unfinished_files];
  // What before_stop undid, for after_stop to put back.
  sig_atomic_t hint_erase_stopped = 0, colour_stopped = 0;
};

State state;

void set_terminal_mode(Mode mode) {
  const int fd = state.terminal_fd;
  if (fd < 0 || !in_foreground(fd)) return;
  while (tcsetattr(fd, TCSANOW, &state.settings[mode]) != 0 && errno == EINTR) {
  }
}

bool screen_is_ours() {
  return state.stdout_is_terminal && in_foreground(STDOUT_FILENO);
}

void run(ScreenUndo& undo) {
  const sig_atomic_t length = undo.length;
  if (length == 0) return;
  undo.length = 0;
  state.writer(undo.bytes, static_cast<std::size_t>(length));
}

// The bytes first, the length last: a handler that comes in between sees
// the undo as it was, never half of the new one.
void arm(ScreenUndo& undo, std::string_view bytes) {
  const std::size_t length = std::min(bytes.size(), sizeof undo.bytes);
  undo.length = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  std::memcpy(undo.bytes, bytes.data(), length);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  undo.length = static_cast<sig_atomic_t>(length);
}

// What is on the screen first, while the terminal still takes the bytes
// as the program sent them; then the settings.
void undo_screen(bool end_line) {
  if (screen_is_ours()) {
    run(state.hint_erase);
    run(state.colour);
    run(state.status);
    if (end_line && state.line_open) {
      state.line_open = false;
      state.writer("\r\n", 2);
    }
  }
  set_terminal_mode(mode_saved);
}

// Key mode and line mode start from the settings found, so the user's
// keys (erase, interrupt) stay. What the program needs is forced on, since
// a program that crashed may have left the terminal raw: signals for
// Ctrl-C and Ctrl-Z, and output that turns "\n" into "\r\n". Until the
// first key or entry needs its mode, the settings found with only those
// two turned on stand in.
void derive_modes() {
  const termios& saved = state.settings[mode_saved];
  termios& key = state.settings[mode_key];
  key = saved;
  key.c_lflag &= ~(ICANON | ECHO | ECHONL);
  key.c_lflag |= ISIG;
  key.c_iflag &= ~IXON;  // Ctrl-S and Ctrl-Q are keys, not flow control
  key.c_oflag |= OPOST | ONLCR;
  key.c_cc[VMIN] = 1;
  key.c_cc[VTIME] = 0;
  termios& line = state.settings[mode_line];
  line = saved;
  line.c_lflag |= ICANON | ECHO | ECHOE | ISIG;
  line.c_iflag |= ICRNL;  // Enter ends the entry
  line.c_iflag &= ~(INLCR | IGNCR);
  line.c_oflag |= OPOST | ONLCR;
  termios& output = state.settings[mode_output];
  output = saved;
  output.c_lflag |= ISIG;
  if (state.stdout_is_terminal) output.c_oflag |= OPOST | ONLCR;
}

// ==== Signals ===============================================================
//
// The handlers call only tcgetpgrp, getpgrp, tcsetattr, poll, write,
// unlinkat, sigaction, sigfillset, sigemptyset, sigaddset, sigprocmask and
// raise, all
// async-signal-safe, and keep errno as they found it.

// Every other signal waits while a handler runs: kill %1 sends SIGTERM and
// SIGCONT together, and SIGCONT's handler, run in the middle of SIGTERM's,
// would put key mode back after the undo.
void set_handler(int sig, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigfillset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(sig, &action, nullptr);
}

// Every signal that ends the process: undo, then die of the same signal,
// so that the shell sees why. The signal is blocked while its handler
// runs, so it is delivered, by default now, on return.
extern "C" void on_fatal_signal(int sig) {
  const int saved_errno = errno;
  at_end();
  set_handler(sig, SIG_DFL);
  raise(sig);
  errno = saved_errno;
}

// Ctrl-Z: hand the shell the terminal as it was and stop. Where forel
// leads its own session (tmux new-session forel, ssh -t host forel), its
// process group is orphaned and the kernel discards the stop: raise
// returns at once. Either way the program then goes on as before.
extern "C" void on_stop_signal(int) {
  const int saved_errno = errno;
  before_stop();
  set_handler(SIGTSTP, SIG_DFL);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
  // Stops here. SIGCONT, like every signal, waits while this handler runs,
  // so on_continue runs only after it returns; after_stop puts the modes
  // back itself.
  raise(SIGTSTP);
  set_handler(SIGTSTP, on_stop_signal);
  after_stop();
  errno = saved_errno;
}

// The one place the modes are put back after a stop the program did not
// see coming: SIGSTOP, or a background read (SIGTTIN) followed by fg. In
// the background (after bg) the terminal is left alone.
extern "C" void on_continue(int) {
  const int saved_errno = errno;
  state.stops = state.stops + 1;
  set_terminal_mode(static_cast<Mode>(state.mode_in_force));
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

}  // namespace

// Only the foreground job may change the terminal: from the background
// tcsetattr would stop the program (SIGTTOU), or, with SIGTTOU blocked,
// change the settings under the shell. A terminal that is not the
// controlling one has no foreground.
bool in_foreground(int fd) {
  const pid_t foreground = tcgetpgrp(fd);
  return foreground == getpgrp() || (foreground < 0 && errno == ENOTTY);
}

void start(const termios* settings, bool stdin_is_terminal,
           bool stdout_is_terminal, Writer writer) {
  state = State{};
  state.writer = writer;
  state.stdout_is_terminal = stdout_is_terminal;
  state.stdin_is_terminal = stdin_is_terminal && settings;
  if (settings) {
    state.terminal_fd = state.stdin_is_terminal ? STDIN_FILENO : STDOUT_FILENO;
    state.settings[mode_saved] = *settings;
    derive_modes();
  }
  if (state.stdin_is_terminal || stdout_is_terminal) catch_signals();
  // Before the first byte goes out: Ctrl-C and Ctrl-\ end the run from the
  // start, and every line starts at the left, even on a terminal left raw.
  // A terminal that has both already is left alone.
  const termios& output = state.settings[mode_output];
  if (settings && (output.c_lflag != settings->c_lflag ||
                   output.c_oflag != settings->c_oflag)) {
    state.mode_in_force = mode_output;
    set_terminal_mode(mode_output);
  }
}

void enter_mode(Mode mode) {
  if (!state.stdin_is_terminal || state.mode_in_force == mode) return;
  state.mode_in_force = mode;
  set_terminal_mode(mode);
}

Mode mode_in_force() { return static_cast<Mode>(state.mode_in_force); }

void show_hint(std::string_view hint) {
  std::string erase(hint.size(), '\b');
  erase += escapes::erase_to_end_of_line;
  arm(state.hint_text, hint);
  arm(state.hint_erase, erase);
}

void erase_hint() {
  run(state.hint_erase);
  state.hint_text.length = 0;
}

// The status line erased, with the cursor put back where it was. A stop
// erases it too, and the next key draws its page again.
void show_status_line() {
  std::string erase(escapes::cursor_save);
  erase += escapes::cursor_home;
  erase += escapes::erase_line;
  erase += escapes::cursor_restore;
  arm(state.status, erase);
}

void status_line_gone() { state.status.length = 0; }

long stops() { return state.stops; }

void colour_on(std::string_view reset) { arm(state.colour, reset); }
void colour_off() { state.colour.length = 0; }

void set_line_open(bool open) { state.line_open = open; }
bool line_open() { return state.line_open; }

void before_stop() {
  state.hint_erase_stopped = state.hint_erase.length;
  state.colour_stopped = state.colour.length;
  undo_screen(false);
}

void after_stop() {
  set_terminal_mode(static_cast<Mode>(state.mode_in_force));
  state.colour.length = state.colour_stopped;  // its write goes on
  if (state.hint_erase_stopped != 0 && screen_is_ours()) {
    state.writer(state.hint_text.bytes,
                 static_cast<std::size_t>(state.hint_text.length));
    state.hint_erase.length = state.hint_erase_stopped;
  }
  state.hint_erase_stopped = state.colour_stopped = 0;
}

void catch_fatal_signals() { catch_signals(); }

// The name first, and only once it is all there, the directory that says
// there is one.
int remove_at_end(int dir_fd, const char* name) {
  if (dir_fd < 0 || !name || std::strlen(name) >= longest_name) return -1;
  for (std::size_t i = 0; i < unfinished_files; i++) {
    State::Unfinished& file = state.unfinished[i];
    if (file.dir >= 0) continue;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    std::strcpy(file.name, name);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    file.dir = dir_fd;
    return static_cast<int>(i);
  }
  return -1;
}

void keep_at_end(int slot) {
  if (slot >= 0 && static_cast<std::size_t>(slot) < unfinished_files)
    state.unfinished[slot].dir = -1;
}

void at_end() {
  undo_screen(true);
  for (State::Unfinished& file : state.unfinished) {
    const int dir_fd = file.dir;
    if (dir_fd >= 0) {
      file.dir = -1;
      unlinkat(dir_fd, file.name, 0);
    }
  }
}

void lose_screen() { state.stdout_is_terminal = false; }

}  // namespace con::undo
