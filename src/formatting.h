// printf's conversions that the stages use, written straight into a
// buffer: a pure rule, with no stream or locale set up per call.
#pragma once

#include <cstdarg>
#include <string>

namespace rules {

// Appends what printf(format, ...) would print to text and returns true,
// when format converts only with %d, %.2d and %f. Otherwise it leaves text
// as it was and returns false.
bool append_formatted(std::string& text, const char* format, va_list args);

// What %f prints for value: six decimals.
void append_fixed(std::string& text, double value);

}  // namespace rules
