#include "core/derived.h"

#include <cmath>

namespace rules {

float weight_through_log(int32_t count) {
  return static_cast<float>(
      std::exp(-1.0 * std::log(static_cast<double>(count))));
}

// The rounding of each step decides the center of the first view: Range 200
// sums to 100.999992, whose truncation is 100, not 101.
float range_mean_summed(int16_t rz) {
  const int32_t top = rz + 1;  // Range 32767 makes this 32768
  if (top <= 0) return 0;
  const float p = weight_through_log(top);
  float mean = 0;
  for (int32_t i = 1; i <= top; i++)
    mean = static_cast<float>(i * double(p) + mean);
  return mean;
}

}  // namespace rules
