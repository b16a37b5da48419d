// A plain text field in a window of its own, for the end-to-end tests: it holds the
// keyboard focus while keys are typed, and writes what it received to the file named on
// its command line whenever the text changes.
#include <QApplication>
#include <QFile>
#include <QLineEdit>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc != 2)
        return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    QLineEdit field;
    field.setWindowTitle(QStringLiteral("focus holder"));
    field.setGeometry(0, 0, 200, 40);
    QObject::connect(&field, &QLineEdit::textChanged, [out](const QString &text) {
        QFile file(out);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(text.toUtf8());
    });
    field.show();
    return app.exec();
}
