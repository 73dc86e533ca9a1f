// Looking back at pauses: which key does what at which page, held keys,
// the status line at every width, and the record of pages with its cap.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "pages/pages.h"
#include "pages/review.h"

namespace {

using rules::Key;
using rules::KeyName;
using rules::Turn;

// Keys that produce no character have 0 as their first member and are told apart by KeyName. The
// character rows further down pass 'b' or ' ' directly, which converts to a Key. The up key stands
// for named keys that have no role here, hence KeyName::other.
const Key left{0, KeyName::left}, right{0, KeyName::right},
    page_up{0, KeyName::page_up}, page_down{0, KeyName::page_down},
    home{0, KeyName::home}, end{0, KeyName::end}, up{0, KeyName::other};

// One key press with the state it meets. Positions are indexes: at is the page being shown, oldest
// the first page that can be shown, and live the waiting pause. When at equals live the user is at
// the live pause; when at is smaller he is looking back.
struct TurnCase {
  const char* name;
  Key key;
  std::size_t at, oldest, live;
  Turn::What what;
  // Rows that expect go_on or ignore put 0 here as a filler, because the test does not compare the
  // page for them.
  std::size_t page;  // for show
};

class Turns : public ::testing::TestWithParam<TurnCase> {};

TEST_P(Turns, LeadWhereTheKeysSay) {
  const TurnCase& c = GetParam();
  const Turn got = rules::turn(c.key, c.at, c.oldest, c.live);
  EXPECT_EQ(got.what, c.what);
  // A page number has meaning only in a show result, so a go_on or ignore result may carry
  // whatever page it likes without failing the row.
  if (c.what == Turn::show) {
    EXPECT_EQ(got.page, c.page);
  }
}

constexpr auto go_on = Turn::go_on;
constexpr auto ignore = Turn::ignore;
constexpr auto show = Turn::show;

// Five pages looked back at, 0 to 4, and the live pause 5; pages 0 and 1
// dropped in the rows with oldest 2.
INSTANTIATE_TEST_SUITE_P(
    Keys, Turns,
    ::testing::Values(
        // At the live pause: the back keys and Home look back, every
        // other key is the pause's own.
        TurnCase{"LiveLeft", left, 5, 0, 5, show, 4},
        TurnCase{"LivePageUp", page_up, 5, 0, 5, show, 4},
        TurnCase{"LiveB", 'b', 5, 0, 5, show, 4},
        TurnCase{"LiveHome", home, 5, 0, 5, show, 0},
        TurnCase{"LiveHomeAfterDrops", home, 5, 2, 5, show, 2},
        TurnCase{"LiveRight", right, 5, 0, 5, go_on, 0},
        TurnCase{"LivePageDown", page_down, 5, 0, 5, go_on, 0},
        TurnCase{"LiveEnd", end, 5, 0, 5, go_on, 0},
        TurnCase{"LiveSpace", ' ', 5, 0, 5, go_on, 0},
        TurnCase{"LiveF", 'f', 5, 0, 5, go_on, 0},
        TurnCase{"LiveEscape", 27, 5, 0, 5, go_on, 0},
        TurnCase{"LiveUp", up, 5, 0, 5, go_on, 0},
        TurnCase{"LiveCapitalB", 'B', 5, 0, 5, go_on, 0},
        // At the first pause there is nothing to look back at.
        TurnCase{"FirstPauseLeft", left, 0, 0, 0, ignore, 0},
        TurnCase{"FirstPauseHome", home, 0, 0, 0, ignore, 0},
        TurnCase{"FirstPauseB", 'b', 0, 0, 0, ignore, 0},
        TurnCase{"FirstPauseRight", right, 0, 0, 0, go_on, 0},
        TurnCase{"NothingWholeKeptLeft", left, 3, 3, 3, ignore, 0},
        // Looking back.
        TurnCase{"BackLeft", left, 2, 0, 5, show, 1},
        TurnCase{"BackPageUp", page_up, 2, 0, 5, show, 1},
        TurnCase{"BackB", 'b', 2, 0, 5, show, 1},
        TurnCase{"BackLeftAtTheFirstStays", left, 0, 0, 5, show, 0},
        TurnCase{"BackLeftAtTheOldestKeptStays", 'b', 2, 2, 5, show, 2},
        TurnCase{"BackRight", right, 2, 0, 5, show, 3},
        TurnCase{"BackPageDown", page_down, 2, 0, 5, show, 3},
        TurnCase{"BackF", 'f', 2, 0, 5, show, 3},
        TurnCase{"BackSpace", ' ', 2, 0, 5, show, 3},
        TurnCase{"BackRightAtTheNewestIsLive", right, 4, 0, 5, show, 5},
        TurnCase{"BackHome", home, 3, 0, 5, show, 0},
        TurnCase{"BackHomeAfterDrops", home, 3, 2, 5, show, 2},
        TurnCase{"BackEnd", end, 1, 0, 5, show, 5},
        TurnCase{"BackEnter", '\r', 1, 0, 5, show, 5},
        TurnCase{"BackEscape", 27, 1, 0, 5, show, 5},
        TurnCase{"BackUp", up, 1, 0, 5, show, 5},
        TurnCase{"BackK", 'k', 1, 0, 5, show, 5}),
    [](const auto& info) { return std::string(info.param.name); });

struct HeldCase {
  const char* name;
  Key key;
  bool forward_before;
  bool waiting;  // there already when the live pause was drawn
  int64_t ms;
  bool dropped;
};

class Held : public ::testing::TestWithParam<HeldCase> {};

TEST_P(Held, ForwardKeysCloseBehindAForwardKeyAreDropped) {
  const HeldCase& c = GetParam();
  EXPECT_EQ(rules::drop_held(c.key, c.forward_before, c.waiting, c.ms),
            c.dropped);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, Held,
    ::testing::Values(
        HeldCase{"HeldRight", right, true, false, 30, true},
        HeldCase{"HeldSpace", ' ', true, false, 249, true},
        HeldCase{"HeldPageDown", page_down, true, false, 0, true},
        HeldCase{"HeldF", 'f', true, false, 100, true},
        HeldCase{"RightAfterAWhile", right, true, false, 250, false},
        HeldCase{"RightWithNoneBefore", right, false, false, 30, false},
        HeldCase{"EscapeSoonAfter", 27, true, false, 30, false},
        HeldCase{"EndSoonAfter", end, true, false, 30, false},
        HeldCase{"LeftSoonAfter", left, true, false, 30, false},
        // A slow draw: what was there when it ended is of the same burst.
        HeldCase{"RightThereLongAfter", right, true, true, 900, true},
        HeldCase{"SpaceThereLongAfter", ' ', true, true, 5000, true},
        HeldCase{"RightThereWithNoneBefore", right, false, true, 900, false},
        HeldCase{"LeftThereLongAfter", left, true, true, 900, false},
        HeldCase{"KThereLongAfter", 'k', true, true, 900, false}),
    [](const auto& info) { return std::string(info.param.name); });

// This line is 66 characters long, and the last column must stay free, so it first fits at 67
// columns. At 66 it loses its last phrase, together with the comma before it.
const std::string whole =
    "Looking back: pause 5 of 12. Left: back, Right: forward, End: live";

// Pause and live are the numbers shown to the user, counted from 1, unlike the indexes in
// TurnCase. The flags first and oldest pick the remark after the numbers.
struct StatusCase {
  const char* name;
  long pause, live;
  bool first, oldest;
  int columns;
  std::string line;
};

class Status : public ::testing::TestWithParam<StatusCase> {};

TEST_P(Status, IsCutToWholePhrasesShortOfTheLastColumn) {
  const StatusCase& c = GetParam();
  EXPECT_EQ(rules::status_line(c.pause, c.live, c.first, c.oldest, c.columns),
            c.line);
}

INSTANTIATE_TEST_SUITE_P(
    Widths, Status,
    ::testing::Values(
        StatusCase{"Wide", 5, 12, false, false, 80, whole},
        StatusCase{"JustWideEnough", 5, 12, false, false, 67, whole},
        StatusCase{"OneShort", 5, 12, false, false, 66,
                   "Looking back: pause 5 of 12. Left: back, Right: forward"},
        StatusCase{"TwoPhrases", 5, 12, false, false, 40,
                   "Looking back: pause 5 of 12. Left: back"},
        StatusCase{"WhereOnly", 5, 12, false, false, 29,
                   "Looking back: pause 5 of 12."},
        StatusCase{"NameOnly", 5, 12, false, false, 28, "Looking back:"},
        StatusCase{"NameJustFits", 5, 12, false, false, 14, "Looking back:"},
        StatusCase{"TooNarrow", 5, 12, false, false, 13, ""},
        StatusCase{"NoWidth", 5, 12, false, false, 0, ""},
        StatusCase{"First", 1, 12, true, true, 80,
                   "Looking back: pause 1 of 12, the first. Left: back, "
                   "Right: forward, End: live"},
        StatusCase{"OldestKept", 40, 312, false, true, 80,
                   "Looking back: pause 40 of 312, the oldest kept. Left: "
                   "back, Right: forward"},
        StatusCase{"FirstNarrow", 1, 2, true, true, 40,
                   "Looking back: pause 1 of 2, the first."}),
    [](const auto& info) { return std::string(info.param.name); });

// At every width: a start of the whole line that ends where a phrase does.
TEST(Status, NeverReachesTheLastColumn) {
  // The longer remark and numbers make this 85 characters, so the loop below covers widths that
  // cut it as well as widths from 86 up that show it whole.
  const std::string all =
      "Looking back: pause 97 of 312, the oldest kept. Left: back, Right: "
      "forward, End: live";
  for (int columns = 0; columns <= 200; columns++) {
    const std::string line = rules::status_line(97, 312, false, true, columns);
    // The max covers width 0, where no length could be less than the width: there the line must be
    // empty, as at width 1.
    EXPECT_LT(static_cast<int>(line.size()), std::max(columns, 1)) << columns;
    EXPECT_EQ(all.compare(0, line.size(), line), 0) << line;
    if (!line.empty() && line.size() < all.size()) {
      // A cut line must drop the comma that joined it to the next phrase, and the character that
      // follows it in the full text must be a comma or a space. A cut inside a word fails the
      // second check.
      EXPECT_NE(line.back(), ',') << line;
      EXPECT_TRUE(all[line.size()] == ' ' || all[line.size()] == ',') << line;
    }
  }
}

// ---- The record ------------------------------------------------------------

using rules::PageRecord;
using rules::Source;

// The pieces of a wait, each as source:bytes.
std::vector<std::string> pieces_of(const rules::WaitRecord& wait) {
  std::vector<std::string> pieces;
  wait.for_each_piece([&](Source source, std::string_view bytes) {
    // The names are indexed by the value of Source, so their order must match the order of its
    // enumerators. A new source needs its name at the same position, or the lookup reads the wrong
    // entry or runs past the array.
    static const char* const names[] = {"dialogue", "echo", "typed", "listener",
                                        "clear"};
    // The bytes arrive as a view, so they are copied into a string that does not depend on the
    // record.
    pieces.push_back(std::string(names[static_cast<int>(source)]) + ":" +
                     std::string(bytes));
  });
  return pieces;
}

TEST(Record, KeepsEachWaitsPiecesWithTheirSources) {
  PageRecord record;
  record.add(Source::clear, "\f");
  record.add(Source::dialogue, "\nNumber: ");
  record.add(Source::echo, "7\n");
  record.add(Source::dialogue, "listed");
  // Neighbouring pieces from the same source are joined, so this and the line before come back as
  // the single piece "listed more".
  record.add(Source::dialogue, " more");
  record.add(Source::listener, "\n-- why");
  // Adding nothing leaves no trace: no empty dialogue piece appears after the listener's.
  record.add(Source::dialogue, "");
  const rules::WaitRecord& first = record.close_wait(true);
  EXPECT_EQ(first.number, 1);
  EXPECT_TRUE(first.prompted);
  EXPECT_EQ(
      pieces_of(first),
      (std::vector<std::string>{"clear:\f", "dialogue:\nNumber: ", "echo:7\n",
                                "dialogue:listed more", "listener:\n-- why"}));
  // Closing a wait with nothing added since the last one still makes a record, with the next
  // number and no bytes. Numbers therefore count waits, not output.
  const rules::WaitRecord& second = record.close_wait(false);
  EXPECT_EQ(second.number, 2);
  EXPECT_FALSE(second.prompted);
  EXPECT_TRUE(second.bytes.empty());
  EXPECT_EQ(record.waits(), 2);
  EXPECT_EQ(record.kept(), 2u);
}

// A record for a watcher alone keeps only the newest wait: each wait is
// whole, in its own pieces, however the one before it was; once told to
// keep older waits, it keeps them from there on.
TEST(Record, WithoutOlderWaitsKeepsTheNewestAlone) {
  PageRecord record(false);
  struct Wait {
    std::vector<std::pair<Source, std::string>> added;
    std::vector<std::string> pieces;
  };
  const std::vector<Wait> waits = {
      {{{Source::clear, "\f"},
        {Source::dialogue, "a long first wait"},
        {Source::listener, "+pic"}},
       {"clear:\f", "dialogue:a long first wait", "listener:+pic"}},
      {{{Source::dialogue, "b"}}, {"dialogue:b"}},
      {{}, {}},
      {{{Source::echo, "7\n"}, {Source::dialogue, "c"}, {Source::typed, "x\n"}},
       {"echo:7\n", "dialogue:c", "typed:x\n"}}};
  for (std::size_t i = 0; i < waits.size(); i++) {
    for (const auto& [source, bytes] : waits[i].added)
      record.add(source, bytes);
    const rules::WaitRecord& wait = record.close_wait(i % 2 == 0);
    EXPECT_EQ(pieces_of(wait), waits[i].pieces) << "wait " << i + 1;
    EXPECT_EQ(wait.number, static_cast<long>(i) + 1);
    EXPECT_EQ(wait.prompted, i % 2 == 0);
    EXPECT_TRUE(record.since_last_wait().bytes.empty());
    EXPECT_TRUE(record.since_last_wait().pieces.empty());
    ASSERT_EQ(record.kept(), 1u);
    EXPECT_EQ(&record.wait(0), &wait);
  }
  EXPECT_EQ(record.waits(), 4);
  record.keep_older_waits();
  record.add(Source::dialogue, "d");
  record.close_wait(true);
  record.add(Source::dialogue, "e");
  record.close_wait(true);
  ASSERT_EQ(record.kept(), 3u);
  EXPECT_EQ(record.wait(0).number, 4);
  EXPECT_EQ(record.wait(1).bytes, "d");
  EXPECT_EQ(record.wait(2).bytes, "e");
}

// A page is what was on the screen at its wait: since the last clear,
// over as many waits as it takes, without what nothing echoed.
TEST(Record, APageRunsFromTheLastClearToItsWait) {
  PageRecord record;
  record.add(Source::clear, "\f");
  record.add(Source::dialogue, "\nask ");
  // Typed bytes are stored in the wait but left out of its page, which is why page 0 reads "ask
  // one" without the 5.
  record.add(Source::typed, "5\n");
  record.add(Source::dialogue, "one");
  record.close_wait(true);
  record.add(Source::dialogue, "two");
  record.add(Source::listener, "+pic");
  record.close_wait(false);
  record.add(Source::dialogue, "three");
  // A clear in the middle of a wait cuts off what came before it, so "three" is missing from page
  // 2. It is the source that marks a clear: this one has other bytes than the first, and neither
  // shows up in a page.
  record.add(Source::clear, "\x1b[H\x1b[2J");
  record.add(Source::dialogue, "\nfour");
  record.close_wait(true);
  EXPECT_EQ(record.page(0), "\nask one");
  EXPECT_EQ(record.page(1), "\nask onetwo+pic");
  EXPECT_EQ(record.page(2), "\nfour");
  EXPECT_EQ(record.oldest_page(), 0u);
}

// Past the cap the oldest waits go; a page whose clear went with them is
// no longer whole, and the numbers stay.
TEST(Record, DropsTheOldestWaitsPastItsCap) {
  PageRecord record;
  const std::string screenful(10000, 'x');
  for (int i = 0; i < 300; i++) {
    // Every third wait starts with a clear, so waits 1, 4, 7 and so on begin a page and the two
    // after each of them build on it.
    if (i % 3 == 0) record.add(Source::clear, "\f");
    record.add(Source::dialogue, screenful);
    record.close_wait(true);
    EXPECT_LE(record.size(), PageRecord::cap);
  }
  EXPECT_EQ(record.waits(), 300);
  ASSERT_LT(record.kept(), 300u);
  // Dropping must also stop in time. A wait here holds at most 10001 bytes, so removing just
  // enough of them leaves the size well within 20000 of the cap.
  EXPECT_GT(record.size(), PageRecord::cap - 20000);
  const long first_kept = record.wait(0).number;
  // Indexes shift as waits are dropped, but numbers do not: with 100 waits kept, index 0 would
  // hold number 201.
  EXPECT_EQ(first_kept, 300 - static_cast<long>(record.kept()) + 1);
  const std::size_t oldest = record.oldest_page();
  // The oldest whole page must be a wait that has its own clear. At most two waits at the front
  // can have lost theirs, so its index is below 3.
  EXPECT_EQ((record.wait(oldest).number - 1) % 3, 0);
  EXPECT_LT(oldest, 3u);
  // The last clear came with i at 297, so the newest page holds the output of three waits.
  EXPECT_EQ(record.page(record.kept() - 1), std::string(3 * 10000, 'x'));
}

// What the record holds in memory, its books included: for each wait
// kept, and the one in the making, the wait's own, its bytes, and a Piece
// per change of source.
std::size_t held(const PageRecord& record) {
  const auto held_by = [](const rules::WaitRecord& wait) {
    return sizeof wait + wait.bytes.size() +
           wait.pieces.size() * sizeof(rules::Piece);
  };
  std::size_t bytes = held_by(record.since_last_wait());
  for (std::size_t i = 0; i < record.kept(); i++)
    bytes += held_by(record.wait(i));
  return bytes;
}

// The cap holds what the record takes, not only its bytes: waits of many
// short pieces, and many waits of nothing, are dropped as well.
TEST(Record, CountsItsBooksAgainstItsCap) {
  PageRecord pieces;
  for (int wait = 0; wait < 40; wait++) {
    for (int i = 0; i < 10000; i++)
      pieces.add(i % 2 ? Source::listener : Source::dialogue, "x");
    pieces.close_wait(true);
  }
  PageRecord empty;
  for (int wait = 0; wait < 100000; wait++) empty.close_wait(false);
  for (const PageRecord* record : {&pieces, &empty}) {
    EXPECT_LT(record->kept(), static_cast<std::size_t>(record->waits()));
    EXPECT_LE(held(*record), PageRecord::cap + sizeof(rules::WaitRecord));
  }
}

// The newest wait stays, however large: it is the page on the screen.
TEST(Record, KeepsTheNewestWaitWhateverItsSize) {
  PageRecord record;
  record.add(Source::clear, "\f");
  record.add(Source::dialogue, "small");
  record.close_wait(true);
  record.add(Source::clear, "\f");
  // This wait alone is over the cap, so the small one before it is dropped and the size stays
  // above the cap. The limit therefore binds the older waits, not the newest.
  record.add(Source::dialogue, std::string(PageRecord::cap + 1, 'y'));
  record.close_wait(true);
  ASSERT_EQ(record.kept(), 1u);
  EXPECT_EQ(record.wait(0).number, 2);
  EXPECT_EQ(record.oldest_page(), 0u);
  EXPECT_EQ(record.page(0).size(), PageRecord::cap + 1);
}

// What is typed at a wait's entries is kept up to typed_cap, however much
// comes; the program's own output after it is kept whole, and the next
// wait keeps its own typed lines again.
TEST(Record, KeepsWhatIsTypedAtAWaitWithinItsCap) {
  PageRecord record;
  record.add(Source::dialogue, "\nNumber of elements: ");
  for (int i = 0; i < 300000; i++) record.add(Source::typed, "\n");
  // Echoed input counts against the same limit as typed input. The newlines have used it up, so
  // "8\n" is missing from the expected bytes, while the dialogue after it is there in full.
  record.add(Source::echo, "8\n");
  record.add(Source::dialogue, "\nRange 1... ");
  const rules::WaitRecord& first = record.close_wait(true);
  EXPECT_EQ(first.bytes, "\nNumber of elements: " +
                             std::string(PageRecord::typed_cap, '\n') +
                             "\nRange 1... ");
  // Closing the wait starts the count afresh, so this echo is kept.
  record.add(Source::echo, "20\n");
  EXPECT_EQ(record.close_wait(true).bytes, "20\n");
}

// With nothing whole kept, there is no page to look back at.
TEST(Record, WithoutAKeptClearNoPageIsWhole) {
  PageRecord record;
  record.add(Source::clear, "\f");
  // The single clear belongs to the first wait, so the test needs enough output to push that wait
  // out. Were the cap large enough to hold all 200, page 0 would still be whole and the check
  // below would fail.
  for (int i = 0; i < 200; i++) {
    record.add(Source::dialogue, std::string(10000, 'z'));
    record.close_wait(true);
  }
  // One past the last index is how the record says that no page is whole, so a caller must compare
  // with kept() before using the result as an index.
  EXPECT_EQ(record.oldest_page(), record.kept());
}

}  // namespace
