#pragma once
// The look and the language of the whole application: the dark palette and the
// style sheet that follows the desktop, the fixed light and dark sheets, the skins
// under the "theme" search prefix, and the translators of the application and of Qt.
// The main window applies them; every other window only re-translates when asked.
// Threads: GUI thread only.

#include <QColor>
#include <QLocale>
#include <QPalette>
#include <QString>

#include <functional>

class QObject;
class QTranslator;

namespace looks {

// What the desktop says of its appearance; the platform layer by default.
struct DesktopAppearance {
    std::function<bool()> isDarkMode;
    std::function<QString()> accentColor;
};
DesktopAppearance PlatformAppearance();

// "black" or "white", whichever has the higher contrast ratio on the accent.
QString SelectionTextColour(const QColor& accent);
// The palette set on the application in dark mode; bright text carries the accent.
QPalette DarkPalette(const QColor& accent);
// The ten rules used while following the desktop, with %1 the selection text colour,
// %2 the accent and %3 the lighter button colour filled in one pass.
QString DesktopStyleSheet(const QString& selectionText, const QString& accent, const QString& lighterButton);
// The palette's button colour (current group) lighter by 120, as "#rrggbb".
QString LighterButtonColour(const QPalette& palette);
// The check and radio indicators drawn from images for a dark or a light background.
QString IndicatorStyleSheet(bool dark);
// ":/baseDesktop" followed by the dark or the light colour sheet and its indicators;
// unreadable ones are empty.
QString FixedStyleSheet(bool dark);

// Applies an appearance value (below 0 follow the desktop, 0 light, above 0 dark) unless
// it equals lastNightMode. `lightPalette` is the palette the application started with.
// Returns false when nothing was done.
bool ApplyNightMode(int value, const QPalette& lightPalette, const DesktopAppearance& desktop);

// Skin folders by "Options/DisplayTheme"; null for a value outside the table.
const char* SkinFolder(int theme);
// Points the "theme" prefix at the skin's folder; another value leaves it as it was.
bool ApplySkin(int theme);

// The application's translators and the language they stand for.
struct LanguageState {
    int current = QLocale::English;
    QTranslator* app = nullptr;
    QTranslator* qt = nullptr;
};

struct TranslationHooks {
    // Shows "Cannot find %1 Translation Resource"; the main window's message box by default.
    std::function<void(const QString& title, const QString& text)> warn;
    // Qt's own translations; the folder of the Qt library by default.
    QString qtFolder;
};

// Removes and deletes each translator that exists.
void RemoveTranslators(LanguageState& state);
// ":/translation_xx.qm" and Qt's "qt_xx.qm" for `language`; English needs none. A missing
// application file for an explicitly chosen language warns once and falls back to English.
void LoadTranslations(LanguageState& state, QLocale::Language language, QObject* parent,
                      const TranslationHooks& hooks);

}   // namespace looks
