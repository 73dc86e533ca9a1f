/*
 * Holds the one list of unowned listener pointers that tell walks in order; a listener must
 * outlive its entry.
 */
#include "listeners/events.h"

namespace events {

namespace detail {
std::vector<Listener*>& listeners() {
  static std::vector<Listener*> all;
  return all;
}
}  // namespace detail

void add_listener(Listener& listener) {
  detail::listeners().push_back(&listener);
}

void remove_listeners() { detail::listeners().clear(); }

}  // namespace events
