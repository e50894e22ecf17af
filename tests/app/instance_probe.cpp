// The real process entry with a window whose restore always succeeds: the
// restart after a restore is run end to end with it. Each start logs its
// argument count, so the test sees what the restarted process was given.
#include <QCoreApplication>
#include <QLocalServer>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>

#include "intake.h"
#include "process_entry.h"

int main(int argc, char* argv[]) {
    EntryHooks hooks;
    hooks.runWindow = [](ProcessStart& start) {
        std::printf("probe pid %lld argc %d\n", static_cast<long long>(QCoreApplication::applicationPid()),
                    static_cast<int>(start.arguments.size()));
        std::fflush(stdout);
        QMainWindow window;
        IntakeHooks in;
        in.engineIdle = [] { return true; };
        in.stationListExists = [] { return true; };
        in.showBox = [](BoxKind, const QString&, const QString&) { return true; };
        in.restoreData = [](const QString&) { return QString(); };
        in.restartProgram = [&start] {
            start.restartRequested = true;
            QCoreApplication::quit();
        };
        Intake intake(in);
        auto* server = new QLocalServer(&window);
        QObject::connect(server, &QLocalServer::newConnection, &intake,
                         [&intake, server] { intake.ReceiveHandOver(*server); });
        ListenForHandOver(*server, InstanceServerPath());
        intake.CheckCommandLine(start.arguments);
        window.show();
        QTimer::singleShot(0, &intake, [&intake] { intake.CompleteStartup(); });
        QCoreApplication::exec();
        delete server;
    };
    return ProcessMain(argc, argv, hooks);
}
