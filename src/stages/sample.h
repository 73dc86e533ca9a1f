// The sample: asking for it and drawing it, or taking a --data file's, and
// listing the working list.
#pragma once

#include "core/clustering.h"
#include "stages/state.h"

// Each over the line's values or the plane's points.
template <class P>
void Dat_Create(StateOf<P>& state);
// A fresh run on a sample from a file: N is its count (as far as the list
// holds), Range its largest value, or in the plane its largest coordinate.
template <class P>
void load_given(rules::ClusteringOf<P>& run, const GivenSampleOf<P>& given);
template <class P>
void Dat_Out(const rules::ClusteringOf<P>& run);
