// The transcripts of the README and the examples of the manual page are
// the program's: each is run as written, and what it shows must be what
// the program prints.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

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

// The command as a user would type it, in the source folder, under bash
// with pipefail, so that forel's own status counts.
ShellRun run_shell(std::string command) {
  replace_all(command, "./build/release/forel", FOREL_BINARY);
  const std::string script =
      std::string("cd '") + FOREL_SOURCE + "' && " + command + "\n";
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
