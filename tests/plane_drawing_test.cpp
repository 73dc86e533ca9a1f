// The plane's drawings for a page: what each point is, where the circle
// and the centers go, the words for a screen reader, and the markup.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pictures/plane_drawing.h"

namespace {

using rules::DotKind;
using rules::PlaneDrawing;

rules::PlaneViewFigures view_of(std::vector<int16_t> x, std::vector<int16_t> y,
                                rules::PlaneCircle view,
                                std::vector<int16_t> path_x = {},
                                std::vector<int16_t> path_y = {}) {
  return {std::move(x), std::move(y),      100,
          view,         std::move(path_x), std::move(path_y)};
}

struct KindCase {
  int16_t x, y;
  DotKind kind;
};

// Around (50, 50) with radius 5: 3-4-5 puts (53, 54) on the circle.
TEST(PlaneDrawing, APointOnTheCircleIsOutside) {
  const KindCase cases[] = {
      {50, 50, DotKind::member},  {54, 50, DotKind::member},
      {55, 50, DotKind::outside}, {53, 54, DotKind::outside},
      {53, 53, DotKind::member},  {47, 47, DotKind::member},
      {46, 47, DotKind::outside}, {1, 100, DotKind::outside},
  };
  for (const KindCase& c : cases) {
    const PlaneDrawing drawing =
        rules::plane_view_drawing(view_of({c.x}, {c.y}, {50, 50, 5}));
    ASSERT_EQ(drawing.dots.size(), 1u);
    EXPECT_EQ(drawing.dots[0].kind, c.kind) << c.x << "," << c.y;
  }
}

TEST(PlaneDrawing, TheTitleCountsAndSaysThatTheCircleIsOutside) {
  const PlaneDrawing view = rules::plane_view_drawing(
      view_of({50, 53, 55, 90}, {50, 54, 50, 90}, {50, 50, 5}, {40, 45, 50},
              {40, 44, 50}));
  EXPECT_EQ(view.title,
            "circle of radius 5 around center (50,50); 1 member inside it, 3 "
            "points outside, 2 of them on the circle; a point on the circle "
            "is outside it; earlier centers (40,40), (45,44)");
  const PlaneDrawing whole =
      rules::plane_view_drawing(view_of({50}, {50}, {50, 50, 71}));
  EXPECT_EQ(whole.title,
            "circle of radius 71 around center (50,50); 1 member inside it; a "
            "point on the circle is outside it");
}

// The path: the six earlier centers the terminal shows, then the view's
// own; the whole-range view has its center alone.
TEST(PlaneDrawing, TheCentersAreTheLastSevenOfThePath) {
  const std::vector<int16_t> path = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  const PlaneDrawing drawing =
      rules::plane_view_drawing(view_of({}, {}, {9, 9, 3}, path, path));
  ASSERT_EQ(drawing.centers.size(), 7u);
  EXPECT_EQ(drawing.centers.front().x, 3);
  EXPECT_EQ(drawing.centers.back().x, 9);
  const PlaneDrawing whole =
      rules::plane_view_drawing(view_of({}, {}, {50, 40, 71}));
  ASSERT_EQ(whole.centers.size(), 1u);
  EXPECT_EQ(whole.centers[0].y, 40);
}

// The viewBox is [0, Range + 1] both ways, and y counts up: the point
// (10, 10) stands 10 units above the bottom, at 91 of 101.
TEST(PlaneDrawing, TheMarkupPutsYUp) {
  const std::string svg = rules::svg_of(
      rules::plane_view_drawing(view_of({10}, {10}, {30, 20, 25})));
  EXPECT_EQ(svg.rfind("<svg class=\"plane\" viewBox=\"0 0 101 101\" "
                      "role=\"img\"><title>",
                      0),
            0u);
  EXPECT_NE(svg.find("<circle class=\"ic\" cx=\"30\" cy=\"81\" r=\"25\""),
            std::string::npos);
  EXPECT_NE(svg.find("class=\"dm\" stroke-width=\"10\" "
                     "vector-effect=\"non-scaling-stroke\" d=\"M10 91h0\""),
            std::string::npos);
  // The center's cross, an arm of 101 / 50 units each way.
  EXPECT_NE(svg.find("<path class=\"cc\" vector-effect=\"non-scaling-stroke\" "
                     "d=\"M27.98 81h4.04M30 78.98v4.04\"/>"),
            std::string::npos);
  EXPECT_TRUE(svg.ends_with("</svg>"));
}

// Every stroke keeps its width on the screen, whatever the Range.
TEST(PlaneDrawing, EveryStrokeIsSteady) {
  for (const int range : {1, 100, 9999}) {
    rules::PlaneViewFigures figures =
        view_of({1, 5}, {1, 5}, {1, 1, 3}, {1, 1}, {1, 1});
    figures.range = range;
    const std::string svg = rules::svg_of(rules::plane_view_drawing(figures));
    std::size_t shapes = 0, steady = 0;
    for (const char* shape : {"<path", "<circle", "<rect"})
      for (std::size_t at = svg.find(shape); at != std::string::npos;
           at = svg.find(shape, at + 1))
        shapes++;
    for (std::size_t at = svg.find("vector-effect=\"non-scaling-stroke\"");
         at != std::string::npos;
         at = svg.find("vector-effect=\"non-scaling-stroke\"", at + 1))
      steady++;
    EXPECT_EQ(shapes, steady) << range;
    EXPECT_NE(svg.find("viewBox=\"0 0 " + std::to_string(range + 1) + " " +
                       std::to_string(range + 1) + "\""),
              std::string::npos);
  }
}

TEST(PlaneDrawing, TheReportDrawsEachTaxonInItsColour) {
  rules::PlaneReportFigures report;
  report.range = 100;
  report.taxa_x = {{10, 12}, {80}, {}, {}, {}, {30}};
  report.taxa_y = {{10, 14}, {80}, {}, {}, {}, {30}};
  report.circles = {{11, 12, 5}, {80, 80, 3}, {1, 1, 0},
                    {1, 1, 0},   {1, 1, 0},   {30, 30, 2}};
  report.left_x = {50};
  report.left_y = {50};
  const PlaneDrawing drawing = rules::plane_report_drawing(report);
  EXPECT_EQ(drawing.title,
            "6 tacsons, each with its last circle, a point on which is outside "
            "it: tacson 1 has 2 members, x 10 to 12 and y 10 to 14; tacson 2 "
            "has 1 member, x 80 and y 80; tacson 3 has 0 members; tacson 4 "
            "has 0 members; tacson 5 has 0 members; tacson 6 has 1 member, x "
            "30 and y 30; 1 point left without a tacson");
  EXPECT_TRUE(drawing.centers.empty());
  const std::string svg = rules::svg_of(drawing);
  // Eight colours, each taxon its turn where no neighbour has it.
  EXPECT_NE(svg.find("class=\"d1\" stroke-width=\"10\" "
                     "vector-effect=\"non-scaling-stroke\" d=\"M10 91h0m2 "
                     "-4h0\""),
            std::string::npos);
  EXPECT_NE(svg.find("class=\"d6\" stroke-width=\"10\" "
                     "vector-effect=\"non-scaling-stroke\" d=\"M30 71h0\""),
            std::string::npos)
      << "tacson 6 takes the sixth colour";
  EXPECT_NE(svg.find("<circle class=\"b2\" cx=\"80\" cy=\"21\" r=\"3\""),
            std::string::npos);
  EXPECT_NE(svg.find("<circle class=\"b6\" cx=\"30\" cy=\"71\" r=\"2\""),
            std::string::npos);
  EXPECT_NE(svg.find("class=\"do\""), std::string::npos);  // the point left
}

TEST(PlaneDrawing, NoTacsonsSaySo) {
  rules::PlaneReportFigures report;
  report.range = 10;
  EXPECT_EQ(rules::plane_report_drawing(report).title, "no tacsons");
}

// Taxa 1 and 9 would take the same colour by turn; side by side in the
// field, the ninth takes another, as the terminal's report gives it.
TEST(PlaneDrawing, NeighboursOnThePageNeverShareAColour) {
  rules::PlaneReportFigures report;
  report.range = 100;
  for (int t = 0; t < 9; t++) {
    const int16_t x = t < 8 ? static_cast<int16_t>(5 + 12 * t) : 6;
    report.taxa_x.push_back({x});
    report.taxa_y.push_back({static_cast<int16_t>(t < 8 ? 95 : 8)});
  }
  report.taxa_x[0] = {5};
  report.taxa_y[0] = {5};
  const PlaneDrawing drawing = rules::plane_report_drawing(report);
  int first = 0, ninth = 0;
  for (const rules::PlaneDot& dot : drawing.dots) {
    if (dot.at.x == 5 && dot.at.y == 5) first = dot.ink;
    if (dot.at.x == 6 && dot.at.y == 8) ninth = dot.ink;
  }
  EXPECT_EQ(first, 1);
  EXPECT_NE(ninth, 0);
  EXPECT_NE(ninth, first);
}

}  // namespace
