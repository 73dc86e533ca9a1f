#include "console/file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "console/undo.h"

namespace con {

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

namespace {
bool is_directory(const std::string& path) {
  struct stat found {};
  return stat(path.c_str(), &found) == 0 && S_ISDIR(found.st_mode);
}
}  // namespace

std::string data_directory(const std::string& built_for,
                           const std::string& build_tree,
                           const std::string& source_data) {
  char self[4096];
  const ssize_t size = readlink("/proc/self/exe", self, sizeof self - 1);
  if (size <= 0) return built_for;
  std::string bin(self, static_cast<std::size_t>(size));
  bin.erase(bin.rfind('/') == std::string::npos ? 0 : bin.rfind('/'));
  if (bin == build_tree && is_directory(source_data)) return source_data;
  const std::size_t last = bin.rfind('/');
  if (last == std::string::npos || bin.compare(last, 4, "/bin") != 0 ||
      bin.size() != last + 4)
    return built_for;
  const std::string beside = bin.substr(0, last) + "/share/forel";
  return is_directory(beside) ? beside : built_for;
}

bool same_file(const char* a, const char* b) {
  struct stat first {
  }, second{};
  return stat(a, &first) == 0 && stat(b, &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

namespace {

// The file that path writes: path, with every symbolic link at its end
// followed, as the kernel follows them (40 at most); or, when a link cannot
// be read, its error number in error.
std::string written_file(const std::string& path, int& error) {
  std::string file = path;
  for (int links = 0;; links++) {
    struct stat found {};
    if (lstat(file.c_str(), &found) != 0 || !S_ISLNK(found.st_mode))
      return file;
    char target[4096];
    const ssize_t size = readlink(file.c_str(), target, sizeof target);
    error = links == 40                                       ? ELOOP
            : size < 0                                        ? errno
            : static_cast<std::size_t>(size) == sizeof target ? ENAMETOOLONG
                                                              : 0;
    if (error != 0) return "";
    std::string next(target, static_cast<std::size_t>(size));
    const std::size_t slash = file.rfind('/');
    if (next[0] != '/' && slash != std::string::npos)
      next.insert(0, file, 0, slash + 1);  // relative to the link's directory
    file = std::move(next);
  }
}

// What the rename at the end would be refused for, as far as can be known
// now: in a sticky directory (such as /tmp) only the owner of a file, or of
// the directory, may replace it. Empty when nothing is known against it.
std::string unreplaceable(int dir_fd, const struct stat& file) {
  struct stat directory {};
  if (fstat(dir_fd, &directory) != 0) return "";
  const uid_t me = geteuid();
  if ((directory.st_mode & S_ISVTX) && me != 0 && file.st_uid != me &&
      directory.st_uid != me)
    return std::string(std::strerror(EPERM)) +
           ": another user's file in a sticky directory";
  return "";
}

// Makes a new file in the directory, under a name of its own that says
// what it is, whatever the name of the file it is for: the descriptor, or
// -1 with errno set.
int make_unfinished(int dir_fd, std::string& name) {
  uint64_t seed = 0;
  if (getrandom(&seed, sizeof seed, GRND_NONBLOCK) != sizeof seed) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    seed = static_cast<uint64_t>(now.tv_nsec) ^
           static_cast<uint64_t>(now.tv_sec) << 20 ^
           static_cast<uint64_t>(getpid()) << 40;
  }
  const char letters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  for (int attempt = 0; attempt < 100; attempt++) {
    name = ".forel-unfinished-";
    for (int i = 0; i < 6; i++) {
      seed = seed * 6364136223846793005u + 1442695040888963407u;
      name += letters[(seed >> 33) % (sizeof letters - 1)];
    }
    const int fd =
        openat(dir_fd, name.c_str(),
               O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// Writes all of text to fd: 0, or the error number. Past a file-size limit
// the write fails (EFBIG) instead of ending the program by SIGXFSZ, so that
// the reason can be said.
int write_whole(int fd, std::string_view text) {
  struct sigaction ignore {
  }, kept{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGXFSZ, &ignore, &kept);
  int error = 0;
  while (!text.empty() && error == 0) {
    const ssize_t w = ::write(fd, text.data(), text.size());
    if (w < 0 && errno == EINTR) continue;
    if (w < 0) error = errno;
    if (w > 0) text.remove_prefix(static_cast<std::size_t>(w));
  }
  sigaction(SIGXFSZ, &kept, nullptr);
  return error;
}

// The directory of file, and its name there: empty for "dir/".
struct Place {
  std::string directory, name;
};
Place place_of(const std::string& file) {
  const std::size_t slash = file.rfind('/');
  if (slash == std::string::npos) return {".", file};
  return {slash == 0 ? "/" : file.substr(0, slash), file.substr(slash + 1)};
}

}  // namespace

bool same_destination(const std::string& a, const std::string& b) {
  if (same_file(a.c_str(), b.c_str())) return true;
  int error_a = 0, error_b = 0;
  const Place first = place_of(written_file(a, error_a));
  const Place second = place_of(written_file(b, error_b));
  struct stat dir_a {
  }, dir_b{};
  return error_a == 0 && error_b == 0 && first.name == second.name &&
         stat(first.directory.c_str(), &dir_a) == 0 &&
         stat(second.directory.c_str(), &dir_b) == 0 &&
         dir_a.st_dev == dir_b.st_dev && dir_a.st_ino == dir_b.st_ino;
}

std::string ReplacingFile::open(const std::string& path,
                                std::string_view option) {
  if (path == "-")
    return "not a file name: " + std::string(option) +
           " writes a file, not standard output";
  int error = 0;
  const std::string file = written_file(path, error);
  if (error != 0) return std::strerror(error);
  // In the same directory, so that the rename replaces the file in one step.
  const Place place = place_of(file);
  name_ = place.name;
  struct stat found {};
  if (name_.empty())  // "dir/": a directory, or none
    return std::strerror(stat(file.c_str(), &found) != 0 ? errno : EISDIR);
  dir_fd_ = ::open(place.directory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd_ < 0) return std::strerror(errno);
  const bool exists = fstatat(dir_fd_, name_.c_str(), &found, 0) == 0;
  if (!exists && errno != ENOENT) return std::strerror(errno);
  if (exists && S_ISDIR(found.st_mode)) return std::strerror(EISDIR);
  if (exists && !S_ISREG(found.st_mode))
    return "not a regular file, which a new one could replace";
  if (exists) {
    const std::string refused = unreplaceable(dir_fd_, found);
    if (!refused.empty()) return refused;
  }
  // The handlers are there before the file is, and no signal comes between
  // its making and its removal's registration: it would leave it behind.
  undo::catch_fatal_signals();
  sigset_t all, kept;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &kept);
  const int fd = make_unfinished(dir_fd_, temporary_);
  const int made = errno;
  if (fd >= 0) removal_ = undo::remove_at_end(dir_fd_, temporary_.c_str());
  sigprocmask(SIG_SETMASK, &kept, nullptr);
  if (fd < 0) return std::strerror(made);
  mode_t mode = found.st_mode & 07777;
  if (!exists) {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  fchmod(fd, mode);
  fd_ = fd;
  return "";
}

std::string ReplacingFile::commit(std::string_view text) {
  return commit(std::span<const std::string_view>(&text, 1));
}

std::string ReplacingFile::commit(std::span<const std::string_view> pieces) {
  int error = 0;
  for (const std::string_view piece : pieces)
    if (error == 0) error = write_whole(fd_, piece);
  if (close(fd_) != 0 && error == 0) error = errno;
  fd_ = -1;
  if (error == 0 &&
      renameat(dir_fd_, temporary_.c_str(), dir_fd_, name_.c_str()) != 0)
    error = errno;
  if (error != 0) unlinkat(dir_fd_, temporary_.c_str(), 0);
  undo::keep_at_end(removal_);
  removal_ = -1;
  return error == 0 ? "" : std::strerror(error);
}

}  // namespace con
