/*
 * Checks how sound files turn into clips of raw samples. WAVE bytes are built in memory by the
 * helpers below and passed to keyloom::readPlainWave. The decoder program's header-plus-samples
 * output goes through encodeDecodedSound and parseDecodedSound. The media player is also run end
 * to end, both with a separate decoder program and without one. Each *_data function lists rows
 * that its matching test fetches, and tests that touch shipped media first create a TestModules
 * fixture.
 */
#include "controller/MediaSoundPlayer.h"
#include "controller/SoundClip.h"
#include "controller/SoundDecoding.h"
#include "support/TestModules.h"

#include <QAudioBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QtEndian>
#include <QtTest>

namespace {

// Writes v as two little-endian bytes, the byte order of WAVE fields; e.g. 22050 is 0x5622 and
// gives the bytes 22 56.
QByteArray le16(quint16 v)
{
    QByteArray b(2, 0);
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray le32(quint32 v)
{
    QByteArray b(4, 0);
    qToLittleEndian(v, b.data());
    return b;
}

// Builds one RIFF chunk: a four-byte id, a 32-bit length and the body. When the body's length is
// odd, one zero pad byte follows that the length does not count, so the next chunk starts on an
// even offset; e.g. "abc" becomes 4+4+3+1 = 12 bytes. A non-negative declaredSize replaces the
// real length, letting a case claim more data than follows.
QByteArray chunk(const QByteArray &id, const QByteArray &body, qint64 declaredSize = -1)
{
    QByteArray c = id + le32(quint32(declaredSize < 0 ? body.size() : declaredSize)) + body;
    if (body.size() % 2)
        c += '\0';
    return c;
}

// A "fmt " chunk; `extensible` wraps the tag in the extensible header.
QByteArray fmt(quint16 tag, quint16 channels, quint32 rate, quint16 bits, quint16 blockAlign, bool extensible = false)
{
    // The sixteen-byte basic body holds tag, channels, rate, byte rate (rate times blockAlign),
    // block align and bits. With extensible, the tag field holds 0xfffe and the real tag moves
    // into the extension, which holds its size 22, the valid bits, a zero channel mask, and a
    // subformat made of the tag followed by fourteen bytes.
    QByteArray body = le16(extensible ? 0xfffe : tag) + le16(channels) + le32(rate)
        + le32(rate * blockAlign) + le16(blockAlign) + le16(bits);
    if (extensible)
        body += le16(22) + le16(bits) + le32(0) + le16(tag) + QByteArray(14, '\x01');
    return chunk("fmt ", body);
}

QByteArray riff(const QByteArray &chunks)
{
    // The RIFF length counts the four bytes of "WAVE" plus every chunk, but not the eight bytes of
    // its own id and length.
    return "RIFF" + le32(quint32(4 + chunks.size())) + "WAVE" + chunks;
}

// Reads this process's Linux memory map and looks for a mapped library whose path contains
// libgstreamer; false when the map cannot be opened.
bool gstreamerLoadedHere()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libgstreamer");
}

} // namespace

class tst_SoundDecoding : public QObject
{
    Q_OBJECT
private slots:
    void plainWave_data();
    void plainWave();
    void longSoundKeepsItsFirstPart();
    void decoderOutputRoundTrip();
    void decoderOutputRejected_data();
    void decoderOutputRejected();
    void decodedByTheProgram_data();
    void decodedByTheProgram();
    void decoderRunFindsItsModule_data();
    void decoderRunFindsItsModule();
};

