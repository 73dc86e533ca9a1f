// The two kinds of point FOREL clusters, a value on the number line and a
// point of the plane, and what differs between them, so that the
// algorithm and the dialogue are written once for both.
#pragma once

#include <cstdint>

namespace rules {

// A point of the plane, each coordinate a 16-bit value as the line's are.
struct Point {
  int16_t x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

// A plane point's center of weight: each axis a float, as the line's is.
struct PlaneCenter {
  float x = 0, y = 0;
  bool operator==(const PlaneCenter&) const = default;
};

// The root of a square, rounded down: Rmin in the plane needs no maths
// library.
int64_t isqrt(int64_t square);

template <class P>
struct PointTraits;

// The number line: the program's own arithmetic.
template <>
struct PointTraits<int16_t> {
  using Center = float;
  static constexpr int16_t most_range = 32767;

  // random(num) is the program's random service.
  template <class Random>
  static int16_t draw(int16_t rz, Random& random) {
    return static_cast<int16_t>(random(rz) + 1);
  }
  // M[data]: the mean of 1 to rz + 1, as the program has always summed it.
  static float range_mean(int16_t rz);
  // Rmin: (rz + 1) / 2, the least radius that reaches both ends.
  static int16_t first_radius(int16_t rz);
};

// The plane: the line's rules axis by axis. Coordinates stop at 9999, so
// that a listing line of five entries fits 80 columns.
template <>
struct PointTraits<Point> {
  using Center = PlaneCenter;
  static constexpr int16_t most_range = 9999;

  // x first, then y.
  template <class Random>
  static Point draw(int16_t rz, Random& random) {
    const int16_t x = PointTraits<int16_t>::draw(rz, random);
    return {x, PointTraits<int16_t>::draw(rz, random)};
  }
  // The line's M[data] on both axes.
  static PlaneCenter range_mean(int16_t rz);
  // isqrt(2m^2) + 1, m the farther of the edges from the first view's
  // center: the least radius whose circle holds the field's corners.
  // 2m^2 is a square only for m = 0, so the form is exact.
  static int16_t first_radius(int16_t rz);
};

}  // namespace rules
