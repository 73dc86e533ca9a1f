#include "pages/pages.h"

#include <utility>

namespace rules {

std::size_t PageRecord::size_of(const WaitRecord& wait) {
  return sizeof wait + wait.bytes.size() + wait.pieces.size() * sizeof(Piece);
}

void PageRecord::add(Source source, std::string_view bytes) {
  if (source == Source::typed || source == Source::echo) {
    bytes = bytes.substr(0, typed_cap - typed_in_open_);
    typed_in_open_ += bytes.size();
  }
  if (bytes.empty()) return;
  open_.bytes += bytes;
  if (!open_.pieces.empty() && open_.pieces.back().source == source)
    open_.pieces.back().end = open_.bytes.size();
  else
    open_.pieces.push_back({source, open_.bytes.size()});
}

const WaitRecord& PageRecord::close_wait(bool prompted) {
  open_.number = ++closed_;
  open_.prompted = prompted;
  typed_in_open_ = 0;
  if (!older_waits_ && !waits_.empty()) return replace_newest();
  closed_size_ += size_of(open_);
  waits_.push_back(std::exchange(open_, WaitRecord{}));
  // The next wait is most likely about as long as this one: room for that
  // at once, rather than growing to it from nothing.
  const WaitRecord& closed = waits_.back();
  open_.bytes.reserve(closed.bytes.size());
  open_.pieces.reserve(closed.pieces.size());
  // The newest is kept whatever its size: it is the page on the screen.
  while (closed_size_ > cap && waits_.size() > 1) {
    closed_size_ -= size_of(waits_.front());
    waits_.pop_front();
    dropped_ = true;
  }
  return waits_.back();
}

// The wait before goes, and what it held makes room for the next one.
const WaitRecord& PageRecord::replace_newest() {
  WaitRecord& newest = waits_.back();
  std::swap(newest, open_);
  open_.number = 0;
  open_.prompted = true;
  open_.bytes.clear();
  open_.pieces.clear();
  closed_size_ = size_of(newest);
  dropped_ = true;
  return newest;
}

namespace {

bool has_clear(const WaitRecord& wait) {
  for (const Piece& piece : wait.pieces)
    if (piece.source == Source::clear) return true;
  return false;
}

}  // namespace

std::size_t PageRecord::oldest_page() const {
  if (!dropped_) return 0;
  for (std::size_t i = 0; i < waits_.size(); i++)
    if (has_clear(waits_[i])) return i;
  return waits_.size();
}

std::string PageRecord::page(std::size_t i) const {
  // Back from wait i to the last clear, then forward again.
  std::size_t first = i;
  while (first > 0 && !has_clear(waits_[first])) first--;
  std::string shown;
  for (std::size_t w = first; w <= i; w++) {
    waits_[w].for_each_piece([&](Source source, std::string_view bytes) {
      if (source == Source::clear)
        shown.clear();
      else if (source != Source::typed)
        shown += bytes;
    });
  }
  return shown;
}

}  // namespace rules
