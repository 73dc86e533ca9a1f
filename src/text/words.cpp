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

namespace {

// Each line of the list, its indent written out.
auto into(std::vector<std::string>& lines) {
  return [&lines](std::size_t indent, std::string_view line) {
    lines.push_back(std::string(indent, ' ').append(line));
  };
}

}  // namespace

std::vector<std::string> wrap_lines(std::string_view text, std::size_t width,
                                    std::size_t indent) {
  std::vector<std::string> lines;
  wrap_text(
      text, width, indent, [](std::size_t) { return true; }, into(lines));
  return lines;
}

// The phrases in one text, the spaces between two marked as the only
// places to break.
std::vector<std::string> wrap_phrases(std::span<const Phrase> phrases,
                                      std::size_t width, std::size_t indent) {
  std::string text;
  std::vector<bool> between;  // per byte of text
  for (const Phrase& phrase : phrases) {
    if (phrase.text.empty()) continue;
    if (!text.empty()) {
      text.append(phrase.gap, ' ');
      between.resize(text.size(), true);
    }
    text.append(phrase.text);
    between.resize(text.size(), false);
  }
  std::vector<std::string> lines;
  wrap_text(
      text, width, indent, [&](std::size_t at) { return between[at]; },
      into(lines));
  return lines;
}

}  // namespace rules
