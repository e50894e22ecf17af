// Sanitizer defaults for programs that run Qt's offscreen platform plugin: the plugin
// never frees its screen (Qt 5.15), and fontconfig keeps its caches to the end, which
// LeakSanitizer would report at every exit. Add this file to the program's own sources
// (a library member would not be linked, the runtime defines these hooks already).
// Allocation stacks are unwound in full so that the suppression matches those frames
// and nothing else.

extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }

extern "C" const char* __lsan_default_suppressions() {
    return "leak:QScreen::QScreen\n"
           "leak:QPlatformScreen::QPlatformScreen\n"
           "leak:QWindowSystemInterface::handleScreenAdded\n"
           "leak:libqoffscreen.so\n"
           "leak:libfontconfig.so\n";
}
