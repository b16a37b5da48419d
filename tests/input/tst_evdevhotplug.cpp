#include "HookFixture.h"

#include "platform/EvdevNode.h"
#include "platform/EvdevSource.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <libevdev/libevdev.h>

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace llhook;

namespace {

// What a device reports it can send: (event type, code) pairs.
using Capabilities = std::vector<std::pair<unsigned, unsigned>>;

const Capabilities keyboard = {{EV_KEY, KEY_ESC}, {EV_KEY, KEY_A}, {EV_KEY, KEY_Z}, {EV_KEY, KEY_ENTER},
                               {EV_KEY, KEY_LEFTCTRL}, {EV_KEY, KEY_SPACE}, {EV_LED, LED_CAPSL}};
const Capabilities mouse = {{EV_KEY, BTN_LEFT}, {EV_KEY, BTN_RIGHT}, {EV_KEY, BTN_MIDDLE}, {EV_REL, REL_X},
                            {EV_REL, REL_Y}, {EV_REL, REL_WHEEL}};
const Capabilities powerButton = {{EV_KEY, KEY_POWER}};
const Capabilities lidSwitch = {{EV_SW, SW_LID}};

// A libevdev device description holding exactly these capabilities, as the kernel would
// report them for a real node.
libevdev *describe(const Capabilities &capabilities)
{
    libevdev *dev = libevdev_new();
    for (const auto &[type, code] : capabilities) {
        if (type == EV_ABS) {
            const input_absinfo range{0, 0, 1023, 0, 0, 1};
            libevdev_enable_event_code(dev, type, code, &range);
        } else {
            libevdev_enable_event_code(dev, type, code, nullptr);
        }
    }
    return dev;
}

// A scratch input folder whose device nodes are named pipes the test writes input_event
// records into, the records a kernel device node delivers. Its opener stands in for the
// libevdev one: it refuses a node the user may not read (modelled by a flag, since the
// suite may run as root and since changing a mode inside the folder would itself wake the
// folder's watcher), recognises the device by its capabilities with the real check, and
// opens a writer once the source holds the node, so closing that writer later is the
// unplug the source sees (end of data, like the kernel's "no such device").
class InputFolder
{
public:
    InputFolder() { QVERIFY(m_dir.isValid()); }
    ~InputFolder()
    {
        for (auto &[path, node] : m_nodes)
            if (node.writer >= 0)
                ::close(node.writer);
    }

    QString path() const { return m_dir.path(); }
    QString nodePath(const QString &name) const { return m_dir.filePath(name); }

    // Makes the node; `readable` false: udev has not yet given the user access.
    bool plug(const QString &name, const Capabilities &capabilities, bool readable = true)
    {
        const QString path = nodePath(name);
        if (::mkfifo(QFile::encodeName(path).constData(), 0600) != 0)
            return false;
        m_nodes[path] = Node{capabilities, readable};
        return true;
    }

    // Access arrives without any change to the folder.
    void grant(const QString &name) { m_nodes.at(nodePath(name)).readable = true; }

    void unplug(const QString &name)
    {
        const QString path = nodePath(name);
        Node &node = m_nodes.at(path);
        if (node.writer >= 0)
            ::close(node.writer);
        m_nodes.erase(path);
        QFile::remove(path);
    }

    // One key or button change followed by the report's end, as a device sends it.
    bool send(const QString &name, unsigned code, int value)
    {
        const auto it = m_nodes.find(nodePath(name));
        if (it == m_nodes.end() || it->second.writer < 0)
            return false;
        input_event events[2] = {};
        events[0].type = EV_KEY;
        events[0].code = code;
        events[0].value = value;
        events[1].type = EV_SYN;
        events[1].code = SYN_REPORT;
        return ::write(it->second.writer, events, sizeof events) == ssize_t(sizeof events);
    }

    // Nodes the source holds open right now.
    bool isOpen(const QString &name) const { return m_open.count(nodePath(name)) > 0; }
    int openCount() const { return int(m_open.size()); }
    // How often the source tried to open this node.
    int attempts(const QString &name) const
    {
        const auto it = m_attempts.find(nodePath(name));
        return it == m_attempts.end() ? 0 : it->second;
    }

    EvdevOpener opener()
    {
        return [this](const QString &path) { return open(path); };
    }

private:
    struct Node
    {
        Capabilities capabilities;
        bool readable = true;
        int writer = -1;
    };

