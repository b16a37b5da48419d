#pragma once

#include <memory>

class QThread;

// The thread the sound players decode and play on, so that a playing sound never wakes the
// interface thread (an audio output feeds its device from a timer every few milliseconds).
// Started when the first player needs it; ended (and waited for) when the last one lets go.
std::shared_ptr<QThread> soundThread();
