// How one byte stream becomes lines and keys, over a scripted byte source:
// pipes and terminals, the Escape wait, Ctrl-D, keys left over at an
// entry, the line cap and endless escape sequences.
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "input/input.h"
#include "input/scan.h"

namespace {

using rules::Fetched;
using rules::InputQueue;

struct Chunk {
  Fetched kind;
  std::string bytes;
};

// Plays chunks; when they are used up, the input has ended.
class Chunks final : public rules::ByteSource {
 public:
  std::deque<Chunk> chunks;
  std::vector<int> timeouts;  // of every read, in order
  int discards = 0;

  Fetched read_some(char* into, std::size_t most, int timeout_ms,
                    std::size_t& got) override {
    timeouts.push_back(timeout_ms);
    if (chunks.empty()) return Fetched::ended;
    Chunk chunk = chunks.front();
    chunks.pop_front();
    EXPECT_LE(chunk.bytes.size(), most);
    got = chunk.bytes.copy(into, most);
    return chunk.kind;
  }
  void discard_typed_ahead() override {
    discards++;
    chunks.clear();
  }
  // What a terminal holds: the next chunk's bytes.
  std::size_t waiting() override {
    return chunks.empty() ? 0 : chunks.front().bytes.size();
  }
};

Chunk bytes(std::string text) { return {Fetched::bytes, std::move(text)}; }
const Chunk timed_out{Fetched::timed_out, ""};
const Chunk ended{Fetched::ended, ""};

class Input : public ::testing::Test {
 protected:
  std::string line() {
    std::string text;
    last_line_ok = queue().next_line(text);
    return text;
  }
  InputQueue& queue(bool terminal = false) {
    if (!queue_) queue_ = std::make_unique<InputQueue>(source, terminal);
    return *queue_;
  }

  Chunks source;
  bool last_line_ok = false;

