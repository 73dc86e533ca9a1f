// The transcripts of the README and the examples of the manual page are
// the program's: each is run as written, and what it shows must be what
// the program prints.
#include <dirent.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "process.h"
#include "scratch.h"

namespace {

struct Example {
  std::string command;
  std::string output;
};

std::string read_file(const char* path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

void replace_all(std::string& text, const std::string& from,
                 const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

struct ShellRun {
  std::string output;
  int status = -1;
};

// The command as a user would type it, in the source folder (or in
// folder), under bash with pipefail, so that forel's own status counts.
ShellRun run_shell(std::string command,
                   const std::string& folder = FOREL_SOURCE) {
  replace_all(command, "./build/release/forel", FOREL_BINARY);
  const std::string script = "cd '" + folder + "' && " + command + "\n";
  char path[] = "/tmp/forel-docs-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0 || write(fd, script.data(), script.size()) < 0) return {};
  close(fd);
  ShellRun run;
  FILE* pipe = popen(("bash -o pipefail " + std::string(path)).c_str(), "r");
  char buf[4096];
  for (std::size_t got; pipe && (got = fread(buf, 1, sizeof buf, pipe)) > 0;)
    run.output.append(buf, got);
  if (pipe) run.status = pclose(pipe);
  unlink(path);
  return run;
}

// Every block of the README that starts with "$ " and runs forel.
std::vector<Example> readme_transcripts(const std::string& readme) {
  std::vector<Example> found;
  const std::string fence = "```\n";
  for (std::size_t at = readme.find(fence + "$ "); at != std::string::npos;
       at = readme.find(fence + "$ ", at + 1)) {
    const std::size_t command = at + fence.size() + 2;
    const std::size_t body = readme.find('\n', command) + 1;
    const std::size_t end = readme.find("\n" + fence, body - 1);
    if (end == std::string::npos) break;
    const std::string line = readme.substr(command, body - 1 - command);
    if (line.find("./build/release/forel") == std::string::npos) continue;
    found.push_back({line, readme.substr(body, end + 1 - body)});
  }
  return found;
}

TEST(Readme, TranscriptsMatchTheProgram) {
  const std::vector<Example> found =
      readme_transcripts(read_file(FOREL_SOURCE "/README.md"));
  ASSERT_GE(found.size(), 2u);
  for (const Example& t : found) {
    ShellRun run = run_shell(t.command);
    EXPECT_EQ(run.status, 0) << t.command;
    // The closing fence needs a line of its own.
    if (run.output.empty() || run.output.back() != '\n') run.output += '\n';
    EXPECT_EQ(run.output, t.output) << t.command;
  }
}

// The README up to its install section.
std::string readme_before_the_install() {
  const std::string readme = read_file(FOREL_SOURCE "/README.md");
  return readme.substr(0, readme.find("\n## Install and packages"));
}

// The lines of its shell blocks.
std::vector<std::string> shell_lines(const std::string& text) {
  std::vector<std::string> lines;
  const std::string fence = "```sh\n";
  for (std::size_t at = text.find(fence); at != std::string::npos;
       at = text.find(fence, at + 1)) {
    std::stringstream block(
        text.substr(at + fence.size(),
                    text.find("```", at + fence.size()) - at - fence.size()));
    for (std::string line; std::getline(block, line);) lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> names_in(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (const dirent* entry = readdir(dir))
      if (entry->d_name[0] != '.') names.push_back(entry->d_name);
    closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

class ReadmeExamples : public test::ScratchFolder {};

// Before the install, forel is the one in the build tree: each example
// runs as written, with nothing typed, from a clone's top folder, and what
// it writes there is named in .gitignore.
TEST_F(ReadmeExamples, BeforeTheInstallRunFromTheBuildTree) {
  ASSERT_EQ(symlink(FOREL_SOURCE "/data", (folder_ + "/data").c_str()), 0);
  const std::string ignored = read_file(FOREL_SOURCE "/.gitignore");
  int run = 0;
  for (const std::string& line : shell_lines(readme_before_the_install())) {
    EXPECT_FALSE(line.rfind("forel ", 0) == 0 ||
                 line.find("&& forel") != std::string::npos ||
                 line.find("| forel") != std::string::npos)
        << line;
    if (line.rfind("./build/release/forel", 0) != 0) continue;
    const ShellRun shell = run_shell(line + " < /dev/null", folder_);
    EXPECT_EQ(shell.status, 0) << line;
    run++;
  }
  EXPECT_GE(run, 4);
  for (const std::string& name : names_in(folder_)) {
    if (name != "data") {
      EXPECT_NE(ignored.find("\n/" + name + "\n"), std::string::npos) << name;
    }
  }
}

// The options that must have the same value when given twice, and those
// that take the last, as the README names them, are the program's.
TEST(Readme, NamesWhatEachOptionGivenTwiceDoes) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> twice = {
      {"--seed", {"1", "2"}},
      {"--start-seed", {"1", "2"}},
      {"--data", {"data/marks.txt", "data/three-groups.txt"}},
      {"--color", {"always", "never"}},
      {"--count", {"5", "6"}},
      {"--range", {"10", "20"}},
      {"--coefficient", {"0.5", "0.6"}},
      {"--radius", {"5", "6"}},
      {"--csv", {"a.csv", "b.csv"}},
      {"--html", {"a.html", "b.html"}},
      {"--delay", {"1", "2"}},
      {"--compare", {"0.5", "0.6"}},
      {"--compare-radius", {"5", "6"}}};
  std::vector<std::string> refused, last;
  for (const auto& [option, values] : twice) {
    test::Launch launch;
    launch.args = {option + "=" + values[0], option + "=" + values[1],
                   "--version"};
    const test::Result r = test::run_forel(launch);
    (r.err.find("given twice") != std::string::npos ? refused : last)
        .push_back(option);
  }
  const std::string readme = read_file(FOREL_SOURCE "/README.md");
  const std::size_t from = readme.find("Given twice, ");
  const std::size_t split = readme.find(" while ", from);
  const std::size_t to = readme.find("both times.", split);
  ASSERT_NE(to, std::string::npos);
  const auto options_in = [&](std::size_t begin, std::size_t end) {
    std::vector<std::string> names;
    for (std::size_t at = readme.find("`--", begin); at < end;
         at = readme.find("`--", at + 1))
      names.push_back(readme.substr(at + 1, readme.find('`', at + 1) - at - 1));
    std::sort(names.begin(), names.end());
    return names;
  };
  std::sort(refused.begin(), refused.end());
  std::sort(last.begin(), last.end());
  EXPECT_EQ(options_in(split, to), refused);
  EXPECT_EQ(options_in(from, split), last);
}

// The quick start's road: two pauses after the Range, then the
// coefficient on a new screen; and every pause that shows no hint is one
// it names.
TEST(Readme, QuickStartShowsThePausesAsTheyCome) {
  const std::string hint = "Complite (press any key for continue).";
  const std::vector<std::string> answers = {
      "--seed", "1", "--range", "100", "--coefficient", "0.9"};
  std::vector<std::string> thirty = answers;
  thirty.insert(thirty.end(), {"--count", "30"});
  const test::Pauses road = test::run_forel_pause_by_pause(thirty);
  ASSERT_GE(road.waits.size(), 3u);
  EXPECT_TRUE(road.waits[0].ends_with("Range=1--100 ...\n" + hint + "\n"));
  EXPECT_TRUE(road.waits[1].starts_with("Data printing... \n"));
  EXPECT_TRUE(road.waits[1].ends_with("\n" + hint));
  EXPECT_TRUE(
      road.waits[2].starts_with("\f\nForel tacsonomy produsing...\n"
                                "Takson koeficient = "));

  const std::string readme = read_file(FOREL_SOURCE "/README.md");
  const std::size_t from = readme.find("## Quick start");
  const std::string quick_start =
      readme.substr(from, readme.find("\n## Using it") - from);
  std::vector<std::string> hundred = answers;
  hundred.insert(hundred.end(), {"--count", "100"});
  const test::Pauses run = test::run_forel_pause_by_pause(hundred);
  ASSERT_FALSE(run.timed_out);
  std::set<std::string> silent;  // the kinds of pause without a hint
  for (std::string wait : run.waits) {
    wait.erase(wait.find_last_not_of('\n') + 1);
    const std::string last = wait.substr(wait.find_last_of("\n\f") + 1);
    if (last == hint) continue;
    // The entries of the listing that the wait ends: its lines of
    // "  NN=VV" entries since the last other line, in the report across
    // the headings of its taxa.
    const std::regex entries("(  [0-9]+=[0-9]+)+"), taxon("Tacson [0-9]+: ");
    std::size_t entry = 0;
    std::stringstream lines(wait);
    for (std::string line; std::getline(lines, line);) {
      if (std::regex_match(line, entries))
        entry +=
            static_cast<std::size_t>(std::count(line.begin(), line.end(), '='));
      else if (!std::regex_match(line, taxon))
        entry = 0;
    }
    const char* named =
        last.starts_with("M[data]=")             ? "`M[data]=…`"
        : last.starts_with("Center of weight: ") ? "`Center of weight: …`"
        : entry > 0 && entry % 50 == 0 ? "every 50th element of a listing"
                                       : nullptr;
    ASSERT_NE(named, nullptr) << last;
    silent.insert(named);
  }
  EXPECT_EQ(silent.size(), 3u);
  for (const std::string& named : silent)
    EXPECT_NE(quick_start.find(named), std::string::npos) << named;
}

// The README's install line names what .ci/run installs, no more, no less.
TEST(Readme, InstallsWhatCiInstalls) {
  std::vector<std::string> ci;
  std::stringstream script(read_file(FOREL_SOURCE "/.ci/run"));
  for (std::string line; std::getline(script, line);) {
    const std::size_t quote = line.find("  \"");
    const std::size_t colon = line.find(':');
    if (quote == 0 && colon != std::string::npos)
      ci.push_back(line.substr(3, colon - 3));
  }
  // Two lists: what building and running needs, and what the tests add.
  const std::string readme = read_file(FOREL_SOURCE "/README.md");
  const std::string install = "sudo apt-get install ";
  std::vector<std::string> listed;
  int lists = 0;
  for (std::size_t at = readme.find(install); at != std::string::npos;
       at = readme.find(install, at + 1), lists++) {
    std::stringstream names(readme.substr(
        at + install.size(), readme.find('\n', at) - at - install.size()));
    for (std::string name; names >> name;) listed.push_back(name);
  }
  EXPECT_EQ(lists, 2);
  std::sort(ci.begin(), ci.end());
  std::sort(listed.begin(), listed.end());
  EXPECT_FALSE(ci.empty());
  EXPECT_EQ(listed, ci);
}

// The README's bug address is the package's Maintainer.
TEST(Readme, NamesThePackagesContact) {
  const std::string cmake = read_file(FOREL_SOURCE "/CMakeLists.txt");
  const std::size_t open =
      cmake.find('"', cmake.find("set(maintainer_address"));
  const std::string address =
      cmake.substr(open + 1, cmake.find('"', open + 1) - open - 1);
  ASSERT_NE(address.find('@'), std::string::npos);
  const std::string readme = read_file(FOREL_SOURCE "/README.md");
  const std::size_t bugs = readme.find("## Reporting a bug");
  ASSERT_NE(bugs, std::string::npos);
  EXPECT_NE(readme.find("`" + address + "`", bugs), std::string::npos);
}

// ---- The manual page --------------------------------------------------------

// roff as the page writes it, back to plain text.
std::string unroff(std::string line) {
  replace_all(line, "\\(aq", "'");
  replace_all(line, "\\-", "-");
  replace_all(line, "\\&", "");
  replace_all(line, "\\e", "\\");
  return line;
}

std::string without_trailing_space(std::string line) {
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream stream(text);
  for (std::string line; std::getline(stream, line);)
    lines.push_back(without_trailing_space(line));
  return lines;
}

// The examples between .EX and .EE that start with a command.
std::vector<Example> man_examples(const std::string& page) {
  std::vector<Example> found;
  for (std::size_t at = page.find(".EX\n$ "); at != std::string::npos;
       at = page.find(".EX\n$ ", at + 1)) {
    const std::size_t command = at + 6;
    const std::size_t body = page.find('\n', command) + 1;
    const std::size_t end = page.find(".EE\n", body);
    found.push_back({unroff(page.substr(command, body - 1 - command)),
                     unroff(page.substr(body, end - body))});
  }
  return found;
}

// Each run of lines between the page's "..." stands, in order, in the
// output; trailing blanks aside, since the page cannot show them.
TEST(ManPage, ExamplesShowWhatTheProgramPrints) {
  const std::vector<Example> found =
      man_examples(read_file(FOREL_SOURCE "/doc/forel.1.in"));
  ASSERT_GE(found.size(), 3u);
  int run_count = 0;
  const std::string csv =
      "/tmp/forel-docs-" + std::to_string(getpid()) + ".csv";
  const std::string html =
      "/tmp/forel-docs-" + std::to_string(getpid()) + ".html";
  for (Example example : found) {
    if (example.command.rfind("forel ", 0) == 0)
      example.command = "./build/release/" + example.command;
    else if (example.command.find("| forel") != std::string::npos)
      replace_all(example.command, "| forel", "| ./build/release/forel");
    else
      continue;
    replace_all(example.command, "> transcript.txt", "> /dev/null");
    replace_all(example.command, "> handout.txt", "> /dev/null");
    replace_all(example.command, "taxa.csv", csv);
    replace_all(example.command, "slides.html", html);
    replace_all(example.command, "/usr/share/forel/", "data/");
    const ShellRun run = run_shell(example.command);
    run_count++;
    EXPECT_EQ(run.status, 0) << example.command;
    const std::vector<std::string> shown = lines_of(example.output);
    const std::vector<std::string> printed = lines_of(run.output);
    std::size_t from = 0;
    for (std::size_t i = 0; i < shown.size();) {
      if (shown[i] == "...") {
        i++;
        continue;
      }
      std::size_t length = 0;
      while (i + length < shown.size() && shown[i + length] != "...") length++;
      bool matched = false;
      for (; from + length <= printed.size() && !matched; from++)
        matched = std::equal(shown.begin() + i, shown.begin() + i + length,
                             printed.begin() + from);
      EXPECT_TRUE(matched) << example.command << ": " << shown[i];
      from += length - 1;
      i += length;
    }
  }
  unlink(csv.c_str());
  unlink(html.c_str());
  EXPECT_GE(run_count, 5);
}

}  // namespace
