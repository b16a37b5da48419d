#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QString>

#include <mutex>

// Every report that crosses the wire, in order, with a monotonic time stamp. Kept in
// memory for tests and the benchmark, and optionally written to a file as one JSON object
// per line: {"t_us": N, "pid": P, "kind": "feature-out", "data": "00 08 01 ..."}. Several
// processes may append to one file (each line is one write); pid tells them apart.
// Thread-safe.
class WireLog
{
public:
    enum class Kind { FeatureOut, FeatureIn, Output, Input, Event };

    struct Entry
    {
        qint64 tUs = 0;
        qint64 pid = 0; // the process that saw the report
        Kind kind = Kind::FeatureOut;
        QByteArray data;
    };

    WireLog();

    // Appends to the file (created if missing) from now on. False when it cannot be opened.
    bool setFile(const QString &path);
    // The in-memory copy can be turned off for long runs that only need the file.
    void setKeepEntries(bool keep);

    void record(Kind kind, const uchar *data, size_t length);

    QList<Entry> entries() const;
    void clear();

    static QString kindName(Kind kind);
    // "00 08 01": upper-case hex pairs separated by single spaces.
    static QString hex(const QByteArray &data);
    static QByteArray jsonLine(const Entry &entry);

private:
    mutable std::mutex m_lock;
    QElapsedTimer m_clock;
    QList<Entry> m_entries;
    QFile m_file;
    bool m_keep = true;
};
