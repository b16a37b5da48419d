// keyloomctl killed with SIGKILL at random moments while it saves profiles, macros, the
// application configuration and the virtual keyboard's state: afterwards every file parses
// and holds either its old or its new content, and the next run works as usual.
//
// KEYLOOM_KILL_ROUNDS (default 200) and KEYLOOM_KILL_SEED (default 14) vary the run.
#include "SettingsFiles.h"

#include "controller/ProfileKeys.h"
#include "support/TestModules.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QtTest>

#include <algorithm>
#include <functional>

using namespace keyloom;

namespace {

using settingsFiles::Content;

// The files that keyloomctl writes, relative path -> bytes. Only a file whose bytes
// changed is parsed again.
using Snapshot = QMap<QString, QByteArray>;

// Missing key: value gives an empty list whose value(0) is an empty text, so the result is 0.
int expectedTotal(const Content &content)
{
    return content.value(QStringLiteral("common/total")).value(0).toInt();
}

} // namespace

class tst_KilledWrites : public QObject
{
    Q_OBJECT
private slots:
    void everyFileOldOrNewAfterKill();

private:
    Snapshot snapshot() const;
    bool parse(const QByteArray &bytes, Content &content) const;
    // Runs keyloomctl and kills it after killAfterMs; true when it was killed mid-run.
    bool runAndKill(const QStringList &arguments, const QByteArray &input, int killAfterMs, bool &timedOut);

    std::unique_ptr<TestModules> modules;
    QString scratch;
};

// Collects the configuration file, the ten profile files and every macro file that exists.
Snapshot tst_KilledWrites::snapshot() const
{
    Snapshot snap;
    QStringList files{QStringLiteral("setting/apConfig.bin")};
    for (int p = 1; p <= 10; ++p)
        files << QStringLiteral("setting/p%1.bin").arg(p);
    for (const QString &name : QDir(modules->path("macro")).entryList({"*.bin"}, QDir::Files))
        files << QStringLiteral("macro/") + name;
    // Absent files are left out, so a file appearing or disappearing changes the key set.
    for (const QString &file : files)
        if (QFileInfo::exists(modules->path(file)))
            snap.insert(file, modules->read(file));
    return snap;
}

bool tst_KilledWrites::parse(const QByteArray &bytes, Content &content) const
{
    // The bytes go to a fixed scratch name first; settingsFiles::read then copies them under a
    // fresh name, so no cached earlier parse is reused.
    const QString copy = scratch + QStringLiteral("/content.bin");
    QFile::remove(copy);
    QFile file(copy);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    file.close();
    return settingsFiles::read(copy, scratch, content);
}

bool tst_KilledWrites::runAndKill(const QStringList &arguments, const QByteArray &input, int killAfterMs,
                                  bool &timedOut)
{
    QProcess process;
    process.start(QStringLiteral(KEYLOOMCTL_PATH), QStringList{"--modules", modules->path("").chopped(1)} + arguments);
    // A start taking over 60 s counts as timed out, so the caller fails instead of counting a
    // kill.
    timedOut = !process.waitForStarted(60000);
    if (timedOut)
        return false;
    process.write(input);
    process.closeWriteChannel();
    // Finishing within killAfterMs means the run completed unkilled, so false.
    if (process.waitForFinished(killAfterMs))
        return false;
    process.kill(); // SIGKILL
    timedOut = !process.waitForFinished(60000);
    // True only when the kill landed: the process ended within 60 s with a crash exit, which
    // SIGKILL produces.
    return !timedOut && process.exitStatus() == QProcess::CrashExit;
}

