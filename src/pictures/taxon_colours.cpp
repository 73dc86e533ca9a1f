/*
 * Turns the row of owners along the line into lists of touching taxa, then colours the taxa
 * greedily in ascending number, so that each has to avoid only the colours given out before it.
 */
#include "pictures/taxon_colours.h"

#include <algorithm>
#include <cstddef>

namespace rules {

std::vector<int> colours_apart(
    const std::vector<std::vector<int>>& neighbours) {
  const int taxa = static_cast<int>(neighbours.size());
  std::vector<int> colours(neighbours.size(), -1);
  for (int t = 1; t <= taxa; t++) {
    const std::vector<int>& near = neighbours[static_cast<std::size_t>(t - 1)];
    const int turn = (t - 1) % taxon_colours;
    int& chosen = colours[static_cast<std::size_t>(t - 1)];
    chosen = turn;
    for (int step = 0; step < taxon_colours; step++) {
      const int candidate = (turn + step) % taxon_colours;
      // A neighbour with a higher number still holds -1, which equals no candidate, so it blocks
      // nothing. With taxa 1 and 9 side by side, 9 starts at turn 0, finds it taken and gets 1.
      if (std::none_of(near.begin(), near.end(), [&](int other) {
            return colours[static_cast<std::size_t>(other - 1)] == candidate;
          })) {
        chosen = candidate;
        break;
      }
    }
  }
  return colours;
}

std::vector<int> neighbour_colours(std::span<const int> owners, int taxa) {
  std::vector<std::vector<int>> neighbours(static_cast<std::size_t>(taxa));
  int before = 0;
  for (const int who : owners) {
    if (who <= 0) continue;  // nobody, elements left, or shared
    if (before != 0 && before != who) {
      neighbours[static_cast<std::size_t>(before - 1)].push_back(who);
      neighbours[static_cast<std::size_t>(who - 1)].push_back(before);
    }
    before = who;
  }
  return colours_apart(neighbours);
}

}  // namespace rules
