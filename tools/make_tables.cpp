// Writes the C++ source of the tables in core/tables.h to standard output,
// from the functions that form their entries. Run when the program is built.
#include <cstdio>

#include "core/derived.h"
#include "core/tables.h"

namespace {

// Hexadecimal float literals read back as exactly the float written.
void write_entry(float value, int column) {
  std::printf("%af,%s", static_cast<double>(value),
              column % 4 == 3 ? "\n" : " ");
}

}  // namespace

int main() {
  using rules::tables::most_count;
  std::printf("// Made by tools/make_tables.cpp; do not edit.\n");
  std::printf("#include \"core/tables.h\"\n\nnamespace rules::tables {\n\n");
  std::printf("const float weights[most_count + 1] = {\n0,\n");
  for (int32_t count = 1; count <= most_count; count++)
    write_entry(rules::weight_through_log(count), count - 1);
  std::printf("};\n\nconst float range_means[most_count] = {\n");
  for (int32_t rz = 0; rz < most_count; rz++)
    write_entry(rules::range_mean_summed(static_cast<int16_t>(rz)), rz);
  std::printf("};\n\n}  // namespace rules::tables\n");
  return std::ferror(stdout) || std::fflush(stdout) != 0 ? 1 : 0;
}
