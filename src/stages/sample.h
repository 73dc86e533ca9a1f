// The sample: asking for it, generating it, and listing the working list.
#pragma once

#include "rules/clustering.h"
#include "stages/state.h"

void Dat_Create(State& state);
void Dat_Out(const rules::Clustering& run);
