// The taxa that straight runs from one sample have taken, so that a run
// that comes to a taxon from a state met before takes it as it was taken
// then. A comparison runs every choice from the same sample 201 times,
// and most of those runs pass through the same few states.
//
// A taxon is a function of the live elements (always in the sample's
// order), its radius and its start index alone. The M it brings along
// changes nothing in it: its first pass never settles, whatever M was.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "core/clustering.h"

namespace rules {

// A set of the sample's elements, by their place in it.
struct ElementSet {
  static constexpr int words = (nn + 63) / 64;
  std::array<uint64_t, words> word{};

  static ElementSet first(int count) {
    ElementSet set;
    for (int w = 0; w < words; w++) {
      const int in_word = std::clamp(count - w * 64, 0, 64);
      set.word[w] = in_word == 64 ? ~uint64_t{0} : (uint64_t{1} << in_word) - 1;
    }
    return set;
  }
  void add(int e) { word[e / 64] |= uint64_t{1} << (e % 64); }
  void remove(const ElementSet& other) {
    for (int w = 0; w < words; w++) word[w] &= ~other.word[w];
  }
  // Each element, from the first.
  template <class Each>
  void for_each(Each&& each) const {
    for (int w = 0; w < words; w++)
      for (uint64_t bits = word[w]; bits != 0; bits &= bits - 1)
        each(w * 64 + std::countr_zero(bits));
  }
  // Word by word: the array's own comparison calls memcmp.
  bool operator==(const ElementSet& other) const {
    uint64_t differ = 0;
    for (int w = 0; w < words; w++) differ |= word[w] ^ other.word[w];
    return differ == 0;
  }
};

// The state a taxon starts from, and what it takes.
struct TaxonStart {
  ElementSet live;
  int16_t radius = 0;
  int16_t start = 0;  // the index into the live elements
  bool operator==(const TaxonStart&) const = default;
};
template <class P>
struct TaxonTakenOf {
  ElementSet members;
  int16_t count = 0;  // how many
  typename PointTraits<P>::Center center_of_weight{};
};

// The taxa met so far, in a table of fixed size; once it is three
// quarters full, it keeps no more, so that its memory stays bounded and a
// look-up short.
template <class P>
class TaxonMemoOf {
 public:
  static constexpr int slots = 4096;  // a power of 2

  const TaxonTakenOf<P>* find(const TaxonStart& key) const {
    for (int s = home_of(key);; s = (s + 1) % slots) {
      const Slot& slot = slot_[static_cast<std::size_t>(s)];
      if (!slot.used) return nullptr;
      if (slot.key == key) return &slot.taken;
    }
  }
  void keep(const TaxonStart& key, const TaxonTakenOf<P>& taken) {
    if (full()) return;
    int s = home_of(key);
    while (slot_[static_cast<std::size_t>(s)].used) s = (s + 1) % slots;
    slot_[static_cast<std::size_t>(s)] = {key, taken, true};
    kept_++;
  }
  int kept() const { return kept_; }
  bool full() const { return kept_ >= slots / 4 * 3; }

 private:
  struct Slot {
    TaxonStart key;
    TaxonTakenOf<P> taken;
    bool used = false;
  };
  static int home_of(const TaxonStart& key) {
    uint64_t h = key.live.word[0] ^ std::rotl(key.live.word[1], 29);
    h ^= uint64_t(uint16_t(key.radius)) << 32 | uint16_t(key.start);
    h *= 0x9E3779B97F4A7C15u;
    return static_cast<int>(h >> 52);  // the top 12 bits: 4096 slots
  }
  std::array<Slot, slots> slot_{};
  int kept_ = 0;
};
static_assert(TaxonMemoOf<int16_t>::slots == 1 << 12);

}  // namespace rules
