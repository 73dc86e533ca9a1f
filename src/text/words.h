// Fitting plain words into a width. Pure. ASCII text: a byte is a column.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace rules {

// text when it fits in width columns; otherwise as many of its words as
// fit, never part of a word, with no trailing comma, colon or semicolon.
std::string fit_words(std::string_view text, std::size_t width);

// text in lines of at most width columns, broken between words, so that
// nothing of it is lost; a word longer than a whole line is broken where
// the line ends. The spaces at the breaks go. Each line, a view of text,
// goes to out in turn.
template <class Out>
void wrap_words(std::string_view text, std::size_t width, Out out) {
  width = width > 0 ? width : 1;
  while (!text.empty()) {
    std::size_t end = text.size();
    if (end > width) {
      end = text.rfind(' ', width);  // a space at width ends a full line
      if (end == std::string_view::npos || end == 0) end = width;
    }
    out(text.substr(0, end));
    text.remove_prefix(end);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  }
}

// The same lines, in a list.
std::vector<std::string_view> wrap_words(std::string_view text,
                                         std::size_t width);

}  // namespace rules
