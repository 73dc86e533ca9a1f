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
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

enum Kind : int { started, stopped, continued, ended };
struct Event {
  int kind = -1;
  int value = 0;  // the pid when started, the wait status when ended
};

bool same_settings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag &&
         a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

bool key_mode(const termios& t) {
  return !(t.c_lflag & (ICANON | ECHO)) && (t.c_lflag & ISIG);
}

[[noreturn]] void run_shell(int slave, int report, const char* term) {
  setsid();
  ioctl(slave, TIOCSCTTY, 0);
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    signal(SIGTTOU, SIG_IGN);  // we are not in the foreground yet
    tcsetpgrp(slave, getpid());
    signal(SIGTTOU, SIG_DFL);
    for (int fd = 0; fd < 3; fd++) dup2(slave, fd);
    if (slave > 2) close(slave);
    close(report);
    setenv("TERM", term, 1);
    execl(FOREL_BINARY, "forel", static_cast<char*>(nullptr));
    _exit(127);
  }
  setpgid(pid, pid);
  Event event{started, pid};
  ssize_t ignored = write(report, &event, sizeof event);
  for (;;) {
    int status = 0;
    if (waitpid(pid, &status, WUNTRACED | WCONTINUED) < 0) _exit(1);
    event = WIFSTOPPED(status)     ? Event{stopped, status}
            : WIFCONTINUED(status) ? Event{continued, status}
                                   : Event{ended, status};
    ignored = write(report, &event, sizeof event);
    if (event.kind == ended) _exit(0);
  }
  (void)ignored;
}

