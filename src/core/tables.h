// The weight factor of every count a run can weigh and the range mean of
// every Range, made when the program is built (tools/make_tables.cpp).
#pragma once

#include <cstdint>

namespace rules::tables {

constexpr int32_t most_count = 32768;  // Range 32767 weighs rz + 1 terms

extern const float weights[most_count + 1];  // [0] is unused
extern const float range_means[most_count];  // by Range, 0 to 32767

}  // namespace rules::tables
