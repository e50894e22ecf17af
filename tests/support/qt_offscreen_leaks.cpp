// Sanitizer defaults for programs that run Qt's offscreen platform plugin: the plugin
// never frees its screen (Qt 5.15), and fontconfig keeps its caches to the end, which
// LeakSanitizer would report at every exit. Add this file to the program's own sources
// (a library member would not be linked, the runtime defines these hooks already).
// The suppressions match the frame that allocates, which the sanitizer's frame-pointer
// unwinder always records. Unwinding every allocation in full (fast_unwind_on_malloc=0)
// made window tests spend most of their time in the unwinder.

extern "C" const char* __lsan_default_suppressions() {
    return "leak:QScreen::QScreen\n"
           "leak:QPlatformScreen::QPlatformScreen\n"
           "leak:QWindowSystemInterface::handleScreenAdded\n"
           "leak:libqoffscreen.so\n"
           "leak:libfontconfig.so\n";
}

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

namespace {
// Held here, the screens the plugin never frees stay reachable: the leak check has no
// stack to symbolize for them, which cost every window test process a quarter second.
void KeepScreens() {
    static auto* kept = new QList<QScreen*>;
    *kept = QGuiApplication::screens();
}
}   // namespace
Q_COREAPP_STARTUP_FUNCTION(KeepScreens)
