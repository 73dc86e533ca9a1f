// The working state that the stages share for one run: the clustering's
// own state, and what the command line gave.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/clustering.h"

// A sample given instead of drawn (--data FILE): it answers the count and
// the Range.
template <class P>
struct GivenSampleOf {
  std::string name;  // the file's, printable
  std::vector<P> values;
};
using GivenSample = GivenSampleOf<int16_t>;

// The questions answered on the command line, each as given and as read,
// and the first taxon's radius when it is given.
template <class T>
struct Answer {
  std::string text;
  T value;
};
struct Answers {
  std::optional<Answer<int16_t>> count, range;
  std::optional<Answer<float>> coefficient;
  std::optional<int16_t> radius;
};

// main makes one and passes it to the stages; a fresh one is a fresh run.
// Over the kind of point: the line's values or the plane's points.
template <class P>
struct StateOf {
  rules::ClusteringOf<P> run;  // n, rz, d, r_min, M, the taxon table tac
  std::optional<GivenSampleOf<P>> given;
  Answers answers;
};
using State = StateOf<int16_t>;
using PlaneState = StateOf<rules::Point>;