void tst_SoundDecoding::plainWave_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("sampleFormat"); // QAudioFormat::Unknown: not read here
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("rate");
    QTest::addColumn<QByteArray>("samples");

    // Eight bytes make whole frames in every readable row: four 16-bit mono or 8-bit stereo
    // frames, two 32-bit mono or 16-bit stereo frames, or one float stereo frame. So each of those
    // rows expects all eight back.
    const QByteArray four("\x01\x02\x03\x04\x05\x06\x07\x08", 8);
    QTest::newRow("16-bit mono") << riff(fmt(1, 1, 22050, 16, 2) + chunk("data", four))
                                 << int(QAudioFormat::Int16) << 1 << 22050 << four;
    QTest::newRow("8-bit stereo") << riff(fmt(1, 2, 8000, 8, 2) + chunk("data", four))
                                  << int(QAudioFormat::UInt8) << 2 << 8000 << four;
    QTest::newRow("32-bit integer") << riff(fmt(1, 1, 48000, 32, 4) + chunk("data", four))
                                    << int(QAudioFormat::Int32) << 1 << 48000 << four;
    QTest::newRow("32-bit float") << riff(fmt(3, 2, 44100, 32, 8) + chunk("data", four))
                                  << int(QAudioFormat::Float) << 2 << 44100 << four;
    QTest::newRow("extensible 16-bit") << riff(fmt(1, 2, 44100, 16, 4, true) + chunk("data", four))
                                       << int(QAudioFormat::Int16) << 2 << 44100 << four;
    // Chunks before the samples, one of odd length (padded), are stepped over.
    QTest::newRow("odd chunk before the samples")
        << riff(chunk("LIST", "abc") + fmt(1, 1, 22050, 16, 2) + chunk("fact", le32(4)) + chunk("data", four))
        << int(QAudioFormat::Int16) << 1 << 22050 << four;
    // A length past the end (cut short, or written while streaming) reads whole frames.
    QTest::newRow("data length past the end")
        << riff(fmt(1, 2, 22050, 16, 4)).append("data").append(le32(0xffffffff)).append(four).append("\x09\x0a", 2)
        << int(QAudioFormat::Int16) << 2 << 22050 << four;

    // Rows with Unknown expect no clip, so their channel, rate and sample columns are never
    // compared.
    const QByteArray none;
    QTest::newRow("24-bit: for the decoder") << riff(fmt(1, 1, 22050, 24, 3) + chunk("data", four.left(6)))
                                             << int(QAudioFormat::Unknown) << 0 << 0 << none;
    QTest::newRow("compressed: for the decoder") << riff(fmt(2, 1, 22050, 4, 256) + chunk("data", four))
                                                 << int(QAudioFormat::Unknown) << 0 << 0 << none;
    // A block align of 2 disagrees with the 4 bytes a frame of two 16-bit channels needs.
    QTest::newRow("frame size does not match") << riff(fmt(1, 2, 22050, 16, 2) + chunk("data", four))
                                               << int(QAudioFormat::Unknown) << 0 << 0 << none;
    QTest::newRow("samples before the format") << riff(chunk("data", four) + fmt(1, 1, 22050, 16, 2))
                                               << int(QAudioFormat::Unknown) << 0 << 0 << none;
    QTest::newRow("no samples") << riff(fmt(1, 1, 22050, 16, 2) + chunk("data", QByteArray()))
                                << int(QAudioFormat::Unknown) << 0 << 0 << none;
    // Thirty bytes keep the 12-byte RIFF header, the 8-byte fmt header and only ten of its sixteen
    // body bytes.
    QTest::newRow("truncated format") << riff(fmt(1, 1, 22050, 16, 2)).left(30)
                                      << int(QAudioFormat::Unknown) << 0 << 0 << none;
    QTest::newRow("not a wave") << QByteArray("ID3\x03 an mp3 file") << int(QAudioFormat::Unknown) << 0 << 0 << none;
}

void tst_SoundDecoding::plainWave()
{
    QFETCH(QByteArray, file);
    QFETCH(int, sampleFormat);
    QFETCH(int, channels);
    QFETCH(int, rate);
    QFETCH(QByteArray, samples);
    const std::optional<SoundClip> clip = keyloom::readPlainWave(file);
    // A clip must exist exactly for the rows with a known sample format; its fields are compared
    // only then.
    QCOMPARE(clip.has_value(), sampleFormat != QAudioFormat::Unknown);
    if (!clip)
        return;
    QCOMPARE(int(clip->format.sampleFormat()), sampleFormat);
    QCOMPARE(clip->format.channelCount(), channels);
    QCOMPARE(clip->format.sampleRate(), rate);
    QCOMPARE(clip->pcm, samples);
}

void tst_SoundDecoding::decoderOutputRoundTrip()
{
    // The shipped start sound, read as it is and passed through the decoder program's output.
    TestModules modules;
    const std::optional<SoundClip> clip = keyloom::readPlainWave(modules.read("media/01.wav"));
    QVERIFY(clip);
    QCOMPARE(clip->format.sampleRate(), 22050);
    // The 44 bytes are 12 of RIFF header, 24 of plain format chunk and 8 of data chunk header, so
    // the shipped file is expected to hold no other chunks.
    QCOMPARE(clip->pcm.size(), modules.read("media/01.wav").size() - 44);
    // Encodes the clip the way the decoder program writes its output, then parses it back; format
    // and samples must be unchanged.
    const std::optional<SoundClip> back = keyloom::parseDecodedSound(keyloom::encodeDecodedSound(*clip));
    QVERIFY(back);
    QCOMPARE(back->format, clip->format);
    QCOMPARE(back->pcm, clip->pcm);
}

