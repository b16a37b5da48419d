/*
 * Defines the process-wide transfer gate; it starts true until a language load replaces it.
 */
#include "device/StringsVerified.h"

namespace keyloom {

std::atomic<bool> stringsVerified{true};

} // namespace keyloom
