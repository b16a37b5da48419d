#include "platform/XInput2Source.h"

#include <QByteArray>

// After Qt: the X11 headers define macros (None, Bool, KeyPress, ...) that clash with it.
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

namespace llhook {

namespace {
// The X server's key codes are the kernel's key codes plus 8.
constexpr int xKeycodeOffset = 8;
} // namespace

std::unique_ptr<EventSource> XInput2Source::open()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return nullptr;
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return nullptr;
    int opcode = 0, firstEvent = 0, firstError = 0;
    int major = 2, minor = 2;
    if (!XQueryExtension(display, "XInputExtension", &opcode, &firstEvent, &firstError)
        || XIQueryVersion(display, &major, &minor) != Success || major < 2) {
        XCloseDisplay(display);
        return nullptr;
    }

    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_RawKeyPress);
    XISetMask(bits, XI_RawKeyRelease);
    XISetMask(bits, XI_RawButtonPress);
    XISetMask(bits, XI_RawButtonRelease);
    // Master devices only: each physical event arrives once, not again from its slave.
    XIEventMask mask;
    mask.deviceid = XIAllMasterDevices;
    mask.mask_len = sizeof(bits);
    mask.mask = bits;
    XISelectEvents(display, DefaultRootWindow(display), &mask, 1);
    XSync(display, False);
    return std::unique_ptr<EventSource>(new XInput2Source(display, opcode));
}

XInput2Source::XInput2Source(_XDisplay *display, int xiOpcode)
    : m_display(display)
    , m_xiOpcode(xiOpcode)
    , m_notifier(ConnectionNumber(display), QSocketNotifier::Read)
{
    QObject::connect(&m_notifier, &QSocketNotifier::activated, [this] { readEvents(); });
    // Events may already wait in Xlib's queue from the set-up round trips.
    readEvents();
}

XInput2Source::~XInput2Source()
{
    m_notifier.setEnabled(false);
    XCloseDisplay(m_display);
}

void XInput2Source::readEvents()
{
    while (XPending(m_display) > 0) {
        XEvent event;
        XNextEvent(m_display, &event);
        XGenericEventCookie *cookie = &event.xcookie;
        if (cookie->type != GenericEvent || cookie->extension != m_xiOpcode
            || !XGetEventData(m_display, cookie))
            continue;
        const auto *raw = static_cast<const XIRawEvent *>(cookie->data);
        switch (cookie->evtype) {
        case XI_RawKeyPress:
        case XI_RawKeyRelease:
            if (raw->detail >= xKeycodeOffset)
                m_shaper.key(unsigned(raw->detail - xKeycodeOffset), cookie->evtype == XI_RawKeyPress, quint32(raw->time));
            break;
        case XI_RawButtonPress:
        case XI_RawButtonRelease:
            if (raw->detail >= 1 && raw->detail <= 3) {
                // Raw events carry no position: ask where the pointer is now.
                Window root = 0, child = 0;
                int rootX = 0, rootY = 0, winX = 0, winY = 0;
                unsigned int buttons = 0;
                XQueryPointer(m_display, DefaultRootWindow(m_display), &root, &child, &rootX, &rootY,
                              &winX, &winY, &buttons);
                m_shaper.button(unsigned(raw->detail), cookie->evtype == XI_RawButtonPress,
                                QPoint(rootX, rootY), quint32(raw->time));
            }
            break;
        default:
            break;
        }
        XFreeEventData(m_display, cookie);
    }
}

} // namespace llhook
