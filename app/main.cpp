// Process entry and composition root: the later subsystems are installed into the
// binding here, before the main window is built.

#include <QApplication>

#include "devices/layer_adapters.h"
#include "globals.h"
#include "mainwindow.h"
#include "media_install.h"
#include "process_entry.h"

namespace {

void RunMainWindow(ProcessStart& start) {
    cmdArguments = start.arguments;
    portableMode = start.portableMode;
    portableDrive = start.portableRoot;
    MainWindow window;
    InstallMediaServices(liveLib->media);
    AttachLinuxAudioLayers(liveLib);
    window.show();
    QApplication::exec();
}

}   // namespace

int main(int argc, char* argv[]) {
    EntryHooks hooks;
    hooks.prepare = [](ProcessStart&) { InstallLinuxAudioLayers(); };
    hooks.runWindow = RunMainWindow;
    return ProcessMain(argc, argv, hooks);
}
