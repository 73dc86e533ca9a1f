/*
 * Starts the forel binary as a child process and observes it from outside: fed and collected to
 * its end, given one key at each wait, or traced call by call until a signal is sent. Each runner
 * forks, arranges the child's descriptors and signals, execs, then loops in the parent until the
 * child is done, and reaps it. The two runs over pipes also stop at a deadline, where they kill
 * the child, and they leave SIGPIPE ignored in the calling process. A child that fails a checked
 * step before the program starts exits with 126 or 127.
 */
#include "process.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace test {

namespace {

// Runs in the forked child, hence _exit: exit would flush stdio buffers copied from the parent and
// run its exit handlers.
void redirect(const char* path, int flags, int fd) {
  const int opened = open(path, flags);
  if (opened < 0) _exit(126);
  dup2(opened, fd);
  close(opened);
}

}  // namespace

// The pointers borrow from args, which must stay alive and unchanged until the exec.
std::vector<char*> forel_argv(const std::vector<std::string>& args) {
  std::vector<char*> argv{const_cast<char*>("forel")};
  for (const std::string& arg : args)
    argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  return argv;
}

// One poll loop both feeds the input and empties the two outputs, so parent and child cannot block
// each other on full pipes. After a timeout the result keeps the output read so far.
Result run_forel(const Launch& launch) {
  int in[2], out[2], err[2];
  if (pipe(in) || pipe(out) || pipe(err)) {
    std::perror("pipe");
    std::abort();
  }
  signal(SIGPIPE, SIG_IGN);  // the child may end before it read everything

  const pid_t pid = fork();
  if (pid < 0) {  // no child: nothing to run, wait for or kill
    std::perror("fork");
    std::abort();
  }
  if (pid == 0) {
    if (launch.stdin_path)
      redirect(launch.stdin_path, O_RDONLY, 0);
    else
      dup2(in[0], 0);
    if (launch.stdin_nonblocking) fcntl(0, F_SETFL, O_NONBLOCK);
    if (launch.stdout_path)
      redirect(launch.stdout_path, O_WRONLY, 1);
    else
      dup2(out[1], 1);
    dup2(err[1], 2);
    // A child that kept in[1] would hold its own input open and never see its end.
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
    // An ignored signal stays ignored across exec, so the parent's SIG_IGN is undone first. The
    // requested one comes after, so that it may be SIGPIPE too.
    signal(SIGPIPE, SIG_DFL);
    if (launch.ignored_signal) signal(launch.ignored_signal, SIG_IGN);
    // Closed after the dup2 calls, so 0, 1 and 2 can be named. The binary's descriptor may reuse
    // such a number, but O_CLOEXEC frees it again at the exec.
    for (const int fd : launch.closed_fds) close(fd);
    if (launch.file_size_limit >= 0) {
      const rlim_t most = static_cast<rlim_t>(launch.file_size_limit);
      const rlimit size{most, most};
      setrlimit(RLIMIT_FSIZE, &size);
    }
    // The binary is opened before the user changes: the checkout may lie
    // where that user cannot go (under /root, or in a mktemp -d folder).
    const int binary = open(FOREL_BINARY, O_RDONLY | O_CLOEXEC);
    if (binary < 0) _exit(127);
    // The user changes last: without root, the groups could no longer be set. The same number
    // serves as group id.
    if (launch.run_as_uid != 0 && geteuid() == 0 &&
        (setgroups(0, nullptr) != 0 || setgid(launch.run_as_uid) != 0 ||
         setuid(launch.run_as_uid) != 0))
      _exit(126);
    fexecve(binary, forel_argv(launch.args).data(), environ);
    _exit(127);
  }
  // While the parent held a write end of an output, reading it would never reach end of file and
  // the loop would run to the deadline.
  close(in[0]);
  close(out[1]);
  close(err[1]);
  int open_outputs = 2;
  if (launch.stdout_closed) {
    close(out[0]);
    out[0] = -1;
    open_outputs = 1;
  }
  // A blocking write larger than the room in the pipe would stall the loop while the child waits
  // for its output to be read.
  fcntl(in[1], F_SETFL, O_NONBLOCK);

  Result result;
  std::size_t sent = 0;
  int to_child = in[1];
  const std::size_t total = launch.input.size() + launch.filler_bytes;
  const std::string filler(65536, launch.filler);
  if (total == 0) {
    close(to_child);
    to_child = -1;
  }
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::milliseconds(launch.timeout_ms);
  const auto send_from = std::chrono::steady_clock::now() +
                         std::chrono::milliseconds(launch.input_delay_ms);
  while (open_outputs > 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      result.timed_out = true;
      kill(pid, SIGKILL);
      break;
    }
    const bool sending =
        to_child >= 0 && std::chrono::steady_clock::now() >= send_from;
    pollfd fds[3] = {
        {out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {to_child, POLLOUT, 0}};
    // During the input delay poll wakes every 10 ms to check whether sending may begin. The input
    // pipe is left out until then, since a writable pipe would end each poll at once.
    const int wait_ms =
        to_child >= 0 && !sending ? 10 : static_cast<int>(left.count());
    poll(fds, sending ? 3 : 2, wait_ms);
    for (int i = 0; i < 2; i++) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
        continue;
      char buf[65536];
      const ssize_t got = read(fds[i].fd, buf, sizeof buf);
      if (got > 0) {
        (i == 0 ? result.out : result.err)
            .append(buf, static_cast<std::size_t>(got));
      } else {
        close(fds[i].fd);
        (i == 0 ? out[0] : err[0]) = -1;
        open_outputs--;
      }
    }
    if (sending && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
      // With 3 bytes of input and 100000 of filler, total is 100003: if each write is taken whole,
      // they send 3, 65536 and 34464 bytes. A partial write only moves sent forward by what was
      // taken.
      const bool in_input = sent < launch.input.size();
      const char* from = in_input ? launch.input.data() + sent : filler.data();
      const std::size_t size = in_input ? launch.input.size() - sent
                                        : std::min(filler.size(), total - sent);
      const ssize_t w = write(to_child, from, size);
      if (w > 0) sent += static_cast<std::size_t>(w);
      // Closing gives the child its end of input. A failed write, as when the child no longer
      // reads, ends the sending too.
      if (w < 0 || sent == total) {
        close(to_child);
        to_child = -1;
      }
    }
  }
  // Closed before the wait, so that a child still reading its input meets the end of it and can
  // finish.
  for (int fd : {out[0], err[0], to_child})
    if (fd >= 0) close(fd);
  rusage usage{};
  wait4(pid, &result.status, 0, &usage);
  result.max_rss_kb = usage.ru_maxrss;
  return result;
}

