#include "platform/EvdevNode.h"

#include <QFile>

#include <libevdev/libevdev.h>

#include <fcntl.h>
#include <unistd.h>

namespace llhook {

namespace {

class LibevdevNode : public EvdevNode
{
public:
    LibevdevNode(int fd, libevdev *dev)
        : m_fd(fd), m_dev(dev)
    {
    }
    ~LibevdevNode() override
    {
        libevdev_free(m_dev);
        ::close(m_fd);
    }
    LibevdevNode(const LibevdevNode &) = delete;
    LibevdevNode &operator=(const LibevdevNode &) = delete;

    int fd() const override { return m_fd; }

    Read next(input_event &event) override
    {
        int rc = libevdev_next_event(m_dev, m_syncing ? LIBEVDEV_READ_FLAG_SYNC : LIBEVDEV_READ_FLAG_NORMAL, &event);
        if (m_syncing && rc != LIBEVDEV_READ_STATUS_SYNC) {
            m_syncing = false;
            rc = libevdev_next_event(m_dev, LIBEVDEV_READ_FLAG_NORMAL, &event);
        }
        // The kernel's buffer overflowed: the following events replay the state changes
        // that were lost.
        if (rc == LIBEVDEV_READ_STATUS_SYNC)
            m_syncing = true;
        if (rc == LIBEVDEV_READ_STATUS_SUCCESS || rc == LIBEVDEV_READ_STATUS_SYNC)
            return Read::Event;
        return rc == -EAGAIN ? Read::Again : Read::Gone;
    }

private:
    int m_fd;
    libevdev *m_dev;
    bool m_syncing = false;
};

} // namespace

bool isKeyboardOrMouse(const libevdev *dev)
{
    return libevdev_has_event_code(dev, EV_KEY, KEY_A) || libevdev_has_event_code(dev, EV_KEY, KEY_ENTER)
        || libevdev_has_event_code(dev, EV_KEY, BTN_LEFT);
}

std::unique_ptr<EvdevNode> openEvdevNode(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    libevdev *dev = nullptr;
    if (libevdev_new_from_fd(fd, &dev) < 0 || !isKeyboardOrMouse(dev)) {
        libevdev_free(dev);
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<LibevdevNode>(fd, dev);
}

} // namespace llhook
