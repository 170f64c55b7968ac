// mime_type_of FILE: prints the type Qt's MIME database gives the file, by
// name and content, from the shared-mime-info folders of XDG_DATA_DIRS. A
// process of its own, since a process reads those folders once.
#include <QCoreApplication>
#include <QMimeDatabase>
#include <QTextStream>

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    if (argc != 2)
        return 2;
    QTextStream(stdout) << QMimeDatabase().mimeTypeForFile(QString::fromLocal8Bit(argv[1])).name() << '\n';
    return 0;
}
