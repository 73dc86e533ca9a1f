// The file an export listener writes (--csv, --html), and the one way each
// ends: the file made beside FILE at the start, put in FILE's place once
// all the output before it is out, or removed, with the run ended under
// FILE's name, when it cannot be.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "console/file.h"

namespace listeners {

class ExportFile {
 public:
  // Makes the file beside path; the reason when it cannot, else empty.
  // option names what asked for it ("--csv").
  std::string open(const std::string& path, std::string_view option);

  // Sends the output first, so that a reader that went away, or a full
  // disk, leaves FILE as it was; then writes text and puts it in FILE's
  // place. Ends the program with status 1 when either fails.
  void commit(std::string_view text);
  // The same for text in pieces, written one after the other.
  void commit(std::span<const std::string_view> pieces);

 private:
  con::ReplacingFile file_;
  std::string name_;  // FILE's, printable
};

}  // namespace listeners