    class PipeNode : public EvdevNode
    {
    public:
        PipeNode(InputFolder &folder, QString path, int fd)
            : m_folder(folder), m_path(std::move(path)), m_fd(fd)
        {
            ++m_folder.m_open[m_path];
        }
        ~PipeNode() override
        {
            ::close(m_fd);
            if (--m_folder.m_open[m_path] == 0)
                m_folder.m_open.erase(m_path);
        }
        PipeNode(const PipeNode &) = delete;
        PipeNode &operator=(const PipeNode &) = delete;

        int fd() const override { return m_fd; }
        Read next(input_event &event) override
        {
            const ssize_t n = ::read(m_fd, &event, sizeof event);
            if (n == ssize_t(sizeof event))
                return Read::Event;
            return n < 0 && errno == EAGAIN ? Read::Again : Read::Gone;
        }

    private:
        InputFolder &m_folder;
        QString m_path;
        int m_fd;
    };

    std::unique_ptr<EvdevNode> open(const QString &path)
    {
        ++m_attempts[path];
        const auto it = m_nodes.find(path);
        if (it == m_nodes.end() || !it->second.readable)
            return nullptr;
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return nullptr;
        libevdev *description = describe(it->second.capabilities);
        const bool wanted = isKeyboardOrMouse(description);
        libevdev_free(description);
        if (!wanted) {
            ::close(fd);
            return nullptr;
        }
        it->second.writer = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        return std::make_unique<PipeNode>(*this, path, fd);
    }

    QTemporaryDir m_dir;
    std::map<QString, Node> m_nodes;
    std::map<QString, int> m_open;
    std::map<QString, int> m_attempts;
};

// The built-in keyboard, there from the start (the source opens only with a device), and
// a node this user may never read: every scan tries it, so its attempts count the scans.
const QString builtIn = QStringLiteral("event0");
const QString locked = QStringLiteral("event1");

// Long enough for the scan on the folder's change and the later one for udev's access.
constexpr int hotplugWaitMs = 3000;

QList<KeyReport> pressAndRelease(quint8 usage)
{
    return {{usage, true, nullptr}, {usage, false, nullptr}};
}

} // namespace

class tst_EvdevHotplug : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void recognisesKeyboardsAndMice_data();
    void recognisesKeyboardsAndMice();
    void nodeAddedAfterStart_data();
    void nodeAddedAfterStart();
    void unpluggedNodeIsDropped_data();
    void unpluggedNodeIsDropped();
    void heldWhenUnpluggedIsReleased_data();
    void heldWhenUnpluggedIsReleased();

private:
    // Starts the capture on the folder's source, with the built-in keyboard and the locked
    // node in place.
    bool start();
    // Types `code` on the node and checks the capture reported `usage`.
    bool typesThrough(const QString &name, unsigned code, quint8 usage);

    std::unique_ptr<InputFolder> m_folder;
    std::unique_ptr<InputHook> m_hook;
};

void tst_EvdevHotplug::init()
{
    // Losing or adding a device is routine: it must not even warn.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    m_folder = std::make_unique<InputFolder>();
    InputFolder *folder = m_folder.get();
    setEventSourceFactory([folder] { return EvdevSource::open(folder->path(), folder->opener()); });
}

void tst_EvdevHotplug::cleanup()
{
    m_hook.reset(); // closes the source before its folder goes
    QVERIFY(!eventSourceRunning());
    QCOMPARE(m_folder->openCount(), 0);
    m_folder.reset();
    setEventSourceFactory({});
}

bool tst_EvdevHotplug::start()
{
    if (!m_folder->plug(builtIn, keyboard) || !m_folder->plug(locked, keyboard, false))
        return false;
    m_hook = std::make_unique<InputHook>();
    if (!m_hook->initInputHook(true))
        return false;
    resetReports();
    return m_folder->isOpen(builtIn) && !m_folder->isOpen(locked);
}

bool tst_EvdevHotplug::typesThrough(const QString &name, unsigned code, quint8 usage)
{
    keyReports().clear();
    if (!m_folder->send(name, code, 1) || !m_folder->send(name, code, 0))
        return false;
    return QTest::qWaitFor([&] { return keyReports().size() >= 2; }, hotplugWaitMs)
        && keyReports() == pressAndRelease(usage);
}

