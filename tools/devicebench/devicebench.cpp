// devicebench [--runs N] [--reads N] [--trace]
//
// Against the VirtualKeyboard, runs a full apply (key matrix halves 1 and 2, seven colours,
// one user picture of four blocks, lighting type) and prints its median time, the floor
// that the 8 ms pause after every output report imposes, and their ratio; then the median
// round trip of the lighting read (0x88).
#include "device/DevInfo.h"
#include "device/DeviceBackend.h"
#include "device/Hid_Thread.h"
#include "device/VirtualKeyboard.h"
#include "device/WireLog.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Takes the vector by value, so sorting leaves the caller's samples alone. An odd count gives the
// middle value; an even count averages the two middle ones, e.g. {3, 1, 2, 5} sorts to {1, 2, 3,
// 5} and gives (2 + 3) / 2 = 2.5. Both callers pass at least one value because runs and reads are
// clamped to 1.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Counts only entries of kind Output; feature reports and their answers are left out, because the
// pause floor is charged per output report.
int outputReports(const WireLog &log)
{
    const QList<WireLog::Entry> entries = log.entries();
    return int(std::count_if(entries.begin(), entries.end(),
                             [](const WireLog::Entry &e) { return e.kind == WireLog::Kind::Output; }));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption runsOption("runs", "Full applies to time.", "N", "20");
    const QCommandLineOption readsOption("reads", "Reads (0x88) to time.", "N", "2000");
    const QCommandLineOption traceOption("trace", "Print the gaps (us) between the reports of every apply; "
                                                  "F marks a command report.");
    parser.addOption(runsOption);
    parser.addOption(readsOption);
    parser.addOption(traceOption);
    parser.process(app);
    // toInt yields 0 for text it cannot parse, and the clamp turns that into 1, so "--runs abc"
    // times a single apply.
    const int runs = std::max(1, parser.value(runsOption).toInt());
    const int reads = std::max(1, parser.value(readsOption).toInt());

    // The virtual keyboard is installed as the device backend before findDevices runs; the
    // benchmark relies on this order to aim the link at it.
    auto keyboard = std::make_shared<VirtualKeyboard>();
    keyloom::setDeviceBackend(keyboard);
    Hid_Thread hid;
    hid.findDevices(DevInfo::read());

    // Test data: half1 counts up 0..127, half2 counts down 255..128, and picture block b holds i *
    // (b + 3) cut to a byte, e.g. block 1 at i = 100 gives 400, stored as 144. The colours are
    // 0..63, since i & 63 equals i below 64.
    uchar half1[128], half2[128], colours[64], picture[4][128];
    for (int i = 0; i < 128; ++i) {
        half1[i] = uchar(i);
        half2[i] = uchar(255 - i);
        for (int b = 0; b < 4; ++b)
            picture[b][i] = uchar(i * (b + 3));
    }
    for (int i = 0; i < 64; ++i)
        colours[i] = uchar(i & 63);

    std::vector<double> applyMs;
    int reportsPerApply = 0;
    for (int run = 0; run < runs; ++run) {
        // The log is cleared at the start of each run, so the report count and trace below cover
        // this apply only.
        keyboard->wireLog().clear();
        QElapsedTimer clock;
        clock.start();
        hid.hid_0CH_SetKeyMatrix_1(half1);
        hid.hid_0DH_SetKeyMatrix_2(half2);
        hid.hid_30H_SetSevenColor(colours);
        for (uchar block = 0; block < 4; ++block)
            hid.hid_12H_SetUserPicture(0, block, picture[block]);
        hid.hid_08H_SetLEDType(1, 4, 2, 0, 3, 0, 0);
        // The clock stops only after the queued sends have drained, so the time includes every
        // pause between reports.
        hid.waitForSend();
        applyMs.push_back(double(clock.nsecsElapsed()) / 1e6);
        // Overwritten on each run; the floor uses the count of the last apply.
        reportsPerApply = outputReports(keyboard->wireLog());
        if (parser.isSet(traceOption)) {
            const QList<WireLog::Entry> e = keyboard->wireLog().entries();
            QString line;
            // Prints the gap from each entry to the one before, so an apply with k entries prints
            // k - 1 numbers.
            for (int i = 1; i < e.size(); ++i)
                line += QString::number(e[i].tUs - e[i - 1].tUs) + (e[i].kind == WireLog::Kind::FeatureOut ? "F " : " ");
            std::printf("%s\n", qPrintable(line));
        }
    }
    // Floor = output reports per apply x pause per report; for example, 9 output reports with an 8
    // ms pause give 72 ms.
    const double floorMs = reportsPerApply * double(Hid_Thread::outputPauseMs);
    const double apply = median(applyMs);

    // Cleared again so that the answer count printed at the end covers the reads alone.
    keyboard->wireLog().clear();
    std::vector<double> readUs;
    uchar v[7] = {};
    for (int i = 0; i < reads; ++i) {
        QElapsedTimer clock;
        clock.start();
        // The first failed read ends the program with exit code 1, before any result, including
        // the apply figures, is printed.
        if (!hid.hid_88H_GetLEDType(v[0], v[1], v[2], v[3], v[4], v[5], v[6])) {
            std::fprintf(stderr, "devicebench: the lighting read failed\n");
            return 1;
        }
        readUs.push_back(double(clock.nsecsElapsed()) / 1e3);
    }

    std::printf("full apply: %.2f ms (median of %d)\n", apply, runs);
    std::printf("pause floor: %.2f ms (%d output reports x %d ms)\n", floorMs, reportsPerApply,
                Hid_Thread::outputPauseMs);
    // A floor of 0 (no output reports logged) prints a ratio of 0 instead of dividing by zero.
    std::printf("ratio: %.3f\n", floorMs > 0 ? apply / floorMs : 0.0);
    const QList<WireLog::Entry> wire = keyboard->wireLog().entries();
    const auto answers = std::count_if(wire.begin(), wire.end(),
                                       [](const WireLog::Entry &e) { return e.kind == WireLog::Kind::FeatureIn; });
    std::printf("read 0x88 round trip: %.1f us (median of %d, %d answers on the wire)\n", median(readUs), reads,
                int(answers));
    // Detaches the shared virtual keyboard from the backend before exit.
    keyloom::setDeviceBackend(nullptr);
    return 0;
}
