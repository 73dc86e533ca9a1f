// FOREL taxonomy: the dialogue over the clustering, with its report.
#pragma once

#include <cstdint>

#include "core/clustering.h"
#include "stages/state.h"

// Lists the members of a view of the live elements, as row nt (0: the
// whole-range view, else taxon nt), and returns how many there are. Escape
// at its closing wait ends the program.
template <class P>
int16_t show_tacson(const rules::ClusteringOf<P>& run,
                    const rules::ViewOf<P>& view, int16_t nt);

// Over the line's values or the plane's points, one dialogue for both.
template <class P>
void Forel(StateOf<P>& state);
