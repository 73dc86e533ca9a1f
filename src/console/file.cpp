#include "console/file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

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

}  // namespace con
