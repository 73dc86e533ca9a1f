// The README's transcripts are the program's: every block that starts with
// a "$ ... | forel ..." command is run, and its output must be the rest of
// the block.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct Transcript {
  std::string command;
  std::string output;
};

std::vector<Transcript> transcripts(const std::string& readme) {
  std::vector<Transcript> found;
  const std::string fence = "```\n";
  for (std::size_t at = readme.find(fence + "$ "); at != std::string::npos;
       at = readme.find(fence + "$ ", at + 1)) {
    const std::size_t command = at + fence.size() + 2;
    const std::size_t body = readme.find('\n', command) + 1;
    const std::size_t end = readme.find("\n" + fence, body - 1);
    if (end == std::string::npos) break;
    const std::string line = readme.substr(command, body - 1 - command);
    if (line.find("| forel ") == std::string::npos) continue;
    found.push_back({line, readme.substr(body, end + 1 - body)});
  }
  return found;
}

std::string run_shell(std::string command) {
  const std::string program = "| forel ";
  command.replace(command.find(program), program.size(), "| " FOREL_BINARY " ");
  FILE* pipe = popen(command.c_str(), "r");
  std::string output;
  char buf[4096];
  for (std::size_t got; pipe && (got = fread(buf, 1, sizeof buf, pipe)) > 0;)
    output.append(buf, got);
  if (pipe) pclose(pipe);
  return output;
}

TEST(Readme, TranscriptsMatchTheProgram) {
  std::ifstream file(FOREL_README);
  std::stringstream text;
  text << file.rdbuf();
  const std::vector<Transcript> found = transcripts(text.str());
  ASSERT_FALSE(found.empty());
  for (const Transcript& t : found) {
    std::string output = run_shell(t.command);
    // The closing fence needs a line of its own.
    if (output.empty() || output.back() != '\n') output += '\n';
    EXPECT_EQ(output, t.output) << t.command;
  }
}

}  // namespace
