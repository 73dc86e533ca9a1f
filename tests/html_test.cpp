// The run as one page, through the built program: a section per pause with
// the text that pause showed, its sentences and its picture, a heading that
// makes the run again, and a transcript that --html leaves as it was.
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "process.h"
#include "scratch.h"
#include "text.h"

namespace {

using Html = test::ScratchFolder;

std::string read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string unescaped(std::string text) {
  const std::pair<const char*, const char*> references[] = {{"&lt;", "<"},
                                                            {"&gt;", ">"},
                                                            {"&quot;", "\""},
                                                            {"&#39;", "'"},
                                                            {"&amp;", "&"}};
  for (const auto& [reference, character] : references)
    for (std::size_t at = text.find(reference); at != std::string::npos;
         at = text.find(reference, at + 1))
      text.replace(at, std::string(reference).size(), character);
  return text;
}

// A section as a reader of the page finds it.
struct Section {
  std::string text;
  std::vector<std::string> sentences;
  bool picture = false;
  std::string title;  // the picture's
};

std::vector<Section> sections_of(const std::string& html) {
  std::vector<Section> sections;
  const std::string start = "<section id=\"";
  for (std::size_t at = html.find(start); at != std::string::npos;
       at = html.find(start, at + 1)) {
    const std::size_t end = html.find("</section>", at);
    const std::string part = html.substr(at, end - at);
    Section section;
    const std::size_t pre = part.find("<pre>\n");
    if (pre != std::string::npos)
      section.text =
          unescaped(part.substr(pre + 6, part.find("</pre>") - pre - 6));
    const std::size_t notes = part.find("<div class=\"notes\">");
    for (std::size_t p = part.find("<p>", notes);
         notes != std::string::npos && p != std::string::npos;
         p = part.find("<p>", p + 1)) {
      const std::size_t p_end = part.find("</p>", p);
      section.sentences.push_back(unescaped(part.substr(p + 3, p_end - p - 3)));
    }
    section.picture = part.find("<svg viewBox=") != std::string::npos;
    const std::size_t title = part.find("<title>");
    if (title != std::string::npos)
      section.title = unescaped(
          part.substr(title + 7, part.find("</title>", title) - title - 7));
    sections.push_back(std::move(section));
  }
  return sections;
}

// What a pause showed, as its section holds it: without the clears, and
// without the wait's own prompt line.
std::string shown_at_pause(std::string text) {
  std::erase(text, '\f');
  for (const std::string prompt : {"Complite (press any key for continue).\n",
                                   "Complite (press any key for continue)."})
    if (text.ends_with(prompt) &&
        (text.size() == prompt.size() ||
         text[text.size() - prompt.size() - 1] == '\n')) {
      text.resize(text.size() - prompt.size());
      break;
    }
  return text;
}

// The "-- " lines of a pause, joined as one text.
std::string explained(const std::string& pause) {
  std::string words;
  std::istringstream lines(pause);
  for (std::string line; std::getline(lines, line);)
    if (line.starts_with("-- "))
      words += (words.empty() ? "" : " ") + line.substr(3);
  return words;
}

std::string joined(const std::vector<std::string>& sentences) {
  std::string words;
  for (const std::string& sentence : sentences)
    words += (words.empty() ? "" : " ") + sentence;
  return words;
}

// What the picture of a taxon's pass says it shows, from what the pause
// listed: its interval, center and members, and the centers of the
// taxon's passes before, the last five at most (as many as are drawn).
std::string pass_title(const std::string& pause, std::vector<int>& centers) {
  std::smatch view;
  if (!std::regex_search(pause, view,
                         std::regex("Tacson with radius R=(-?[0-9]+), "
                                    "center=(-?[0-9]+)\n")))
    return "";
  const int r = std::stoi(view[1]), center = std::stoi(view[2]);
  const std::size_t count = pause.rfind(" Elements in tacson.");
  const int members = std::stoi(pause.substr(pause.rfind('\n', count) + 1));
  std::string title = "interval " + std::to_string(center - r) + " to " +
                      std::to_string(center + r) + " around center " +
                      std::to_string(center) + "; " + std::to_string(members) +
                      (members == 1 ? " member" : " members");
  const std::size_t shown = std::min<std::size_t>(centers.size(), 5);
  for (std::size_t i = centers.size() - shown; i < centers.size(); i++)
    title += (i == centers.size() - shown
                  ? (shown == 1 ? "; earlier center " : "; earlier centers ")
              : i + 1 == centers.size() ? " and "
                                        : ", ") +
             std::to_string(centers[i]);
  centers.push_back(center);
  return title;
}

// A picture's density line, as --plot --color=never draws it: "1 | .: | 20".
bool has_picture(const std::string& pause) {
  static const std::regex density("(^|\n)-?[0-9]+ \\|[ .:#]*\\| -?[0-9]+\n");
  return std::regex_search(pause, density);
}

struct RunCase {
  const char* name;
  std::vector<std::string> args;  // SIX, ONES: a data file
};

class EveryPause : public Html,
                   public ::testing::WithParamInterface<RunCase> {};

// A run with pictures and explanations, pause by pause, against the same
// run plain: each section is what its pause showed, its sentences are what
// the pause explained, and its picture is there where the pause drew one.
TEST_P(EveryPause, HasASectionWithItsTextSentencesAndPicture) {
  std::vector<std::string> args;
  for (const std::string& arg : GetParam().args)
    args.push_back(arg == "SIX" ? file("six.txt", "2 3 4 20 21 22\n")
                   : arg == "ONES"
                       ? file("ones.txt", "1 1 1 1 1 1 1 1 1 1 1 1 2\n")
                       : arg);
  const std::string page = folder_ + "/run.html";
  std::vector<std::string> with_all = args;
  with_all.insert(with_all.end(),
                  {"--plot", "--explain", "--color=never", "--html", page});
  const test::Pauses plain = test::run_forel_pause_by_pause(args);
  const test::Pauses all = test::run_forel_pause_by_pause(with_all);
  ASSERT_FALSE(plain.timed_out || all.timed_out);
  ASSERT_TRUE(WIFEXITED(all.status) && WEXITSTATUS(all.status) == 0);
  const std::vector<Section> sections = sections_of(read(page));
  ASSERT_EQ(sections.size(), plain.waits.size());
  ASSERT_EQ(all.waits.size(), plain.waits.size());
  int pictures = 0;
  std::vector<int> centers;  // of the taxon's passes so far
  std::string view;          // a view's text so far
  for (std::size_t i = 0; i < sections.size(); i++) {
    const std::string& pause = plain.waits[i];
    if (pause.find("Data that left without tacsons") != std::string::npos)
      centers.clear();
    // A view of more than 50 members pauses in its listing: its picture
    // comes with its count.
    if (pause.find("Tacson with radius") != std::string::npos) view.clear();
    view += pause;
    const std::string pass =
        view.find(" Elements in tacson.") != std::string::npos
            ? pass_title(std::exchange(view, {}), centers)
            : "";
    if (!pass.empty()) {  // the elements outside are not listed
      const std::regex outside(", [0-9]+ elements? outside");
      EXPECT_EQ(std::regex_replace(sections[i].title, outside, ""), pass)
          << "pause " << i + 1;
    }
    EXPECT_EQ(sections[i].text, shown_at_pause(plain.waits[i]))
        << "pause " << i + 1;
    // The page has no key to end it.
    std::string said = explained(all.waits[i]);
    if (i + 1 == sections.size()) {
      const std::string last = " The next key ends the program.";
      ASSERT_TRUE(said.ends_with(last)) << said;
      said.resize(said.size() - last.size());
    }
    EXPECT_EQ(joined(sections[i].sentences), said) << "pause " << i + 1;
    EXPECT_EQ(sections[i].picture, has_picture(all.waits[i]))
        << "pause " << i + 1;
    pictures += sections[i].picture ? 1 : 0;
  }
  EXPECT_GT(pictures, 1);
  EXPECT_TRUE(sections.back().picture);  // the report's
}

INSTANTIATE_TEST_SUITE_P(
    Runs, EveryPause,
    ::testing::Values(
        RunCase{"TheReadmeRun",
                {"--seed", "105", "--count", "8", "--range", "20",
                 "--coefficient", "0.9"}},
        // Listings of 100 pause after every 50th entry.
        RunCase{"AHundredElements",
                {"--seed", "1", "--count", "100", "--range", "100",
                 "--coefficient", "0.9"}},
        RunCase{"AGivenRadius",
                {"--data", "SIX", "--seed", "2", "--radius", "3"}},
        // Radius 0 with elements left.
        RunCase{"StoppedAtRadiusZero",
                {"--seed", "3", "--count", "30", "--range", "20",
                 "--coefficient", "0.1"}},
        RunCase{"TheTableFull",
                {"--data", "ONES", "--coefficient", "1", "--seed", "2"}}),
    [](const auto& info) { return std::string(info.param.name); });

const std::vector<std::string> readme_run = {
    "--batch", "--seed", "105",           "--count", "8",
    "--range", "20",     "--coefficient", "0.9"};

std::vector<std::string> with(std::vector<std::string> args,
                              const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// --html adds a file, and nothing to what goes out.
TEST_F(Html, LeavesTheTranscriptAsItWas) {
  const std::string page = folder_ + "/run.html";
  const std::string keys(200, 'k');
  for (const std::vector<std::string>& args :
       {readme_run, with(readme_run, {"--plot", "--explain"}),
        std::vector<std::string>{"--seed", "4", "--explain"},
        std::vector<std::string>{"--seed", "4", "--plot", "--color=always"}}) {
    const std::string typed = "40\n300\n0.7\n" + keys;
    const test::Result plain = test::run_forel(typed, args);
    const test::Result paged =
        test::run_forel(typed, with(args, {"--html", page}));
    ASSERT_TRUE(test::exited_with(paged, 0)) << paged.err;
    EXPECT_EQ(paged.out, plain.out);
    EXPECT_EQ(paged.err, "");
    EXPECT_EQ(
        sections_of(read(page)).size(),
        static_cast<std::size_t>(test::count(read(page), "<section id=")));
  }
}

// Answers typed in a pipe show in the page as the same answers given on
// the command line do, after their prompts, as a terminal shows them.
TEST_F(Html, TypedAnswersShowAfterTheirPrompts) {
  const std::string typed = folder_ + "/typed.html";
  const std::string given = folder_ + "/given.html";
  ASSERT_TRUE(test::exited_with(
      test::run_forel("8\n20\n0.9\n", {"--batch", "--seed", "105", "--explain",
                                       "--html", typed}),
      0));
  ASSERT_TRUE(test::exited_with(
      test::run_forel("", with(readme_run, {"--explain", "--html", given})),
      0));
  const std::string from_given = read(given);
  // What --explain says of the coefficient's question is said only where
  // it is asked.
  const std::string typed_page = read(typed);
  EXPECT_NE(
      typed_page.find("<pre>\n\nNumber of elements: 8\n\nRange 1... 20\n"),
      std::string::npos);
  EXPECT_NE(typed_page.find("\nTakson koeficient = 0.9\n"), std::string::npos);
  EXPECT_EQ(sections_of(typed_page).size(), sections_of(from_given).size());
  for (std::size_t i = 0; i < sections_of(typed_page).size(); i++)
    EXPECT_EQ(sections_of(typed_page)[i].text, sections_of(from_given)[i].text);
}

// The heading names the seed, the clock's when no --seed is given, and
// that seed makes the same run and the same page again (here with the
// option's = form).
TEST_F(Html, TheSeedInTheHeadingMakesTheRunAgain) {
  const std::string first = folder_ + "/first.html";
  const std::vector<std::string> run = {
      "--batch", "--count", "30", "--range", "100", "--coefficient", "0.8"};
  const test::Result clocked =
      test::run_forel("", with(run, {"--html", first}));
  ASSERT_TRUE(test::exited_with(clocked, 0));
  std::smatch seed;
  const std::string page = read(first);
  ASSERT_TRUE(std::regex_search(page, seed,
                                std::regex("<code>--seed ([0-9]+)</code>")));
  const std::string again = folder_ + "/again.html";
  const test::Result seeded =
      test::run_forel("", with(run, {"--seed", seed[1], "--html=" + again}));
  EXPECT_EQ(seeded.out, clocked.out);
  EXPECT_EQ(read(again), page);
  EXPECT_NE(page.find("<title>forel: a random sample, N = 30, Range 1 to 100, "
                      "coefficient 0.8, --seed " +
                      seed[1].str() + "</title>"),
            std::string::npos);
}

// A data file's name is outside text: shown as text, whatever it holds.
TEST_F(Html, TheDataFilesNameShowsAsText) {
  ASSERT_EQ(std::system(("mkdir '" + folder_ + "/<script>alert(1)<'").c_str()),
            0);
  const std::string data =
      file("<script>alert(1)</script>.txt", "3 4 5 30 31\n");
  const std::string page = folder_ + "/run.html";
  const test::Result r =
      test::run_forel("", {"--batch", "--data", data, "--radius", "4", "--seed",
                           "2", "--html", page});
  ASSERT_TRUE(test::exited_with(r, 0)) << r.err;
  const std::string html = read(page);
  EXPECT_EQ(test::count(html, "<script>"), 1);  // the page's own
  EXPECT_EQ(test::count(html, "alert(1)</script>"), 0);
  EXPECT_EQ(test::count(html, "&lt;script&gt;alert(1)&lt;/script&gt;.txt"), 3)
      << "the title, the heading and the first pause";
  EXPECT_NE(html.find("N = 5 \u00B7 Range 1 to 31 \u00B7 radius 4 \u00B7 "
                      "coefficient 1 \u00B7 <code>--seed 2</code>"),
            std::string::npos);
}

// Endless empty lines before a number take no memory and no room in the
// page beyond a bound: what is typed at a pause is kept to a quarter MiB.
TEST_F(Html, AFloodOfEmptyLinesStaysBounded) {
  const std::string page = folder_ + "/run.html";
  test::Launch launch;
  launch.filler = '\n';
  launch.args = {"--batch", "--seed", "1", "--html", page};
  launch.filler_bytes = 1000;
  const test::Result few = test::run_forel(launch);
  launch.filler_bytes = 16 << 20;
  const test::Result flood = test::run_forel(launch);
  ASSERT_TRUE(test::exited_with(flood, 0)) << flood.err;
  EXPECT_LT(read(page).size(), 400'000u);
  EXPECT_LT(flood.max_rss_kb - few.max_rss_kb, 4 << 10)
      << flood.max_rss_kb << " " << few.max_rss_kb;
}

// A comparison has no pause: its page is a section a part of its report:
// the table, the picture of every choice's partition, the key, and what
// is said of the picture and of the table. The heading names the choices
// and the seed, the clock's when none is given.
TEST_F(Html, AComparisonIsASectionAPart) {
  const std::string page = folder_ + "/compare.html";
  const test::Result r = test::run_forel(
      "", {"--compare-radius", "5,10,20", "--data",
           FOREL_SOURCE "/data/marks.txt", "--explain", "--html", page});
  ASSERT_TRUE(test::exited_with(r, 0)) << r.err;
  const std::string html = read(page);
  const std::vector<Section> sections = sections_of(html);
  ASSERT_EQ(sections.size(), 7u);
  // The texts are the report's lines, in order, the picture's left out.
  std::size_t from = 0;
  for (const std::size_t s : {0, 2, 3}) {
    std::istringstream lines(sections[s].text);
    for (std::string line; std::getline(lines, line);) {
      from = r.out.find(line, from);
      ASSERT_NE(from, std::string::npos) << line;
    }
  }
  // The table, in columns or, where the start seeds' sizes make it too
  // wide, in blocks.
  EXPECT_TRUE(
      std::regex_search(sections[0].text, std::regex("sum\\|x-c\\|( +WSS|=)")))
      << sections[0].text;
  EXPECT_EQ(sections[0].text.find("1 |"), std::string::npos);
  EXPECT_NE(sections[2].text.find("of the seeds give"), std::string::npos);
  EXPECT_TRUE(sections[3].text.starts_with("sum|x-c| and WSS: smaller"))
      << sections[3].text;
  EXPECT_TRUE(sections[1].picture);
  EXPECT_EQ(test::count(html, "<svg viewBox="), 1);
  for (const char* label : {"R=5", "R=10", "R=20"})
    EXPECT_EQ(test::count(html, "text-anchor=\"end\">" + std::string(label) +
                                    "</text>"),
              1)
        << label;
  EXPECT_EQ(joined(sections[4].sentences) + " " +
                joined(sections[5].sentences) + " " +
                joined(sections[6].sentences),
            explained(r.out));
  // Each says what it reads: the picture's sentences under the picture's
  // slide's name, the table's under the table's.
  EXPECT_TRUE(sections[4].sentences.front().starts_with("Each row is one run"))
      << sections[4].sentences.front();
  std::smatch seed;
  ASSERT_TRUE(std::regex_search(r.out, seed, std::regex("--seed ([0-9]+)")));
  EXPECT_NE(
      html.find("N = 22 \u00B7 Range 1 to 91 \u00B7 <code>--compare-radius "
                "5,10,20</code> \u00B7 <code>--seed " +
                seed[1].str() + "</code>"),
      std::string::npos);
  // The band, as a table, before the partitions.
  EXPECT_EQ(test::count(html,
                        "<table class=\"band\"><caption>The best "
                        "partitions are clearest with 3 groups "
                        "(*).</caption>"),
            1);
  EXPECT_NE(html.find("<th scope=\"row\">least WSS</th><td>9067.5</td>"),
            std::string::npos);
  EXPECT_LT(html.find("<table class=\"band\">"), html.find("<figure>"));
}

// The heading names a start seed where one was given, for a run and a
// comparison alike.
TEST_F(Html, TheHeadingNamesAStartSeed) {
  const std::string page = folder_ + "/start.html";
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--batch", "--count", "8", "--range", "20",
                                 "--coefficient", "0.9"},
        std::vector<std::string>{"--count", "8", "--range", "20", "--compare",
                                 "0.5,0.9"}}) {
    std::vector<std::string> all = args;
    all.insert(all.end(),
               {"--seed", "105", "--start-seed", "14", "--html", page});
    const test::Result r = test::run_forel("", all);
    ASSERT_TRUE(test::exited_with(r, 0)) << r.err;
    EXPECT_NE(read(page).find("<code>--seed 105</code> \u00B7 "
                              "<code>--start-seed 14</code>"),
              std::string::npos)
        << args.back();
  }
}

// A 100-element run with explanations stays small, at any coefficient.
TEST_F(Html, AHundredElementsWithExplanationsStayUnder300Kb) {
  const std::string page = folder_ + "/run.html";
  for (const char* range : {"10", "100", "300", "32767"})
    for (const char* kof : {"0.3", "0.5", "0.9", "0.99"}) {
      const test::Result r = test::run_forel(
          "", {"--batch", "--count", "100", "--range", range, "--coefficient",
               kof, "--seed", "1", "--explain", "--html", page});
      ASSERT_TRUE(test::exited_with(r, 0));
      EXPECT_LE(read(page).size(), 300'000u) << range << " " << kof;
    }
}

}  // namespace
