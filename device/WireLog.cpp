#include "device/WireLog.h"

#include <QCoreApplication>

WireLog::WireLog()
{
    m_clock.start();
}

bool WireLog::setFile(const QString &path)
{
    std::unique_lock lock(m_lock);
    if (m_file.isOpen())
        m_file.close();
    m_file.setFileName(path);
    return m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
}

void WireLog::setKeepEntries(bool keep)
{
    std::unique_lock lock(m_lock);
    m_keep = keep;
}

void WireLog::record(Kind kind, const uchar *data, size_t length)
{
    Entry entry;
    entry.kind = kind;
    entry.pid = QCoreApplication::applicationPid();
    entry.data = QByteArray(reinterpret_cast<const char *>(data), qsizetype(length));
    std::unique_lock lock(m_lock);
    entry.tUs = m_clock.nsecsElapsed() / 1000;
    if (m_file.isOpen()) {
        m_file.write(jsonLine(entry));
        m_file.flush();
    }
    if (m_keep)
        m_entries.append(std::move(entry));
}

QList<WireLog::Entry> WireLog::entries() const
{
    std::unique_lock lock(m_lock);
    // A copy of its own: a list sharing its buffer with m_entries would be detached on the
    // caller's thread while a transfer appends on another, and Qt checks the sharing
    // without ordering the two.
    QList<Entry> copy = m_entries;
    copy.detach();
    return copy;
}

void WireLog::clear()
{
    std::unique_lock lock(m_lock);
    m_entries.clear();
}

QString WireLog::kindName(Kind kind)
{
    switch (kind) {
    case Kind::FeatureOut: return QStringLiteral("feature-out");
    case Kind::FeatureIn: return QStringLiteral("feature-in");
    case Kind::Output: return QStringLiteral("output");
    case Kind::Input: return QStringLiteral("input");
    case Kind::Event: return QStringLiteral("event");
    }
    return QString();
}

QString WireLog::hex(const QByteArray &data)
{
    return QString::fromLatin1(data.toHex(' ').toUpper());
}

QByteArray WireLog::jsonLine(const Entry &entry)
{
    return "{\"t_us\": " + QByteArray::number(entry.tUs) + ", \"pid\": " + QByteArray::number(entry.pid)
        + ", \"kind\": \"" + kindName(entry.kind).toLatin1()
        + "\", \"data\": \"" + hex(entry.data).toLatin1() + "\"}\n";
}
