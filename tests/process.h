// Runs the built forel binary with chosen input, under a deadline.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace test {

struct Launch {
  std::string input;                  // written to a pipe on stdin
  std::size_t filler_bytes = 0;       // then this many of filler, made
  char filler = ' ';                  // as they are sent, not held
  const char* stdin_path = nullptr;   // or stdin opened from this path
  const char* stdout_path = nullptr;  // or stdout opened to this path
  bool stdout_closed = false;         // or a pipe whose reader is gone
  bool stdin_nonblocking = false;     // the pipe set so by whoever made it
  int input_delay_ms = 0;             // before the input is sent
  unsigned run_as_uid = 0;            // when not 0, and the test is root
  std::vector<int> closed_fds;        // closed at the start, as >&- does
  long file_size_limit = -1;          // RLIMIT_FSIZE in bytes, unless -1
  int ignored_signal = 0;             // ignored at the start, as nohup does
  std::vector<std::string> args;      // after the program's name
  int timeout_ms = 20000;
};

struct Result {
  std::string out;
  std::string err;
  int status = -1;  // as waitpid gives it
  bool timed_out = false;
  long max_rss_kb = 0;  // the child's peak memory
};

Result run_forel(const Launch& launch);

// The argument vector of forel with args after its name, for exec: the
// pointers into args, and a null at the end.
std::vector<char*> forel_argv(const std::vector<std::string>& args);

// A system call of a traced run, as it returns: its number, its first
// argument and what it returned.
struct Call {
  long number = -1;
  unsigned long long first_argument = 0;
  long long returned = 0;
};

// forel traced from its first instruction, with standard output on
// stdout_fd (or /dev/null, for -1) and the other streams on /dev/null, is
// sent sig the moment the first call for which `at` holds returns, before
// it runs one more instruction of its own. The status it ended with, as
// waitpid gives it, and whether the signal was sent.
struct Traced {
  int status = -1;
  bool sent = false;
};
Traced signalled_as_a_call_returns(const std::vector<std::string>& args,
                                   const std::function<bool(const Call&)>& at,
                                   int sig, int stdout_fd = -1);

// A run in a pipe with a key given at each wait, once the program waits
// for it: what went out before each wait, wait by wait, and after the last.
struct Pauses {
  std::vector<std::string> waits;
  std::string after;
  int status = -1;
  bool timed_out = false;
};
Pauses run_forel_pause_by_pause(const std::vector<std::string>& args,
                                char key = 'k', int timeout_ms = 20000);

// Ended by itself in time, with this exit status.
bool exited_with(const Result& result, int status);
// With input on a pipe and, after the program's name, these arguments.
inline Result run_forel(const std::string& input,
                        std::vector<std::string> args = {}) {
  Launch launch;
  launch.input = input;
  launch.args = std::move(args);
  return run_forel(launch);
}

}  // namespace test
