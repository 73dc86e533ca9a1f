/*
 * Decides what a key does while pauses are looked back at, and words the status line for it. The
 * functions keep no state: the caller passes in the page on screen and the bounds of the kept
 * pages, and acts on the result.
 */
#include "pages/review.h"

#include <algorithm>
#include <vector>

namespace rules {

namespace {

bool is_back(Key key) {
  return key.name == KeyName::left || key.name == KeyName::page_up ||
         key.code == 'b';
}

}  // namespace

bool is_forward(Key key) {
  return key.name == KeyName::right || key.name == KeyName::page_down ||
         key.code == 'f' || key.code == ' ';
}

Turn turn(Key key, std::size_t at, std::size_t oldest, std::size_t live) {
  const bool home = key.name == KeyName::home;
  if (at == live) {
    if (!is_back(key) && !home) return {Turn::go_on};
    // Also keeps live - 1 below from wrapping when live is 0.
    if (oldest >= live) return {Turn::ignore};  // nothing to look back at
    return {Turn::show, home ? oldest : live - 1};
  }
  if (is_back(key)) return {Turn::show, at > oldest ? at - 1 : oldest};
  // With live 7, Right at page 6 shows 7, which is the live pause again.
  if (is_forward(key)) return {Turn::show, at + 1};
  if (home) return {Turn::show, oldest};
  return {Turn::show, live};  // End, Enter, Escape and every other key
}

bool drop_held(Key key, bool forward_before, bool waiting,
               int64_t ms_since_it) {
  return is_forward(key) && forward_before &&
         (waiting || ms_since_it < held_key_ms);
}

std::string status_line(long pause, long live, bool first, bool oldest,
                        int columns) {
  std::string where =
      "pause " + std::to_string(pause) + " of " + std::to_string(live);
  if (first)
    where += ", the first";
  else if (oldest)
    where += ", the oldest kept";
  const std::vector<std::string> phrases = {"Looking back:", where + ".",
                                            "Left: back,", "Right: forward,",
                                            "End: live"};
  // A comma that would end the line goes with the phrases after it.
  std::string line;
  for (const std::string& phrase : phrases) {
    // A closing comma is not counted, since it is removed if the line ends there. "Looking back:
    // pause 3 of 7. Left: back" is 38 characters and so needs 39 columns.
    const std::size_t longer = line.size() + (line.empty() ? 0 : 1) +
                               phrase.size() - (phrase.back() == ',');
    // columns is tested for 0 or less before the cast, which would make a negative one huge.
    if (columns <= 0 || longer >= static_cast<std::size_t>(columns)) break;
    if (!line.empty()) line += ' ';
    line += phrase;
  }
  if (!line.empty() && line.back() == ',') line.pop_back();
  return line;
}

}  // namespace rules