// A background file of any length would be held whole in memory: a long one keeps its first
// part, cut at a whole frame (three bytes here, which the limit is not a multiple of).
void tst_SoundDecoding::longSoundKeepsItsFirstPart()
{
    QAudioFormat format;
    format.setSampleRate(22050);
    format.setChannelCount(3);
    format.setSampleFormat(QAudioFormat::UInt8);
    // The largest whole number of three-byte frames within the limit; e.g. a limit of 1000 would
    // keep 999.
    const qsizetype held = keyloom::maxSoundBytes / 3 * 3;
    // The limit must not be a multiple of three, or the cut at a whole frame would go untested.
    QVERIFY(held != keyloom::maxSoundBytes);
    // Three hundred bytes over the limit, so both readers must drop some.
    QByteArray samples(keyloom::maxSoundBytes + 300, Qt::Uninitialized);
    for (qsizetype i = 0; i < samples.size(); ++i)
        samples[i] = char(i * 7 % 251);

    const std::optional<SoundClip> wave = keyloom::readPlainWave(riff(fmt(1, 3, 22050, 8, 3) + chunk("data", samples)));
    QVERIFY(wave);
    QCOMPARE(wave->pcm.size(), held);
    QVERIFY(wave->pcm == samples.left(held));

    // The decoder's buffers, 1 MB each: appended until full, then nothing more.
    SoundClip clip;
    // 349525 frames of three bytes is 1048575 bytes, one byte under a mebibyte and a whole number
    // of frames.
    const qsizetype step = 3 * 349525;
    qsizetype at = 0;
    bool wantsMore = true;
    // Stops once appendSamples returns false or the samples run out; the check after the loop
    // requires the first.
    while (wantsMore && at < samples.size()) {
        wantsMore = keyloom::appendSamples(clip, QAudioBuffer(samples.mid(at, step), format));
        at += step;
    }
    QVERIFY(!wantsMore);
    QCOMPARE(clip.pcm.size(), held);
    QVERIFY(clip.pcm == samples.left(held));
    // Once full, a further buffer is refused and adds nothing.
    QVERIFY(!keyloom::appendSamples(clip, QAudioBuffer(samples.left(3), format)));
    QCOMPARE(clip.pcm.size(), held);

    // Another format midway is not part of the sound.
    SoundClip mixed;
    QAudioFormat other = format;
    other.setChannelCount(1);
    QVERIFY(keyloom::appendSamples(mixed, QAudioBuffer(samples.left(6), format)));
    // The first buffer fixes the format. This one-channel buffer still returns true, so decoding
    // goes on, but its bytes are not added.
    QVERIFY(keyloom::appendSamples(mixed, QAudioBuffer(samples.left(4), other)));
    QCOMPARE(mixed.pcm, samples.left(6));
}

void tst_SoundDecoding::decoderOutputRejected_data()
{
    QTest::addColumn<QByteArray>("output");
    const QByteArray four("\x01\x02\x03\x04", 4);
    QTest::newRow("empty") << QByteArray();
    // Judging by the rows below, the header fields are rate, channels, a sample format code and
    // the number of sample bytes that follow. A header announcing zero bytes is rejected too.
    QTest::newRow("header only") << QByteArray("pcm 22050 1 2 0\n");
    QTest::newRow("no header") << four;
    // The decoder stopped half-way (crashed, was stopped): less than it announced.
    QTest::newRow("cut short") << QByteArray("pcm 22050 1 2 6\n") + four;
    // Bytes beyond the announced count reject the output rather than being ignored.
    QTest::newRow("more than announced") << QByteArray("pcm 22050 1 2 2\n") + four;
    QTest::newRow("not whole frames") << QByteArray("pcm 22050 2 2 3\n") + four.left(3);
    QTest::newRow("no length") << QByteArray("pcm 22050 1 2\n") + four;
    QTest::newRow("unknown sample format") << QByteArray("pcm 22050 1 9 4\n") + four;
    QTest::newRow("no channels") << QByteArray("pcm 22050 0 2 4\n") + four;
    QTest::newRow("rate not a number") << QByteArray("pcm fast 1 2 4\n") + four;
}

void tst_SoundDecoding::decoderOutputRejected()
{
    QFETCH(QByteArray, output);
    QVERIFY(!keyloom::parseDecodedSound(output));
}

void tst_SoundDecoding::decodedByTheProgram_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("minimumMs"); // -1: unplayable, never ends
    // Whether the media framework's library must be mapped in this process after the row; the row
    // that loads it is listed last, since it would break this check for any row after it.
    QTest::addColumn<bool>("gstreamerHere");
    // The shipped background loop (8 s, compressed) plays its whole length, and the media
    // framework's decoders never enter this process.
    QTest::newRow("compressed, by the program") << KEYLOOM_PATH << "media/00.mp3" << 7900 << false;
    QTest::newRow("not a sound, by the program") << KEYLOOM_PATH << "setting/apConfig.bin" << -1 << false;
    // Last, as it loads the decoders here: without its program the sound is decoded here.
    QTest::newRow("program missing: decoded here") << "/nonexistent/keyloom" << "media/00.mp3" << 7900 << true;
}

