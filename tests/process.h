// Runs the built forel binary with chosen input, under a deadline.
#pragma once

#include <string>

namespace test {

struct Launch {
  std::string input;                  // written to a pipe on stdin
  const char* stdin_path = nullptr;   // or stdin opened from this path
  const char* stdout_path = nullptr;  // or stdout opened to this path
  bool stdout_closed = false;         // or a pipe whose reader is gone
  int timeout_ms = 20000;
};

struct Result {
  std::string out;
  std::string err;
  int status = -1;  // as waitpid gives it
  bool timed_out = false;
};

Result run_forel(const Launch& launch);
inline Result run_forel(const std::string& input) {
  Launch launch;
  launch.input = input;
  return run_forel(launch);
}

}  // namespace test
