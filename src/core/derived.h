// How the weight factor and the range mean are formed, step by step. The
// program reads both from tables that tools/make_tables.cpp makes from
// these functions when it is built, so that a run neither loads the maths
// library nor sums 32,768 terms at Range 32767; a test holds every entry
// of the tables to these functions.
#pragma once

#include <cstdint>

namespace rules {

// The reciprocal of count, 1 or more, formed as exp(-log(x)) in double
// and stored as a float.
float weight_through_log(int32_t count);

// The mean of 1..rz + 1 as the program has always summed it: each term
// i * p, p the weight of rz + 1, and the running sum formed in double and
// rounded to float once per step; 0 when rz + 1 is below 1.
float range_mean_summed(int16_t rz);

}  // namespace rules
