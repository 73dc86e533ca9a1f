// What each slide's heading says, from the run's figures; where the
// report's listing pauses; and a comparison's report cut into slides.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pages/comparison_slides.h"
#include "pages/headings.h"

namespace {

using rules::SlideFacts;

// What is known of a slide, and the heading it must get word for word.
struct HeadingCase {
  SlideFacts facts;
  std::string heading;
};

TEST(Headings, NameWhatTheSlideShows) {
  // A case names only the facts that matter to it, and the rest keep their defaults. A view
  // without a taxon is the whole-range view, while taxon 2, pass 3 is named. The coefficient is
  // written short, 0.9, but a center of weight with six decimals as on the screen. Only exactly 1
  // tacson is singular, so 0 takes the plural.
  const HeadingCase cases[] = {
      {{.kind = SlideFacts::sample, .given = true, .count = 18, .range = 91},
       "The data set: N=18, Range 1 to 91"},
      {{.kind = SlideFacts::sample, .count = 8, .range = 20},
       "A random sample: N=8, Range 1 to 20"},
      {{.kind = SlideFacts::listing}, "Data listing"},
      {{.kind = SlideFacts::listing, .continued = true}, "Listing, continued"},
      {{.kind = SlideFacts::set_up, .coefficient = 0.9f},
       "Set-up: coefficient 0.9"},
      {{.kind = SlideFacts::view, .radius = 46}, "Whole-range view, R=46"},
      {{.kind = SlideFacts::view, .radius = 46, .continued = true},
       "Whole-range view, listing continued"},
      {{.kind = SlideFacts::view,
        .taxon = 2,
        .pass = 3,
        .radius = 39,
        .center = 54},
       "Taxon 2, pass 3: R=39, center 54"},
      {{.kind = SlideFacts::view,
        .taxon = 2,
        .pass = 3,
        .radius = 39,
        .center = 54,
        .continued = true},
       "Taxon 2, pass 3: listing continued"},
      {{.kind = SlideFacts::center_of_weight,
        .taxon = 2,
        .pass = 3,
        .weight = 53.5f},
       "Taxon 2, pass 3: center of weight 53.500000"},
      {{.kind = SlideFacts::center_of_weight,
        .taxon = 2,
        .pass = 3,
        .weight = 28.999998f,
        .settled = true},
       "Taxon 2, pass 3: center of weight 28.999998, settled"},
      {{.kind = SlideFacts::left, .taxon = 2}, "Data left after taxon 2"},
      {{.kind = SlideFacts::left, .taxon = 2, .continued = true},
       "Listing, continued"},
      {{.kind = SlideFacts::report, .taxa = 3}, "Report: 3 tacsons"},
      {{.kind = SlideFacts::report, .taxa = 1}, "Report: 1 tacson"},
      {{.kind = SlideFacts::report, .taxa = 0}, "Report: 0 tacsons"},
      {{.kind = SlideFacts::report,
        .taxa = 3,
        .continued = true,
        .continued_taxon = 1},
       "Report: tacson 1, continued"},
      {{.kind = SlideFacts::report, .taxa = 3, .continued = true},
       "Report, continued"},
  };
  // A mismatch does not stop the loop, and the two headings printed show which case it was.
  for (const HeadingCase& c : cases)
    EXPECT_EQ(rules::slide_heading(c.facts), c.heading);
}

// A report's figures and the pauses that its listing must make.
struct PauseCase {
  const char* name;
  // The number of elements in each tacson, in the report's order.
  std::vector<std::size_t> sizes;
  // The number of elements left without a tacson, listed after them.
  std::size_t left;
  // One entry for each pause: the tacson, counted from 1, whose listing goes on after it, or 0
  // when no tacson is cut there.
  std::vector<int> pauses;
};

TEST(Headings, TheReportsPausesFallInTheirTaxa) {
  // A pause comes after 50 elements, and the count starts again with each tacson: 4 and 49 make 53
  // but give none. 100 in one tacson pause after 50, inside tacson 1, and after 100, where it is
  // finished, so {1, 0}. Of 60 elements left the pause after 50 is in no tacson, so 0.
  const PauseCase cases[] = {
      {"none", {4, 49}, 0, {}},
      {"a hundred in one", {100}, 0, {1, 0}},
      {"fifty-one in the second", {3, 51}, 0, {2}},
      {"exactly fifty: the next slide starts anew", {50, 2}, 0, {0}},
      {"elements left", {10}, 60, {0}},
  };
  for (const PauseCase& c : cases)
    EXPECT_EQ(rules::report_pauses(c.sizes, c.left), c.pauses) << c.name;
}

// A comparison's report and the slides it must be cut into.
struct SplitCase {
  const char* name;
  rules::ComparisonReport report;
  // Side by side: the heading and the text of each slide, in order, with an empty text for a slide
  // that has none.
  std::vector<std::string> headings, texts;
};

// A report's heading, table, what more seeds give (or nothing) and key,
// each after a blank line, as they go out.
rules::ComparisonReport report_of(std::size_t choices, bool radii, bool seeds) {
  rules::ComparisonReport report;
  report.text = seeds ? "Data: N=3\n\nK  WSS\n0.5  1\n\nK=0.5: 7%\n\nkey\n"
                      : "Data: N=3\n\nK  WSS\n0.5  1\n\nkey\n";
  // Each position is that of the blank line before its part. The space after K matters, as the
  // seeds' part begins with "K=".
  report.table_from = report.text.find("\n\nK ");
  // The 2 steps over the blank line at table_from, which would otherwise be found again. Here the
  // table starts at 9 and ends at 24.
  report.band_from = report.text.find("\n\n", report.table_from + 2);
  // Equal positions mark an empty part: this report has no band.
  report.commoner_from = report.band_from;
  // Without seeds this is 24 too, which makes the seeds' part empty and leaves its slide out. With
  // them it is 35.
  report.key_from = report.text.find("\n\nkey");
  report.choices = choices;
  // Decides whether the headings speak of first radii or of coefficients.
  report.radii = radii;
  return report;
}

// The band of best partitions stands on the table's slide as a table of
// its own, in place of its text; the heading that a picture made come
// again above the table is said once; and what is said of the band has a
// slide of its own.
TEST(Headings, AComparisonsBandGoesWithItsTable) {
  rules::ComparisonReport report;
  report.text =
      "Data: N=3\n\nData: N=3\nK  WSS\n0.5  1\n\ngroups  1  2\n\nkey\n";
  // Finds the second "Data", since the first has no blank line before it.
  report.table_from = report.text.find("\n\nData");
  report.band_from = report.text.find("\n\ngroups");
  // The same place as the key, so there is no slide for what more seeds give.
  report.commoner_from = report.text.find("\n\nkey");
  report.key_from = report.commoner_from;
  report.choices = 1;
  // The row of cells, then the starred column, 2, then the sentence that goes with the band.
  report.band = {{{"groups", "1", "2"}}, 2, "Clearest with 2 groups (*)."};
  report.of_band = {"Look where WSS stops falling fast."};
  const std::vector<rules::PageSection> sections =
      rules::comparison_sections(report);
  // Stops the test on a wrong number, as the lines below index up to 3.
  ASSERT_EQ(sections.size(), 4u);
  // Neither the repeated heading nor the "groups" line is left in the text.
  EXPECT_EQ(sections[0].text, "Data: N=3\nK  WSS\n0.5  1\n");
  EXPECT_EQ(sections[0].band.starred, 2u);
  // The second slide, the one for the partitions, does not repeat the band.
  EXPECT_TRUE(sections[1].band.rows.empty());
  EXPECT_EQ(sections[2].text, "key\n");
  EXPECT_EQ(sections[3].heading,
            "Comparison of 1 coefficient: reading the best partitions");
  EXPECT_EQ(sections[3].explanations, report.of_band);
}

TEST(Headings, AComparisonIsCutIntoSlides) {
  // Not const, because the sentences of the second case are filled in below.
  SplitCase cases[] = {
      {"no seeds' results, nothing said",
       report_of(2, false, false),
       {"Comparison of 2 coefficients",
        "Comparison of 2 coefficients: the partitions",
        "Comparison of 2 coefficients: the key"},
       {"Data: N=3\n\nK  WSS\n0.5  1\n", "", "key\n"}},
      {"what more seeds give, and what is said",
       report_of(1, true, true),
       {"Comparison of 1 first radius",
        "Comparison of 1 first radius: the partitions",
        "Comparison of 1 first radius: what more seeds give",
        "Comparison of 1 first radius: the key",
        "Comparison of 1 first radius: reading the picture",
        "Comparison of 1 first radius: reading the table"},
       {"Data: N=3\n\nK  WSS\n0.5  1\n", "", "K=0.5: 7%\n", "key\n", "", ""}},
      {"radii",
       report_of(3, true, false),
       {"Comparison of 3 first radii",
        "Comparison of 3 first radii: the partitions",
        "Comparison of 3 first radii: the key"},
       {"Data: N=3\n\nK  WSS\n0.5  1\n", "", "key\n"}},
  };
  // Each of these two lists adds a slide of its own after the key, which brings this case from
  // four slides to six.
  cases[1].report.of_picture = {"Each row is one run."};
  cases[1].report.of_table = {"Read the table.", "Then the key."};
  for (const SplitCase& c : cases) {
    const std::vector<rules::PageSection> sections =
        rules::comparison_sections(c.report);
    // Collected first and compared whole, so a slide too many or too few shows as a plain
    // difference.
    std::vector<std::string> headings, texts;
    for (const rules::PageSection& section : sections) {
      headings.push_back(section.heading);
      texts.push_back(section.text);
    }
    EXPECT_EQ(headings, c.headings) << c.name;
    EXPECT_EQ(texts, c.texts) << c.name;
    // The picture on the second slide alone; the sentences on their own.
    for (std::size_t i = 0; i < sections.size(); i++)
      EXPECT_EQ(sections[i].picture.index() != 0, i == 1) << c.name << i;
    // Only the case with sentences has six slides, and the indexes 4 and 5 exist only there.
    if (sections.size() == 6) {
      EXPECT_EQ(sections[4].explanations, c.report.of_picture);
      EXPECT_EQ(sections[5].explanations, c.report.of_table);
    }
  }
}

}  // namespace
