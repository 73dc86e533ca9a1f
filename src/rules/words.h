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
// the line ends. The spaces at the breaks go. The lines are views of text.
std::vector<std::string_view> wrap_words(std::string_view text,
                                         std::size_t width);

}  // namespace rules
