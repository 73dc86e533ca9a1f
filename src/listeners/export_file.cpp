/*
 * Hands an export's text to a replacing file; open must come before commit, whose failure message
 * uses the name open keeps.
 */
#include "listeners/export_file.h"

#include "console/console.h"
#include "console/terminal.h"
#include "text/printable.h"

namespace listeners {

std::string ExportFile::open(const std::string& path, std::string_view option) {
  name_ = rules::printable(path);
  return file_.open(path, option);
}

void ExportFile::commit(std::string_view text) {
  // A span of one over the parameter itself, which outlives the call.
  commit(std::span<const std::string_view>(&text, 1));
}

void ExportFile::commit(std::span<const std::string_view> pieces) {
  con::flush();
  const std::string failed = file_.commit(pieces);
  if (!failed.empty()) con::die(1, name_ + ": " + failed);
}

}  // namespace listeners
