// Fitting plain words into a width. Pure. ASCII text: a byte is a column.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rules {

// text when it fits in width columns; otherwise as many of its words as
// fit, never part of a word, with no trailing comma, colon or semicolon.
std::string fit_words(std::string_view text, std::size_t width);

// The one way text is wrapped: in lines of at most width columns, each as
// long as it may be, broken only at a space that may_break(position in
// text) allows, so that nothing is lost; where no such space leaves room,
// the line is broken where it ends. The lines after the first start with
// indent spaces where what starts them fits after those, else at the left
// edge. The spaces at a break go. Each line goes to out(its indent, a view
// of text) in turn.
template <class MayBreak, class Out>
void wrap_text(std::string_view text, std::size_t width, std::size_t indent,
               MayBreak may_break, Out out) {
  width = width > 0 ? width : 1;
  std::size_t at = 0, lead = 0;  // the first line has no indent
  // The end of the longest line from at within room columns, or 0.
  const auto last_break = [&](std::size_t room) -> std::size_t {
    for (std::size_t end = std::min(at + room, text.size() - 1); end > at;
         end--)
      if (text[end] == ' ' && may_break(end)) return end - at;
    return 0;
  };
  while (at < text.size()) {
    std::size_t length = text.size() - at;
    if (lead + length > width) {
      length = lead < width ? last_break(width - lead) : 0;
      if (length == 0) {
        lead = 0;
        length = last_break(width);
        if (length == 0) length = width;
      }
    }
    std::string_view line = text.substr(at, length);
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    out(lead, line);
    at += length;
    while (at < text.size() && text[at] == ' ') at++;
    lead = indent;
  }
}

// text broken between words, at any space, with no indent: each line, a
// view of text, goes to out in turn.
template <class Out>
void wrap_words(std::string_view text, std::size_t width, Out out) {
  wrap_text(
      text, width, 0, [](std::size_t) { return true; },
      [&](std::size_t, std::string_view line) { out(line); });
}

// The same lines in a list, the lines after the first indented.
std::vector<std::string> wrap_lines(std::string_view text, std::size_t width,
                                    std::size_t indent = 0);

// A phrase: text that is never broken but where it is wider than a whole
// line, and the spaces that go before it where it follows another phrase on
// its line.
struct Phrase {
  std::string_view text;
  std::size_t gap = 1;
};

// Phrases one after the other, wrapped as wrap_text wraps, broken only
// between two phrases, each line as a text of its own.
std::vector<std::string> wrap_phrases(std::span<const Phrase> phrases,
                                      std::size_t width, std::size_t indent);

}  // namespace rules
