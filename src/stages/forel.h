// FOREL taxonomy: the dialogue over the clustering, with its report.
#pragma once

#include <cstdint>

#include "core/clustering.h"
#include "stages/state.h"

// Lists the members of a view of the live elements, as row nt (0: the
// whole-range view, else taxon nt), and returns how many there are. Escape
// at its closing wait ends the program.
int16_t show_tacson(const rules::Clustering& run, const rules::View& view,
                    int16_t nt);

void Forel(State& state);
