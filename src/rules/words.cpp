/*
 * Cuts text at spaces to fit a width, either keeping one shortened line or splitting the whole
 * into successive views.
 */
#include "rules/words.h"

#include <algorithm>

namespace rules {

std::string fit_words(std::string_view text, std::size_t width) {
  if (text.size() <= width) return std::string(text);
  // With "red, blue" and width 6, end falls back to 4 and the comma is then trimmed, giving "red";
  // a first word that is too long gives an empty string.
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
  // At width 0, end could be 0 and the loop would never advance.
  width = std::max<std::size_t>(width, 1);
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    std::size_t end = text.size();
    if (end > width) {
      end = text.rfind(' ', width);  // a space at width ends a full line
      if (end == std::string_view::npos || end == 0) end = width;
    }
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  }
  return lines;
}

}  // namespace rules