namespace {

// Whether the process sleeps in a read of its standard input: what it
// printed before is out, since it writes all it has before every read.
bool reads_standard_input(pid_t pid) {
  const std::string proc = "/proc/" + std::to_string(pid);
  char stat[512] = {}, call[256] = {};
  FILE* file = std::fopen((proc + "/stat").c_str(), "r");
  if (!file) return false;
  const std::size_t got = std::fread(stat, 1, sizeof stat - 1, file);
  std::fclose(file);
  // The name in parentheses may itself hold spaces or a ')', so the state letter is looked for
  // after the last one.
  const char* end_of_name = std::strrchr(stat, ')');
  if (got == 0 || !end_of_name || end_of_name[1] != ' ' ||
      end_of_name[2] != 'S')
    return false;
  file = std::fopen((proc + "/syscall").c_str(), "r");
  if (!file) return false;
  const bool read = std::fgets(call, sizeof call, file) != nullptr;
  std::fclose(file);
  // On x86-64, where SYS_read is 0, this is "0 0x0 ": the call's number, then descriptor 0.
  const std::string reading = std::to_string(SYS_read) + " 0x0 ";
  return read && std::strncmp(call, reading.c_str(), reading.size()) == 0;
}

int unread(int fd) {
  int bytes = 0;
  return ioctl(fd, FIONREAD, &bytes) == 0 ? bytes : -1;
}

}  // namespace

