// The record of what went out, wait by wait: the bytes sent since the wait
// before, where each came from, and where the screen was cleared. A page is
// what was on the screen at a wait: everything since the last clear before
// it. Pure: the console fills it, and whoever reads it draws nothing.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace rules {

// Where bytes of the output came from.
enum class Source : unsigned char {
  dialogue,  // the stages' own text, an answer given as an option among it
  echo,      // a line typed at an entry, as the terminal echoed it
  typed,     // a line read at an entry that nothing echoed: not on a screen
  listener,  // what a listener added: pictures, explanations
  clear,     // a clear of the screen, as it was sent
};

// The bytes of one source that a wait's bytes hold up to end, from the
// end of the piece before.
struct Piece {
  Source source;
  std::size_t end;
};

// One wait, and what went out since the wait before it (since the start,
// for the first).
struct WaitRecord {
  long number = 0;       // 1 for the run's first wait; kept once older go
  bool prompted = true;  // a prompted wait, or a listing's silent pause
  std::string bytes;     // in order, every source's
  std::vector<Piece> pieces;

  // f(source, bytes) for each piece, in order.
  template <class F>
  void for_each_piece(F f) const {
    std::size_t from = 0;
    for (const Piece& piece : pieces) {
      f(piece.source, std::string_view(bytes).substr(from, piece.end - from));
      from = piece.end;
    }
  }
};

class PageRecord {
 public:
  // What is kept at most, but for the newest wait, which stays whatever its
  // size: it is the page on the screen. Past it the oldest waits go.
  static constexpr std::size_t cap = 1 << 20;
  // What a wait keeps of the lines typed at its entries, echoed or not:
  // the program's own output is bounded by the program, and what is typed
  // is not (a pipe of empty lines before a number).
  static constexpr std::size_t typed_cap = cap / 4;

  // older_waits: whether the waits before the newest are kept, within the
  // cap, to look back at; without, each goes as the next one comes, and
  // its room is the next wait's in the making.
  explicit PageRecord(bool older_waits = true) : older_waits_(older_waits) {}
  void keep_older_waits() { older_waits_ = true; }

  // Bytes of source, after what came before them; typed or echoed bytes
  // past the wait's typed_cap are left out.
  void add(Source source, std::string_view bytes);
  // A wait comes now: what came since the last one is its own. Returns it.
  const WaitRecord& close_wait(bool prompted);

  // What has come since the last wait, which the next wait will hold;
  // its number and kind are not known yet.
  const WaitRecord& since_last_wait() const { return open_; }

  // The waits kept, oldest first, and how many there have been.
  std::size_t kept() const { return waits_.size(); }
  const WaitRecord& wait(std::size_t i) const { return waits_[i]; }
  long waits() const { return closed_; }
  // What is kept, in bytes, the books included.
  std::size_t size() const { return closed_size_ + size_of(open_); }

  // The oldest kept wait whose page is whole: its clear is still kept, or
  // nothing has been dropped. kept() when there is none.
  std::size_t oldest_page() const;
  // The page of kept wait i, as it was on the screen: its bytes after the
  // clear, typed lines that nothing echoed left out. Whole only from
  // oldest_page() on.
  std::string page(std::size_t i) const;

 private:
  static std::size_t size_of(const WaitRecord& wait);
  const WaitRecord& replace_newest();

  std::deque<WaitRecord> waits_;
  WaitRecord open_;  // what came since the last wait
  std::size_t typed_in_open_ = 0;
  long closed_ = 0;
  bool dropped_ = false;
  std::size_t closed_size_ = 0;  // of the waits kept
  bool older_waits_;
};

}  // namespace rules