void tst_KilledWrites::everyFileOldOrNewAfterKill()
{
    modules = std::make_unique<TestModules>();
    QVERIFY(modules->isValid());
    scratch = modules->base() + QStringLiteral("/scratch");
    QVERIFY(QDir().mkpath(scratch));
    const QString stateFile = modules->base() + QStringLiteral("/keyboard.json");
    const QString keyboard = QStringLiteral("--virtual-keyboard=") + stateFile;
    // Every profile starts as the factory one, so each write changes a real file.
    for (int p = 1; p <= 10; ++p)
        QVERIFY(modules->write(QStringLiteral("setting/p%1.bin").arg(p), modules->read("setting/pD.bin")));

    const int rounds = qEnvironmentVariableIsSet("KEYLOOM_KILL_ROUNDS")
        ? qEnvironmentVariableIntValue("KEYLOOM_KILL_ROUNDS") : 200;
    const quint32 seed = qEnvironmentVariableIsSet("KEYLOOM_KILL_SEED")
        ? quint32(qEnvironmentVariableIntValue("KEYLOOM_KILL_SEED")) : 14u;
    QRandomGenerator random(seed);

    // How long a whole save takes here and now: kills are spread over that span. Measured
    // again now and then, since the machine's load changes under a long run.
    const auto measureSpan = [&]() -> int {
        QList<qint64> spans;
        for (int i = 0; i < 3; ++i) {
            QElapsedTimer clock;
            clock.start();
            bool timedOut = false;
            // A full led save with a 60 s limit, so it runs to the end; only its wall time is
            // kept.
            runAndKill({keyboard, "led", "1", "2", "3", "4", "5", "6", "7"}, {}, 60000, timedOut);
            if (timedOut)
                return -1;
            spans << clock.elapsed();
        }
        std::sort(spans.begin(), spans.end());
        // Median of three runs times 1.5, plus 1: runs of 100, 120 and 400 ms give 120 * 3 / 2 + 1
        // = 181, so kills fall between 0 and 180 ms.
        return int(spans.at(1) * 3 / 2) + 1;
    };
    int span = measureSpan();
    QVERIFY(span > 0);

    // One write per kind: what it runs, and the content it must leave in the file it names.
    struct Write
    {
        QStringList arguments;
        QByteArray input;
        QString file;
        std::function<Content(Content)> newContent;
    };
    // The 0-based currentProfile in the state file names the target, so 2 gives p3.bin; an
    // unreadable file gives p1.bin.
    const auto profileFile = [&] {
        QFile file(stateFile);
        int current = 0;
        if (file.open(QIODevice::ReadOnly))
            current = QJsonDocument::fromJson(file.readAll()).object().value("currentProfile").toInt();
        return QStringLiteral("setting/p%1.bin").arg(current + 1);
    };
    const auto randomWrite = [&]() -> Write {
        // Six equally likely kinds, cases 0 to 5, with case 5 handled by default.
        switch (random.bounded(6)) {
        case 0: {
            QStringList values;
            for (int i = 0; i < 7; ++i)
                values << QString::number(random.bounded(256));
            // The expected content is the old one with the seven values under the ledType key.
            return {QStringList{keyboard, "led"} + values, {}, profileFile(), [values](Content c) {
                        c.insert(profileKeys::ledType, values);
                        return c;
                    }};
        }
        case 1: {
            QStringList values;
            for (int i = 0; i < 21; ++i)
                values << QString::number(random.bounded(256));
            // Same as the led case with 21 values under the color key.
            return {QStringList{keyboard, "colors"} + values, {}, profileFile(), [values](Content c) {
                        c.insert(profileKeys::color, values);
                        return c;
                    }};
        }
        case 2: {
            const int position = random.bounded(128);
            // Positions 0 to 127 and codes 1 to 255; the expected key holds the code and 0.
            const int code = random.bounded(1, 0x100);
            return {{keyboard, "keymap", "set", QString::number(position), QString::number(code)},
                    {},
                    profileFile(),
                    [position, code](Content c) {
                        c.insert(profileKeys::keydefine(0, position), {QString::number(code), "0"});
                        return c;
                    }};
        }
        case 3: {
            // Names run from Macro. 001 to Macro. 029, padded to three digits.
            const QString name = QStringLiteral("Macro. %1").arg(random.bounded(1, 30), 3, 10, QLatin1Char('0'));
            QStringList lines;
            const int count = random.bounded(1, 8);
            for (int i = 0; i < count; ++i)
                lines << (i % 2 ? QStringLiteral("%1   [Delay]").arg(random.bounded(1, 5000))
                                : QStringLiteral("B    [Down]"));
            // The macro text goes in on standard input, one line per step, ending with a newline.
            return {{keyboard, "macro", "save", name},
                    lines.join('\n').toUtf8() + '\n',
                    "macro/" + name + ".bin",
                    [lines](Content c) {
                        // A save replaces every earlier macro/ key; the expected file holds
                        // config/total plus one macro/i key per line.
                        for (const QString &key : c.keys())
                            if (key.startsWith("macro/"))
                                c.remove(key);
                        c.insert("config/total", {QString::number(lines.size())});
                        for (int i = 0; i < lines.size(); ++i)
                            c.insert(QStringLiteral("macro/%1").arg(i), {lines.at(i)});
                        return c;
                    }};
        }
        case 4: {
            const int index = random.bounded(32);
            const QString value = QString::number(random.bounded(1000));
            // Passes no keyboard state file: this writes only apConfig.bin.
            return {{"config", "set", QString::number(index), value},
                    {},
                    "setting/apConfig.bin",
                    [index, value](Content c) {
                        c.insert(QStringLiteral("common/%1").arg(index), {value});
                        // total grows to cover the highest index set: index 7 with a total of 3
                        // makes it 8, while a lower index leaves it.
                        c.insert("common/total", {QString::number(qMax(expectedTotal(c), index + 1))});
                        return c;
                    }};
        }
        default:
            // Writes only the keyboard's state file.
            return {{keyboard, "profile", QString::number(random.bounded(10))}, {}, QString(), nullptr};
        }
    };

    int killed = 0, keptOld = 0, tookNew = 0;
    // Every starting file must parse before any kill.
    Snapshot before = snapshot();
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        Content content;
        QVERIFY2(parse(it.value(), content), qPrintable(it.key()));
    }
    for (int round = 0; round < rounds; ++round) {
        // Every 25 rounds span is measured again, and before is taken anew because the measuring
        // runs write a led save into the current profile.
        if (round > 0 && round % 25 == 0) {
            span = measureSpan();
            QVERIFY(span > 0);
            before = snapshot();
        }
        const Write write = randomWrite();
        // The kill moment lies between 0 and span - 1 ms.
        const int killAfter = random.bounded(span);
        bool timedOut = false;
        killed += runAndKill(write.arguments, write.input, killAfter, timedOut) ? 1 : 0;
        QVERIFY2(!timedOut, qPrintable(write.arguments.join(' ')));
        const QString what = QStringLiteral("round %1 (%2, killed after %3 ms)")
                                 .arg(round).arg(write.arguments.join(' ')).arg(killAfter);

        const Snapshot after = snapshot();
        // No file appears or goes: a half-written copy never takes a real file's name.
        QCOMPARE(after.keys(), before.keys());
        for (auto it = after.cbegin(); it != after.cend(); ++it) {
            // An unchanged file counts as keeping its old content only when it is the file this
            // round writes.
            if (it.value() == before.value(it.key())) {
                keptOld += it.key() == write.file ? 1 : 0;
                continue;
            }
            Content old, now;
            QVERIFY2(parse(it.value(), now), qPrintable(what + ": " + it.key() + " does not parse"));
            QVERIFY(parse(before.value(it.key()), old));
            // The key test comes first, so a null newContent, as for the profile switch with no
            // file, is never called; any changed file other than the one written fails here.
            QVERIFY2(it.key() == write.file && now == write.newContent(old),
                     qPrintable(what + ": " + it.key() + " holds neither its old nor its new content"));
            ++tookNew;
        }
        // The next round compares against what is on disk now.
        before = after;
        // The keyboard's state file is always whole.
        QFile state(stateFile);
        if (state.exists()) {
            QVERIFY(state.open(QIODevice::ReadOnly));
            QJsonParseError error;
            const QJsonDocument document = QJsonDocument::fromJson(state.readAll(), &error);
            QVERIFY2(error.error == QJsonParseError::NoError && document.object().contains("profiles"),
                     qPrintable(what + ": the keyboard's state file does not parse"));
        }
    }
    qInfo("%d rounds (seed %u, kills spread over the last %d ms): %d killed mid-run, %d files kept their old "
          "content, %d took their new one",
          rounds, seed, span, killed, keptOld, tookNew);
    // Otherwise the run tested nothing: kills must land both before and after the write.
    QVERIFY(killed > 0);
    // keptOld counts rounds whose target stayed the same and tookNew the files that changed; both
    // must happen.
    QVERIFY(keptOld > 0);
    QVERIFY(tookNew > 0);

    // The next run after all those kills works as usual (no stale lock holds it up).
    bool timedOut = false;
    // With a 60 s limit the run must finish by itself, so runAndKill returns false.
    QVERIFY(!runAndKill({keyboard, "led", "9", "8", "7", "6", "5", "4", "3"}, {}, 60000, timedOut));
    QVERIFY(!timedOut);
    Content content;
    // Read through a fresh copy, so no cached parse can hide the last write.
    QVERIFY(settingsFiles::read(modules->path(profileFile()), scratch, content));
    QCOMPARE(content.value(profileKeys::ledType), QStringList({"9", "8", "7", "6", "5", "4", "3"}));
}

QTEST_GUILESS_MAIN(tst_KilledWrites)
#include "tst_killedwrites.moc"
