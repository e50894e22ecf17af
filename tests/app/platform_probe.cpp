// The platform layer in a process of its own, on whatever session bus the environment
// names, so a test can put it beside stand-in desktop services and check its exit code.
//   platform_probe notify <caller> <step>...   steps: 0, 1, 2 (notification kinds),
//                                               wait:<ms>; the program quits after the last
//   platform_probe appearance light|dark       dark mode and accent over that palette
// Prints what it sees, one fact a line; the exit code is the event loop's.
#include <QApplication>
#include <QPalette>
#include <QTimer>

#include <cstdio>
#include <cstring>

#include "platform/callwarning.h"
#include "platform/xplatform.h"

namespace {

void Say(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

void Report() {
    const bool popup = xplatformInstance.popup() && xplatformInstance.popup()->isVisible();
    Say(QStringLiteral("desktop:%1 popup:%2 state:%3")
            .arg(xplatformInstance.desktopNotificationShown() ? 1 : 0)
            .arg(popup ? 1 : 0)
            .arg(xplatform::notificationState()));
}

// Runs the steps one after another from the event loop, so that bus signals arrive between them.
void RunSteps(const QString& caller, QStringList steps) {
    if (steps.isEmpty()) {
        QCoreApplication::quit();
        return;
    }
    const QString step = steps.takeFirst();
    int delay = 0;
    if (step.startsWith(QLatin1String("wait:"))) {
        delay = step.mid(5).toInt();
    } else {
        xplatformInstance.showCallNotification(step.toInt(), caller, 34);
        Report();
    }
    QTimer::singleShot(delay, [caller, steps] { RunSteps(caller, steps); });
}

}   // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc >= 3 && std::strcmp(argv[1], "appearance") == 0) {
        QPalette palette = QApplication::palette();
        const bool dark = std::strcmp(argv[2], "dark") == 0;
        palette.setColor(QPalette::Window, dark ? QColor("#202020") : QColor("#f0f0f0"));
        palette.setColor(QPalette::Highlight, QColor("#112233"));
        QApplication::setPalette(palette);
        Say(QStringLiteral("dark:%1").arg(xplatformInstance.isDarkMode() ? 1 : 0));
        Say(QStringLiteral("accent:%1").arg(xplatformInstance.accentColor()));
        return 0;
    }
    if (argc < 3 || std::strcmp(argv[1], "notify") != 0) {
        std::fprintf(stderr, "usage: %s notify <caller> <step>... | appearance light|dark\n", argv[0]);
        return 2;
    }
    QObject::connect(&xplatformInstance, &xplatform::Pickup, [] { Say(QStringLiteral("Pickup")); });
    QObject::connect(&xplatformInstance, &xplatform::Dismiss, [] { Say(QStringLiteral("Dismiss")); });
    QStringList steps;
    for (int i = 3; i < argc; ++i) steps << QString::fromLocal8Bit(argv[i]);
    const QString caller = QString::fromLocal8Bit(argv[2]);
    QTimer::singleShot(0, [caller, steps] { RunSteps(caller, steps); });
    return app.exec();
}
