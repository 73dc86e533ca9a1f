// Reading a file, bounded: for --data.
#pragma once

#include <cstddef>
#include <string>

namespace con {

// The first `most` bytes of the file at path, and whether they are all of
// it; or, when it cannot be read, the system's error number. A FIFO is
// waited for, as cat waits for it.
struct FileStart {
  std::string bytes;
  bool complete = false;
  int error = 0;
};
FileStart read_file_start(const char* path, std::size_t most);

}  // namespace con
