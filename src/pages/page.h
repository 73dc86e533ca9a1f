// A run as one self-contained HTML page: a heading with the figures that
// make the run again, then a section per pause with the text it showed,
// its picture drawn as SVG and its explanations as sentences. The page
// needs nothing else: its style sheet and script are inline, it asks for
// nothing over a network, and every text from outside is escaped. With
// scripting it is a slide show, one pause at a time; without, one pause
// under another; printed, one pause a page. Pure: a Page in, bytes out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "pages/band_html.h"
#include "pages/pages.h"
#include "pages/plane_figures.h"
#include "pictures/drawing.h"
#include "text/sentences.h"

namespace rules {

// The prompt of a wait, a line of its own at the end of its text.
constexpr std::string_view wait_prompt =
    "Complite (press any key for continue).";

// What a pause's section holds of its wait's record: the dialogue, and the
// lines typed at its entries, echoed or not, as a terminal shows them; not
// what the listeners added, which the page draws in its own way, nor the
// clears, nor the wait's prompt line.
std::string section_text(const WaitRecord& wait);

struct PageHeading {
  // The data file's name as given, outside text; empty for a drawn sample.
  std::string source;
  int count = 0, range = 0;
  std::optional<float> coefficient;  // as read
  std::optional<int> radius;         // given on the command line
  std::optional<uint32_t> seed;      // that makes the run again
  // The choices of a comparison, as options ("--compare 0.5,0.9"); empty
  // for a run.
  std::string compared;
  std::optional<uint32_t> start_seed = std::nullopt;  // of the starts, if given
};

// A comparison's partitions of one sample, each labelled ("K=0.5").
struct ComparisonFigures {
  std::vector<LabelledReport> partitions;
};

// A pause's picture: none, a taxon view, the report, or a comparison's,
// on the line or in the plane.
using PagePicture =
    std::variant<std::monostate, ViewFigures, ReportFigures, ComparisonFigures,
                 PlaneViewFigures, PlaneReportFigures, PlaneComparisonFigures>;

struct PageSection {
  // What the pause showed since the one before, without its wait's prompt;
  // a clear (form feed) in it is left out, as the section starts anew.
  std::string text;
  PagePicture picture;
  Sentences explanations;
  std::string heading = {};  // what the slide is, in words
  BandTable band = {};       // a comparison's best partitions, under its table
};

struct Page {
  PageHeading heading;
  std::vector<PageSection> sections;
};

// The page's title: the source and the figures, as its heading has them.
std::string page_title(const PageHeading& heading);

// The whole document, UTF-8, in two pieces that go out one after the
// other: the head, up to and with the parts that the pictures share, and
// the body, the sections and what follows them. The sections are drawn
// before the parts they share are all known; as two pieces neither is
// copied into the other.
struct PageText {
  std::string head, body;
};
PageText page_text(const Page& page);
// The same, as one.
std::string page_document(const Page& page);

}  // namespace rules
