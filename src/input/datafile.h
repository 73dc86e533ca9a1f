// A data file's numbers, or the first fault in it, with its line. Pure:
// bytes in, values or a fault out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/clustering.h"
#include "core/point.h"

namespace rules {

// The most of a file that is read. A file of at most 100 numbers, with
// comments, is far smaller; the cap keeps an endless file or FIFO bounded.
constexpr std::size_t data_file_cap = 1 << 20;
constexpr std::size_t data_values_cap = nn;  // what the working list holds
constexpr int data_value_max = 32767;
constexpr int data_coordinate_max = PointTraits<Point>::most_range;

struct DataFault {
  int line;          // 1 and up; 0 when the fault is the file's as a whole
  std::string what;  // printable: nothing of the file reaches it raw
};

template <class P>
struct DataFileOf {
  std::vector<P> values;
  bool faulty = false;
  DataFault fault;
};
using DataFile = DataFileOf<int16_t>;

// Whole decimal numbers, 1 to 32767, an optional '+' before each,
// separated by white space, commas or semicolons; '#' starts a comment
// that runs to the end of its line; a UTF-8 byte-order mark at the start
// is skipped. complete: bytes is the whole file; otherwise it is the
// first data_file_cap bytes of a longer one, which is a fault unless an
// earlier one stands before it.
DataFile parse_data(std::string_view bytes, bool complete);

// The same for points of the plane: every line that holds a number holds
// two, x then y, each 1 to 9999.
DataFileOf<Point> parse_points(std::string_view bytes, bool complete);

}  // namespace rules
