/*
 * Holds the working values as globals, which one call returns to their starting state.
 */
#include "stages/state.h"

#include <cstring>

int16_t n = 0;
int16_t rz = 0;
int16_t d[nn] = {};
int16_t tac[nn][nn] = {};
int16_t r_min = 0;
float M = 0;
std::optional<GivenSample> given;
Answers answers;

void state_reset() {
  n = 0;
  rz = 0;
  // sizeof spans the whole table only while these are arrays, not pointers.
  std::memset(d, 0, sizeof d);
  std::memset(tac, 0, sizeof tac);
  r_min = 0;
  M = 0;
  given.reset();
  answers = Answers{};
}
