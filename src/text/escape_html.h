// Text from outside (a file name, a value, the dialogue) made safe in an
// HTML page, in its text and in a quoted attribute alike. Pure.
#pragma once

#include <string>
#include <string_view>

namespace rules {

// text with & < > " ' written as character references, so that no byte
// of it can open markup; tabs and line ends as they are; and every other
// control character, and every byte that is no part of valid UTF-8, as
// U+FFFD, the replacement character, since HTML allows none of them.
std::string escape_html(std::string_view text);
// The same, appended to out.
void append_escaped(std::string& out, std::string_view text);

}  // namespace rules
