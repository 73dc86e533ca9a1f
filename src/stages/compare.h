// A comparison: several coefficients or first radii on one sample, each
// run straight through as the dialogue would run it, and one report of how
// good each partition is and how much it owes to its random start.
#pragma once

#include <cstdint>
#include <vector>

#include "input/value_list.h"
#include "judging/comparison.h"
#include "stages/state.h"

struct Comparison {
  rules::Varied varied;
  std::vector<rules::ListedValue> choices;  // in the order given
  uint32_t seed;                            // that draws the sample and
                                            // makes each choice's run
};

// The start seeds, from 1, whose runs say how much a result owes to its
// start.
constexpr int start_seeds = 200;

// The report, with no wait: the sample is state's file or the count and
// Range answered; the other of the coefficient and the first radius, when
// answered, is every run's.
void Compare(const State& state, const Comparison& comparison);