void tst_SoundDecoding::decodedByTheProgram()
{
    QFETCH(QString, program);
    QFETCH(QString, file);
    QFETCH(int, minimumMs);
    QFETCH(bool, gstreamerHere);
    TestModules modules;
    // Selects the external decoder program; a path that does not exist makes the player decode in
    // this process.
    keyloom::setSoundDecoderProgram(program);
    MediaSoundPlayer player;
    QSignalSpy finished(&player, &SoundPlayer::finished);
    player.setSource(QUrl::fromLocalFile(modules.path(file)));
    QElapsedTimer timer;
    timer.start();
    player.play();
    // Waits up to 30 s for playback to stop, whether by finishing or by failing.
    QTRY_VERIFY_WITH_TIMEOUT(!player.isPlaying(), 30000);
    if (minimumMs < 0) {
        // An unplayable file must stop without emitting finished; the short wait gives a late
        // signal time to arrive before counting.
        QTest::qWait(200);
        QCOMPARE(finished.size(), 0);
    } else {
        QCOMPARE(finished.size(), 1);
        // At least the sound's length must pass, which shows it played whole instead of ending
        // early; the message gives the measured milliseconds.
        QVERIFY2(timer.elapsed() >= minimumMs, qPrintable(QString::number(timer.elapsed())));
    }
    QCOMPARE(gstreamerLoadedHere(), gstreamerHere);
    // Resets the decoder program so later tests start without one.
    keyloom::setSoundDecoderProgram(QString());
}

void tst_SoundDecoding::decoderRunFindsItsModule_data()
{
    // Where the program and its sound module lie, below one folder; an empty module place:
    // no module.
    QTest::addColumn<QString>("programPlace");
    QTest::addColumn<QString>("modulePlace");
    QTest::addColumn<bool>("decodes");
    QTest::newRow("build tree: beside the program") << QString() << QString() << true;
    QTest::newRow("installed") << KEYLOOM_INSTALL_BINDIR << KEYLOOM_INSTALL_SOUND_MODULE_DIR << true;
    // "-" means no module is copied at all.
    QTest::newRow("installed without the module") << KEYLOOM_INSTALL_BINDIR << QString("-") << false;
    QTest::newRow("module in another folder") << KEYLOOM_INSTALL_BINDIR << KEYLOOM_INSTALL_BINDIR "/sound" << false;
}

void tst_SoundDecoding::decoderRunFindsItsModule()
{
    QFETCH(QString, programPlace);
    QFETCH(QString, modulePlace);
    QFETCH(bool, decodes);
    TestModules modules;
    QTemporaryDir root;
    QVERIFY(root.isValid());
    // Makes the folder root/place, where an empty place means root itself, and returns the path
    // there with file's name, or an empty string when the folder cannot be made. cleanPath removes
    // the trailing slash an empty place leaves.
    const auto placed = [&root](const QString &place, const QString &file) {
        const QDir folder(QDir::cleanPath(root.path() + "/" + place));
        return folder.mkpath(".") ? folder.filePath(QFileInfo(file).fileName()) : QString();
    };
    const QString program = placed(programPlace, KEYLOOM_PATH);
    // An empty result or a path outside the root fails here, before anything is copied.
    QVERIFY(program.startsWith(root.path() + "/"));
    QVERIFY(QFile::copy(KEYLOOM_PATH, program));
    if (modulePlace != "-") {
        const QString module = placed(modulePlace, KEYLOOM_SOUND_MODULE);
        QVERIFY(module.startsWith(root.path() + "/"));
        QVERIFY(QFile::copy(KEYLOOM_SOUND_MODULE, module));
    }

    QProcess run;
    // Its warning on standard error, not in the system's journal.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_FORCE_STDERR_LOGGING", "1");
    run.setProcessEnvironment(environment);
    // Runs the copied program in its decode mode on the shipped compressed loop; the decoded sound
    // arrives on standard output.
    run.start(program, {keyloom::decodeSoundOption, modules.path("media/00.mp3")});
    QVERIFY(run.waitForFinished(30000));
    QCOMPARE(run.exitStatus(), QProcess::NormalExit);
    const std::optional<SoundClip> clip = keyloom::parseDecodedSound(run.readAllStandardOutput());
    QCOMPARE(clip.has_value(), decodes);
    // Output that parses must go with exit code zero, and a run without its module must exit
    // nonzero.
    QCOMPARE(run.exitCode() == 0, decodes);
    if (decodes) {
        // The shipped background loop lasts 8 s.
        const qint64 bytesPerSecond = qint64(clip->format.bytesPerFrame()) * clip->format.sampleRate();
        QVERIFY2(clip->pcm.size() >= 7 * bytesPerSecond, qPrintable(QString::number(clip->pcm.size())));
    } else {
        QVERIFY(run.readAllStandardError().contains("no sound module"));
    }
}

QTEST_MAIN(tst_SoundDecoding)
#include "tst_sounddecoding.moc"
