// --plot and --color: each view drawn on the number line, or in the plane
// as a square field with its circle, with the path of the taxon's passes
// so far, and the report's picture of the partition.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "core/arithmetic.h"
#include "core/clustering.h"
#include "listeners/events.h"
#include "pictures/plane_plot.h"
#include "pictures/plot.h"

namespace listeners {

class Pictures final : public events::Listener {
 public:
  // braille: the plane's circles in braille, else ASCII.
  explicit Pictures(bool colour, bool braille = true);

  void heard(const events::TaxonStarted& event) override;
  void heard(const events::ViewShown& event) override;
  void heard(const events::Reported& event) override;
  void heard(const events::ChoicesRun& event) override;
  void heard(const events::PlaneTaxonStarted& event) override;
  void heard(const events::PlaneViewShown& event) override;
  void heard(const events::PlanePassDone& event) override;
  void heard(const events::PlaneTaxonTaken& event) override;
  void heard(const events::PlaneReported& event) override;
  void heard(const events::PlaneChoicesRun& event) override;

 private:
  void show(std::span<const rules::Line> lines);
  // The plane's field: its rows, by the window where there is one.
  rules::FieldStyle field_style(int listed, bool whole_range) const;

  const bool colour_;
  const bool braille_;
  // The centers of the taxon's passes, the last few, oldest first.
  int16_t path_[rules::history_passes] = {};
  std::size_t path_size_ = 0;
  // The plane's: the points of a picture, axis by axis; the path; and
  // each taxon's last circle, for the report.
  int16_t xs_[rules::nn] = {}, ys_[rules::nn] = {};
  int16_t path_x_[rules::plane_history + 1] = {};
  int16_t path_y_[rules::plane_history + 1] = {};
  std::size_t plane_path_size_ = 0;
  rules::Point last_center_;
  std::vector<rules::PlaneCircle> circles_;
  // The picture, in lines and then as it goes out, their room kept.
  rules::Picture picture_;
  std::string text_;
  // The plane's field, cell by cell, its room kept as the picture's is.
  rules::FieldCells field_cells_;
};

}  // namespace listeners
