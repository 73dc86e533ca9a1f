// Outside text on a page: markup characters as references, controls and
// broken UTF-8 as the replacement character, everything else as it is.
#include <gtest/gtest.h>

#include "text/escape_html.h"

namespace {

struct EscapeCase {
  const char* name;
  // Strings rather than C pointers, so that the "nul" row can hold three bytes with a zero in the
  // middle.
  std::string text, safe;
};

// U+FFFD in UTF-8, a std::string so that + can join it to literals in the table.
const std::string replacement = "\xEF\xBF\xBD";

TEST(EscapeHtml, MakesOutsideTextSafe) {
  // Broken UTF-8 gives one replacement per byte: the surrogate's ED A0 80 gives three, the cut-off
  // E2 9C two. C2 85 is well formed, one control character, so it gives just one.
  const EscapeCase cases[] = {
      {"plain", "data/marks.txt", "data/marks.txt"},
      {"script", "<script>alert(1)</script>.txt",
       "&lt;script&gt;alert(1)&lt;/script&gt;.txt"},
      {"ampersand", "a&b &amp;", "a&amp;b &amp;amp;"},
      {"quotes", "\"x\" 'y'", "&quot;x&quot; &#39;y&#39;"},
      {"attribute", "\" onload=\"x", "&quot; onload=&quot;x"},
      {"lineEndsAndTabs", "01=20\t02=07\n", "01=20\t02=07\n"},
      {"escape", "\x1b[31mred", replacement + "[31mred"},
      {"formFeedAndCarriageReturn", "\f\r", replacement + replacement},
      {"nul", std::string("a\0b", 3), "a" + replacement + "b"},
      {"delete", "\x7f", replacement},
      {"c1Control", "\xC2\x85", replacement},
      {"utf8", "caf\xC3\xA9 \xE2\x9C\x93 \xF0\x9F\x98\x80",
       "caf\xC3\xA9 \xE2\x9C\x93 \xF0\x9F\x98\x80"},
      {"strayByte", "\xFF", replacement},
      {"overlong", "\xC0\xAF", replacement + replacement},
      {"surrogate", "\xED\xA0\x80", replacement + replacement + replacement},
      {"cutShort", "\xE2\x9C", replacement + replacement},
      {"empty", "", ""},
  };
  // EXPECT lets later rows run after a mismatch, and the name tells which row failed.
  for (const EscapeCase& c : cases)
    EXPECT_EQ(rules::escape_html(c.text), c.safe) << c.name;
}

}  // namespace
