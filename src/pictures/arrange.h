// Pictures already drawn, laid out side by side where the width holds
// them, else one under another: a comparison shows its choices so. Pure:
// lines in, lines out, each span moved with its text.
#pragma once

#include <span>
#include <vector>

#include "pictures/plot.h"

namespace rules {

constexpr int picture_gap = 2;  // columns between pictures side by side

// The pictures in rows, in order: as many to a row as width holds, each
// as wide as its widest line (measured in characters, braille as one) and
// picture_gap columns from the next, the rows a blank line apart. A
// picture wider than width has a row of its own.
std::vector<Line> arrange_pictures(std::span<const std::vector<Line>> pictures,
                                   int width);

}  // namespace rules
