#pragma once

#include <QString>

#include <functional>
#include <memory>

struct input_event;
struct libevdev;

namespace llhook {

// One opened node under /dev/input, as the evdev source reads it: a descriptor to wait on
// and the events queued behind it. The source deals only with this, so tests can stand in
// nodes of their own where no input device exists.
class EvdevNode
{
public:
    enum class Read { Event, Again, Gone };

    virtual ~EvdevNode() = default;
    virtual int fd() const = 0;
    // The next event into `event`; Again when none is queued, Gone once the device went
    // away or failed (it will not deliver anything again).
    virtual Read next(input_event &event) = 0;
};

// Opens the node at `path`; null when this user may not read it or it is no keyboard or
// mouse.
using EvdevOpener = std::function<std::unique_ptr<EvdevNode>(const QString &path)>;

// The real opener: the device node read through libevdev.
std::unique_ptr<EvdevNode> openEvdevNode(const QString &path);

// Whether a device with these capabilities types keys or clicks buttons: a key of the main
// block or the left mouse button. Power buttons, lid switches, media remotes and game pads
// are left alone.
bool isKeyboardOrMouse(const libevdev *dev);

} // namespace llhook
