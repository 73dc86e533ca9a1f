// Files: one read, bounded (--data), and one written whole or not at all
// (--csv, --html).
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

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

// Where the sample sets are: source_data when the program runs from
// build_tree, where it was built, which has no sample sets of its own;
// share/forel beside the bin directory that the program runs from, when it
// is there (a package's, or an install to any prefix); else built_for, the
// directory of the install prefix it was built for.
std::string data_directory(const std::string& built_for,
                           const std::string& build_tree,
                           const std::string& source_data);

// Whether a and b name one file (the same device and inode), through
// links or other paths; false when either is not there.
bool same_file(const char* a, const char* b);
// Whether ReplacingFiles for a and b would put their files in one place:
// one file, or, through links, one name in one directory, there or not.
bool same_destination(const std::string& a, const std::string& b);

// A file that takes the place of path only once it is complete: written
// beside it (beside the file it links to, when it is a symbolic link),
// under a name that says what it is, and renamed onto it at the end. Until
// then every way out of the program removes it.
class ReplacingFile {
 public:
  // Makes the file beside path; the reason when it cannot, or when what
  // can be known now says that path could not be replaced at the end, else
  // empty. path must name a file that is or can be a regular one; option
  // names what asked for it ("--csv"), should it not be a name at all.
  std::string open(const std::string& path, std::string_view option);
  // Writes text and puts the file in path's place; the reason when it
  // cannot, else empty. Either way the file beside path is gone.
  std::string commit(std::string_view text);
  // The same for text in pieces, written one after the other.
  std::string commit(std::span<const std::string_view> pieces);

 private:
  int dir_fd_ = -1;        // the directory both are in
  std::string name_;       // the name the file takes there at the end
  std::string temporary_;  // the name it has until then
  int fd_ = -1;
  int removal_ = -1;  // its slot among the files removed at the end
};

}  // namespace con
