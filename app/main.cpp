// Process entry and composition root: the later subsystems are installed into the
// binding here, before the main window is built.

#include <QApplication>
#include <QLabel>
#include <QLocalServer>
#include <QMainWindow>
#include <QMessageBox>

#include "devices/layer_adapters.h"
#include "intake.h"
#include "livelib.h"
#include "media_install.h"
#include "media_services.h"
#include "process_entry.h"

namespace {

// Filled before the window exists; the window's CLiveLib takes it over.
MediaServices gMediaServices;

bool ShowBox(BoxKind kind, const QString& title, const QString& text) {
    QMessageBox box(kind == BoxKind::Question      ? QMessageBox::Question
                    : kind == BoxKind::Information ? QMessageBox::Information
                                                   : QMessageBox::Critical,
                    title, text,
                    kind == BoxKind::Question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok);
    box.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    box.setWindowModality(Qt::ApplicationModal);
    return box.exec() == QMessageBox::Yes;
}

// The start-up window until the main window lands: it holds the hand-over server
// and the intake with the hooks that need no later window.
void RunStartWindow(ProcessStart& start) {
    LivelibEngine* engine = nullptr;
    LivelibStart(&engine);

    QMainWindow window;
    window.setWindowTitle("ZENU Subscribe");
    window.setCentralWidget(
        new QLabel(engine ? QObject::tr("Engine running") : QObject::tr("The engine could not start")));
    window.resize(640, 400);

    IntakeHooks hooks;
    hooks.engineIdle = [] { return true; };
    hooks.stationListExists = [] { return true; };
    hooks.showBox = ShowBox;
    hooks.raiseWindow = [&window] {
        window.raise();
        window.activateWindow();
    };
    hooks.restartProgram = [&start] {
        start.restartRequested = true;
        QCoreApplication::quit();
    };
    Intake intake(hooks);
    auto* server = new QLocalServer(&window);
    QObject::connect(server, &QLocalServer::newConnection, &intake,
                     [&intake, server] { intake.ReceiveHandOver(*server); });
    ListenForHandOver(*server, InstanceServerPath());
    intake.CheckCommandLine(start.arguments);

    window.show();
    QMetaObject::invokeMethod(
        &intake, [&intake] { intake.CompleteStartup(); }, Qt::QueuedConnection);
    QApplication::exec();

    delete server;
    LivelibEnd(&engine);
}

}   // namespace

int main(int argc, char* argv[]) {
    EntryHooks hooks;
    hooks.prepare = [](ProcessStart&) {
        InstallLinuxAudioLayers();
        InstallMediaServices(gMediaServices);
    };
    hooks.runWindow = RunStartWindow;
    return ProcessMain(argc, argv, hooks);
}
