// The built program on a real pseudo-terminal: echo, keys, escape
// sequences, Ctrl-C, Ctrl-Z, and the terminal's settings on every way out.
//
// A small stand-in for a job-control shell sits between the test and the
// program: it makes the pseudo-terminal its controlling terminal, starts
// forel in a process group of its own in the foreground, and reports every
// change of state through a pipe. Without it, forel's process group would
// be orphaned and the kernel would not let Ctrl-Z stop it.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "process.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How long a wait for something that must come may take: on a loaded
// machine everything is slow, never wrong, so only a program that hangs
// reaches it.
constexpr int patience_ms = 30000;

enum Kind : int { started, stopped, continued, ended };
struct Event {
  int kind = -1;
  int value = 0;  // the pid when started, else the wait status
};

// What the shell stand-in is told to do with its job.
enum Command : char {
  fg = 'f',       // give the job the terminal and continue it
  bg = 'b',       // continue it in the background
  kill_job = 'k'  // kill %1: SIGTERM and SIGCONT, the terminal kept
};

// How the job is started.
struct JobSetup {
  const char* term = "xterm";
  int ignored_signal = 0;    // ignored at start, as nohup or a shell does
  bool raw = false;          // the terminal left raw by an earlier program
  bool output_held = false;  // output stopped at start, as by tcflow
  bool stdin_null = false;   // standard input from /dev/null, not the terminal
  bool stdout_to_pipe = false;
  bool stdin_from_pipe = false;       // a pipe the test holds open, unwritten
  const char* stdout_file = nullptr;  // with a limit on its size
  rlim_t file_size_limit = RLIM_INFINITY;
  bool plot = false;                    // run with --plot
  unsigned short columns = 80;          // the window's width
  unsigned short rows = 24;             // and its height
  const char* typed_before_start = "";  // typed while the shell starts it
  bool controlling = true;              // whether it is the session's terminal
  const char* colour = nullptr;         // --color=..., when not the default
  const char* no_colour = nullptr;      // NO_COLOR, when set
  bool explain = false;                 // run with --explain
  // forel leads a session of its own, as under tmux new-session or ssh -t:
  // its process group is orphaned, and the kernel discards Ctrl-Z's stop.
  bool leads_session = false;
  std::vector<std::string> args;  // further arguments
  // A program that runs forel as its child, with its own arguments before
  // forel's (strace); none when empty.
  std::vector<std::string> wrapper;
};

// A case that needs a tool the machine may lack is skipped without it, but
// fails under CI=true, where a skip would let a green run hide an untested
// part. In SetUp, before the job starts.
bool tool_found(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}
#define NEED_TOOL(tool)                                                       \
  do {                                                                        \
    if (tool_found(tool)) break;                                              \
    const char* ci = std::getenv("CI");                                       \
    if (ci && std::string(ci) == "true") FAIL() << "missing under CI: " tool; \
    GTEST_SKIP() << "skipped: needs " tool;                                   \
  } while (false)

bool same_settings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag &&
         a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

bool key_mode(const termios& t) {
  return !(t.c_lflag & (ICANON | ECHO)) && (t.c_lflag & ISIG);
}

