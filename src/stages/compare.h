// A comparison: several coefficients or first radii on one sample, each
// run straight through as the dialogue would run it, and one report of how
// good each partition is and how much it owes to its random start.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "input/value_list.h"
#include "judging/comparison.h"
#include "stages/state.h"

struct Comparison {
  rules::Varied varied;
  std::vector<rules::ListedValue> choices;  // in the order given
  uint32_t seed;                            // that draws the sample and
                                            // makes each choice's run
  // Where each choice's run takes its taxon starts from instead, once
  // the sample is drawn.
  std::optional<uint32_t> start_seed = std::nullopt;
};

// The start seeds, from 1, whose runs say how much a result owes to its
// start: the runs of --start-seed 1 to 200.
constexpr int start_seeds = 200;

// The report, with no wait: the sample is state's file or the count and
// Range answered; the other of the coefficient and the first radius, when
// answered, is every run's. On the number line or in the plane.
void Compare(const State& state, const Comparison& comparison);
void Compare(const PlaneState& state, const Comparison& comparison);
