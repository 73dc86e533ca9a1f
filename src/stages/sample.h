// The sample: asking for it and drawing it, or taking a --data file's, and
// listing the working list.
#pragma once

#include "core/clustering.h"
#include "stages/state.h"

void Dat_Create(State& state);
// A fresh run on a sample from a file: N is its count (as far as the list
// holds), Range its largest value.
void load_given(rules::Clustering& run, const GivenSample& given);
void Dat_Out(const rules::Clustering& run);
