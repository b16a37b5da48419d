// Runs a fuzz target over files and folders of inputs, as libFuzzer would run one input:
// the seed corpus as an ordinary test, and a crash input found elsewhere, reproduced with
// the ordinary compiler and sanitizers.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

int main(int argc, char *argv[])
{
    QStringList inputs;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (QFileInfo(arg).isDir()) {
            QDirIterator it(arg, QDir::Files, QDirIterator::Subdirectories);
            QStringList files;
            while (it.hasNext())
                files << it.next();
            files.sort();
            inputs << files;
        } else {
            inputs << arg;
        }
    }
    // Read before the target starts: it may change the current folder.
    QList<QByteArray> contents;
    for (const QString &path : inputs) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
            return 1;
        }
        contents << file.readAll();
    }
    if (contents.isEmpty()) {
        std::fprintf(stderr, "no inputs given\n");
        return 1;
    }
    int fakeArgc = 1;
    char **fakeArgv = argv;
    LLVMFuzzerInitialize(&fakeArgc, &fakeArgv);
    for (int i = 0; i < contents.size(); ++i) {
        std::fprintf(stderr, "running %s\n", qPrintable(inputs.at(i)));
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(contents.at(i).constData()),
                               size_t(contents.at(i).size()));
    }
    std::fprintf(stderr, "%lld inputs ran\n", static_cast<long long>(contents.size()));
    return 0;
}
