// --plot and --color: each view drawn on the number line, with the path of
// the taxon's passes so far, and the report's picture of the partition.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "listeners/events.h"
#include "pictures/plot.h"

namespace listeners {

class Pictures final : public events::Listener {
 public:
  explicit Pictures(bool colour);

  void heard(const events::TaxonStarted& event) override;
  void heard(const events::ViewShown& event) override;
  void heard(const events::Reported& event) override;
  void heard(const events::ChoicesRun& event) override;

 private:
  void show(std::span<const rules::Line> lines);

  const bool colour_;
  // The centers of the taxon's passes, the last few, oldest first.
  int16_t path_[rules::history_passes] = {};
  std::size_t path_size_ = 0;
  // The picture, in lines and then as it goes out, their room kept.
  rules::Picture picture_;
  std::string text_;
};

}  // namespace listeners
