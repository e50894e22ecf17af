// Process entry: the later subsystems are installed into the binding here, before and
// after the main window is built.

#include <QApplication>

#include "binding/clivelib.h"
#include "kit/decipher.h"
#include "kit/globals.h"
#include "kit/platform/xplatform.h"
#include "mainwindow.h"
#include "process_entry.h"
#include "wiring.h"

namespace {

void Prepare(ProcessStart& start) {
    InitStringDeciphererFor(start);
    // The platform layer reads the globals when asked, once the main window set them.
    xplatformInstance.dataFolder = [] { return inipath; };
    xplatformInstance.portableMode = [] { return portableMode; };
    InstallProgramServices();
}

void RunMainWindow(ProcessStart& start) {
    cmdArguments = start.arguments;
    portableMode = start.portableMode;
    portableDrive = start.portableRoot;
    MainWindow window;
    window.setProcessStart(&start);
    AttachProgramServices(*liveLib);
    window.show();
    QApplication::exec();
    DetachProgramServices(*liveLib);
}

}   // namespace

int main(int argc, char* argv[]) {
    EntryHooks hooks;
    hooks.prepare = Prepare;
    hooks.runWindow = RunMainWindow;
    return ProcessMain(argc, argv, hooks);
}
