#pragma once

#include <atomic>

namespace keyloom {

// Process-wide gate of every keyboard transfer: true at start, replaced by each language
// load with the result of its check. Written on the GUI thread, read by transfers on any
// thread.
extern std::atomic<bool> stringsVerified;

} // namespace keyloom
