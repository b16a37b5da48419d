// Measures the keyboard hook procedure's cost per event, the work that sits in the path of
// every key of the desktop: table lookups, the repeat check and the callback. A second
// figure adds the Linux side (key code to scan code, the hook chain).
//   hookbench [events]   (default 10 000 000)
#include "input/InputHook.h"
#include "platform/LinuxEventShaper.h"
#include "platform/LowLevelHooks.h"

#include <QCoreApplication>

#include <linux/input-event-codes.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace llhook;

namespace {
volatile unsigned reported = 0;
void countKey(quint8 usage, bool, void *)
{
    reported = reported + usage;
}

struct NoSource : EventSource
{
};

template <typename F>
double nsPerEvent(long events, F &&run)
{
    const auto start = std::chrono::steady_clock::now();
    run();
    const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / double(events);
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const long events = argc > 1 ? std::atol(argv[1]) : 10'000'000;

    setEventSourceFactory([] { return std::make_unique<NoSource>(); });
    InputHook hook;
    if (!hook.initInputHook(true))
        return 1;
    InputHook::setKeyboardCallback(countKey, nullptr);

    // Typing: a mix of plain and extended keys, each pressed, repeated once, released.
    struct Key { quint32 scan; quint32 flags; };
    const std::vector<Key> keys = {{0x1E, 0}, {0x1F, 0}, {0x39, 0}, {0x1C, 0}, {0x1C, LLKHF_EXTENDED},
                                   {0x48, LLKHF_EXTENDED}, {0x2A, 0}, {0x02, 0}, {0x45, 0}, {0x5C, LLKHF_EXTENDED}};
    std::vector<std::pair<WParam, KbdLLHookStruct>> stream;
    for (const Key &key : keys) {
        for (WParam message : {WM_KEYDOWN, WM_KEYDOWN, WM_KEYUP}) {
            KbdLLHookStruct event;
            event.scanCode = key.scan;
            event.flags = key.flags | (message == WM_KEYUP ? LLKHF_UP : 0);
            stream.push_back({message, event});
        }
    }

    const double procedure = nsPerEvent(events, [&] {
        for (long i = 0; i < events; ++i) {
            auto &[message, event] = stream[size_t(i) % stream.size()];
            InputHook::keyboardProc(HC_ACTION, message, reinterpret_cast<LParam>(&event));
        }
    });

    LinuxEventShaper shaper;
    const unsigned linuxKeys[] = {KEY_A, KEY_S, KEY_SPACE, KEY_ENTER, KEY_KPENTER, KEY_UP, KEY_LEFTSHIFT, KEY_1};
    const double withLinuxSide = nsPerEvent(events, [&] {
        for (long i = 0; i < events; ++i)
            shaper.key(linuxKeys[(i / 2) % std::size(linuxKeys)], i % 2 == 0, 0);
    });

    std::printf("keyboard hook procedure: %.1f ns per event (%ld events)\n", procedure, events);
    std::printf("Linux key event through the hook chain: %.1f ns per event\n", withLinuxSide);
    return reported == 0;
}
