// Edits a file in the editor window twice and then waits to be killed: what a
// crashed run leaves behind. Arguments: work folder, sound file, and where the
// file is copied just before the first edit.
#include <cstdio>

#include <QApplication>
#include <QFile>
#include <QThread>

#include "editor_window.h"

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Edit edit(nullptr, QString::fromLocal8Bit(argv[1]));
    edit.core()->hooks.warning = [](const QString& t, const QString& x) {
        std::printf("warning %s %s\n", qUtf8Printable(t), qUtf8Printable(x));
    };
    QObject::connect(
        &edit, &Edit::NewPlayFile, &edit,
        [&](const QString& p) {
            if (!p.isEmpty()) edit.newfileselected(p, 0);
        },
        Qt::QueuedConnection);
    edit.show();
    edit.newfileselected(QString::fromLocal8Bit(argv[2]), 0);
    if (!QFile::copy(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]))) return 4;
    for (int step = 0; step < 2; ++step) {
        PlaylistItem* item = edit.core()->currentItem();
        if (!item || !item->parts) return 3;
        item->parts[0] = {0, item->totalSamples / 4};
        edit.core()->delAction.trigger();
        for (int i = 0; i < 50; ++i) {
            QApplication::processEvents();
            QThread::msleep(5);
        }
    }
    std::printf("edited %d\n", edit.core()->undoStack.count());
    std::fflush(stdout);
    for (;;) {
        QApplication::processEvents();
        QThread::msleep(50);
    }
}
