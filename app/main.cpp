// Process entry and composition root: the later subsystems are installed into the
// binding here, before the main window is built.

#include <QApplication>

#include "decipher.h"
#include "devices/layer_adapters.h"
#include "globals.h"
#include "live/live_window.h"
#include "mainwindow.h"
#include "media_install.h"
#include "platform/xplatform.h"
// ---- video ----
#include "video_install.h"
#include "video_replay_install.h"
// ---- video: the picture a call receives ----
#include "call_video.h"
#include "process_entry.h"
// ---- wire ----
#include "compose/compose.h"

namespace {

void Prepare(ProcessStart& start) {
    InitStringDeciphererFor(start);
    // The platform layer reads the globals when asked, once the main window set them.
    xplatformInstance.dataFolder = [] { return inipath; };
    xplatformInstance.portableMode = [] { return portableMode; };
    InstallLinuxAudioLayers();
    // ---- live panel ----
    InstallLiveWindow();
    // ---- wire ----
    InstallComposedWindows();
}

void RunMainWindow(ProcessStart& start) {
    cmdArguments = start.arguments;
    portableMode = start.portableMode;
    portableDrive = start.portableRoot;
    MainWindow window;
    window.setProcessStart(&start);
    InstallMediaServices(liveLib->media);
    AttachLinuxAudioLayers(liveLib);
    // ---- video ----
    InstallVideoServices(*liveLib);
    window.show();
    QApplication::exec();
    // ---- video ----
    UninstallVideoReplay(*liveLib);
    // ---- video: the picture a call receives ----
    UninstallCallVideo(*liveLib);
}

}   // namespace

int main(int argc, char* argv[]) {
    EntryHooks hooks;
    hooks.prepare = Prepare;
    hooks.runWindow = RunMainWindow;
    return ProcessMain(argc, argv, hooks);
}