 private:
  std::unique_ptr<InputQueue> queue_;
};

TEST_F(Input, LinesAndKeysShareOneStream) {
  source.chunks = {bytes("5\n1"), bytes("0\nkk0.5\n")};
  EXPECT_EQ(line(), "5\n");
  EXPECT_EQ(line(), "10\n");
  EXPECT_EQ(queue().next_key(), 'k');
  EXPECT_EQ(queue().next_key(), 'k');
  EXPECT_EQ(line(), "0.5\n");
}

// Where the input stands, in bytes: taken by lines and keys across the
// source's chunks, and there unread, held here or still at the source.
TEST_F(Input, CountsTheBytesTakenAndThoseThere) {
  source.chunks = {bytes("5\n\x1b[C"), bytes("\x1b[Ck"), bytes("x")};
  InputQueue& input = queue(true);
  EXPECT_EQ(input.taken(), 0u);
  EXPECT_EQ(line(), "5\n");
  EXPECT_EQ(input.taken(), 2u);
  EXPECT_EQ(input.there(), 3u + 4u);  // Right held, Right and k at the source
  EXPECT_EQ(input.next_named_key(-1).name, rules::KeyName::right);
  EXPECT_EQ(input.next_named_key(-1).name, rules::KeyName::right);
  EXPECT_EQ(input.taken(), 8u);
  EXPECT_EQ(input.there(), 1u + 1u);
  EXPECT_EQ(input.next_key(), 'k');
  EXPECT_EQ(input.taken(), 9u);
}

TEST_F(Input, APipeAtItsEndEndsForGood) {
  source.chunks = {bytes("7"), ended, bytes("8\n")};
  EXPECT_EQ(line(), "7");  // the last line, without its '\n'
  EXPECT_TRUE(last_line_ok);
  EXPECT_EQ(line(), "");
  EXPECT_FALSE(last_line_ok);
  EXPECT_EQ(queue().next_key(), 0);  // an ordinary key, at once
  EXPECT_EQ(source.chunks.size(), 1u);
}

// Ctrl-D at an entry ends that entry; the number reader then fails for the
// rest of the run, but key waits go on waiting for keys.
TEST_F(Input, CtrlDOnATerminalEndsOnlyTheEntry) {
  queue(true);
  source.chunks = {ended, bytes("q")};
  EXPECT_EQ(line(), "");
  EXPECT_FALSE(last_line_ok);
  EXPECT_EQ(queue().next_key(), 'q');
}

// Chunks as they arrive, and the keys they make: ESC alone is Escape once
// the wait is over, a sequence arriving in pieces is one key.
struct KeysCase {
  const char* name;
  bool terminal;
  std::vector<Chunk> chunks;
  std::vector<int> keys;
  std::vector<int> timeouts;  // of the reads, in order
};

class Keys : public Input, public ::testing::WithParamInterface<KeysCase> {};

TEST_P(Keys, ComeFromChunks) {
  const KeysCase& c = GetParam();
  queue(c.terminal);
  source.chunks = {c.chunks.begin(), c.chunks.end()};
  for (int key : c.keys) EXPECT_EQ(queue().next_key(), key);
  EXPECT_EQ(source.timeouts, c.timeouts);
}

constexpr int wait_ms = InputQueue::escape_wait_ms;

INSTANTIATE_TEST_SUITE_P(
    Scripts, Keys,
    ::testing::Values(KeysCase{"LoneEscapeOnceTheWaitIsOver",
                               true,
                               {bytes("\x1b"), timed_out, bytes("k")},
                               {rules::key_escape, 'k'},
                               {-1, wait_ms, -1}},
                      KeysCase{
                          "ASequenceInPieces",
                          true,
                          {bytes("\x1b"), bytes("["), bytes("1"), bytes("5~k")},
                          {0, 'k'},
                          {-1, wait_ms, wait_ms, wait_ms}},
                      KeysCase{"EscapeAtTheEndOfAPipe",
                               false,
                               {bytes("\x1b")},
                               {rules::key_escape},
                               {-1, wait_ms}}),
    [](const auto& info) { return std::string(info.param.name); });

// A wait with a time limit: no key in time is an ordinary key, and the
// limit is for the first byte only, so a sequence that starts in time is
// read whole and named.
TEST_F(Input, AKeyAwaitedForALimitedTime) {
  queue(true);
  source.chunks = {timed_out, bytes("\x1b["), bytes("5~"), bytes("b")};
  EXPECT_EQ(queue().next_named_key(200).code, 0);
  const rules::Key page_up = queue().next_named_key(200);
  EXPECT_EQ(page_up.name, rules::KeyName::page_up);
  EXPECT_EQ(page_up.code, 0);
  const rules::Key b = queue().next_named_key(200);
  EXPECT_EQ(b.code, 'b');
  EXPECT_EQ(b.name, rules::KeyName::other);
  EXPECT_EQ(source.timeouts, (std::vector<int>{200, 200, wait_ms, 200}));
}

// Piped input answers a wait as it comes: no time limit holds there.
TEST_F(Input, APipedKeyIsAwaitedWithoutALimit) {
  source.chunks = {bytes("k")};
  EXPECT_EQ(queue(false).next_named_key(200).code, 'k');
  EXPECT_EQ(source.timeouts, (std::vector<int>{-1}));
}

// Keys pressed once too often at a wait must not become the start of the
// next entry, where the user cannot see or erase them.
TEST_F(Input, ATerminalDropsKeysLeftFromWaitsWhenAnEntryStarts) {
  queue(true);
  source.chunks = {bytes("kk")};
  EXPECT_EQ(queue().next_key(), 'k');
  queue().start_entry();
  EXPECT_EQ(source.discards, 1);
  source.chunks = {bytes("0.5\n")};
  EXPECT_EQ(line(), "0.5\n");
}

TEST_F(Input, TextTypedBeforeTheFirstWaitReachesTheEntries) {
  queue(true);
  source.chunks = {bytes("20\n100\n")};
  queue().start_entry();
  EXPECT_EQ(line(), "20\n");
  queue().start_entry();  // the next entry, with no key wait between
  EXPECT_EQ(line(), "100\n");
  EXPECT_EQ(source.discards, 0);
}

TEST_F(Input, APipeKeepsEverything) {
  source.chunks = {bytes("kk0.5\n")};
  EXPECT_EQ(queue().next_key(), 'k');
  queue().start_entry();
  EXPECT_EQ(line(), "k0.5\n");
  EXPECT_EQ(source.discards, 0);
}

TEST_F(Input, ALongLineIsCutAndTheRestDropped) {
  const std::string block(InputQueue::block, 'x');
  for (int i = 0; i < 20; i++) source.chunks.push_back(bytes(block));
  source.chunks.push_back(bytes("x\n5\n"));
  EXPECT_EQ(line().size(), InputQueue::line_cap);
  EXPECT_EQ(line(), "5\n");
}

// ESC [ and 32 MB of parameter bytes: the first key is cut at the cap,
// and nothing piles up while the rest streams through as keys and lines.
TEST_F(Input, AnEndlessSequenceTakesConstantMemory) {
  class Endless final : public rules::ByteSource {
   public:
    std::size_t sent = 0, most_unread = 0;
    const InputQueue* queue = nullptr;
    Fetched read_some(char* into, std::size_t most, int,
                      std::size_t& got) override {
      most_unread = std::max(most_unread, queue->unread());
      if (sent >= (32u << 20)) return Fetched::ended;
      got = std::min(most, InputQueue::block);
      std::memset(into, '1', got);
      if (sent == 0) std::memcpy(into, "\x1b[", 2);
      sent += got;
      return Fetched::bytes;
    }
  } endless;
  InputQueue queue(endless, false);
  endless.queue = &queue;
  EXPECT_EQ(queue.next_key(), 0);
  EXPECT_EQ(queue.unread(), InputQueue::block - rules::key_sequence_cap);
  for (int i = 0; i < 1000; i++) EXPECT_EQ(queue.next_key(), '1');
  std::string line;
  EXPECT_TRUE(queue.next_line(line));  // the rest, up to the line cap
  EXPECT_EQ(line.size(), InputQueue::line_cap);
  EXPECT_EQ(endless.sent, 32u << 20);
  EXPECT_LE(endless.most_unread, InputQueue::block);
}

}  // namespace
