// The page of a run: a self-contained HTML5 document, a section per pause,
// outside text escaped, the palette in its style sheet, and small enough
// for a 100-element run with explanations.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "listeners/events.h"
#include "listeners/explanations.h"
#include "pages/page.h"
#include "pictures/palette.h"
#include "script.h"
#include "stages/forel.h"
#include "stages/sample.h"
#include "text.h"

namespace {

using test::count;

// One section with text and a sentence, one with a view and a sentence, and one with a report and
// no sentence. The counts in the tests below rest on this: 3 sections, 2 pictures, 2 blocks of
// notes. Each call gives a fresh page that a test may change.
rules::Page small_page() {
  rules::Page page;
  page.heading = {"", 8, 20, 0.9f, std::nullopt, 105, ""};
  page.sections = {
      {"\f\nNumber of elements: 8\n", {}, {"8 numbers were drawn."}},
      {"\nTacson with radius R=8, center=19\n",
       rules::ViewFigures{{20, 7, 15, 19}, 20, 19, 8, {19}},
       {"Its start center, 19, is a remaining element picked at random."}},
      {"\nList of All Tacsons: \n",
       rules::ReportFigures{{{20, 15, 19}, {7}}, {}, 20},
       {}},
  };
  return page;
}

// The start is compared as one string because order matters: the character set has to be declared
// early in the head, before text that depends on it.
TEST(Page, IsAnHtml5DocumentInUtf8WithALanguage) {
  const std::string html = rules::page_document(small_page());
  EXPECT_TRUE(
      html.starts_with("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n"
                       "<meta charset=\"utf-8\">\n"));
  EXPECT_TRUE(html.ends_with("</body>\n</html>\n"));
  EXPECT_EQ(count(html, "<section id="), 3);
  // Section ids count from 1, so the third section is 3, the number of its pause.
  EXPECT_EQ(count(html, "<section id=\"3\">"), 1);
  EXPECT_EQ(count(html, "<svg viewBox="), 2);
  EXPECT_EQ(count(html, "<svg "), 3);  // and what the two share
  EXPECT_EQ(count(html, "<script>"), 1);
  EXPECT_EQ(count(html, "<style>"), 1);
}

TEST(Page, AsksForNothingOutsideItself) {
  const std::string html = rules::page_document(small_page());
  // Searches the finished text for ways a page can load something, in markup, style sheet and
  // script alike. The streamed string names the one found when a check fails.
  for (const char* reference :
       {"http:", "https:", "src=", "url(", "@import", "<link", "<img",
        "<iframe", "<object", "fetch(", "XMLHttpRequest"})
    EXPECT_EQ(count(html, reference), 0) << reference;
  // Only pictures in the page are referred to.
  EXPECT_EQ(count(html, "href="), count(html, "href=\"#p"));
  // The policy makes the browser refuse loads as well, should a reference slip past the list
  // above.
  EXPECT_EQ(count(html,
                  "Content-Security-Policy\" content=\"default-src "
                  "'none';"),
            1);
}

TEST(Page, TheHeadingHasWhatMakesTheRunAgain) {
  const std::string html = rules::page_document(small_page());
  EXPECT_EQ(count(html,
                  "<title>forel: a random sample, N = 8, Range 1 to 20, "
                  "coefficient 0.9, --seed 105</title>"),
            1);
  EXPECT_EQ(count(html, "<h1>FOREL taxonomy of a random sample</h1>"), 1);
  EXPECT_EQ(count(html, "<code>--seed 105</code>"), 1);

  // A run given a radius and no coefficient. The same heading is then changed step by step, so
  // each expectation depends on the assignments before it.
  rules::PageHeading given{"data/marks.txt", 22, 91, std::nullopt, 10, 5, ""};
  EXPECT_EQ(rules::page_title(given),
            "forel: data/marks.txt, N = 22, Range 1 to 91, radius 10, --seed "
            "5");
  // With both set, the radius comes before the coefficient; without a seed the title ends at the
  // coefficient.
  given.coefficient = 0.5f;
  given.seed.reset();
  EXPECT_EQ(rules::page_title(given),
            "forel: data/marks.txt, N = 22, Range 1 to 91, radius 10, "
            "coefficient 0.5");
  // The start seed is a separate option and follows the seed.
  given.seed = 5;
  given.start_seed = 14;
  EXPECT_EQ(rules::page_title(given),
            "forel: data/marks.txt, N = 22, Range 1 to 91, radius 10, "
            "coefficient 0.5, --seed 5, --start-seed 14");
}

// The band as a table: the rows named, the starred column marked, the
// sentence its caption; nothing for a comparison without one.
TEST(Page, AComparisonShowsItsBandAsATable) {
  // The starred column is 3, counted with the row's name as column 0: it marks "3", "426.7" and
  // "0.74*". The asterisk in the last cell is part of its text and isn't what sets the class.
  const rules::BandTable band = {
      {{"groups", "1", "2", "3"},
       {"least WSS", "9067.5", "2417.4", "426.7"},
       {"silh.", "-", "0.56", "0.74*"}},
      3,
      "The best partitions are clearest with 3 groups (*)."};
  EXPECT_EQ(rules::band_html(band),
            "<table class=\"band\"><caption>The best partitions are clearest "
            "with 3 groups (*).</caption><tr><th scope=\"row\">groups</th>"
            "<td>1</td><td>2</td><td class=\"star\">3</td></tr><tr><th "
            "scope=\"row\">least WSS</th><td>9067.5</td><td>2417.4</td><td "
            "class=\"star\">426.7</td></tr><tr><th scope=\"row\">silh.</th>"
            "<td>-</td><td>0.56</td><td class=\"star\">0.74*</td></tr>"
            "</table>");
  // A default table has no rows and must give no markup at all, not an empty table.
  EXPECT_EQ(rules::band_html({}), "");

  // The band also has to reach the document when a section carries it, here beside the report's
  // picture.
  rules::Page page = small_page();
  page.sections.back().band = band;
  EXPECT_EQ(count(rules::page_document(page), "<table class=\"band\">"), 1);
}

TEST(Page, OutsideTextShowsAsText) {
  rules::Page page = small_page();
  // The source is shown in two places, so its escaped form is expected twice. A single unescaped
  // copy would raise the count of script tags above 1.
  page.heading.source = "<script>alert(1)</script>.txt";
  // The text already holds an entity. Its ampersand is escaped again, giving &amp;amp;, so that
  // the reader sees the five characters that were in the text.
  page.sections[0].text = "Data from <b>&amp;</b>\n";
  page.sections[0].explanations = {"x < y & \"z\""};
  const std::string html = rules::page_document(page);
  EXPECT_EQ(count(html, "&lt;script&gt;alert(1)&lt;/script&gt;.txt"), 2);
  EXPECT_EQ(count(html, "<script>"), 1);  // the page's own
  EXPECT_EQ(count(html, "alert(1)</script>"), 0);
  EXPECT_EQ(
      count(html, "<pre>\nData from &lt;b&gt;&amp;amp;&lt;/b&gt;\n</pre>"), 1);
  EXPECT_EQ(count(html, "<p>x &lt; y &amp; &quot;z&quot;</p>"), 1);

  // A name that is no valid UTF-8, or holds a line end, reads as it would
  // on the terminal.
  page.heading.source = "bad\xFF\nname";
  // Each such byte becomes a backslash, an x and two hex digits: FF and the line end 0A, again in
  // both places.
  EXPECT_EQ(count(rules::page_document(page), "bad\\xFF\\x0Aname"), 2);
}

TEST(Page, ASectionHoldsItsTextExactlyAndItsSentences) {
  // HTML drops a line end that directly follows the opening pre tag, so the page writes one of its
  // own. With the text's own first line end that makes two in the expected string below.
  const std::string html = rules::page_document(small_page());
  // The clear is left out; the line ends stay, the first one too.
  EXPECT_EQ(count(html, "<pre>\n\nNumber of elements: 8\n</pre>"), 1);
  EXPECT_EQ(count(html, "\f"), 0);
  EXPECT_EQ(count(html, "<div class=\"notes\"><p>8 numbers were drawn.</p>"),
            1);
  // The dashes that mark a sentence on the terminal have no place in the page, where the notes
  // block sets sentences apart.
  EXPECT_EQ(count(html, "-- "), 0);
  EXPECT_EQ(count(html, "<div class=\"notes\">"), 2);  // the report has none
}

// A clear is left out before the text is read as UTF-8: the bytes on
// either side of it are one character, as they were on the terminal.
TEST(Page, AClearInsideACharacterLeavesItWhole) {
  rules::Page page = small_page();
  // C3 and A9 together are one accented letter, split here by a clear. Reading the halves apart
  // would give two replacement characters. FF can't occur in UTF-8, so it becomes the single
  // replacement character EF BF BD.
  page.sections[0].text = "caf\xC3\f\xA9 \f\f\xFF\n";
  // With its text empty once the clears are gone, this section gets no pre element, which leaves 2
  // for the 3 sections.
  page.sections[1].text = "\f\f";
  page.sections[1].explanations = {};
  const std::string html = rules::page_document(page);
  EXPECT_EQ(count(html, "<pre>\ncaf\xC3\xA9 \xEF\xBF\xBD\n</pre>"), 1);
  // A text of clears alone is no text.
  EXPECT_EQ(count(html, "<pre>"), 2);
}

// Sentences are kept in one text, and come back one by one as they were
// added, empty ones too.
TEST(Page, SentencesComeBackAsTheyWereAdded) {
  // No sentence, one empty sentence and two empty ones are distinct cases: joining with a
  // separator alone couldn't tell the first two apart.
  const std::vector<std::vector<std::string>> cases = {
      {}, {""}, {"", ""}, {"One."}, {"One.", "", "Two & three."}};
  for (const std::vector<std::string>& sentences : cases) {
    rules::Sentences kept;
    for (const std::string& sentence : sentences) kept.add(sentence);
    std::vector<std::string> back;
    // Each view is copied into a string of its own, so the comparison doesn't depend on how long
    // the view stays valid.
    kept.for_each([&](std::string_view s) { back.emplace_back(s); });
    EXPECT_EQ(back, sentences);
    EXPECT_EQ(kept.size(), sentences.size());
    EXPECT_EQ(kept.empty(), sentences.empty());
  }
  // Equality follows the list of sentences, not just the visible words: a trailing empty sentence
  // makes a difference.
  EXPECT_EQ((rules::Sentences{"a", "b"}), (rules::Sentences{"a", "b"}));
  EXPECT_NE((rules::Sentences{"a", ""}), (rules::Sentences{"a"}));
  EXPECT_NE((rules::Sentences{"", ""}), (rules::Sentences{""}));
}

// Every figure carries its legend, the same legend again too; the report
// has its summary as a table, each tacson in its colour; a last section
// of text alone is its text.
TEST(Page, EveryPictureHasItsLegendAndTheReportItsSummary) {
  rules::Page page = small_page();
  // A copy of the view goes in directly after it, and the report moves to fourth place. With the
  // text added next there are 5 sections and 3 pictures: two views and the report.
  page.sections.insert(page.sections.begin() + 2, page.sections[1]);
  page.sections.push_back({"\nThe end.\n", {}, {}});
  const std::string html = rules::page_document(page);
  EXPECT_EQ(count(html, "<figure>"), 3);
  EXPECT_EQ(count(html, "</svg><figcaption>"), 3);
  EXPECT_EQ(count(html, "<span class=\"kc\">"), 2);  // the views' centers
  // Computed from the same taxa and Range as the page's report, so the test holds whatever colours
  // are chosen. Colours count from 0 and the classes from 1, hence the + 1.
  const std::vector<int> colours =
      rules::report_colours({{{20, 15, 19}, {7}}, {}, 20});
  // Taxon 1 holds 20, 15 and 19: 3 elements, from 15 to 20, with mean 54 / 3 = 18.
  EXPECT_EQ(count(html, "<tr><td class=\"k" + std::to_string(colours[0] + 1) +
                            "\">\u25CF 1</td><td>3</td><td>15 to 20</td>"
                            "<td>18.000000</td></tr>"),
            1);
  // A taxon of one element shows the single value 7 instead of a span from 7 to 7.
  EXPECT_EQ(count(html, "<td class=\"k" + std::to_string(colours[1] + 1) +
                            "\">\u25CF 2</td><td>1</td><td>7</td>"
                            "<td>7.000000</td>"),
            1);
  // A section without a heading is titled by its pause alone, with no dot after the number. It has
  // neither figure nor notes, so the whole section can be compared.
  EXPECT_EQ(count(html,
                  "<section id=\"5\"><h2><span class=\"pn\">Pause "
                  "5</span></h2><div class=\"step\"><pre>\n\nThe "
                  "end.\n</pre></div></section>"),
            1);
}

TEST(Page, EachSlideHasItsHeadingAndInPrintItsPause) {
  rules::Page page = small_page();
  page.sections[1].heading = "Taxon 1, pass 1: R=8, center 19";
  const std::string html = rules::page_document(page);
  // With a heading, the pause number and a dot go before it inside the same span, so both can be
  // hidden together.
  EXPECT_EQ(count(html,
                  "<h2><span class=\"pn\">Pause 2 \u00B7 </span>Taxon "
                  "1, pass 1: R=8, center 19</h2>"),
            1);
  // The slides hide the number by a style rule; it stays in the markup for print.
  EXPECT_EQ(count(html, ".slides h2 .pn{display:none}"), 1);
  EXPECT_EQ(count(html, "break-before"), 0);  // print packs
}

// A wait's record as pieces of sources.
rules::WaitRecord wait_of(
    const std::vector<std::pair<rules::Source, std::string>>& pieces) {
  // Pieces are added in the order given, since the section's text is put together in that order.
  // Closing the wait yields the finished record.
  rules::PageRecord record;
  for (const auto& [source, bytes] : pieces) record.add(source, bytes);
  return record.close_wait(true);
}

// One case: the pieces of a wait and the text expected from them. The name is printed on failure
// to tell the cases apart.
struct SectionTextCase {
  const char* name;
  std::vector<std::pair<rules::Source, std::string>> pieces;
  std::string text;
};

TEST(Page, ASectionsTextIsItsWaitsDialogueWithoutItsPrompt) {
  using rules::Source;
  // Spelled as the program prints it; the recorder further down compares lines with the same
  // string.
  const std::string prompt = "Complite (press any key for continue).";
  // The prompt goes only when it is the last line and stands alone on it, with or without a line
  // end. After other words, or with more text following, it stays. In the listener case, dialogue
  // on both sides of the listener's piece joins up: "01=20" is followed directly by the line end
  // that opens the next piece.
  const SectionTextCase cases[] = {
      {"ThePromptAndItsLineEnd",
       {{Source::dialogue, "\n1 Elements in tacson. \n" + prompt + "\n"}},
       "\n1 Elements in tacson. \n"},
      {"ThePromptAtTheVeryEnd",
       {{Source::dialogue, "  01=07\n" + prompt}},
       "  01=07\n"},
      {"NoPrompt",
       {{Source::dialogue, "\nCenter of weight: 6.250000"}},
       "\nCenter of weight: 6.250000"},
      {"APromptNotOnALineOfItsOwn",
       {{Source::dialogue, "x " + prompt}},
       "x " + prompt},
      {"APromptInsideIsText",
       {{Source::dialogue, prompt + "\nData printing... \n"}},
       prompt + "\nData printing... \n"},
      {"TheListenersTextAndTheClearLeftOut",
       {{Source::clear, "\x1b[H\x1b[2J"},
        {Source::dialogue, "\nTacson: \n  01=20"},
        {Source::listener, "\n\n1 | . | 20\n-- A sentence."},
        {Source::dialogue, "\n1 Elements in tacson. \n" + prompt + "\n"}},
       "\nTacson: \n  01=20\n1 Elements in tacson. \n"},
      {"TypedAndEchoedLinesKept",
       {{Source::dialogue, "\nNumber of elements: "},
        {Source::typed, "8\n"},
        {Source::dialogue, "\nRange 1... "},
        {Source::echo, "20\n"},
        {Source::dialogue, "\n" + prompt + "\n"}},
       "\nNumber of elements: 8\n\nRange 1... 20\n\n"},
      {"NothingButTheListeners", {{Source::listener, "\n-- Said."}}, ""},
  };
  for (const SectionTextCase& c : cases)
    EXPECT_EQ(rules::section_text(wait_of(c.pieces)), c.text) << c.name;
}

TEST(Page, TheStyleSheetCarriesBothPalettes) {
  const std::string html = rules::page_document(small_page());
  for (const rules::Ink& ink : rules::inks) {
    // The dashes and the colon are part of the search, so an ink whose name is the beginning or
    // end of another's isn't counted for it.
    const std::string name = "--" + std::string(ink.name) + ":";
    // Light, for the screen and for print; dark, for a dark preference.
    EXPECT_EQ(count(html, name + rules::css_colour(ink.light)), 2) << name;
    EXPECT_EQ(count(html, name + rules::css_colour(ink.dark)), 1) << name;
  }
  // Checks that the dark block begins with the page's background, which is not one of the inks in
  // the loop above.
  EXPECT_EQ(count(html, "@media (prefers-color-scheme:dark){:root{--bg:" +
                            rules::css_colour(rules::dark_page)),
            1);
  EXPECT_EQ(count(html, "print-color-adjust:exact"), 2);
}

// A page made from a real run against the script: its text split at the
// waits, its "-- " lines as sentences, and the figures of every view and
// of the report, each at the pause that showed it.
class RunRecorder final : public events::Listener {
 public:
  // Keeps a reference, so the script must outlive the recorder.
  explicit RunRecorder(test::Script& script) : script_(script) {}
  // A taxon's path begins empty, so its pictures don't show the centers of the taxon before.
  void heard(const events::TaxonStarted&) override { path_.clear(); }
  void heard(const events::ViewShown& event) override {
    // The whole-range view belongs to no taxon and has number 0 or less, so its center isn't part
    // of a path.
    if (event.taxon > 0) path_.push_back(static_cast<int16_t>(event.center));
    // Filed under the number of waits already on the screen, which is the index of the section
    // being written. The values and the path are copied, since both may change before the page is
    // made. A second picture before the same wait replaces the first.
    pictures_[pause()] =
        rules::ViewFigures{{event.values.begin(), event.values.end()},
                           event.range,
                           event.center,
                           event.radius,
                           path_};
  }
  void heard(const events::Reported& event) override {
    rules::ReportFigures report{
        {}, {event.left.begin(), event.left.end()}, event.range};
    // The event's taxa are copied element by element into vectors that the report owns.
    for (const auto taxon : event.taxa)
      report.taxa.emplace_back(taxon.begin(), taxon.end());
    pictures_[pause()] = std::move(report);
  }
  rules::Page page(const rules::PageHeading& heading) {
    // Output still held back must reach the script's screen before it is split, or the last
    // section would be cut short.
    con::flush();
    rules::Page page{heading, {}};
    const std::string& screen = script_.screen;
    // Each turn takes the text up to the next "[k]" as one section. Text after the last wait
    // becomes a section too, but a screen that ends with a wait adds no empty one.
    for (std::size_t at = 0; at < screen.size();) {
      std::size_t end = screen.find("[k]", at);
      if (end == std::string::npos) end = screen.size();
      rules::PageSection section;
      std::size_t line_start = at;
      while (line_start < end) {
        std::size_t line_end = screen.find('\n', line_start);
        // A line end beyond the wait belongs to a later section, so the line is cut off at the
        // wait.
        if (line_end == std::string::npos || line_end > end) line_end = end;
        const std::string line =
            screen.substr(line_start, line_end - line_start);
        // A sentence goes to the explanations without its three leading characters, the prompt is
        // dropped, and other lines are text. A line cut off by the wait gets no line end added.
        if (line.starts_with("-- "))
          section.explanations.add(line.substr(3));
        else if (line != "Complite (press any key for continue).")
          section.text += line + (line_end < end ? "\n" : "");
        line_start = line_end + 1;
      }
      // The section isn't in the list yet, so the list's size is its index, the same number that
      // pause() gave when the picture was filed. A pause without a picture finds nothing and keeps
      // none.
      const auto picture = pictures_.find(page.sections.size());
      if (picture != pictures_.end()) section.picture = picture->second;
      page.sections.push_back(std::move(section));
      // Steps over the three characters of "[k]". At the end of the screen this goes past its size
      // and ends the loop.
      at = end + 3;
    }
    return page;
  }

