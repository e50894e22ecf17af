// Qt 5.15's offscreen platform never frees its screen, even for a bare
// QApplication; LeakSanitizer is told of those blocks only.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:QScreen::QScreen\n"
           "leak:QPlatformScreen::QPlatformScreen\n"
           "leak:QWindowSystemInterface::handleScreenAdded\n"
           "leak:libqoffscreen.so\n";
}