// Finds each wait by looking, every 2 ms or so, for a child asleep in a read with its input pipe
// empty. A run with two waits gives two entries in waits, and the rest of its output in after.
Pauses run_forel_pause_by_pause(const std::vector<std::string>& args, char key,
                                int timeout_ms) {
  int in[2], out[2];
  if (pipe(in) || pipe(out)) {
    std::perror("pipe");
    std::abort();
  }
  signal(SIGPIPE, SIG_IGN);
  const pid_t pid = fork();
  if (pid < 0) {
    std::perror("fork");
    std::abort();
  }
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    for (int fd : {in[0], in[1], out[0], out[1]}) close(fd);
    signal(SIGPIPE, SIG_DFL);
    execv(FOREL_BINARY, forel_argv(args).data());
    _exit(127);
  }
  close(out[1]);  // in[0] stays open here, to see what is left unread
  fcntl(out[0], F_SETFL, O_NONBLOCK);
  Pauses pauses;
  std::string since;
  const auto drain = [&] {
    char buf[65536];
    for (ssize_t got; (got = read(out[0], buf, sizeof buf)) > 0;)
      since.append(buf, static_cast<std::size_t>(got));
  };
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    if (std::chrono::steady_clock::now() > deadline) {
      pauses.timed_out = true;
      kill(pid, SIGKILL);
      break;
    }
    pollfd ready{out[0], POLLIN, 0};
    poll(&ready, 1, 2);
    drain();
    // With the child gone, blocking reads collect what is left up to end of file. It is reaped
    // here, so this path returns without the waitpid below.
    if (waitpid(pid, &pauses.status, WNOHANG) == pid) {
      fcntl(out[0], F_SETFL, 0);
      drain();
      pauses.after = since;
      for (int fd : {in[0], in[1], out[0]}) close(fd);
      return pauses;
    }
    // An unread key would mean that the child has yet to wake from the previous wait. The second
    // drain takes what was written between the first one and this check.
    if (unread(in[0]) == 0 && reads_standard_input(pid)) {
      drain();
      pauses.waits.push_back(std::exchange(since, {}));
      if (write(in[1], &key, 1) != 1) break;
      // Holds until the key is taken, so that one wait is not counted twice.
      while (unread(in[0]) > 0 && std::chrono::steady_clock::now() < deadline)
        poll(nullptr, 0, 1);
    }
  }
  for (int fd : {in[0], in[1], out[0]}) close(fd);
  waitpid(pid, &pauses.status, 0);
  return pauses;
}

Traced signalled_as_a_call_returns(const std::vector<std::string>& args,
                                   const std::function<bool(const Call&)>& at,
                                   int sig, int stdout_fd) {
  const pid_t pid = fork();
  if (pid < 0) {
    std::perror("fork");
    std::abort();
  }
  if (pid == 0) {
    const int null = open("/dev/null", O_RDWR);
    for (int fd = 0; fd < 3; fd++)
      dup2(fd == 1 && stdout_fd >= 0 ? stdout_fd : null, fd);
    signal(sig, SIG_DFL);  // forel keeps a signal ignored at its start
    ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    // Stops before the exec, so that the parent can set its options first. The first
    // PTRACE_SYSCALL delivers 0, which drops this SIGSTOP.
    raise(SIGSTOP);
    execv(FOREL_BINARY, forel_argv(args).data());
    _exit(127);
  }
  Traced traced;
  waitpid(pid, &traced.status, 0);
  // TRACESYSGOOD adds 0x80 to the stops at calls, which tells them from a real SIGTRAP. EXITKILL
  // ends the child if the test dies.
  ptrace(PTRACE_SETOPTIONS, pid, nullptr,
         PTRACE_O_TRACESYSGOOD | PTRACE_O_TRACEEXEC | PTRACE_O_EXITKILL);
  Call call;
  for (long deliver = 0;;) {
    ptrace(PTRACE_SYSCALL, pid, nullptr, deliver);
    deliver = 0;
    if (waitpid(pid, &traced.status, 0) != pid || !WIFSTOPPED(traced.status))
      break;
    const int stop = WSTOPSIG(traced.status);
    if (stop == (SIGTRAP | 0x80)) {  // entering or leaving a call
      __ptrace_syscall_info info{};
      ptrace(PTRACE_GET_SYSCALL_INFO, pid, sizeof info, &info);
      // Number and arguments are reported on entry, the result on exit, so call is filled over two
      // stops. Once the signal is sent, at is not asked again, which lets it count calls.
      if (info.op == PTRACE_SYSCALL_INFO_ENTRY) {
        call.number = static_cast<long>(info.entry.nr);
        call.first_argument = info.entry.args[0];
      } else if (info.op == PTRACE_SYSCALL_INFO_EXIT && !traced.sent) {
        call.returned = info.exit.rval;
        if (at(call)) {
          // The child is still stopped here: the signal stays pending until it is resumed, shows
          // up as a stop of its own, and is then passed on through deliver.
          kill(pid, sig);
          traced.sent = true;
        }
      }
    } else if (stop != SIGTRAP) {  // a signal, passed on
      deliver = stop;
    }
  }
  return traced;
}

// The exit status means something only after a normal exit, so a run killed by a signal matches no
// status.
bool exited_with(const Result& result, int status) {
  return !result.timed_out && WIFEXITED(result.status) &&
         WEXITSTATUS(result.status) == status;
}

}  // namespace test
