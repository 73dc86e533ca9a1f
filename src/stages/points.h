// How the dialogue prints a point, a center and a center of weight, for
// each kind of point: every message stays the line's, and each coordinate
// takes the conversion the value had.
#pragma once

#include <cstdint>

#include "console/console.h"
#include "core/point.h"

// A listing entry: "  07=49", or in the plane "  07=(20,05)". Inlined in
// each listing's loop, which writes hundreds of them a run.
[[gnu::always_inline]] inline void print_entry(int shown, int16_t value) {
  con::printf("  %.2d=%.2d", shown, value);
}
[[gnu::always_inline]] inline void print_entry(int shown, rules::Point point) {
  con::printf("  %.2d=(%.2d,%.2d)", shown, point.x, point.y);
}

// A pass's heading, with its radius and center.
inline void print_pass_heading(int16_t radius, int16_t center) {
  con::printf("\nTacson with radius R=%d, center=%d", radius, center);
}
inline void print_pass_heading(int16_t radius, rules::Point center) {
  con::printf("\nTacson with radius R=%d, center=(%d,%d)", radius, center.x,
              center.y);
}

// The range mean of the set-up, and a pass's center of weight.
inline void print_range_mean(float mean) { con::printf("\nM[data]=%f", mean); }
inline void print_range_mean(rules::PlaneCenter mean) {
  con::printf("\nM[data]=(%f,%f)", mean.x, mean.y);
}
inline void print_center_of_weight(float m) {
  con::printf("\nCenter of weight: %f", m);
}
inline void print_center_of_weight(rules::PlaneCenter m) {
  con::printf("\nCenter of weight: (%f,%f)", m.x, m.y);
}
