// The working state that the stages share for the whole run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

constexpr int nn = 100;  // capacity of the list; rows and columns of the table

extern int16_t n;            // live elements in d; 0 or less means none
extern int16_t rz;           // Range: generated values lie in 1..rz
extern int16_t d[nn];        // the working list, in the order of generation
extern int16_t tac[nn][nn];  // row 0: whole-range view; row t: taxon t
extern int16_t r_min;        // minimal radius, (rz + 1) / 2
extern float M;              // range mean, then the running center of weight

// A sample given instead of drawn (--data FILE): it answers the count and
// the Range.
struct GivenSample {
  std::string name;  // the file's, printable
  std::vector<int16_t> values;
};
extern std::optional<GivenSample> given;

// The questions answered on the command line, each as given and as read,
// and the first taxon's radius when it is given.
template <class T>
struct Answer {
  std::string text;
  T value;
};
struct Answers {
  std::optional<Answer<int16_t>> count, range;
  std::optional<Answer<float>> coefficient;
  std::optional<int16_t> radius;
};
extern Answers answers;

// Puts every variable back to its start value, so one process can run the
// stages more than once (tests and fuzzing do).
void state_reset();
