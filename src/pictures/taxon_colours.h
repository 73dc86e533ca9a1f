// Which of the taxon colours each taxon of a report takes, so that taxa
// side by side on the number line never share one: one rule for the
// terminal's pictures and the page's. Pure.
#pragma once

#include <span>
#include <vector>

namespace rules {

// How many colours the report's taxa take in turn.
constexpr int taxon_colours = 8;

// A colour for each taxon (index t - 1), so that neighbours never share
// one (neighbours[t - 1] lists taxon t's, from 1): each takes its turn in
// the palette, or the next colour after it that no neighbour coloured
// before it has. Only a taxon with as many neighbours as there are colours
// keeps its turn regardless. The plane's pictures find their neighbours
// in the field; the line's, along it:
std::vector<int> colours_apart(const std::vector<std::vector<int>>& neighbours);

// Who stands where along the line, left to right: a taxon's number (from
// 1), or 0 or less for nobody, elements left, or a place two share; such
// places part no neighbours.
// A colour for each of taxa taxa (index t - 1, colours from 0).
std::vector<int> neighbour_colours(std::span<const int> owners, int taxa);

}  // namespace rules
