#pragma once

// Shared pieces of the fuzz targets. Each target defines LLVMFuzzerInitialize (calling
// fuzz::initialize) and LLVMFuzzerTestOneInput. Built with clang and KEYLOOM_FUZZ they run
// under libFuzzer; in the ordinary build FuzzSeedMain runs them over their seed corpus.

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// An invariant the code under test must keep for every input: a violation is a finding,
// reported like a crash so that libFuzzer saves the input.
#define FUZZ_CHECK(condition)                                                                    \
    do {                                                                                         \
        if (!(condition)) {                                                                      \
            std::fprintf(stderr, "%s:%d: FUZZ_CHECK failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                        \
        }                                                                                        \
    } while (false)

namespace fuzz {

// Makes the application object, silences the link's debug messages (they would drown the
// fuzzer's output) and lays out a private copy of the shipped setting/, macro/ and i18n/
// folders as the modules root.
void initialize(int *argc, char ***argv);

// <private modules>/<relative>
QString modulesPath(const QString &relative);

// Writes an input file. Each write gets a modification time no earlier write had: the
// settings library trusts a file whose size and time it has seen before, which would hand
// a later input an earlier input's contents.
void writeInput(const QString &path, const QByteArray &bytes);

// The input cut at every "\n====\n" into exactly `count` parts (missing parts are empty,
// the last part takes the rest), so one input can carry several files.
QList<QByteArray> splitInput(const uint8_t *data, size_t size, int count);

} // namespace fuzz