class Pty : public ::testing::Test {
 protected:
  virtual const char* term() const { return "xterm"; }
  void SetUp() override {
    winsize size{24, 80, 0, 0};
    ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, &size), 0);
    ASSERT_EQ(tcgetattr(slave_, &before_), 0);
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    shell_ = fork();
    if (shell_ == 0) {
      close(master_);
      close(report[0]);
      run_shell(slave_, report[1], term());
    }
    close(report[1]);
    report_ = report[0];
    const Event first = next_event(5000);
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
      for (int i = 0; i < 3 && !ended_; i++) next_event_draining(5000);
      if (!ended_) {
        ADD_FAILURE() << "forel did not end on SIGTERM";
        kill(child_, SIGKILL);
        next_event(5000);
      }
    }
    if (child_ > 0) {
      EXPECT_TRUE(same_settings(settings(), before_));
    }
    if (shell_ > 0) {
      kill(shell_, SIGKILL);
      waitpid(shell_, nullptr, 0);
    }
    for (int fd : {master_, slave_, report_})
      if (fd >= 0) close(fd);
  }

  // Reads what the program writes, for at most ms.
  void drain(int ms) {
    const auto deadline = Clock::now() + milliseconds(ms);
    while (Clock::now() < deadline) {
      if (!read_some(deadline)) return;
    }
  }

  // Waits until text appears after what earlier waits matched.
  bool wait_for(const std::string& text, int ms = 5000) {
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
  bool settings_become(Test test, int ms = 2000) {
    const auto deadline = Clock::now() + milliseconds(ms);
    while (Clock::now() < deadline) {
      if (test(settings())) return true;
      std::this_thread::sleep_for(milliseconds(5));
    }
    return false;
  }

  // Answers the count and the Range, up to the announcement's wait.
  void enter_sample(const std::string& count, const std::string& range) {
    ASSERT_TRUE(wait_for("Number of elements: "));
    type(count + "\r");
    ASSERT_TRUE(wait_for("Range 1... "));
    type(range + "\r");
    ASSERT_TRUE(wait_for("(press any key for continue).\r\n"));
  }

  // From there: a key for the announcement, one for the listing of a
  // short sample, and the coefficient.
  void enter_coefficient(const std::string& kof) {
    type("k");
    ASSERT_TRUE(wait_for("Data printing... "));
    ASSERT_TRUE(wait_for("(press any key for continue)."));
    type("k");
    ASSERT_TRUE(wait_for("Takson koeficient = "));
    type(kof + "\r");
  }

  // Count 5, Range 100, coefficient 0.9, up to the whole-range view's wait.
  void reach_whole_range_view() {
    enter_sample("5", "100");
    enter_coefficient("0.9");
    ASSERT_TRUE(wait_for("M[data]=51.000008"));
    type("k");
    ASSERT_TRUE(wait_for("Rmin=50."));
    ASSERT_TRUE(wait_for(
        "Elements in tacson. \r\nComplite (press any key for continue).\r\n"));
  }

  bool ended_by(int sig) {
    const Event event = next_event_draining(5000);
    return event.kind == ended && WIFSIGNALED(event.value) &&
           WTERMSIG(event.value) == sig;
  }

  bool ended_with(int status) {
    const Event event = next_event_draining(5000);
    return event.kind == ended && WIFEXITED(event.value) &&
           WEXITSTATUS(event.value) == status;
  }

  int master_ = -1, slave_ = -1, report_ = -1;
  pid_t shell_ = -1, child_ = -1;
  bool ended_ = false;
  termios before_{};
  std::string screen_;
  std::size_t mark_ = 0;

 private:
  bool read_some(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<milliseconds>(deadline - Clock::now())
            .count();
    pollfd p{master_, POLLIN, 0};
    if (left <= 0 || poll(&p, 1, static_cast<int>(left)) != 1) return false;
    char buf[4096];
    const ssize_t got = read(master_, buf, sizeof buf);
    if (got <= 0) return false;
    screen_.append(buf, static_cast<std::size_t>(got));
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
  EXPECT_TRUE(same_settings(settings(), before_));
}

TEST_F(Pty, ACursorKeyAtTheWholeRangeViewContinues) {
  reach_whole_range_view();
  type("\x1b[A");
  ASSERT_TRUE(wait_for("Tacson with radius R=44"));
  EXPECT_EQ(next_event(300).kind, -1);  // still running
  type("\x1bOP");                       // F1 at the taxon view
  ASSERT_TRUE(wait_for("Center of weight: "));
  EXPECT_EQ(next_event(300).kind, -1);
}

TEST_F(Pty, ALoneEscapeAtTheWholeRangeViewEnds) {
  reach_whole_range_view();
  type("\x1b");
  EXPECT_TRUE(ended_with(0));
  EXPECT_TRUE(same_settings(settings(), before_));
}

TEST_F(Pty, CtrlCEndsByTheSignal) {
  enter_sample("5", "10");
  type("\x03");
  EXPECT_TRUE(ended_by(SIGINT));
  EXPECT_TRUE(same_settings(settings(), before_));
}

TEST_F(Pty, CtrlCDuringANumberEntry) {
  ASSERT_TRUE(wait_for("Number of elements: "));
  type("12\x03");
  EXPECT_TRUE(ended_by(SIGINT));
  EXPECT_TRUE(same_settings(settings(), before_));
}

TEST_F(Pty, CtrlZRestoresTheTerminalAndResumeTakesItBack) {
  enter_sample("5", "10");
  type("\x1a");
  ASSERT_EQ(next_event_draining(5000).kind, stopped);
  EXPECT_TRUE(same_settings(settings(), before_));

  kill(child_, SIGCONT);
  ASSERT_EQ(next_event_draining(5000).kind, continued);
  EXPECT_TRUE(settings_become(key_mode));
  type("k");
  ASSERT_TRUE(wait_for("Data printing... "));
  kill(child_, SIGHUP);
  EXPECT_EQ(next_event_draining(5000).kind, ended);
  EXPECT_TRUE(same_settings(settings(), before_));
}

// A paste of two keys answers the announcement and the listing. Range 20
// makes Rmin 10, so the coefficient shows in the first radius: 0.5 gives
// R=5 where the default would give R=8.
TEST_F(Pty, KeysTypedAheadSatisfyTheFollowingWaits) {
  enter_sample("3", "20");
  type("ab");
  ASSERT_TRUE(wait_for("Takson koeficient = "));
  type("0.5\r");
  ASSERT_TRUE(wait_for("M[data]="));
  type("k");
  ASSERT_TRUE(wait_for("Rmin=10."));
  type("k");
  EXPECT_TRUE(wait_for("Tacson with radius R=5,"));
}

TEST_F(Pty, AWholeRunDrivenByKeysReachesTheReport) {
  enter_sample("6", "20");
  enter_coefficient("0.8");
  // No more entries: every wait from here on takes a key.
  const auto deadline = Clock::now() + milliseconds(20000);
  Event event;
  while (event.kind != ended && Clock::now() < deadline) {
    type("k");
    drain(10);
    event = next_event(0);
  }
  ASSERT_EQ(event.kind, ended);
  EXPECT_TRUE(WIFEXITED(event.value) && WEXITSTATUS(event.value) == 0);
  drain(200);
  EXPECT_NE(screen_.find("Tacsons creating complite.\r\nList of All Tacsons: "),
            std::string::npos);
  EXPECT_TRUE(same_settings(settings(), before_));
}

class DumbPty : public Pty {
 protected:
  const char* term() const override { return "dumb"; }
};

TEST_F(DumbPty, ClearsWithAFormFeedAndNoEscapeCodes) {
  ASSERT_TRUE(wait_for("\f\r\nNumber of elements: ", 5000));
  mark_ = 0;
  enter_sample("3", "1");
  EXPECT_EQ(screen_.find('\x1b'), std::string::npos);
}

}  // namespace