 private:
  std::size_t pause() {
    // A wait still in the buffer would be missed by the count, and the picture would land one
    // section too early.
    con::flush();
    return static_cast<std::size_t>(count(script_.screen, "[k]"));
  }
  test::Script& script_;
  std::vector<int16_t> path_;
  std::map<std::size_t, rules::PagePicture> pictures_;
};

// A clock that stands still, so that nothing in the run depends on the time; the seed is fixed
// separately.
uint32_t no_clock() { return 0; }

class PageOfARun : public test::StageTest {};

TEST_F(PageOfARun, AHundredElementsWithExplanationsStayUnder300Kb) {
  struct Run {
    const char* range;
    const char* coefficient;
    uint32_t seed;
  };
  // Pairs of Range and coefficient with different seeds, to vary the number and the sizes of the
  // pictures. 32767 is the largest value an int16_t can hold.
  const Run runs[] = {{"100", "0.5", 1},   {"100", "0.9", 2},
                      {"100", "0.99", 3},  {"32767", "0.5", 1},
                      {"32767", "0.8", 4}, {"1000", "0.7", 5}};
  for (const Run& run : runs) {
    // State left by the run before must not reach this one, as all runs share one test fixture.
    fresh_run();
    con::IsoRandom generator(no_clock);
    generator.fix_seed(run.seed);
    con::connect(script, generator);
    // The answers in the order they are used: the number of elements, the Range, the coefficient.
    script.lines = {"100", run.range, run.coefficient};
    listeners::Explanations explanations;
    RunRecorder recorder(script);
    events::add_listener(explanations);
    events::add_listener(recorder);
    // The stages go in this order on the same state: the sample is made, then listed, then
    // clustered.
    Dat_Create(state);
    Dat_Out(state.run);
    Forel(state);
    // The heading repeats the answers as numbers, converted from the same strings, so it can't
    // differ from what the run was given.
    const rules::Page page =
        recorder.page({"", 100, std::stoi(run.range),
                       std::stof(run.coefficient), std::nullopt, run.seed, ""});
    const std::string html = rules::page_document(page);
    EXPECT_LE(html.size(), 300'000u)
        << "Range " << run.range << ", coefficient " << run.coefficient;
    // The counts agree only if the run ends at a wait: text after the last one would have made one
    // section more.
    EXPECT_EQ(static_cast<int>(page.sections.size()),
              count(script.screen, "[k]"));
    // Guards the size check: a page that lost its pictures would be small for the wrong reason.
    EXPECT_GT(count(html, "<svg "), 2);
    // Both listeners are local to this turn of the loop, so they must be taken off before they are
    // destroyed. The checks above use EXPECT, which goes on after a failure, so this line is still
    // reached.
    events::remove_listeners();
  }
}

}  // namespace