[[noreturn]] void exec_job(int slave, const JobSetup& setup, int stdout_fd,
                           int stdin_fd) {
  if (setup.leads_session) {
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
  } else {
    setpgid(0, 0);
    tcsetpgrp(slave, getpid());  // SIGTTOU is still ignored, as in the shell
  }
  // SIGINT and SIGQUIT too, which a shell without job control ignores in
  // what it runs in the background, as the tests may be.
  for (int sig : {SIGTTOU, SIGTTIN, SIGTSTP, SIGHUP, SIGINT, SIGQUIT})
    signal(sig, SIG_DFL);
  if (setup.ignored_signal) signal(setup.ignored_signal, SIG_IGN);
  for (int fd = 0; fd < 3; fd++) dup2(slave, fd);
  if (stdout_fd >= 0) dup2(stdout_fd, 1);
  if (setup.stdin_null) dup2(open("/dev/null", O_RDONLY), 0);
  if (stdin_fd >= 0) dup2(stdin_fd, 0);
  if (setup.stdout_file) {
    const int file =
        open(setup.stdout_file, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (file < 0) _exit(126);
    dup2(file, 1);
    const rlimit size{setup.file_size_limit, setup.file_size_limit};
    setrlimit(RLIMIT_FSIZE, &size);
  }
  const rlimit no_core{0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  for (int fd = 3; fd < 256; fd++) close(fd);
  setenv("TERM", setup.term, 1);
  if (setup.no_colour)
    setenv("NO_COLOR", setup.no_colour, 1);
  else
    unsetenv("NO_COLOR");
  std::vector<const char*> argv;
  for (const std::string& arg : setup.wrapper) argv.push_back(arg.c_str());
  argv.push_back(setup.wrapper.empty() ? "forel" : FOREL_BINARY);
  if (setup.plot) argv.push_back("--plot");
  if (setup.explain) argv.push_back("--explain");
  if (setup.colour) argv.push_back(setup.colour);
  for (const std::string& arg : setup.args) argv.push_back(arg.c_str());
  argv.push_back(nullptr);
  if (setup.wrapper.empty())
    execv(FOREL_BINARY, const_cast<char* const*>(argv.data()));
  else
    execvp(argv[0], const_cast<char* const*>(argv.data()));
  _exit(127);
}

// A job-control shell in small: it leads the session, runs forel as its
// foreground job, takes the terminal back whenever the job stops, carries
// out commands, and reports every change of the job's state.
[[noreturn]] void run_shell(int slave, int report, int commands,
                            const JobSetup& setup, int stdout_fd,
                            int stdin_fd) {
  setsid();
  if (setup.controlling && !setup.leads_session) ioctl(slave, TIOCSCTTY, 0);
  // SIGHUP too, so that the shell outlives a hang-up to report on its job.
  for (int sig : {SIGTTOU, SIGTTIN, SIGTSTP, SIGHUP}) signal(sig, SIG_IGN);
  const pid_t job = fork();
  if (job == 0) exec_job(slave, setup, stdout_fd, stdin_fd);
  if (!setup.leads_session) setpgid(job, job);
  if (stdout_fd >= 0) close(stdout_fd);
  if (stdin_fd >= 0) close(stdin_fd);
  Event event{started, job};
  ssize_t ignored = write(report, &event, sizeof event);
  for (;;) {
    pollfd p{commands, POLLIN, 0};
    char command = 0;
    if (poll(&p, 1, 10) == 1 && read(commands, &command, 1) == 1) {
      if (command == fg) tcsetpgrp(slave, job);
      if (command == kill_job) kill(-job, SIGTERM);
      kill(-job, SIGCONT);
    }
    int status = 0;
    const pid_t changed =
        waitpid(job, &status, WNOHANG | WUNTRACED | WCONTINUED);
    if (changed < 0) _exit(1);
    if (changed == 0) continue;
    event = WIFSTOPPED(status)     ? Event{stopped, status}
            : WIFCONTINUED(status) ? Event{continued, status}
                                   : Event{ended, status};
    if (event.kind == stopped) tcsetpgrp(slave, getpgrp());
    ignored = write(report, &event, sizeof event);
    if (event.kind == ended) _exit(0);
  }
  (void)ignored;
}

class Pty : public ::testing::Test {
 protected:
  void SetUp() override {
    const JobSetup& job = job_;
    winsize size{job.rows, job.columns, 0, 0};
    ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, &size), 0);
    if (job.raw) {
      termios raw{};
      tcgetattr(slave_, &raw);
      cfmakeraw(&raw);
      raw.c_oflag &= ~ONLCR;  // as a program may leave it, not only OPOST
      tcsetattr(slave_, TCSANOW, &raw);
    }
    ASSERT_EQ(tcgetattr(slave_, &before_), 0);
    if (job.output_held) {
      ASSERT_EQ(tcflow(slave_, TCOOFF), 0);
    }
    type(job.typed_before_start);
    int report[2], commands[2], out[2] = {-1, -1}, in[2] = {-1, -1};
    ASSERT_EQ(pipe(report), 0);
    ASSERT_EQ(pipe(commands), 0);
    if (job.stdout_to_pipe) {
      ASSERT_EQ(pipe(out), 0);
    }
    if (job.stdin_from_pipe) {
      ASSERT_EQ(pipe(in), 0);
    }
    shell_ = fork();
    ASSERT_GE(shell_, 0);
    if (shell_ == 0) {
      for (int fd : {master_, report[0], commands[1], out[0], in[1]})
        if (fd >= 0) close(fd);
      run_shell(slave_, report[1], commands[0], job, out[1], in[0]);
    }
    close(report[1]);
    close(commands[0]);
    if (out[1] >= 0) close(out[1]);
    if (in[0] >= 0) close(in[0]);
    stdin_ = in[1];
    report_ = report[0];
    commands_ = commands[1];
    stdout_ = out[0];
    const Event first = next_event(patience_ms);
    ASSERT_EQ(first.kind, started);
    child_ = first.value;
  }

  // Whatever way a case ends the program, the terminal must be as it was.
  // A program still running is asked to end with SIGTERM, which must
  // restore the terminal too; SIGKILL is the last resort of a failed case.
  void TearDown() override {
    if (child_ > 0 && !ended_) {
      kill(child_, SIGTERM);
      kill(child_, SIGCONT);
      for (int i = 0; i < 3 && !ended_; i++) next_event_draining(patience_ms);
      if (!ended_) {
        ADD_FAILURE() << "forel did not end on SIGTERM";
        kill(child_, SIGKILL);
        next_event(patience_ms);
      }
    }
    if (child_ > 0 && !hung_up_) {
      const termios now = settings();
      EXPECT_TRUE(same_settings(now, before_))
          << std::hex << now.c_lflag << " " << before_.c_lflag << " "
          << now.c_iflag << " " << before_.c_iflag << " " << now.c_oflag << " "
          << before_.c_oflag;
    }
    if (shell_ > 0) {
      kill(shell_, SIGKILL);
      waitpid(shell_, nullptr, 0);
    }
    for (int fd : {master_, slave_, report_, commands_, stdout_, stdin_})
      if (fd >= 0) close(fd);
  }

  // Reads what the program writes, for at most ms.
  void drain(int ms) {
    const auto deadline = Clock::now() + milliseconds(ms);
    while (Clock::now() < deadline) {
      if (!read_some(deadline)) return;
    }
  }

  // Takes in everything written to the terminal so far, however late the
  // kernel passes it on: a mark written after it comes out after it. For
  // when forel writes nothing more (it waits, or it has ended); a pipe on
  // standard output has passed on all that went in.
  void take_all_written() {
    static const std::string all_read = "<all read>";
    const std::size_t from = screen_.size();
    pollfd room{slave_, POLLOUT, 0};
    ASSERT_EQ(poll(&room, 1, patience_ms), 1) << "the terminal takes nothing";
    ASSERT_EQ(write(slave_, all_read.data(), all_read.size()),
              static_cast<ssize_t>(all_read.size()));
    const auto deadline = Clock::now() + milliseconds(patience_ms);
    std::size_t at;
    while ((at = screen_.find(all_read, from)) == std::string::npos)
      ASSERT_TRUE(read_some(deadline)) << "the mark did not come";
    screen_.erase(at, all_read.size());
    while (stdout_ >= 0 && read_some(Clock::now())) {
    }
  }

  // Whether Ctrl-S, or tcflow, has stopped output: the terminal then takes
  // no byte.
  bool output_stopped() const {
    pollfd room{slave_, POLLOUT, 0};
    return poll(&room, 1, 0) == 0;
  }

  // Whether forel sits in a read of its standard input, as at every key
  // wait: the first field of /proc/PID/syscall is the system call's
  // number, and its second the first argument, here the descriptor.
  bool reading_its_input() const { return in_call(SYS_read, "0x0"); }
  // Whether it sits in a write to its standard output, as when the
  // terminal takes no byte.
  bool writing_its_output() const { return in_call(SYS_write, "0x1"); }
  // Whether it waits in poll, as the undo does for a terminal that takes
  // no byte.
  bool in_a_poll() const {
    return in_call(SYS_poll, "") || in_call(SYS_ppoll, "");
  }
  // Whether the shell stand-in has something to report.
  bool news() const {
    pollfd p{report_, POLLIN, 0};
    return poll(&p, 1, 0) == 1;
  }
  // Waits for a condition of the program's own, reading what it writes
  // meanwhile.
  template <class Test>
  bool comes(Test test) {
    const auto deadline = Clock::now() + milliseconds(patience_ms);
    while (Clock::now() < deadline) {
      if (test()) return true;
      drain(2);
    }
    return false;
  }
  // forel's own process: the job, or the job's child under a wrapper.
  pid_t forel_pid() const {
    if (job_.wrapper.empty()) return child_;
    const std::string task = std::to_string(child_);
    std::ifstream children("/proc/" + task + "/task/" + task + "/children");
    pid_t pid = -1;
    children >> pid;
    return pid;
  }

  // Waits for the next pause: once forel has written more than the first
  // `after` bytes (every pause has output of its own since the last), it
  // reads its key, with everything it wrote before the read taken in.
  // False when no pause comes.
  bool wait_for_the_pause(std::size_t after, int ms = patience_ms) {
    const auto deadline = Clock::now() + milliseconds(ms);
    while (Clock::now() < deadline && !ended_) {
      if (screen_.size() > after && reading_its_input()) {
        take_all_written();  // it wrote all before it read
        if (reading_its_input()) return true;
      }
      drain(2);
    }
    return false;
  }
  // The same for the wait that forel is at or about to reach, with what
  // it wrote up to there.
  bool at_a_pause() { return wait_for_the_pause(0); }

  // Waits until text appears after what earlier waits matched.
  bool wait_for(const std::string& text, int ms = patience_ms) {
    const auto deadline = Clock::now() + milliseconds(ms);
    for (;;) {
      const std::size_t at = screen_.find(text, mark_);
      if (at != std::string::npos) {
        mark_ = at + text.size();
        return true;
      }
      if (Clock::now() >= deadline || !read_some(deadline)) return false;
    }
  }

  void type(const std::string& bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()),
              static_cast<ssize_t>(bytes.size()));
  }

  void tell_shell(Command command) {
    ASSERT_EQ(write(commands_, &command, 1), 1);
  }

  void close_stdout() {
    close(stdout_);
    stdout_ = -1;
  }

  Event next_event(int ms) {
    Event event;
    pollfd p{report_, POLLIN, 0};
    if (poll(&p, 1, ms) == 1 &&
        read(report_, &event, sizeof event) == sizeof event) {
      if (event.kind == ended) ended_ = true;
      return event;
    }
    return Event{};
  }

  // Draining while waiting, so a long listing cannot block the program.
  Event next_event_draining(int ms) {
    const auto deadline = Clock::now() + milliseconds(ms);
    while (Clock::now() < deadline) {
      const Event event = next_event(20);
      if (event.kind >= 0) return event;
      drain(20);
    }
    return Event{};
  }

  termios settings() const {
    termios now{};
    tcgetattr(slave_, &now);
    return now;
  }

  // Waits for the settings to satisfy test, as a signal handler sets them
  // a moment after the state change is reported.
  template <class Test>
  bool settings_become(Test test, int ms = patience_ms) {
    const auto deadline = Clock::now() + milliseconds(ms);
    while (Clock::now() < deadline) {
      if (test(settings())) return true;
      std::this_thread::sleep_for(milliseconds(5));
    }
    return false;
  }

  // A key for a key wait, once the wait is in key mode: typed before, it
  // would be echoed, as the entry's line mode echoes.
  void press(const std::string& key) {
    ASSERT_TRUE(settings_become(key_mode));
    type(key);
  }

  // Answers the count and the Range, up to the announcement's wait.
  void enter_sample(const std::string& count, const std::string& range) {
    ASSERT_TRUE(wait_for("Number of elements: "));
    type(count + "\r");
    ASSERT_TRUE(wait_for("Range 1... "));
    type(range + "\r");
    ASSERT_TRUE(wait_for("(press any key for continue)."));
  }

  // From there: a key for the announcement, one for the listing of a
  // short sample, and the coefficient.
  void enter_coefficient(const std::string& kof) {
    press("k");
    ASSERT_TRUE(wait_for("Data printing... "));
    ASSERT_TRUE(wait_for("(press any key for continue)."));
    press("k");
    ASSERT_TRUE(wait_for("Takson koeficient = "));
    type(kof + "\r");
  }

  // Count 5, Range 100, coefficient 0.9, up to the wait after M[data].
  void reach_range_mean() {
    enter_sample("5", "100");
    enter_coefficient("0.9");
    ASSERT_TRUE(wait_for("M[data]=51.000008"));
  }

  // From there on to the whole-range view's wait.
  void reach_whole_range_view() {
    reach_range_mean();
    press("k");
    ASSERT_TRUE(wait_for("Rmin=50."));
    ASSERT_TRUE(wait_for(
        "Elements in tacson. \r\nComplite (press any key for continue).\r\n"));
  }

  // At the coefficient prompt of a Range 20 run: 0.5, typed now, is the
  // coefficient used, since Rmin 10 then gives R=5 (and 0.9 would give 8).
  void expect_the_coefficient_typed_now_is_used() {
    type("0.5\r");
    ASSERT_TRUE(wait_for("M[data]="));
    press("k");
    ASSERT_TRUE(wait_for("Rmin=10."));
    press("k");
    EXPECT_TRUE(wait_for("Tacson with radius R=5,"));
  }

  // fg for a stopped job: it must take the terminal again and go on with
  // the key wait it stopped in, which this key answers.
  void resume_in_the_foreground() {
    tell_shell(fg);
    ASSERT_EQ(next_event_draining(patience_ms).kind, continued);
    EXPECT_TRUE(settings_become(key_mode));
    type("k");
  }

  bool ended_by(int sig) {
    const Event event = next_event_draining(patience_ms);
    return event.kind == ended && WIFSIGNALED(event.value) &&
           WTERMSIG(event.value) == sig;
  }

  bool ended_with(int status) {
    const Event event = next_event_draining(patience_ms);
    return event.kind == ended && WIFEXITED(event.value) &&
           WEXITSTATUS(event.value) == status;
  }

  bool stopped_by(int sig) {
    const Event event = next_event_draining(patience_ms);
    return event.kind == stopped && WSTOPSIG(event.value) == sig;
  }

  JobSetup job_;  // fixtures for other setups change it in their constructor
  int master_ = -1, slave_ = -1, report_ = -1, commands_ = -1, stdout_ = -1,
      stdin_ = -1;
  pid_t shell_ = -1, child_ = -1;
  bool ended_ = false;
  bool hung_up_ = false;  // the terminal is gone, and its settings with it
  termios before_{};
  std::string screen_;  // the terminal and, when it is a pipe, stdout
  std::size_t mark_ = 0;

 private:
  // Whether forel sits in the system call number with this first argument:
  // the first two fields of /proc/PID/syscall.
  // An empty first_argument stands for any.
  bool in_call(long number, const std::string& first_argument) const {
    std::ifstream file("/proc/" + std::to_string(forel_pid()) + "/syscall");
    std::string call, argument;
    file >> call >> argument;
    return call == std::to_string(number) &&
           (first_argument.empty() || argument == first_argument);
  }

  bool read_some(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<milliseconds>(deadline - Clock::now())
            .count();
    pollfd p[2] = {{master_, POLLIN, 0}, {stdout_, POLLIN, 0}};
    if (left < 0 || poll(p, 2, static_cast<int>(left)) < 1) return false;
    for (const pollfd& ready : p) {
      if (!(ready.revents & (POLLIN | POLLHUP))) continue;
      char buf[4096];
      const ssize_t got = read(ready.fd, buf, sizeof buf);
      if (got == 0 && ready.fd == stdout_) {  // all forel wrote there is in
        close_stdout();
        return true;
      }
      if (got <= 0) return false;
      screen_.append(buf, static_cast<std::size_t>(got));
    }
    return true;
  }
};

TEST_F(Pty, EchoesTypedNumbersButNotKeys) {
  ASSERT_TRUE(wait_for("\x1b[H\x1b[2J\r\nNumber of elements: "));
  EXPECT_TRUE(settings_become([](const termios& t) {
    return (t.c_lflag & ICANON) && (t.c_lflag & ECHO);
  }));
  type("7\r");
  ASSERT_TRUE(wait_for("7\r\n\r\nRange 1... "));
  type("100\r");
  ASSERT_TRUE(wait_for("(press any key for continue).\r\n"));
  EXPECT_TRUE(settings_become(key_mode));
  type("q");
  ASSERT_TRUE(wait_for("Data printing... \r\n  01="));
  const std::size_t listing = mark_;
  ASSERT_TRUE(wait_for("(press any key for continue)."));
  type("q");
  ASSERT_TRUE(wait_for("Takson koeficient = "));
  EXPECT_EQ(screen_.find('q', listing - 20), std::string::npos);
  type("0.5\r");
  ASSERT_TRUE(wait_for("0.5\r\n\r\nM[data]="));
  kill(child_, SIGTERM);
  EXPECT_TRUE(ended_by(SIGTERM));
}

TEST_F(Pty, ACursorKeyAtTheWholeRangeViewContinues) {
  reach_whole_range_view();
  type("\x1b[A");
  ASSERT_TRUE(wait_for("Tacson with radius R=44"));
  EXPECT_TRUE(at_a_pause());  // still running
  type("\x1bOP");             // F1 at the taxon view
  ASSERT_TRUE(wait_for("Center of weight: "));
  EXPECT_TRUE(at_a_pause());
}

TEST_F(Pty, ALoneEscapeAtTheWholeRangeViewEnds) {
  reach_whole_range_view();
  type("\x1b");
  EXPECT_TRUE(ended_with(0));
}

struct KeyPress {
  const char* name;
  const char* bytes;
};

class OneKey : public Pty, public ::testing::WithParamInterface<KeyPress> {
 protected:
  OneKey() { job_.term = "linux"; }  // whose console sends F1 as ESC [ [ A
};

