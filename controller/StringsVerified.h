#pragma once

#include <atomic>

namespace keyloom {

// Whether the loaded language file's check code matched its strings. True at program
// start; every language load replaces it (GUI thread only), and the device link reads it
// before every transfer, on whichever thread the transfer runs. Keyboard transfers stop
// while it is false.
inline std::atomic<bool> stringsVerified{true};

// The device link's transfer gate (Hid_Thread::setTransferGate) for this check.
inline bool transfersAllowed()
{
    return stringsVerified.load();
}

} // namespace keyloom