void tst_EvdevHotplug::recognisesKeyboardsAndMice_data()
{
    QTest::addColumn<Capabilities>("capabilities");
    QTest::addColumn<bool>("wanted");
    QTest::newRow("keyboard") << keyboard << true;
    QTest::newRow("mouse") << mouse << true;
    QTest::newRow("letters only") << Capabilities{{EV_KEY, KEY_A}} << true;
    QTest::newRow("Enter only (a macro pad)") << Capabilities{{EV_KEY, KEY_ENTER}} << true;
    QTest::newRow("left button only") << Capabilities{{EV_KEY, BTN_LEFT}} << true;
    QTest::newRow("touchpad") << Capabilities{{EV_KEY, BTN_LEFT}, {EV_KEY, BTN_TOUCH}, {EV_ABS, ABS_X}, {EV_ABS, ABS_Y}}
                              << true;
    QTest::newRow("power button") << powerButton << false;
    QTest::newRow("lid switch") << lidSwitch << false;
    QTest::newRow("media keys") << Capabilities{{EV_KEY, KEY_MUTE}, {EV_KEY, KEY_VOLUMEUP}, {EV_KEY, KEY_PLAYPAUSE}}
                                << false;
    QTest::newRow("game pad") << Capabilities{{EV_KEY, BTN_SOUTH}, {EV_KEY, BTN_EAST}, {EV_ABS, ABS_X}} << false;
    QTest::newRow("right button only") << Capabilities{{EV_KEY, BTN_RIGHT}} << false;
    QTest::newRow("relative motion only") << Capabilities{{EV_REL, REL_X}, {EV_REL, REL_Y}} << false;
    QTest::newRow("nothing") << Capabilities{} << false;
}

void tst_EvdevHotplug::recognisesKeyboardsAndMice()
{
    QFETCH(Capabilities, capabilities);
    QFETCH(bool, wanted);
    libevdev *dev = describe(capabilities);
    QCOMPARE(isKeyboardOrMouse(dev), wanted);
    libevdev_free(dev);
}

void tst_EvdevHotplug::nodeAddedAfterStart_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Capabilities>("capabilities");
    QTest::addColumn<bool>("readableAtOnce");
    QTest::addColumn<bool>("pickedUp");
    QTest::newRow("keyboard") << "event3" << keyboard << true << true;
    QTest::newRow("mouse") << "event4" << mouse << true << true;
    QTest::newRow("keyboard readable a moment later") << "event5" << keyboard << false << true;
    QTest::newRow("power button") << "event6" << powerButton << true << false;
    QTest::newRow("lid switch") << "event7" << lidSwitch << true << false;
    QTest::newRow("legacy mouse interface") << "mouse0" << mouse << true << false;
    QTest::newRow("joystick interface") << "js0" << keyboard << true << false;
}

void tst_EvdevHotplug::nodeAddedAfterStart()
{
    QFETCH(QString, name);
    QFETCH(Capabilities, capabilities);
    QFETCH(bool, readableAtOnce);
    QFETCH(bool, pickedUp);
    QVERIFY(start());

    const int scansBefore = m_folder->attempts(locked);
    QVERIFY(m_folder->plug(name, capabilities, readableAtOnce));
    if (!readableAtOnce) {
        // The scan on the node's arrival finds it locked; access then comes without any
        // change to the folder, so only the later scan can see it.
        QTRY_VERIFY_WITH_TIMEOUT(m_folder->attempts(locked) > scansBefore, hotplugWaitMs);
        QVERIFY(!m_folder->isOpen(name));
        QVERIFY(m_folder->attempts(name) >= 1);
        m_folder->grant(name);
    }

    if (!pickedUp) {
        // Both scans ran and passed it over; the built-in keyboard still types.
        QTRY_VERIFY_WITH_TIMEOUT(m_folder->attempts(locked) >= scansBefore + 2, hotplugWaitMs);
        QVERIFY(!m_folder->isOpen(name));
        QCOMPARE(m_folder->openCount(), 1);
        QVERIFY(typesThrough(builtIn, KEY_Z, 0x1D));
        return;
    }

    QTRY_VERIFY_WITH_TIMEOUT(m_folder->isOpen(name), hotplugWaitMs);
    if (capabilities == mouse) {
        mouseReports().clear();
        QVERIFY(m_folder->send(name, BTN_RIGHT, 1));
        QVERIFY(m_folder->send(name, BTN_RIGHT, 0));
        QTRY_COMPARE(mouseReports().size(), 2);
        QCOMPARE(mouseReports().at(0).button, InputHook::buttonRight);
        QVERIFY(mouseReports().at(0).isDown);
        QCOMPARE(mouseReports().at(1).button, InputHook::buttonRight);
        QVERIFY(!mouseReports().at(1).isDown);
    } else {
        QVERIFY(typesThrough(name, KEY_A, 0x04));
    }
    // Both devices type side by side.
    QVERIFY(typesThrough(builtIn, KEY_Z, 0x1D));
    QCOMPARE(m_folder->openCount(), 2);
}

