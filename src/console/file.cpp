#include "console/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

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

std::string ReplacingFile::open(const std::string& path) {
  if (path == "-")
    return "not a file name: --csv writes a file, not standard output";
  struct stat found {};
  const bool exists = stat(path.c_str(), &found) == 0;
  if (exists && S_ISDIR(found.st_mode)) return std::strerror(EISDIR);
  if (exists && !S_ISREG(found.st_mode))
    return "not a regular file, which a new one could replace";
  // In the same directory, so that the rename replaces path in one step.
  temporary_ = path + ".forel-unfinished-XXXXXX";
  if (temporary_.size() >= undo::longest_path)
    return std::strerror(ENAMETOOLONG);
  const int fd = mkstemp(temporary_.data());
  if (fd < 0) return std::strerror(errno);
  mode_t mode = found.st_mode & 07777;
  if (!exists) {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  fchmod(fd, mode);
  fd_ = fd;
  path_ = path;
  undo::remove_at_end(temporary_.c_str());
  return "";
}

std::string ReplacingFile::commit(std::string_view text) {
  int error = 0;
  while (!text.empty() && error == 0) {
    const ssize_t w = ::write(fd_, text.data(), text.size());
    if (w < 0 && errno == EINTR) continue;
    if (w < 0) error = errno;
    if (w > 0) text.remove_prefix(static_cast<std::size_t>(w));
  }
  if (close(fd_) != 0 && error == 0) error = errno;
  fd_ = -1;
  if (error == 0 && rename(temporary_.c_str(), path_.c_str()) != 0)
    error = errno;
  if (error != 0) unlink(temporary_.c_str());
  undo::remove_at_end(nullptr);
  return error == 0 ? "" : std::strerror(error);
}

}  // namespace con
