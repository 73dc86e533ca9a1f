// FOREL taxonomy: extracting a taxon, and the whole clustering with its report.
#pragma once

#include <cstdint>

#include <span>

// Lists the live elements strictly inside (ct - r, ct + r), records them in
// row nt of tac and returns how many there are. Escape at its closing wait
// ends the program. path: the centers of the taxon's passes so far, for
// its picture; empty for the whole-range view.
int16_t show_tacson(int16_t r, int16_t ct, int16_t nt,
                    std::span<const int16_t> path = {});

void Forel();
