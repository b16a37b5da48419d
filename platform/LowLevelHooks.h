#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

// Desktop-wide low-level key and mouse hooks. A hook procedure takes each event in the
// shape of the classic low-level hook structures (a message, a scan code with flags, a
// pointer position), whatever produced it; the Linux event sources below turn X11 or evdev
// events into that shape, so one translation table serves every source.
namespace llhook {

using LResult = qintptr;
using WParam = quintptr;
using LParam = qintptr;

constexpr int HC_ACTION = 0;
constexpr int WH_KEYBOARD_LL = 13;
constexpr int WH_MOUSE_LL = 14;

constexpr WParam WM_KEYDOWN = 0x0100;
constexpr WParam WM_KEYUP = 0x0101;
constexpr WParam WM_SYSKEYDOWN = 0x0104;
constexpr WParam WM_SYSKEYUP = 0x0105;

constexpr WParam WM_MOUSEMOVE = 0x0200;
constexpr WParam WM_LBUTTONDOWN = 0x0201;
constexpr WParam WM_LBUTTONUP = 0x0202;
constexpr WParam WM_LBUTTONDBLCLK = 0x0203;
constexpr WParam WM_RBUTTONDOWN = 0x0204;
constexpr WParam WM_RBUTTONUP = 0x0205;
constexpr WParam WM_RBUTTONDBLCLK = 0x0206;
constexpr WParam WM_MBUTTONDOWN = 0x0207;
constexpr WParam WM_MBUTTONUP = 0x0208;
constexpr WParam WM_MOUSEWHEEL = 0x020A;

// Flags of a key event.
constexpr quint32 LLKHF_EXTENDED = 0x01;
constexpr quint32 LLKHF_INJECTED = 0x10;
constexpr quint32 LLKHF_ALTDOWN = 0x20;
constexpr quint32 LLKHF_UP = 0x80;

struct KbdLLHookStruct
{
    quint32 vkCode = 0;
    quint32 scanCode = 0;
    quint32 flags = 0;
    quint32 time = 0;
    quintptr dwExtraInfo = 0;
};

struct Point
{
    qint32 x = 0;
    qint32 y = 0;
};

struct MsLLHookStruct
{
    Point pt;
    quint32 mouseData = 0;
    quint32 flags = 0;
    quint32 time = 0;
    quintptr dwExtraInfo = 0;
};

using HookProc = LResult (*)(int nCode, WParam wParam, LParam lParam);

struct HookRecord;
using HookHandle = HookRecord *;

// Installs a procedure for WH_KEYBOARD_LL or WH_MOUSE_LL at the head of that chain. Null
// when the type is unknown or no event source can run. Procedures are called on the thread
// that runs the event loop, from within it.
HookHandle setLowLevelHook(int idHook, HookProc proc);
// Removes an installed hook; false for a null or unknown handle. When no hook is left the
// event source stops.
bool unhookLowLevelHook(HookHandle hook);
// Passes the event to the hook installed before `hook` in its chain; 0 at the end of it.
LResult callNextHook(HookHandle hook, int nCode, WParam wParam, LParam lParam);

// What an event source calls for each event: runs the chain of that hook type.
LResult dispatchLowLevelEvent(int idHook, WParam wParam, LParam lParam);

// A running producer of events; it lives while at least one hook is installed.
class EventSource
{
public:
    virtual ~EventSource() = default;
};

// Where desktop-wide events come from.
enum class SourceKind { None, X11, Evdev };

// The order to try the sources in for a session. On Wayland XInput2 (through XWayland)
// sees only keys typed into X11 windows, so the input devices come first there; on X11
// XInput2 needs no rights and comes first. environment: the session's variables (tests
// pass their own); WAYLAND_DISPLAY or XDG_SESSION_TYPE=wayland mark a Wayland session.
QList<SourceKind> sourceOrder(const QHash<QString, QString> &environment);
QHash<QString, QString> sessionEnvironment();

// Opens the best event source available in sourceOrder(), or returns null and says once
// in the debug log that there is none. Tests replace it.
using EventSourceFactory = std::function<std::unique_ptr<EventSource>()>;
std::unique_ptr<EventSource> openDefaultEventSource();
// The kind of the running source (None when no hook is installed or a test's factory made
// it), and whether key capture covers the desktop: not when the only source is XInput2
// under Wayland, which misses every key typed into a Wayland window.
SourceKind runningSourceKind();
bool desktopKeyCapture();
void setEventSourceFactory(EventSourceFactory factory); // an empty one restores the default
bool eventSourceRunning();

} // namespace llhook