void tst_EvdevHotplug::unpluggedNodeIsDropped_data()
{
    QTest::addColumn<QString>("unplugged");
    QTest::addColumn<QString>("remaining");
    QTest::newRow("one of two keyboards") << "event2" << builtIn;
    QTest::newRow("the only keyboard") << builtIn << QString();
}

void tst_EvdevHotplug::unpluggedNodeIsDropped()
{
    QFETCH(QString, unplugged);
    QFETCH(QString, remaining);
    if (unplugged != builtIn)
        QVERIFY(m_folder->plug(unplugged, keyboard));
    QVERIFY(start());
    QVERIFY(m_folder->isOpen(unplugged));
    QVERIFY(typesThrough(unplugged, KEY_A, 0x04));

    m_folder->unplug(unplugged);
    QTRY_VERIFY_WITH_TIMEOUT(!m_folder->isOpen(unplugged), hotplugWaitMs);
    QVERIFY(eventSourceRunning());
    if (!remaining.isEmpty())
        QVERIFY(typesThrough(remaining, KEY_Z, 0x1D));

    // The same node again is a new device: opened anew and read.
    QVERIFY(m_folder->plug(unplugged, keyboard));
    QTRY_VERIFY_WITH_TIMEOUT(m_folder->isOpen(unplugged), hotplugWaitMs);
    QVERIFY(typesThrough(unplugged, KEY_ENTER, 0x28));
    QCOMPARE(m_folder->openCount(), remaining.isEmpty() ? 1 : 2);
}

void tst_EvdevHotplug::heldWhenUnpluggedIsReleased_data()
{
    QTest::addColumn<Capabilities>("capabilities");
    QTest::addColumn<QList<int>>("held"); // evdev codes, in the order pressed
    QTest::addColumn<QList<int>>("releasedKeys"); // usages, in the order released
    QTest::addColumn<QList<int>>("releasedButtons");
    QTest::newRow("a key") << keyboard << QList<int>{KEY_A} << QList<int>{0x04} << QList<int>{};
    QTest::newRow("Ctrl+C: the key lifts before its modifier")
        << keyboard << QList<int>{KEY_LEFTCTRL, KEY_C} << QList<int>{0x06, 0xE0} << QList<int>{};
    QTest::newRow("Alt") << keyboard << QList<int>{KEY_LEFTALT} << QList<int>{0xE2} << QList<int>{};
    QTest::newRow("nothing held") << keyboard << QList<int>{} << QList<int>{} << QList<int>{};
    QTest::newRow("left button") << mouse << QList<int>{BTN_LEFT} << QList<int>{}
                                 << QList<int>{int(InputHook::buttonLeft)};
}

// The device's own releases never come: without made-up ones the capture (and a macro
// being recorded) would keep the key down for good.
void tst_EvdevHotplug::heldWhenUnpluggedIsReleased()
{
    QFETCH(Capabilities, capabilities);
    QFETCH(QList<int>, held);
    QFETCH(QList<int>, releasedKeys);
    QFETCH(QList<int>, releasedButtons);
    const QString name = QStringLiteral("event2");
    QVERIFY(start());
    QVERIFY(m_folder->plug(name, capabilities));
    QTRY_VERIFY_WITH_TIMEOUT(m_folder->isOpen(name), hotplugWaitMs);
    for (int code : held)
        QVERIFY(m_folder->send(name, unsigned(code), 1));
    QTRY_COMPARE_WITH_TIMEOUT(keyReports().size() + mouseReports().size(), qsizetype(held.size()), hotplugWaitMs);
    keyReports().clear();
    mouseReports().clear();

    m_folder->unplug(name);
    QTRY_VERIFY_WITH_TIMEOUT(!m_folder->isOpen(name), hotplugWaitMs);
    QList<int> keys;
    for (const KeyReport &report : keyReports()) {
        QVERIFY(!report.isDown);
        keys.append(report.usage);
    }
    QCOMPARE(keys, releasedKeys);
    QList<int> buttons;
    for (const MouseReport &report : mouseReports()) {
        QVERIFY(!report.isDown);
        buttons.append(report.button);
    }
    QCOMPARE(buttons, releasedButtons);
    // No modifier is left held: Print Screen on the built-in keyboard is itself, not Alt+SysRq.
    QVERIFY(typesThrough(builtIn, KEY_SYSRQ, 0x46));
}

QTEST_MAIN(tst_EvdevHotplug)
#include "tst_evdevhotplug.moc"
