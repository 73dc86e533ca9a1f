#include "text/words.h"

namespace rules {

std::string fit_words(std::string_view text, std::size_t width) {
  if (text.size() <= width) return std::string(text);
  std::size_t end = width;
  while (end > 0 && text[end] != ' ') end--;  // text[width] exists here
  std::string_view kept = text.substr(0, end);
  while (!kept.empty() && (kept.back() == ' ' || kept.back() == ',' ||
                           kept.back() == ';' || kept.back() == ':'))
    kept.remove_suffix(1);
  return std::string(kept);
}

std::vector<std::string_view> wrap_words(std::string_view text,
                                         std::size_t width) {
  std::vector<std::string_view> lines;
  wrap_words(text, width,
             [&](std::string_view line) { lines.push_back(line); });
  return lines;
}

}  // namespace rules
