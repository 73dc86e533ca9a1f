// The data file parser on any bytes: no crash, no undefined behaviour, and
// what it gives keeps the rules: 1 to 100 values of 1 to 32767, or a fault
// with a printable message.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "input/datafile.h"

namespace {

void require(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte says whether the rest is the whole file or its start.
  const bool complete = data[0] & 1;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1,
                               size - 1);
  const rules::DataFile file = rules::parse_data(bytes, complete);
  if (file.faulty) {
    require(file.fault.line >= 0);
    for (char c : file.fault.what)
      require(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
    return 0;
  }
  require(complete);
  require(!file.values.empty() && file.values.size() <= 100);
  for (int16_t v : file.values) require(v >= 1 && v <= 32767);
  return 0;
}
