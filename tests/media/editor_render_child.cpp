// A program that runs one editor operation slowly (a pause after every block),
// so that a test can kill it in the middle of the render.
//   editor_render_child WORKFOLDER FILE
// Prints "block" after each rendered block and "done" at the end.
#include <unistd.h>

#include <cstdio>

#include <QApplication>

#include "editor_core.h"
#include "envelope.h"

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Envelope view;
    SlideBack bar;
    view.resize(812, 212);
    EditorCore core(QString::fromLocal8Bit(argv[1]), &view, &bar);
    core.hooks.processEvents = [] {
        std::printf("block\n");
        std::fflush(stdout);
        usleep(200000);
    };
    core.hooks.warning = [](const QString& t, const QString& x) {
        std::printf("warning %s %s\n", qPrintable(t), qPrintable(x));
    };
    core.newfileselected(QString::fromLocal8Bit(argv[2]), 0);
    PlaylistItem* item = core.currentItem();
    if (!item) return 3;
    item->parts[0] = {0, item->totalSamples / 2};
    view.SetItems(core.items().data(), int(core.items().size()), 0);
    core.on_FadeInAction();
    std::printf("done\n");
    return 0;
}
