#include "platform/LowLevelHooks.h"

#include "platform/EvdevSource.h"
#include "platform/XInput2Source.h"

#include <QDebug>

#include <algorithm>
#include <vector>

namespace llhook {

struct HookRecord
{
    int idHook;
    HookProc proc;
};

namespace {

// Chains in calling order: the most recently installed hook first.
struct Chains
{
    std::vector<HookRecord *> keyboard;
    std::vector<HookRecord *> mouse;
    std::unique_ptr<EventSource> source;
    SourceKind kind = SourceKind::None;
    EventSourceFactory factory;

    std::vector<HookRecord *> *chain(int idHook)
    {
        if (idHook == WH_KEYBOARD_LL)
            return &keyboard;
        if (idHook == WH_MOUSE_LL)
            return &mouse;
        return nullptr;
    }
};

Chains &chains()
{
    static Chains instance;
    return instance;
}

} // namespace

namespace {

bool isWayland(const QHash<QString, QString> &environment)
{
    return !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty()
        || environment.value(QStringLiteral("XDG_SESSION_TYPE")) == QLatin1String("wayland");
}

std::unique_ptr<EventSource> openKind(SourceKind kind)
{
    return kind == SourceKind::X11 ? XInput2Source::open() : EvdevSource::open();
}

} // namespace

QList<SourceKind> sourceOrder(const QHash<QString, QString> &environment)
{
    if (isWayland(environment))
        return {SourceKind::Evdev, SourceKind::X11};
    return {SourceKind::X11, SourceKind::Evdev};
}

QHash<QString, QString> sessionEnvironment()
{
    QHash<QString, QString> environment;
    for (const char *name : {"WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "DISPLAY"})
        environment.insert(QString::fromLatin1(name), qEnvironmentVariable(name));
    return environment;
}

namespace {
std::unique_ptr<EventSource> openBest(SourceKind &kind)
{
    for (const SourceKind candidate : sourceOrder(sessionEnvironment())) {
        if (auto source = openKind(candidate)) {
            kind = candidate;
            return source;
        }
    }
    kind = SourceKind::None;
    // Said once: installing the keyboard and the mouse hook both ask for a source.
    static bool said = false;
    if (!said)
        qDebug("input: no X11 display with XInput2 and no readable input device; key and mouse capture is off");
    said = true;
    return nullptr;
}
} // namespace

std::unique_ptr<EventSource> openDefaultEventSource()
{
    SourceKind kind;
    return openBest(kind);
}

SourceKind runningSourceKind()
{
    return chains().source ? chains().kind : SourceKind::None;
}

bool desktopKeyCapture()
{
    const SourceKind kind = runningSourceKind();
    return kind == SourceKind::Evdev || (kind == SourceKind::X11 && !isWayland(sessionEnvironment()));
}

void setEventSourceFactory(EventSourceFactory factory)
{
    chains().factory = std::move(factory);
}

bool eventSourceRunning()
{
    return chains().source != nullptr;
}

HookHandle setLowLevelHook(int idHook, HookProc proc)
{
    Chains &c = chains();
    std::vector<HookRecord *> *chain = c.chain(idHook);
    if (!chain || !proc)
        return nullptr;
    if (!c.source) {
        if (c.factory) {
            c.source = c.factory();
            c.kind = SourceKind::None;
        } else {
            c.source = openBest(c.kind);
        }
        if (!c.source)
            return nullptr;
    }
    auto *record = new HookRecord{idHook, proc};
    chain->insert(chain->begin(), record);
    return record;
}

bool unhookLowLevelHook(HookHandle hook)
{
    if (!hook)
        return false;
    Chains &c = chains();
    for (auto *chain : {&c.keyboard, &c.mouse}) {
        const auto it = std::find(chain->begin(), chain->end(), hook);
        if (it == chain->end())
            continue;
        chain->erase(it);
        delete hook;
        if (c.keyboard.empty() && c.mouse.empty())
            c.source.reset();
        return true;
    }
    return false;
}

LResult callNextHook(HookHandle hook, int nCode, WParam wParam, LParam lParam)
{
    if (!hook)
        return 0;
    std::vector<HookRecord *> *chain = chains().chain(hook->idHook);
    if (!chain)
        return 0;
    auto it = std::find(chain->begin(), chain->end(), hook);
    if (it == chain->end() || ++it == chain->end())
        return 0;
    return (*it)->proc(nCode, wParam, lParam);
}

LResult dispatchLowLevelEvent(int idHook, WParam wParam, LParam lParam)
{
    std::vector<HookRecord *> *chain = chains().chain(idHook);
    if (!chain || chain->empty())
        return 0;
    return chain->front()->proc(HC_ACTION, wParam, lParam);
}

} // namespace llhook