// The key answers the wait after M[data] and Escape, typed with it, the
// whole-range view, which ends the run there. A key taken for two would
// leave the Escape to the first taxon's view.
TEST_P(OneKey, SatisfiesExactlyOneWait) {
  reach_range_mean();
  // Typed while the entry's line mode still holds, Ctrl-S and Ctrl-Q
  // would be flow control, taken by the terminal.
  ASSERT_TRUE(settings_become(key_mode));
  type(std::string(GetParam().bytes) + "\x1b");
  EXPECT_TRUE(ended_with(0));
  take_all_written();
  EXPECT_EQ(screen_.find("Tacson with radius"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, OneKey,
    ::testing::Values(
        KeyPress{"Ascii", "k"}, KeyPress{"EAcute", "\xC3\xA9"},
        KeyPress{"Zhe", "\xD0\xB6"}, KeyPress{"Euro", "\xE2\x82\xAC"},
        KeyPress{"GClef", "\xF0\x9D\x84\x9E"},
        KeyPress{"AltEAcute", "\x1b\xC3\xA9"}, KeyPress{"AltX", "\x1bx"},
        KeyPress{"LinuxF1", "\x1b[[A"}, KeyPress{"LinuxF5", "\x1b[[E"},
        KeyPress{"CursorUp", "\x1b[A"}, KeyPress{"CtrlS", "\x13"},
        KeyPress{"CtrlQ", "\x11"}, KeyPress{"AltBackspace", "\x1b\x7f"},
        KeyPress{"AltEnter", "\x1b\r"},
        KeyPress{"AltTabOrLinuxShiftTab", "\x1b\t"},
        KeyPress{"CtrlAltA", "\x1b\x01"}, KeyPress{"RxvtAltUp", "\x1b\x1b[A"},
        KeyPress{"ShiftF1Ss3", "\x1bO2P"}),
    [](const auto& info) { return std::string(info.param.name); });

enum class KeyAt {
  key_wait,  // at a key wait
  entry,     // at a number entry
  // On a terminal left raw, with the answers given, so that the first
  // prompt is a key wait's: right after it shows, or while it goes out
  // (output is held until the key is in).
  first_prompt_shown,
  first_prompt_going_out,
};

struct SignalKey {
  const char* name;
  const char* key;
  int sig;
  KeyAt at;
};

class SignalKeys : public Pty, public ::testing::WithParamInterface<SignalKey> {
 protected:
  SignalKeys() {
    const KeyAt at = GetParam().at;
    if (at != KeyAt::first_prompt_shown && at != KeyAt::first_prompt_going_out)
      return;
    job_.raw = true;
    job_.output_held = at == KeyAt::first_prompt_going_out;
    job_.args = {"--count", "5", "--range", "10", "--coefficient", "0.9"};
  }
};

TEST_P(SignalKeys, EndTheRunByTheSignal) {
  switch (GetParam().at) {
    case KeyAt::key_wait:
      enter_sample("5", "10");
      type(GetParam().key);
      break;
    case KeyAt::entry:
      ASSERT_TRUE(wait_for("Number of elements: "));
      type(std::string("12") + GetParam().key);
      break;
    case KeyAt::first_prompt_shown:
      ASSERT_TRUE(wait_for("(press any key for continue)."));
      type(GetParam().key);
      break;
    case KeyAt::first_prompt_going_out:
      ASSERT_TRUE(comes([this] { return writing_its_output(); }));
      type(GetParam().key);
      ASSERT_EQ(tcflow(slave_, TCOON), 0);
      break;
  }
  EXPECT_TRUE(ended_by(GetParam().sig));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SignalKeys,
    ::testing::Values(
        SignalKey{"CtrlCAtAKeyWait", "\x03", SIGINT, KeyAt::key_wait},
        SignalKey{"CtrlCAtAnEntry", "\x03", SIGINT, KeyAt::entry},
        SignalKey{"CtrlBackslashAtAKeyWait", "\x1c", SIGQUIT, KeyAt::key_wait},
        SignalKey{"CtrlBackslashAtAnEntry", "\x1c", SIGQUIT, KeyAt::entry},
        SignalKey{"CtrlCRawRightAfterTheFirstPrompt", "\x03", SIGINT,
                  KeyAt::first_prompt_shown},
        SignalKey{"CtrlBackslashRawRightAfterTheFirstPrompt", "\x1c", SIGQUIT,
                  KeyAt::first_prompt_shown},
        SignalKey{"CtrlCRawAsTheFirstPromptGoesOut", "\x03", SIGINT,
                  KeyAt::first_prompt_going_out},
        SignalKey{"CtrlBackslashRawAsTheFirstPromptGoesOut", "\x1c", SIGQUIT,
                  KeyAt::first_prompt_going_out}),
    [](const auto& info) { return std::string(info.param.name); });

class Signals : public Pty, public ::testing::WithParamInterface<int> {};

// Every signal that ends the program puts the terminal back first.
TEST_P(Signals, EndTheRunWithTheTerminalRestored) {
  enter_sample("5", "10");
  EXPECT_TRUE(settings_become(key_mode));
  kill(child_, GetParam());
  EXPECT_TRUE(ended_by(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Fatal, Signals,
                         ::testing::Values(SIGTERM, SIGHUP, SIGUSR1, SIGUSR2,
                                           SIGALRM, SIGPIPE, SIGVTALRM),
                         [](const auto& info) {
                           return std::string(sigabbrev_np(info.param));
                         });

class IgnoredSignal : public Pty {
 protected:
  IgnoredSignal() { job_.ignored_signal = SIGUSR1; }
};

TEST_F(IgnoredSignal, StaysIgnored) {
  enter_sample("5", "10");
  kill(child_, SIGUSR1);
  press("k");
  EXPECT_TRUE(wait_for("Data printing... "));
  EXPECT_TRUE(at_a_pause());
}

class ClosedStdout : public Pty {
 protected:
  ClosedStdout() { job_.stdout_to_pipe = true; }
};

// forel | head -3: the reader goes away, and the next write ends the run.
TEST_F(ClosedStdout, EndsBySigpipeWithTheTerminalRestored) {
  enter_sample("5", "10");
  close_stdout();
  press("k");
  EXPECT_TRUE(ended_by(SIGPIPE));
}

class FileSizeLimit : public Pty {
 protected:
  FileSizeLimit() {
    job_.stdout_file = path_.c_str();
    job_.file_size_limit = 40;  // the first two prompts fit, not the rest
  }
  void TearDown() override {
    Pty::TearDown();
    unlink(path_.c_str());
  }
  std::string path_ = "/tmp/forel-pty-fsize-" + std::to_string(getpid());
};

TEST_F(FileSizeLimit, EndsBySigxfszWithTheTerminalRestored) {
  type("5\r100\r");
  EXPECT_TRUE(ended_by(SIGXFSZ));
}

// With SIGXFSZ ignored the write fails (EFBIG) instead, in key mode: the
// announcement fits in the file, the listing does not.
class WriteErrorInKeyMode : public FileSizeLimit {
 protected:
  WriteErrorInKeyMode() {
    job_.file_size_limit = 130;
    job_.ignored_signal = SIGXFSZ;
  }
};

TEST_F(WriteErrorInKeyMode, EndsWithStatusOneAndTheTerminalRestored) {
  type("5\r100\r");
  ASSERT_TRUE(settings_become(key_mode));
  type("k");
  EXPECT_TRUE(ended_with(1));
}

class HungUp : public Pty {
 protected:
  HungUp() { job_.ignored_signal = SIGHUP; }  // as under nohup
};

// The terminal goes away mid-run: forel must end, with status 1, rather
// than spin or wait for ever.
TEST_F(HungUp, EndsWithAnError) {
  enter_sample("5", "10");
  ASSERT_TRUE(settings_become(key_mode));
  close(master_);
  master_ = -1;
  hung_up_ = true;
  EXPECT_TRUE(ended_with(1));
}

// A terminal that is not the controlling one has no foreground job, and
// forel may use it all the same.
class NotControlling : public Pty {
 protected:
  NotControlling() { job_.controlling = false; }
};

TEST_F(NotControlling, StillReadsKeysWithoutEcho) {
  enter_sample("5", "10");
  EXPECT_TRUE(settings_become(key_mode));
}

class RawAtStart : public Pty {
 protected:
  RawAtStart() { job_.raw = true; }
};

// A program that crashed left the terminal raw: Enter still ends an entry,
// lines start at the left in line mode and in key mode, Ctrl-C still
// works, and raw it stays after.
TEST_F(RawAtStart, StillWorksAndIsLeftRaw) {
  ASSERT_TRUE(wait_for("\r\nNumber of elements: "));
  type("5\r");
  ASSERT_TRUE(wait_for("5\r\n\r\nRange 1... "));
  type("100\r");
  ASSERT_TRUE(wait_for("\r\nComplite (press any key for continue).\r\n"));
  press("k");  // the listing goes out in key mode
  ASSERT_TRUE(wait_for("Data printing... \r\n  01="));
  type("\x03");
  EXPECT_TRUE(ended_by(SIGINT));
}

// A terminal left with its output processing off, which turns no "\n"
// into "\r\n": every line still starts at the left, whatever reads the
// input, and the settings end as they began.
struct RawCase {
  const char* name;
  bool batch;
  bool stdin_null;
};

class RawOutput : public Pty, public ::testing::WithParamInterface<RawCase> {
 protected:
  RawOutput() {
    job_.raw = true;
    job_.stdin_null = GetParam().stdin_null;
    job_.args = {"--count", "8", "--range",       "20",
                 "--seed",  "1", "--coefficient", "0.9"};
    if (GetParam().batch) job_.args.push_back("--batch");
  }
};

TEST_P(RawOutput, StartsEveryLineAtTheLeft) {
  if (GetParam().batch) {
    EXPECT_TRUE(ended_with(0));
    take_all_written();
    EXPECT_NE(screen_.find("List of All Tacsons: "), std::string::npos);
  } else {  // the first screen, up to the first key
    ASSERT_TRUE(wait_for("(press any key for continue)."));
  }
  for (std::size_t at = screen_.find('\n'); at != std::string::npos;
       at = screen_.find('\n', at + 1))
    ASSERT_TRUE(at > 0 && screen_[at - 1] == '\r') << at << " " << screen_;
  if (!GetParam().batch) {
    type("\x03");
    EXPECT_TRUE(ended_by(SIGINT));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, RawOutput,
    ::testing::Values(RawCase{"Batch", true, false},
                      RawCase{"BatchWithInputElsewhere", true, true},
                      RawCase{"Keyed", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Pty, CtrlZRestoresTheTerminalAndFgTakesItBack) {
  enter_sample("5", "10");
  type("\x1a");
  ASSERT_TRUE(stopped_by(SIGTSTP));
  EXPECT_TRUE(same_settings(settings(), before_));

  resume_in_the_foreground();
  ASSERT_TRUE(wait_for("Data printing... "));
  kill(child_, SIGHUP);
  EXPECT_TRUE(ended_by(SIGHUP));
}

// A stop the program cannot see (SIGSTOP): the shell puts its own settings
// back, and on fg the program takes the terminal again.
TEST_F(Pty, AfterSigstopFgTakesTheTerminalBack) {
  enter_sample("5", "10");
  EXPECT_TRUE(settings_become(key_mode));
  kill(child_, SIGSTOP);
  ASSERT_TRUE(stopped_by(SIGSTOP));
  tcsetattr(slave_, TCSANOW, &before_);
  resume_in_the_foreground();
  EXPECT_TRUE(wait_for("Data printing... "));
}

// kill %1 on a stopped job: SIGTERM and SIGCONT while the shell keeps the
// terminal. The job must die at once, not stop again on the terminal.
TEST_F(Pty, KillOfAStoppedJobEndsIt) {
  enter_sample("5", "10");
  type("\x1a");
  ASSERT_TRUE(stopped_by(SIGTSTP));
  tell_shell(kill_job);
  const Event event = next_event_draining(patience_ms);
  const Event last =
      event.kind == continued ? next_event_draining(patience_ms) : event;
  EXPECT_EQ(last.kind, ended);
  EXPECT_TRUE(WIFSIGNALED(last.value) && WTERMSIG(last.value) == SIGTERM);
}

// kill %1 on a running job: SIGTERM and SIGCONT at once. SIGCONT's
// handler must not put key mode back in the middle of SIGTERM's undo.
TEST_F(Pty, KillOfARunningJobRestoresTheTerminal) {
  enter_sample("5", "10");
  ASSERT_TRUE(settings_become(key_mode));
  tell_shell(kill_job);
  const Event event = next_event_draining(patience_ms);
  const Event last =
      event.kind == continued ? next_event_draining(patience_ms) : event;
  EXPECT_EQ(last.kind, ended);
  EXPECT_TRUE(WIFSIGNALED(last.value) && WTERMSIG(last.value) == SIGTERM);
  EXPECT_TRUE(same_settings(settings(), before_));
}

// bg: the job goes on without the terminal until it reads, where the
// kernel stops it (SIGTTIN); it leaves the settings to the shell, and fg
// brings it back.
TEST_F(Pty, BgRunsToTheNextReadAndStops) {
  enter_sample("5", "10");
  type("\x1a");
  ASSERT_TRUE(stopped_by(SIGTSTP));
  tell_shell(bg);
  ASSERT_EQ(next_event_draining(patience_ms).kind, continued);
  ASSERT_TRUE(stopped_by(SIGTTIN));
  EXPECT_TRUE(same_settings(settings(), before_));
  EXPECT_EQ(tcgetpgrp(master_), shell_);
  resume_in_the_foreground();
  EXPECT_TRUE(wait_for("Data printing... "));
}

class LeadsSession : public Pty {
 protected:
  LeadsSession() { job_.leads_session = true; }
};

// Ctrl-Z that stops nothing: the key wait goes on as before, with single
// keys and no echo, and Escape at a taxon view still ends the run.
TEST_F(LeadsSession, CtrlZThatStopsNothingKeepsKeyMode) {
  enter_sample("5", "100");
  ASSERT_TRUE(settings_become(key_mode));
  type("\x1a");
  EXPECT_TRUE(settings_become(key_mode));
  type("k");                                   // no Enter
  ASSERT_TRUE(wait_for("Data printing... "));  // so not stopped
  EXPECT_EQ(next_event(0).kind, -1);
  ASSERT_TRUE(wait_for("(press any key for continue)."));
  press("k");
  ASSERT_TRUE(wait_for("Takson koeficient = "));
  type("0.9\r");
  ASSERT_TRUE(wait_for("M[data]="));
  type("\x1a");
  EXPECT_TRUE(settings_become(key_mode));
  type("k");
  ASSERT_TRUE(wait_for("Elements in tacson. "));
  type("\x1b");
  EXPECT_TRUE(ended_with(0));
  EXPECT_EQ(screen_.find("^["), std::string::npos);
}

// Output stopped by Ctrl-S at the count's prompt (flow control is on while
// a number is typed): a fatal signal still ends the program at once.
class OutputStopped : public Pty, public ::testing::WithParamInterface<int> {};

TEST_P(OutputStopped, AFatalSignalEndsTheRunAtOnce) {
  ASSERT_TRUE(wait_for("Number of elements: "));
  type("\x13");
  ASSERT_TRUE(comes([this] { return output_stopped(); }));
  kill(child_, GetParam());
  const Event event = next_event(patience_ms);
  EXPECT_EQ(event.kind, ended);
  EXPECT_TRUE(WIFSIGNALED(event.value) && WTERMSIG(event.value) == GetParam());
  type("\x11");  // Ctrl-Q, for what the undo left unwritten
}

INSTANTIATE_TEST_SUITE_P(Fatal, OutputStopped,
                         ::testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const auto& info) {
                           return std::string(sigabbrev_np(info.param));
                         });

// Every other signal waits while a handler runs: a SIGTERM that comes
// while SIGINT's undo waits for output stopped by Ctrl-S does not cut in,
// so the program ends by SIGINT, the first; let in, SIGTERM would end it.
TEST_F(Pty, ASecondSignalWaitsForTheFirstsUndo) {
  ASSERT_TRUE(wait_for("Number of elements: "));
  type("\x13");
  ASSERT_TRUE(comes([this] { return output_stopped(); }));
  kill(child_, SIGINT);
  // The undo waits 100 ms for the terminal: SIGTERM comes within them.
  // Should the test be too slow to see it, SIGINT has ended the run.
  comes([this] { return in_a_poll() || news(); });
  kill(child_, SIGTERM);
  const Event event = next_event(patience_ms);
  EXPECT_EQ(event.kind, ended);
  EXPECT_TRUE(WIFSIGNALED(event.value) && WTERMSIG(event.value) == SIGINT)
      << (WIFSIGNALED(event.value) ? sigabbrev_np(WTERMSIG(event.value))
                                   : "no signal");
  type("\x11");
}

// A paste of two keys answers the announcement and the listing. Range 20
// makes Rmin 10, so the coefficient shows in the first radius: 0.5 gives
// R=5 where the default would give R=8.
TEST_F(Pty, KeysTypedAheadSatisfyTheFollowingWaits) {
  enter_sample("3", "20");
  type("ab");
  ASSERT_TRUE(wait_for("Takson koeficient = "));
  expect_the_coefficient_typed_now_is_used();
}

// A key pressed once too often at the listing's pause must not slip,
// unseen, into the coefficient's entry.
TEST_F(Pty, AnExtraKeyBeforeAnEntryIsNotPartOfIt) {
  enter_sample("5", "20");
  press("k");
  ASSERT_TRUE(wait_for("Data printing... "));
  ASSERT_TRUE(wait_for("(press any key for continue)."));
  type("kk");
  ASSERT_TRUE(wait_for("Takson koeficient = "));
  expect_the_coefficient_typed_now_is_used();
}

TEST_F(Pty, AWholeRunDrivenByKeysReachesTheReport) {
  enter_sample("6", "20");
  enter_coefficient("0.8");
  // No more entries: every wait from here on takes a key.
  const auto deadline = Clock::now() + milliseconds(patience_ms);
  Event event;
  while (event.kind != ended && Clock::now() < deadline) {
    type("k");
    drain(10);
    event = next_event(0);
  }
  ASSERT_EQ(event.kind, ended);
  EXPECT_TRUE(WIFEXITED(event.value) && WEXITSTATUS(event.value) == 0);
  take_all_written();
  EXPECT_NE(screen_.find("Tacsons creating complite.\r\nList of All Tacsons: "),
            std::string::npos);
}

// Typed quickly, the Range's first digit arrives while the count is read;
// Backspace must still reach it.
TEST_F(Pty, AnEntryReadsWhatItsLineShowsAfterAPaste) {
  ASSERT_TRUE(wait_for("Number of elements: "));
  type("5\r1");
  ASSERT_TRUE(wait_for("Range 1... "));
  type(
      "\x7f"
      "2\r");
  EXPECT_TRUE(wait_for("N=5; Range=1--2 ..."));
}

class TypedBeforeStart : public Pty {
 protected:
  TypedBeforeStart() { job_.typed_before_start = "7"; }
};

TEST_F(TypedBeforeStart, CanStillBeErased) {
  ASSERT_TRUE(wait_for("Number of elements: "));
  type(
      "\x7f"
      "5\r");
  ASSERT_TRUE(wait_for("Range 1... "));
  type("100\r");
  EXPECT_TRUE(wait_for("N=5; Range=1--100 ..."));
}

// Ctrl-D fails the count, and so every later entry, which then reads
// nothing: the five keys answer the announcement, the three waits of the
// 100-element listing and the wait after M[data].
TEST_F(Pty, KeysTypedAfterAFailedEntryAreKept) {
  ASSERT_TRUE(wait_for("Number of elements: "));
  type("\x04");
  ASSERT_TRUE(wait_for("N=100; Range=1--0 ..."));
  ASSERT_TRUE(wait_for("(press any key for continue)."));
  type("kkkkk");
  EXPECT_TRUE(wait_for("Tacson with minimal radius Rmin=0."));
}

struct WindowWidth {
  unsigned short columns;
  std::size_t picture_width;  // 0: no picture
};

class PictureWidth : public Pty,
                     public ::testing::WithParamInterface<WindowWidth> {
 protected:
  PictureWidth() {
    job_.plot = true;
    job_.colour = "--color=never";  // a column a byte
    job_.columns = GetParam().columns;
  }
};

// On a terminal the picture fits the window, up to 160 columns, and a
// window too narrow for it gets none.
TEST_P(PictureWidth, FollowsTheWindow) {
  enter_sample("5", "1000");  // a value per column would need 1009
  enter_coefficient("0.9");
  ASSERT_TRUE(wait_for("M[data]=500.999969"));
  press("k");
  ASSERT_TRUE(wait_for("Rmin=500.\r\nTacson: \r\n"));
  const std::size_t listing = mark_;
  ASSERT_TRUE(wait_for(" Elements in tacson. "));
  const std::string view = screen_.substr(listing, mark_ - listing);
  const std::size_t picture = view.find("\r\n1 |");
  if (GetParam().picture_width == 0) {
    EXPECT_EQ(picture, std::string::npos) << view;
    EXPECT_EQ(view.find('|'), std::string::npos) << view;
    return;
  }
  ASSERT_NE(picture, std::string::npos) << view;
  const std::size_t end = view.find("| 1000\r\n", picture);
  ASSERT_NE(end, std::string::npos);
  EXPECT_EQ(end + 6 - (picture + 2), GetParam().picture_width);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, PictureWidth,
    ::testing::Values(WindowWidth{40, 40}, WindowWidth{200, 160},
                      WindowWidth{2, 0}, WindowWidth{1, 0}),
    [](const auto& info) { return std::to_string(info.param.columns); });

struct PlaneWindow {
  unsigned short rows, columns;
  int field_rows;
};

class PlaneField : public Pty,
                   public ::testing::WithParamInterface<PlaneWindow> {
 protected:
  PlaneField() {
    job_.plot = true;
    job_.colour = "--color=never";
    job_.rows = GetParam().rows;
    job_.columns = GetParam().columns;
    job_.args = {"--plane"};
  }
};

// In the plane the field takes the most rows, 8 to 30, with which the
// whole-range view's heading, its listing of five, the field, its lines
// and the prompt fit the window (11 lines besides the field's), and no
// more than its width holds.
TEST_P(PlaneField, FollowsTheWindow) {
  enter_sample("5", "100");
  enter_coefficient("0.9");
  ASSERT_TRUE(wait_for("M[data]=(51.000008,51.000008)"));
  press("k");
  ASSERT_TRUE(wait_for("Rmin=71.\r\nTacson: \r\n"));
  const std::size_t listing = mark_;
  ASSERT_TRUE(wait_for(" Elements in tacson. "));
  const std::string view = screen_.substr(listing, mark_ - listing);
  int rows = 0;
  for (std::size_t at = view.find("\r\n|"); at != std::string::npos;
       at = view.find("\r\n|", at + 1))
    rows++;
  EXPECT_EQ(rows, GetParam().field_rows) << view;
}

INSTANTIATE_TEST_SUITE_P(Windows, PlaneField,
                         ::testing::Values(PlaneWindow{24, 80, 13},
                                           PlaneWindow{50, 80, 30},
                                           PlaneWindow{24, 20, 9}),
                         [](const auto& info) {
                           return std::to_string(info.param.rows) + "by" +
                                  std::to_string(info.param.columns);
                         });

class ComparedOnATerminal
    : public Pty,
      public ::testing::WithParamInterface<unsigned short> {
 protected:
  ComparedOnATerminal() {
    job_.columns = GetParam();
    job_.colour = "--color=never";
    job_.args = {"--count", "60", "--range",   "3000",
                 "--seed",  "3",  "--compare", "0.5,0.9"};
  }
};

// A comparison on a terminal waits for nothing and reads nothing: its
// lines fill the window, up to 160 columns, and no more.
TEST_P(ComparedOnATerminal, FitsTheWindow) {
  ASSERT_TRUE(ended_with(0));
  take_all_written();
  const std::size_t width = std::min<std::size_t>(GetParam(), 160);
  std::size_t longest = 0;
  for (std::size_t at = 0, end; at < screen_.size(); at = end + 2) {
    end = screen_.find("\r\n", at);
    if (end == std::string::npos) end = screen_.size();
    longest = std::max(longest, end - at);
  }
  EXPECT_EQ(longest, width) << screen_;
  EXPECT_NE(screen_.find("K=0.9"), std::string::npos);
  EXPECT_EQ(screen_.substr(screen_.size() - 2), "\r\n");
}

INSTANTIATE_TEST_SUITE_P(Windows, ComparedOnATerminal,
                         ::testing::Values(30, 80, 200), [](const auto& info) {
                           return std::to_string(info.param);
                         });

class RefusedComparison : public Pty {
 protected:
  RefusedComparison() { job_.args = {"--compare", "0.5,,0.7", "--count", "5"}; }
};

// A comparison refused says why and leaves the terminal as it was.
TEST_F(RefusedComparison, LeavesTheTerminalAlone) {
  ASSERT_TRUE(ended_with(2));
  take_all_written();
  EXPECT_EQ(screen_,
            "forel: invalid argument '0.5,,0.7' for '--compare': a value is "
            "missing between two commas\r\nTry 'forel --help'.\r\n");
}

// --color=auto on a terminal: colour unless TERM is dumb or NO_COLOR set.
struct ColourCase {
  const char* name;
  const char* term;
  const char* no_colour;
  const char* colour;
  bool coloured;
};

class Colour : public Pty, public ::testing::WithParamInterface<ColourCase> {
 protected:
  Colour() {
    job_.plot = true;
    job_.term = GetParam().term;
    job_.no_colour = GetParam().no_colour;
    job_.colour = GetParam().colour;
  }
};

TEST_P(Colour, FollowsTheTerminalAndNoColor) {
  reach_range_mean();
  press("k");
  ASSERT_TRUE(wait_for("Rmin=50."));
  ASSERT_TRUE(wait_for(" Elements in tacson. "));
  const std::size_t sgr = screen_.find("\x1b[1;38;5;214m^\x1b[0m");
  EXPECT_EQ(sgr != std::string::npos, GetParam().coloured);
}

INSTANTIATE_TEST_SUITE_P(
    Auto, Colour,
    ::testing::Values(
        ColourCase{"OnATerminal", "xterm", nullptr, nullptr, true},
        ColourCase{"NoColorSet", "xterm", "1", nullptr, false},
        ColourCase{"NoColorEmpty", "xterm", "", nullptr, true},
        ColourCase{"DumbTerminal", "dumb", nullptr, nullptr, false},
        ColourCase{"AlwaysOverNoColor", "xterm", "1", "--color", true},
        ColourCase{"Never", "xterm", nullptr, "--color=never", false}),
    [](const auto& info) { return std::string(info.param.name); });

class Explained : public Pty {
 protected:
  Explained() { job_.explain = true; }
};

// A pause inside a listing says why it waits, and takes that back when
// the key comes, so the screen is left as it would be without it.
TEST_F(Explained, APauseInAListingShowsAHintAndErasesIt) {
  enter_sample("100", "100");
  press("k");
  ASSERT_TRUE(wait_for("  50="));
  const std::string hint = "  -- more: press a key";
  ASSERT_TRUE(wait_for(hint));
  type("k");
  ASSERT_TRUE(wait_for(std::string(hint.size(), '\b') + "\x1b[K"));
  EXPECT_TRUE(wait_for("  51="));
}

// The hint is an explanation's: without --explain the pause is silent.
TEST_F(Pty, APauseInAListingIsSilentWithoutExplanations) {
  enter_sample("100", "100");
  press("k");
  ASSERT_TRUE(wait_for("  50="));
  ASSERT_TRUE(at_a_pause());
  EXPECT_EQ(screen_.find("-- more"), std::string::npos);
  press("k");
  EXPECT_TRUE(wait_for("  51="));
  EXPECT_EQ(screen_.find("\x1b[K"), std::string::npos);  // nothing to erase
}

class ExplainedNarrow : public Pty,
                        public ::testing::WithParamInterface<unsigned short> {
 protected:
  ExplainedNarrow() {
    job_.explain = true;
    job_.columns = GetParam();
  }
};

// In a narrow window an explanation goes on in further "-- " lines, broken
// between words: each line fits, and together they give the whole
// sentence with every figure in it.
TEST_P(ExplainedNarrow, GoesOnInFurtherLines) {
  reach_range_mean();
  const std::size_t from = mark_;
  press("k");
  ASSERT_TRUE(wait_for("Rmin=50."));
  ASSERT_TRUE(wait_for("(press any key for continue).\r\n"));
  press("k");
  ASSERT_TRUE(wait_for("Tacson with radius R="));
  const std::string whole[] = {
      "The coefficient is 0.9: each new radius is the last one times it.",
      "M[data], the middle of 1 to 101, puts the first interval's center at "
      "51.",
      "Its radius is Rmin = (Range + 1) / 2 = (100 + 1) / 2 = 50, truncated.",
      "Tacson 1: its radius is the last, 50, times the coefficient 0.9.",
      "50 x 0.9 = 44.999998807907104, truncated to 44."};
  std::size_t at = from;
  for (const std::string& sentence : whole) {
    at = screen_.find("\r\n-- " + sentence.substr(0, 2), at);
    ASSERT_NE(at, std::string::npos) << sentence;
    std::string joined;
    while (joined.size() < sentence.size() &&
           screen_.compare(at, 5, "\r\n-- ") == 0) {
      const std::size_t end = screen_.find("\r\n", at + 2);
      ASSERT_NE(end, std::string::npos);
      const std::string line = screen_.substr(at + 5, end - (at + 5));
      EXPECT_LE(line.size() + 3, GetParam()) << line;
      joined += (joined.empty() ? "" : " ") + line;
      at = end;
    }
    // A figure wider than a whole line is broken inside.
    const auto no_spaces = [](std::string text) {
      std::erase(text, ' ');
      return text;
    };
    EXPECT_EQ(no_spaces(joined), no_spaces(sentence));
    if (GetParam() >= 40) {
      EXPECT_EQ(joined, sentence);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Widths, ExplainedNarrow,
                         ::testing::Values(20, 40, 80));

// Ctrl-Z erases the hint with the rest of what the program shows; fg
// brings it back, so that the pause still says why it waits.
TEST_F(Explained, CtrlZAndFgAtAPauseShowTheHintAgain) {
  enter_sample("100", "100");
  press("k");
  const std::string hint = "  -- more: press a key";
  ASSERT_TRUE(wait_for(hint));
  type("\x1a");
  ASSERT_TRUE(stopped_by(SIGTSTP));
  ASSERT_TRUE(wait_for(std::string(hint.size(), '\b') + "\x1b[K"));
  tell_shell(fg);
  ASSERT_EQ(next_event_draining(patience_ms).kind, continued);
  EXPECT_TRUE(wait_for(hint));
  EXPECT_TRUE(settings_become(key_mode));
  type("k");
  ASSERT_TRUE(wait_for(std::string(hint.size(), '\b') + "\x1b[K"));
  EXPECT_TRUE(wait_for("  51="));
}

// A signal while the hint shows: the undo takes it away, then ends the
// line, before the program dies.
TEST_F(Explained, ASignalAtTheHintErasesItToo) {
  enter_sample("100", "100");
  press("k");
  const std::string hint = "  -- more: press a key";
  ASSERT_TRUE(wait_for(hint));
  kill(child_, SIGTERM);
  EXPECT_TRUE(ended_by(SIGTERM));
  take_all_written();
  EXPECT_TRUE(wait_for(std::string(hint.size(), '\b') + "\x1b[K\r"));
  EXPECT_EQ(screen_.back(), '\n');
}

// Every way out leaves the cursor at the start of a line, so the shell's
// prompt does not stick to the program's last line.
enum class WayOut { report, escape, ctrl_c, sigterm };

class LastLine : public Pty, public ::testing::WithParamInterface<WayOut> {};

TEST_P(LastLine, EndsAtTheStartOfALine) {
  enter_sample("3", "20");
  switch (GetParam()) {
    case WayOut::report:
      enter_coefficient("0.9");
      for (const auto deadline = Clock::now() + milliseconds(patience_ms);
           !ended_ && Clock::now() < deadline;) {
        type("k");
        drain(10);
        next_event(0);
      }
      ASSERT_TRUE(ended_);
      break;
    case WayOut::escape:
      enter_coefficient("0.9");
      ASSERT_TRUE(wait_for("M[data]="));
      press("k");
      ASSERT_TRUE(wait_for("(press any key for continue).\r\n"));
      type("\x1b");
      EXPECT_TRUE(ended_with(0));
      break;
    case WayOut::ctrl_c:
      press("k");
      ASSERT_TRUE(wait_for("(press any key for continue)."));
      type("\x03");
      EXPECT_TRUE(ended_by(SIGINT));
      break;
    case WayOut::sigterm:
      kill(child_, SIGTERM);
      EXPECT_TRUE(ended_by(SIGTERM));
      break;
  }
  take_all_written();
  // Keys typed once too often at the end come back as the shell's echo.
  const std::string output =
      screen_.substr(0, screen_.find_last_not_of('k') + 1);
  ASSERT_FALSE(output.empty());
  EXPECT_EQ(output.back(), '\n') << output.substr(output.size() - 40);
}

std::string way_out_name(const ::testing::TestParamInfo<WayOut>& info) {
  static const char* const names[] = {"Report", "Escape", "CtrlC", "Sigterm"};
  return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Ways, LastLine,
                         ::testing::Values(WayOut::report, WayOut::escape,
                                           WayOut::ctrl_c, WayOut::sigterm),
                         way_out_name);

// --batch on a terminal: no key is waited for and no screen is cleared,
// so the whole run stays in the terminal's history.
class Batch : public Pty {
 protected:
  Batch() {
    job_.args = {"--batch",       "--count", "30",     "--range",  "50",
                 "--coefficient", "0.7",     "--plot", "--explain"};
  }
};

TEST_F(Batch, RunsToItsEndWithoutAClear) {
  EXPECT_TRUE(ended_with(0));
  take_all_written();
  EXPECT_NE(screen_.find("Tacsons creating complite."), std::string::npos);
  EXPECT_EQ(screen_.find("\x1b[H\x1b[2J"), std::string::npos);
  EXPECT_EQ(screen_.find("-- more"), std::string::npos);
}

// The questions that no option answers are still typed, in line mode.
class BatchTyped : public Pty {
 protected:
  BatchTyped() { job_.args = {"--batch"}; }
};

TEST_F(BatchTyped, ReadsTheQuestionsAndRunsOn) {
  enter_sample("12", "40");
  EXPECT_FALSE(key_mode(settings()));
  ASSERT_TRUE(wait_for("Takson koeficient = "));
  type("0.5\r");
  EXPECT_TRUE(ended_with(0));
}

// --csv and --html: a run that ends before its report, by any way out,
// leaves both files as they were and nothing beside them.
enum class EarlyEnd { escape, ctrl_c, sigterm };

class CsvEarlyEnd : public Pty, public ::testing::WithParamInterface<EarlyEnd> {
 protected:
  CsvEarlyEnd() {
    char folder[] = "/tmp/forel-pty-csv-XXXXXX";
    folder_ = mkdtemp(folder);
    csv_ = folder_ + "/taxa.csv";
    html_ = folder_ + "/run.html";
    std::ofstream(csv_) << "old,file\n";
    std::ofstream(html_) << "old page\n";
    job_.args = {"--csv", csv_, "--html", html_};
  }
  ~CsvEarlyEnd() override {
    EXPECT_EQ(std::system(("rm -rf '" + folder_ + "'").c_str()), 0);
  }
  std::string folder_, csv_, html_;
};

TEST_P(CsvEarlyEnd, LeavesTheFileAsItWas) {
  reach_whole_range_view();
  switch (GetParam()) {
    case EarlyEnd::escape:
      type("\x1b");
      EXPECT_TRUE(ended_with(0));
      break;
    case EarlyEnd::ctrl_c:
      type("\x03");
      EXPECT_TRUE(ended_by(SIGINT));
      break;
    case EarlyEnd::sigterm:
      kill(child_, SIGTERM);
      EXPECT_TRUE(ended_by(SIGTERM));
      break;
  }
  std::ifstream in(csv_), page(html_);
  std::stringstream text, page_text;
  text << in.rdbuf();
  page_text << page.rdbuf();
  EXPECT_EQ(text.str(), "old,file\n");
  EXPECT_EQ(page_text.str(), "old page\n");
  EXPECT_EQ(std::system(("test \"$(ls -A '" + folder_ +
                         "' | tr '\\n' ' ')\" = 'run.html taxa.csv '")
                            .c_str()),
            0);
}

std::string early_end_name(const ::testing::TestParamInfo<EarlyEnd>& info) {
  static const char* const names[] = {"Escape", "CtrlC", "Sigterm"};
  return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Ways, CsvEarlyEnd,
                         ::testing::Values(EarlyEnd::escape, EarlyEnd::ctrl_c,
                                           EarlyEnd::sigterm),
                         early_end_name);

// The reader of the output goes away at the last wait before the report:
// the report never reaches it, so FILE stays as it was, whether SIGPIPE
// ends the run or, ignored, the write error does.
class CsvReportLost : public Pty, public ::testing::WithParamInterface<int> {
 protected:
  CsvReportLost() {
    char folder[] = "/tmp/forel-pty-csv-XXXXXX";
    folder_ = mkdtemp(folder);
    csv_ = folder_ + "/taxa.csv";
    std::ofstream(csv_) << "old,file\n";
    job_.stdout_to_pipe = true;
    job_.ignored_signal = GetParam();
    html_ = folder_ + "/run.html";
    std::ofstream(html_) << "old page\n";
    job_.args = {"--count", "8",  "--range", "20",  "--seed",        "1",
                 "--csv",   csv_, "--html",  html_, "--coefficient", "0.9"};
  }
  ~CsvReportLost() override {
    EXPECT_EQ(std::system(("rm -rf '" + folder_ + "'").c_str()), 0);
  }
  std::string folder_, csv_, html_;
};

// Seed 1 waits 14 times before its report; the 14th shows what is left,
// nothing.
TEST_P(CsvReportLost, LeavesTheFileAsItWas) {
  press("k");
  type(std::string(12, 'k'));
  ASSERT_TRUE(
      wait_for("Data printing... \n\nComplite (press any key for continue)."));
  close_stdout();
  type("k");
  if (GetParam() == SIGPIPE) {
    EXPECT_TRUE(ended_with(1));
  } else {
    EXPECT_TRUE(ended_by(SIGPIPE));
  }
  std::ifstream in(csv_), page(html_);
  std::stringstream text, page_text;
  text << in.rdbuf();
  page_text << page.rdbuf();
  EXPECT_EQ(text.str(), "old,file\n");
  EXPECT_EQ(page_text.str(), "old page\n");
  EXPECT_EQ(std::system(("test \"$(ls -A '" + folder_ +
                         "' | tr '\\n' ' ')\" = 'run.html taxa.csv '")
                            .c_str()),
            0);
}

INSTANTIATE_TEST_SUITE_P(Signals, CsvReportLost, ::testing::Values(0, SIGPIPE),
                         [](const auto& info) {
                           return std::string(info.param == 0 ? "Sigpipe"
                                                              : "Ignored");
                         });

// A run typed at a terminal makes the page that the same answers given on
// the command line make: the echo of each answer after its prompt, and
// the clears, sent as escape codes here, left out.
class TypedPage : public Pty {
 protected:
  TypedPage() {
    char folder[] = "/tmp/forel-pty-html-XXXXXX";
    folder_ = mkdtemp(folder);
    job_.args = {"--seed", "105", "--html", folder_ + "/typed.html"};
  }
  ~TypedPage() override {
    EXPECT_EQ(std::system(("rm -rf '" + folder_ + "'").c_str()), 0);
  }
  std::string page(const std::string& name) const {
    std::ifstream in(folder_ + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string folder_;
};

TEST_F(TypedPage, IsThePageOfTheAnswersGiven) {
  enter_sample("8", "20");
  enter_coefficient("0.9");
  const auto deadline = Clock::now() + milliseconds(patience_ms);
  Event event;
  while (event.kind != ended && Clock::now() < deadline) {
    if (key_mode(settings())) type("k");
    drain(10);
    event = next_event(0);
  }
  ASSERT_EQ(event.kind, ended);
  EXPECT_TRUE(WIFEXITED(event.value) && WEXITSTATUS(event.value) == 0);
  const std::string given = folder_ + "/given.html";
  const std::string run = std::string(FOREL_BINARY) +
                          " --batch --seed 105 --count 8 --range 20 "
                          "--coefficient 0.9 --html '" +
                          given + "' >/dev/null";
  ASSERT_EQ(std::system(run.c_str()), 0);
  EXPECT_NE(page("typed.html").find("<pre>\n\nNumber of elements: 8\n"),
            std::string::npos);
  EXPECT_EQ(page("typed.html"), page("given.html"));
}

// A directory that does not exist fails before the first question, with
// the terminal untouched.
class CsvUnwritable : public Pty {
 protected:
  CsvUnwritable() { job_.args = {"--csv", "/nonexistent/taxa.csv"}; }
};

TEST_F(CsvUnwritable, FailsBeforeTheFirstQuestion) {
  EXPECT_TRUE(ended_with(2));
  take_all_written();
  EXPECT_EQ(screen_,
            "forel: /nonexistent/taxa.csv: No such file or directory\r\n");
}

// A 100-element run on a screen of 24 rows and 80 columns: at every view's
// pause its density and interval lines are on the screen, and at the last
// the whole partition is.
class Screenful : public Pty {
 protected:
  Screenful() {
    job_.args = {"--count",       "100", "--range", "100",
                 "--coefficient", "0.9", "--seed",  "7"};
    job_.plot = true;
    job_.colour = "--color=never";
  }
  // The rows on the screen now: what came after the last clear, its last
  // 24 lines (the cursor's row among them).
  std::vector<std::string> rows() const {
    std::string shown = screen_.substr(screen_.rfind("\x1b[2J") + 4);
    std::vector<std::string> lines(1);
    for (std::size_t at = 0; at < shown.size(); at++) {
      if (shown.compare(at, 2, "\r\n") == 0) {
        lines.emplace_back();
        at++;
      } else {
        lines.back() += shown[at];
      }
    }
    if (lines.size() > 24) lines.erase(lines.begin(), lines.end() - 24);
    return lines;
  }
  bool shown(const std::string& line) const {
    const std::vector<std::string> now = rows();
    return std::find(now.begin(), now.end(), line) != now.end();
  }
};

TEST_F(Screenful, EveryPauseShowsWhatItIsAbout) {
  int views = 0;
  std::size_t before_key = 0;
  while (!ended_) {
    ASSERT_TRUE(wait_for_the_pause(before_key));
    const std::size_t count = screen_.rfind(" Elements in tacson. \r\n");
    const std::string prompt = "(press any key for continue).\r\n";
    if (count != std::string::npos &&
        screen_.compare(screen_.size() - prompt.size(), prompt.size(),
                        prompt) == 0 &&
        screen_.find("\r\n", count + 20) + 2 + std::string("Complite ").size() +
                prompt.size() ==
            screen_.size()) {
      const std::size_t count_line = screen_.rfind("\r\n", count) + 2;
      const std::size_t interval = screen_.rfind("\r\n", count_line - 3) + 2;
      const std::size_t density = screen_.rfind("\r\n1 |", count) + 2;
      EXPECT_TRUE(shown(screen_.substr(interval, count_line - 2 - interval)));
      EXPECT_TRUE(shown(
          screen_.substr(density, screen_.find("\r\n", density) - density)));
      views++;
    }
    if (screen_.find("Tacsons creating complite.") != std::string::npos &&
        screen_.find("tacson 1:", screen_.rfind("\r\n1 |")) !=
            std::string::npos) {
      // The last pause: the report's picture down to its last summary.
      const std::size_t picture = screen_.rfind("\r\n1 |") + 2;
      for (std::size_t at = picture, end; at < screen_.size(); at = end + 2) {
        end = screen_.find("\r\n", at);
        if (end == std::string::npos) end = screen_.size();
        EXPECT_TRUE(shown(screen_.substr(at, end - at)))
            << screen_.substr(at, end - at);
      }
      press("k");
      EXPECT_TRUE(ended_with(0));
      break;
    }
    before_key = screen_.size();
    press("k");
    next_event(0);
  }
  EXPECT_GT(views, 5);
}

// A terminal on standard output alone, the input piped: the handlers are
// there all the same, so a signal at the first prompt still ends the line
// that the prompt left open.
class StdoutOnly : public Pty {
 protected:
  StdoutOnly() { job_.stdin_from_pipe = true; }
};

TEST_F(StdoutOnly, ASignalStillEndsTheOpenLine) {
  ASSERT_TRUE(wait_for("Number of elements: "));
  kill(child_, SIGTERM);
  EXPECT_TRUE(ended_by(SIGTERM));
  take_all_written();
  // The undo writes "\r\n", which the terminal, left as it was, sends on
  // as "\r\r\n".
  EXPECT_EQ(screen_.substr(screen_.rfind("Number of elements: ")),
            "Number of elements: \r\r\n");
}

// The same, with no timing: forel, traced, is sent SIGTERM the moment a
// write returns, before it runs one more instruction of its own. Its
// standard output is a terminal, its input /dev/null, so every question
// fails at once and the run goes on. The undo ends the line that the
// write left open, and only such a line: its "\r\n" the terminal, left as
// it was, sends on as "\r\r\n".
struct OpenLine {
  const char* name;
  int write;         // the how-manieth write to standard output, from 1
  const char* ends;  // how the screen ends, the undo's line end included
};

class SignalAfterAWrite : public ::testing::TestWithParam<OpenLine> {};

TEST_P(SignalAfterAWrite, StillEndsTheOpenLine) {
  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  int writes = 0;
  const test::Traced traced = test::signalled_as_a_call_returns(
      {},
      [&](const test::Call& call) {
        return call.number == SYS_write && call.first_argument == 1 &&
               call.returned > 0 && ++writes == GetParam().write;
      },
      SIGTERM, slave);
  EXPECT_TRUE(traced.sent);
  EXPECT_TRUE(WIFSIGNALED(traced.status) && WTERMSIG(traced.status) == SIGTERM)
      << traced.status;
  // All it wrote, up to a mark written after it.
  const std::string all_read = "<all read>";
  ASSERT_EQ(write(slave, all_read.data(), all_read.size()),
            static_cast<ssize_t>(all_read.size()));
  std::string screen;
  while (screen.find(all_read) == std::string::npos) {
    pollfd ready{master, POLLIN, 0};
    char bytes[4096];
    ssize_t got = 0;
    ASSERT_EQ(poll(&ready, 1, patience_ms), 1);
    ASSERT_GT(got = read(master, bytes, sizeof bytes), 0);
    screen.append(bytes, static_cast<std::size_t>(got));
  }
  screen.erase(screen.find(all_read));
  EXPECT_TRUE(screen.ends_with(GetParam().ends)) << screen;
  close(master);
  close(slave);
}

INSTANTIATE_TEST_SUITE_P(
    Writes, SignalAfterAWrite,
    ::testing::Values(
        OpenLine{"TheFirstPrompt", 1,
                 "\x1b[H\x1b[2J\r\nNumber of elements: \r\r\n"},
        OpenLine{"ALineEnded", 2,
                 "...\r\nComplite (press any key for continue).\r\n"},
        OpenLine{"ThePauseInAListing", 3, "  49=01\r\n  50=01\r\r\n"},
        OpenLine{"ThePauseAfterAListing", 5,
                 "  100=01\r\nComplite (press any key for continue).\r\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The hint at a listing's pause goes only where it fits before the
// window's last column: at the 50th entry the cursor stands in column 7
// ("  50=NN"), so 29 columns leave it out, with no erase either, and 30
// show it and take it back.
struct HintRoom {
  unsigned short columns;
  bool shown;
};

class HintAtTheEdge : public Pty,
                      public ::testing::WithParamInterface<HintRoom> {
 protected:
  HintAtTheEdge() {
    job_.explain = true;
    job_.columns = GetParam().columns;
    job_.args = {"--seed", "3"};
  }
};

TEST_P(HintAtTheEdge, ShowsOnlyWhereItFits) {
  enter_sample("100", "99");  // values of two digits
  const std::size_t listing = screen_.size();
  press("k");
  ASSERT_TRUE(wait_for("  50="));
  ASSERT_TRUE(wait_for_the_pause(listing));
  const std::string at_pause = screen_.substr(screen_.rfind("  50="));
  const std::string hint = "  -- more: press a key";
  EXPECT_EQ(at_pause.size(), GetParam().shown ? 7 + hint.size() : 7u)
      << at_pause;
  press("k");
  ASSERT_TRUE(wait_for("  51="));
  const std::string erase = std::string(hint.size(), '\b') + "\x1b[K";
  EXPECT_EQ(screen_.find(erase) != std::string::npos, GetParam().shown);
  EXPECT_EQ(screen_.find("\x1b[K") != std::string::npos, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Widths, HintAtTheEdge,
                         ::testing::Values(HintRoom{29, false},
                                           HintRoom{30, true}),
                         [](const auto& info) {
                           return std::to_string(info.param.columns);
                         });

class DumbPty : public Pty {
 protected:
  DumbPty() { job_.term = "dumb"; }
};

TEST_F(DumbPty, ClearsWithAFormFeedAndNoEscapeCodes) {
  ASSERT_TRUE(wait_for("\f\r\nNumber of elements: "));
  mark_ = 0;
  enter_sample("3", "1");
  EXPECT_EQ(screen_.find('\x1b'), std::string::npos);
}

// ---- --review: looking back at the pauses already shown ---------------------

enum class LookBack {
  page_as_live,        // a page byte for byte as it was, under its status line
  live_restored,       // the live pause drawn again in full, without one
  held_right,          // a held Right stops at the live pause
  escape,              // Escape while looking back brings the live pause back
  ctrl_c,              // Ctrl-C while looking back: the status line erased
  sigterm,             // SIGTERM, the same
  ctrl_z,              // Ctrl-Z erases it, and after fg the next key draws
  stdout_piped,        // --review with a piped stdout does nothing
  plane_page_as_live,  // in the plane, a page as it was, too
};

// A run with --review, and what its pages were live.
class Reviewing : public Pty {
 protected:
  Reviewing() { job_.args = {"--review", "--plot", "--color=always"}; }

  // The wait reached: its page is complete on the screen.
  void at_a_wait() {
    ASSERT_TRUE(at_a_pause());
    waits_.push_back(screen_.size());
    mark_ = screen_.size();
  }
  // The page of wait n (from 1) as it was live: from its clear on.
  std::string live_page(std::size_t n) const {
    const std::size_t end = waits_.at(n - 1);
    const std::size_t clear = screen_.rfind(clear_screen, end - 1);
    return screen_.substr(clear, end - clear);
  }
  // Up to the whole-range view's wait, the fourth, noting every wait.
  void reach_the_fourth_wait() {
    enter_sample("5", "100");
    at_a_wait();
    press("k");
    ASSERT_TRUE(wait_for("Data printing... "));
    ASSERT_TRUE(wait_for("(press any key for continue)."));
    at_a_wait();
    press("k");
    ASSERT_TRUE(wait_for("Takson koeficient = "));
    type("0.9\r");
    ASSERT_TRUE(wait_for("M[data]="));
    ASSERT_TRUE(wait_for("51.000008"));
    at_a_wait();
    press("k");
    ASSERT_TRUE(wait_for("(press any key for continue).\r\n"));
    at_a_wait();
  }
  // The status line of pause n of live, as it is drawn.
  static std::string status(const std::string& where) {
    return "\x1b"
           "7\x1b[HLooking back: " +
           where +
           ". Left: back, Right: forward, End: live\x1b[K\x1b"
           "8";
  }
  // What key draws: waits until it ends with what, and returns it all.
  std::string drawn_by(const std::string& key, const std::string& what) {
    const std::size_t from = screen_.size();
    type(key);
    EXPECT_TRUE(wait_for(what));
    EXPECT_TRUE(at_a_pause());
    return screen_.substr(from);
  }

  const std::string clear_screen = "\x1b[H\x1b[2J";
  const std::string left = "\x1b[D", right = "\x1b[C", end = "\x1b[F",
                    home = "\x1b[H";
  const std::string erase =
      "\x1b"
      "7\x1b[H\x1b[2K\x1b"
      "8";
  std::vector<std::size_t> waits_;
};

class Review : public Reviewing,
               public ::testing::WithParamInterface<LookBack> {
 protected:
  Review() {
    job_.stdout_to_pipe = GetParam() == LookBack::stdout_piped;
    if (GetParam() == LookBack::plane_page_as_live)
      job_.args.push_back("--plane");
  }
};

TEST_P(Review, WhileLookingBack) {
  if (GetParam() == LookBack::stdout_piped) {
    enter_sample("5", "100");
    press(left);
    ASSERT_TRUE(wait_for("Data printing... "));
    press("\x1b[5~");
    ASSERT_TRUE(wait_for("Takson koeficient = "));
    ASSERT_TRUE(at_a_pause());
    EXPECT_EQ(screen_.find("Looking back"), std::string::npos);
    EXPECT_EQ(screen_.find("\x1b["), std::string::npos);
    kill(child_, SIGTERM);
    EXPECT_TRUE(ended_by(SIGTERM));
    return;
  }
  reach_the_fourth_wait();
  ASSERT_TRUE(settings_become(key_mode));
  // Every page is drawn as it was sent, colour and the echo of the
  // answers included, with the status line over its blank top row.
  const std::string third = status("pause 3 of 4");
  ASSERT_EQ(drawn_by(left, third), live_page(3) + third);
  EXPECT_NE(live_page(3).find("0.9\r\n"), std::string::npos);
  switch (GetParam()) {
    case LookBack::page_as_live:
    case LookBack::plane_page_as_live: {
      const std::string second = status("pause 2 of 4");
      EXPECT_EQ(drawn_by("b", second), live_page(2) + second);
      const std::string first = status("pause 1 of 4, the first");
      EXPECT_EQ(drawn_by(home, first), live_page(1) + first);
      EXPECT_NE(live_page(1).find("5\r\n\r\nRange 1... 100\r\n"),
                std::string::npos);
      EXPECT_EQ(drawn_by(" ", second), live_page(2) + second);
      break;
    }
    case LookBack::live_restored:
      EXPECT_EQ(drawn_by(end, "(press any key for continue).\r\n"),
                live_page(4));
      EXPECT_NE(live_page(4).find("\x1b[1;38;5;214m^\x1b[0m"),
                std::string::npos);
      press("k");
      EXPECT_TRUE(wait_for("Tacson with radius R=44"));
      break;
    case LookBack::held_right: {
      type(left);
      ASSERT_TRUE(wait_for(status("pause 2 of 4")));
      std::string held;
      for (int i = 0; i < 12; i++) held += right;
      const std::size_t from = screen_.size();
      type(held);
      ASSERT_TRUE(wait_for(status("pause 3 of 4")));
      ASSERT_TRUE(wait_for("(press any key for continue).\r\n"));
      ASSERT_TRUE(at_a_pause());
      EXPECT_EQ(screen_.substr(from),
                live_page(3) + status("pause 3 of 4") + live_page(4));
      EXPECT_EQ(next_event(0).kind, -1);
      // A Right well after the held ones goes on: the gap is what this
      // tries, so it is a time, not a wait for something to happen.
      std::this_thread::sleep_for(milliseconds(400));
      type(right);
      EXPECT_TRUE(wait_for("Tacson with radius R=44"));
      break;
    }
    case LookBack::escape:
      EXPECT_EQ(drawn_by("\x1b", "(press any key for continue).\r\n"),
                live_page(4));
      EXPECT_TRUE(at_a_pause());  // still running
      press("k");
      EXPECT_TRUE(wait_for("Tacson with radius R=44"));
      break;
    case LookBack::ctrl_c:
    case LookBack::sigterm:
      if (GetParam() == LookBack::ctrl_c) {
        type("\x03");
        EXPECT_TRUE(ended_by(SIGINT));
      } else {
        kill(child_, SIGTERM);
        EXPECT_TRUE(ended_by(SIGTERM));
      }
      take_all_written();
      // The page leaves its line open: the erase, then the line ended.
      EXPECT_NE(screen_.find(erase + "\r", screen_.rfind(third)),
                std::string::npos);
      EXPECT_EQ(screen_.back(), '\n');
      break;
    case LookBack::ctrl_z: {
      const std::string first = status("pause 1 of 4, the first");
      ASSERT_EQ(drawn_by(home, first), live_page(1) + first);
      type("\x1a");
      ASSERT_TRUE(stopped_by(SIGTSTP));
      EXPECT_TRUE(wait_for(erase));
      EXPECT_TRUE(same_settings(settings(), before_));
      tell_shell(fg);
      ASSERT_EQ(next_event_draining(patience_ms).kind, continued);
      ASSERT_TRUE(settings_become(key_mode));
      ASSERT_TRUE(at_a_pause());
      // Left stays at the first page, and draws it again.
      EXPECT_EQ(drawn_by(left, first), live_page(1) + first);
      EXPECT_EQ(drawn_by(end, "(press any key for continue).\r\n"),
                live_page(4));
      break;
    }
    case LookBack::stdout_piped:
      break;
  }
}

std::string look_back_name(const ::testing::TestParamInfo<LookBack>& info) {
  static const char* const names[] = {
      "PageAsLive", "LiveRestored", "HeldRight",   "Escape",         "CtrlC",
      "Sigterm",    "CtrlZ",        "StdoutPiped", "PlanePageAsLive"};
  return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Review,
    ::testing::Values(LookBack::page_as_live, LookBack::live_restored,
                      LookBack::held_right, LookBack::escape, LookBack::ctrl_c,
                      LookBack::sigterm, LookBack::ctrl_z,
                      LookBack::stdout_piped, LookBack::plane_page_as_live),
    look_back_name);

// On a busy machine: every write of the program slowed by 300 ms, as
// strace's fault injection makes it. A held Right's keys are all there
// long before the live pause is drawn again, and it stops there all the
// same. No race: every key is there before the draws begin.
class SlowDraws : public Reviewing {
 protected:
  SlowDraws() {
    job_.wrapper = {"strace",
                    "-o",
                    "/dev/null",
                    "-e",
                    "trace=write",
                    "-e",
                    "inject=write:delay_enter=300000"};
  }
  void SetUp() override {
    NEED_TOOL("strace");
    Reviewing::SetUp();
  }
};

TEST_F(SlowDraws, AHeldRightStillStopsAtTheLivePause) {
  reach_the_fourth_wait();
  ASSERT_TRUE(settings_become(key_mode));
  type(left);
  ASSERT_TRUE(wait_for(status("pause 3 of 4"), 10000));
  type(left);
  ASSERT_TRUE(wait_for(status("pause 2 of 4"), 10000));
  std::string held;
  for (int i = 0; i < 12; i++) held += right;
  const std::size_t from = screen_.size();
  type(held);
  const std::string drawn =
      live_page(3) + status("pause 3 of 4") + live_page(4);
  ASSERT_TRUE(wait_for(drawn, 10000));
  // At the live pause's read, with everything before it written.
  ASSERT_TRUE(wait_for_the_pause(screen_.size() - 1, 10000));
  EXPECT_EQ(screen_.substr(from), drawn);
  type("k");
  EXPECT_TRUE(wait_for("Tacson with radius R=44", 10000));
  kill(forel_pid(), SIGTERM);
  EXPECT_TRUE(ended_by(SIGTERM));
}

// ---- --delay: pauses that go on by themselves -------------------------------

// On the number line, or in the plane (true).
class Delayed : public Pty, public ::testing::WithParamInterface<bool> {
 protected:
  Delayed() {
    job_.args = {"--delay", "0.2",           "--count", "5",      "--range",
                 "100",     "--coefficient", "0.9",     "--seed", "3"};
    if (GetParam()) job_.args.push_back("--plane");
  }
  // Reads until the run ends, noting when each burst of output came.
  struct Burst {
    Clock::time_point first, last;
  };
  std::vector<Burst> bursts_until_the_end(int ms) {
    std::vector<Burst> bursts;
    const auto deadline = Clock::now() + milliseconds(ms);
    while (!ended_ && Clock::now() < deadline) {
      const std::size_t before = screen_.size();
      drain(5);
      if (screen_.size() > before) {
        const auto now = Clock::now();
        // Pieces of one write come within a few milliseconds.
        if (!bursts.empty() && now - bursts.back().last < milliseconds(60))
          bursts.back().last = now;
        else
          bursts.push_back({now, now});
      }
      next_event(0);
    }
    return bursts;
  }
};

// No key at all: every pause goes on by itself, none sooner than its time.
TEST_P(Delayed, ARunGoesToItsEndByItself) {
  const std::vector<Burst> bursts = bursts_until_the_end(30000);
  EXPECT_TRUE(ended_);
  EXPECT_NE(screen_.find("List of All Tacsons: "), std::string::npos);
  EXPECT_GE(bursts.size(), 8u);
  for (std::size_t i = 1; i < bursts.size(); i++)
    EXPECT_GE(bursts[i].first - bursts[i - 1].last, milliseconds(180)) << i;
}

INSTANTIATE_TEST_SUITE_P(Runs, Delayed, ::testing::Values(false, true),
                         [](const auto& info) {
                           return info.param ? "Plane" : "Line";
                         });

// bg at a paced pause: the job stops there as it would at a read, by
// SIGTTIN, writing nothing over the shell's prompt and leaving the
// terminal to the shell; after fg the pause goes on, its clock started
// again.
class DelayedJob : public Pty {
 protected:
  DelayedJob() {
    job_.args = {"--delay",       "2",   "--count", "5", "--range", "100",
                 "--coefficient", "0.9", "--seed",  "3"};
  }
};

TEST_F(DelayedJob, StopsInTheBackgroundAsAReadDoes) {
  ASSERT_TRUE(wait_for("(press any key for continue)."));
  press("\x1a");
  ASSERT_TRUE(stopped_by(SIGTSTP));
  tell_shell(bg);
  ASSERT_EQ(next_event_draining(5000).kind, continued);
  ASSERT_TRUE(stopped_by(SIGTTIN));
  EXPECT_EQ(screen_.find("Data printing... "), std::string::npos);
  EXPECT_TRUE(same_settings(settings(), before_));
  EXPECT_EQ(tcgetpgrp(master_), shell_);
  const auto resumed = Clock::now();
  tell_shell(fg);
  ASSERT_EQ(next_event_draining(5000).kind, continued);
  EXPECT_TRUE(settings_become(key_mode));
  ASSERT_TRUE(wait_for("Data printing... ", 10000));
  EXPECT_GE(Clock::now() - resumed, milliseconds(2000));
}

// --delay 0.1 never goes on sooner: every timed wait that runs out has
// lasted its whole time, as strace times each poll of the run.
class DelayedTraced : public Pty {
 protected:
  DelayedTraced() {
    char path[] = "/tmp/forel-pty-polls-XXXXXX";
    const int fd = mkstemp(path);
    if (fd >= 0) close(fd);
    trace_ = path;
    job_.wrapper = {"strace", "-o", trace_, "-T", "-e", "trace=poll,ppoll"};
    // LeakSanitizer cannot work under a tracer: off for the traced run.
    job_.wrapper.insert(job_.wrapper.end(),
                        {"-E", "ASAN_OPTIONS=detect_leaks=0"});
    job_.args = {"--delay", "0.1",           "--count", "5",      "--range",
                 "100",     "--coefficient", "0.9",     "--seed", "3"};
  }
  ~DelayedTraced() override { unlink(trace_.c_str()); }
  void SetUp() override {
    NEED_TOOL("strace");
    Pty::SetUp();
  }
  std::string trace_;
};

TEST_F(DelayedTraced, NoPauseEndsBeforeItsTime) {
  const Event end = next_event_draining(30000);
  ASSERT_EQ(end.kind, ended);
  EXPECT_TRUE(WIFEXITED(end.value) && WEXITSTATUS(end.value) == 0);
  std::ifstream trace(trace_);
  int timed_out = 0;
  for (std::string line; std::getline(trace, line);) {
    // poll(..., 100) = 0 (Timeout) <0.100093>; not a poll that only looks.
    const std::size_t end = line.find(" = 0 (Timeout) <");
    if (end == std::string::npos || line.compare(end - 3, 3, ", 0") == 0)
      continue;
    timed_out++;
    const double seconds = std::stod(line.substr(line.rfind('<') + 1));
    EXPECT_GE(seconds, 0.1) << line;
  }
  EXPECT_GE(timed_out, 8);
}

class DelayedLong : public Pty {
 protected:
  DelayedLong() {
    job_.args = {"--delay", "30",  "--review",      "--count", "5",
                 "--range", "100", "--coefficient", "0.9"};
  }
};

// A key still goes on at once, and looking back stops the clock.
TEST_F(DelayedLong, AKeyGoesOnAtOnce) {
  ASSERT_TRUE(wait_for("(press any key for continue)."));
  const auto start = Clock::now();
  press("k");
  ASSERT_TRUE(wait_for("Data printing... ", 5000));
  EXPECT_LT(Clock::now() - start, milliseconds(5000));
  kill(child_, SIGTERM);
  EXPECT_TRUE(ended_by(SIGTERM));
}

class DelayedReview : public Pty {
 protected:
  DelayedReview() {
    job_.args = {"--delay", "0.3", "--review",      "--count", "5",
                 "--range", "100", "--coefficient", "0.9"};
  }
};

TEST_F(DelayedReview, LookingBackStopsTheClock) {
  ASSERT_TRUE(wait_for("Data printing... "));
  ASSERT_TRUE(wait_for("(press any key for continue)."));
  press("\x1b[D");
  ASSERT_TRUE(wait_for("Looking back: pause 1 of 2"));
  drain(900);
  EXPECT_EQ(screen_.find("M[data]"), std::string::npos);
  const auto back = Clock::now();
  type("\x1b[F");
  ASSERT_TRUE(wait_for("M[data]=", 5000));
  EXPECT_GE(Clock::now() - back, milliseconds(280));
  kill(child_, SIGTERM);
  EXPECT_TRUE(ended_by(SIGTERM));
}

}  // namespace
