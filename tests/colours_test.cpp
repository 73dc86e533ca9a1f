// The report's taxon colours, the terminal's and the page's, stay apart
// for everyone: every pair differs by a CIEDE2000 difference of 10 or
// more as seen with normal colour vision and under simulated deuteranopia
// and protanopia (the Machado, Oliveira and Fernandes 2009 matrices at
// severity 1).
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "console/escapes.h"
#include "pictures/palette.h"

namespace {

using Triple = std::array<double, 3>;
using Matrix = std::array<Triple, 3>;

// The colour an xterm shows for a 256-colour index from 16 on.
Triple xterm_rgb(int index) {
  // Indices 232 to 255 are a grey ramp in steps of 10, from 8 up to 238.
  if (index >= 232) {
    const double grey = 8 + 10 * (index - 232);
    return {grey, grey, grey};
  }
  constexpr int levels[] = {0, 95, 135, 175, 215, 255};
  // The cube is numbered 16 + 36r + 6g + b, each digit 0 to 5. Index 208 leaves 192, with digits
  // 5, 2 and 0, so it is 255, 135, 0. An index below 16 would read outside levels, so callers must
  // rule it out first.
  const int cube = index - 16;
  return {static_cast<double>(levels[cube / 36]),
          static_cast<double>(levels[cube / 6 % 6]),
          static_cast<double>(levels[cube % 6])};
}

// The index in an SGR sequence "ESC [ 38;5;N m".
int index_of(std::string_view sgr) {
  // The -1 for a sequence of another form fails the caller's check for 16 or more. Otherwise stoi
  // reads the digits after the five characters matched and stops at the "m".
  const std::size_t at = sgr.find("38;5;");
  if (at == std::string_view::npos) return -1;
  return std::stoi(std::string(sgr.substr(at + 5)));
}

double linear(double channel) {
  // Undoes the sRGB transfer curve, taking 0 to 255 into 0 to 1, because the vision matrices and
  // the step to XYZ hold only for linear light.
  const double c = channel / 255;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

Triple times(const Matrix& m, const Triple& v) {
  Triple out{};
  for (int r = 0; r < 3; r++)
    out[r] = m[r][0] * v[0] + m[r][1] * v[1] + m[r][2] * v[2];
  return out;
}

// Machado et al. 2009, severity 1, on linear RGB.
constexpr Matrix normal = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
// Each row sums to 1 within rounding, so equal channels stay equal and greys keep their look. The
// same holds for protanopia.
constexpr Matrix deuteranopia = {{{0.367322, 0.860646, -0.227968},
                                  {0.280085, 0.672501, 0.047413},
                                  {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix protanopia = {{{0.152286, 1.052583, -0.204868},
                                {0.114503, 0.786281, 0.099216},
                                {-0.003882, -0.048116, 1.051998}}};

// CIE L*a*b* (D65) of an sRGB colour as seen through vision.
Triple lab_of(const Triple& rgb, const Matrix& vision) {
  Triple seen = times(vision, {linear(rgb[0]), linear(rgb[1]), linear(rgb[2])});
  // The matrices can push a channel out of range: full yellow under deuteranopia gets a red of
  // about 1.228, which no screen can show.
  for (double& c : seen) c = std::clamp(c, 0.0, 1.0);
  constexpr Matrix to_xyz = {{{0.4124564, 0.3575761, 0.1804375},
                              {0.2126729, 0.7151522, 0.0721750},
                              {0.0193339, 0.1191920, 0.9503041}}};
  const Triple xyz = times(to_xyz, seen);
  // These are the row sums of to_xyz, so full white gives ratios of 1 and comes out as L* 100 with
  // a* and b* 0.
  constexpr Triple white = {0.95047, 1.0, 1.08883};
  const auto f = [](double t) {
    constexpr double d = 6.0 / 29;
    // The straight piece replaces the cube root near black, where the root is too steep. At 0 it
    // gives 4/29, which makes L* exactly 0.
    return t > d * d * d ? std::cbrt(t) : t / (3 * d * d) + 4.0 / 29;
  };
  const double fx = f(xyz[0] / white[0]), fy = f(xyz[1] / white[1]),
               fz = f(xyz[2] / white[2]);
  return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

double degrees(double radians) { return radians * 180 / std::numbers::pi; }
double radians(double degrees) { return degrees * std::numbers::pi / 180; }

// CIEDE2000 (Sharma, Wu and Dalal 2005), with kL = kC = kH = 1.
double ciede2000(const Triple& lab1, const Triple& lab2) {
  const auto [l1, a1, b1] = lab1;
  const auto [l2, a2, b2] = lab2;
  const double c_bar = (std::hypot(a1, b1) + std::hypot(a2, b2)) / 2;
  const double c7 = std::pow(c_bar, 7);
  // g nears 0.5 for greyish pairs and 0 for vivid ones, so a* is stretched only where chroma is
  // low.
  const double g = 0.5 * (1 - std::sqrt(c7 / (c7 + std::pow(25.0, 7))));
  const double a1p = (1 + g) * a1, a2p = (1 + g) * a2;
  const double c1p = std::hypot(a1p, b1), c2p = std::hypot(a2p, b2);
  const auto hue = [](double b, double a) {
    if (a == 0 && b == 0) return 0.0;
    const double h = degrees(std::atan2(b, a));
    return h < 0 ? h + 360 : h;
  };
  const double h1p = hue(b1, a1p), h2p = hue(b2, a2p);
  const double dlp = l2 - l1, dcp = c2p - c1p;
  // A neutral colour has no hue, so the difference stays 0 if either chroma is 0. Otherwise it is
  // taken the short way round: from 350 to 10 degrees gives -340, which becomes 20.
  double dhp = 0;
  if (c1p * c2p != 0) {
    dhp = h2p - h1p;
    if (dhp > 180) dhp -= 360;
    if (dhp < -180) dhp += 360;
  }
  const double dhp_big = 2 * std::sqrt(c1p * c2p) * std::sin(radians(dhp / 2));
  const double l_bar = (l1 + l2) / 2, cp_bar = (c1p + c2p) / 2;
  // With a neutral colour the plain sum stands, which is the other colour's hue since the neutral
  // one counts as 0. Otherwise the mean lies on the shorter arc: 0 and 270 are 270 apart with a
  // sum below 360, so it is 315, not 135.
  double hp_bar = h1p + h2p;
  if (c1p * c2p != 0) {
    if (std::abs(h1p - h2p) <= 180)
      hp_bar = (h1p + h2p) / 2;
    else if (h1p + h2p < 360)
      hp_bar = (h1p + h2p + 360) / 2;
    else
      hp_bar = (h1p + h2p - 360) / 2;
  }
  const double t = 1 - 0.17 * std::cos(radians(hp_bar - 30)) +
                   0.24 * std::cos(radians(2 * hp_bar)) +
                   0.32 * std::cos(radians(3 * hp_bar + 6)) -
                   0.20 * std::cos(radians(4 * hp_bar - 63));
  // This peaks at hue 275, in the blues, and fades quickly on both sides. Through rt it ties the
  // chroma and hue terms together there, so their product may lower the total.
  const double d_theta = 30 * std::exp(-std::pow((hp_bar - 275) / 25, 2));
  const double cp7 = std::pow(cp_bar, 7);
  const double rc = 2 * std::sqrt(cp7 / (cp7 + std::pow(25.0, 7)));
  const double sl = 1 + 0.015 * std::pow(l_bar - 50, 2) /
                            std::sqrt(20 + std::pow(l_bar - 50, 2));
  const double sc = 1 + 0.045 * cp_bar, sh = 1 + 0.015 * cp_bar * t;
  const double rt = -std::sin(radians(2 * d_theta)) * rc;
  return std::sqrt(std::pow(dlp / sl, 2) + std::pow(dcp / sc, 2) +
                   std::pow(dhp_big / sh, 2) +
                   rt * (dcp / sc) * (dhp_big / sh));
}

// Rows of Sharma, Wu and Dalal's test data, so that the figures below are
// CIEDE2000's own.
TEST(TerminalColours, TheColourDifferenceIsCiede2000) {
  struct Row {
    Triple lab1, lab2;
    double difference;
  };
  // The rows reach different branches: the first the blue rotation, the second a neutral colour,
  // the third a hue difference across 0 degrees. The tolerance is half the last of the four
  // decimals given.
  const Row rows[] = {
      {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
      {{50, 0, 0}, {50, -1, 2}, 2.3669},
      {{50, 2.5, 0}, {50, 0, -2.5}, 4.3065},
      {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
      {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
  };
  for (const Row& row : rows)
    EXPECT_NEAR(ciede2000(row.lab1, row.lab2), row.difference, 5e-5);
}

TEST(TerminalColours, TheMatricesKeepWhiteAndBlack) {
  for (const Matrix* vision : {&deuteranopia, &protanopia}) {
    const Triple white = lab_of({255, 255, 255}, *vision);
    // Only lightness is checked. White may drift a little, as the matrix rows are rounded, while
    // black is a zero vector that any matrix leaves at zero.
    EXPECT_NEAR(white[0], 100, 0.5);
    EXPECT_NEAR(lab_of({0, 0, 0}, *vision)[0], 0, 1e-9);
  }
}

struct Vision {
  const char* name;
  const Matrix* matrix;
};
constexpr Vision visions[] = {{"normal vision", &normal},
                              {"deuteranopia", &deuteranopia},
                              {"protanopia", &protanopia}};

// Every pair of colours apart for every vision, each named by name(i).
template <class Name>
void expect_apart(const std::vector<Triple>& colours, Name name) {
  for (std::size_t i = 0; i < colours.size(); i++)
    for (std::size_t j = i + 1; j < colours.size(); j++)
      for (const Vision& vision : visions) {
        const double difference = ciede2000(lab_of(colours[i], *vision.matrix),
                                            lab_of(colours[j], *vision.matrix));
        EXPECT_GE(difference, 10) << "colours " << name(i) << " and " << name(j)
                                  << " under " << vision.name;
      }
}

// At least seven colours, and every pair apart, since any two may stand
// side by side.
TEST(TerminalColours, EveryPairStaysApartForEveryone) {
  ASSERT_GE(std::size(escapes::sgr_taxa), 7u);
  std::vector<Triple> colours;
  std::vector<int> indexes;
  for (std::string_view sgr : escapes::sgr_taxa) {
    indexes.push_back(index_of(sgr));
    ASSERT_GE(indexes.back(), 16) << sgr.substr(1);
    colours.push_back(xterm_rgb(indexes.back()));
  }
  expect_apart(colours, [&](std::size_t i) { return indexes[i]; });
}

// The page's taxa take as many colours as the terminal's, by the same
// rule, and each ink of the light page and of the dark one stays apart
// from every other as the terminal's do.
TEST(PageColours, EveryPairStaysApartForEveryoneLightAndDark) {
  ASSERT_EQ(rules::taxon_inks, std::size(escapes::sgr_taxa));
  std::vector<std::string_view> names;
  std::vector<Triple> light, dark;
  const auto triple = [](rules::Rgb c) {
    return Triple{static_cast<double>(c.red), static_cast<double>(c.green),
                  static_cast<double>(c.blue)};
  };
  for (const rules::Ink& ink : rules::inks) {
    if (!ink.name.starts_with("taxon")) continue;
    names.push_back(ink.name);
    light.push_back(triple(ink.light));
    dark.push_back(triple(ink.dark));
  }
  ASSERT_EQ(names.size(), rules::taxon_inks);
  expect_apart(
      light, [&](std::size_t i) { return std::string(names[i]) + " (light)"; });
  expect_apart(
      dark, [&](std::size_t i) { return std::string(names[i]) + " (dark)"; });
}

// A view's members, center and circle share its picture.
TEST(TerminalColours, AViewsColoursStayApartForEveryone) {
  const std::string_view view[] = {escapes::sgr_members, escapes::sgr_center,
                                   escapes::sgr_circle};
  std::vector<Triple> colours;
  std::vector<int> indexes;
  for (std::string_view sgr : view) {
    indexes.push_back(index_of(sgr));
    ASSERT_GE(indexes.back(), 16) << sgr.substr(1);
    colours.push_back(xterm_rgb(indexes.back()));
  }
  expect_apart(colours, [&](std::size_t i) { return indexes[i]; });
}

}  // namespace
