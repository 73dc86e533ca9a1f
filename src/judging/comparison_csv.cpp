/*
 * Writes compared choices as CSV text, a header and then a row for each choice. It reads the same
 * measures as the text table but keeps six decimals and leaves an undefined figure empty rather
 * than "-". The fields of a row are gathered in header order and then joined.
 */
#include "judging/comparison_csv.h"

namespace rules {

namespace {

// A field as RFC 4180 has it: quoted, its quotes doubled, where it holds a
// comma, a quote or a line end.
std::string field(const std::string& text) {
  // Most text passes through unchanged; a value such as 5"x becomes "5""x".
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string figure(const std::optional<double>& value) {
  return value ? fixed_figure(*value, 6) : "";
}

}  // namespace

std::string comparison_csv(const std::vector<ComparedChoice>& choices,
                           Varied varied, uint32_t seed) {
  std::string text = varied == Varied::coefficient ? "coefficient" : "radius";
  text +=
      ",seed,tacsons,sizes,empty,left,sum_distances,wss,best_wss,silhouette,"
      "davies_bouldin,same,seeds,mean_ari\n";
  for (const ComparedChoice& c : choices) {
    const Measures& m = c.measures;
    std::string sizes;
    // Sizes are joined by spaces, not commas, so the list stays one field without quotes.
    for (const int members : m.sizes.members)
      sizes += (sizes.empty() ? "" : " ") + std::to_string(members);
    // Without start seeds, same and mean_ari would be a misleading 0, so both are left empty;
    // seeds itself still shows 0.
    const bool seeded = c.seeds > 0;
    // These fourteen fields must keep the order of the header's names.
    const std::string fields[] = {field(c.value),
                                  std::to_string(seed),
                                  std::to_string(m.sizes.members.size()),
                                  sizes,
                                  std::to_string(m.sizes.empty),
                                  std::to_string(m.sizes.left),
                                  figure(m.sum_distances),
                                  figure(m.wss),
                                  figure(m.best_wss),
                                  figure(m.silhouette),
                                  figure(m.davies_bouldin),
                                  seeded ? std::to_string(c.same) : "",
                                  std::to_string(c.seeds),
                                  seeded ? figure(c.mean_ari) : ""};
    for (const std::string& f : fields) text += f + ",";
    // The comma after the last field becomes the line end.
    text.back() = '\n';
  }
  return text;
}

}  // namespace rules
