// Fitting a line of plain words into a width. Pure.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rules {

// text when it fits in width columns; otherwise as many of its words as
// fit, never part of a word, with no trailing comma, colon or semicolon.
// ASCII text: a byte is a column.
std::string fit_words(std::string_view text, std::size_t width);

}  // namespace rules
