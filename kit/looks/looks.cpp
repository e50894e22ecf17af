#include "looks.h"

#include <cmath>

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>

#include "kit/globals.h"
#include "kit/platform/xplatform.h"

// The resources live in a static library: registered while this file is linked in.
static int InitLooksResources() {
    Q_INIT_RESOURCE(looks);
    return 0;
}
[[maybe_unused]] static const int looksResources = InitLooksResources();

namespace looks {

namespace {

// Sets the wait cursor for the lifetime of the object (a style sheet change repolishes
// every widget, which takes a visible moment on a full window).
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

const char* const kSkins[] = {":/classic", ":/grey", ":/gold", ":/grey3D"};

}   // namespace

DesktopAppearance PlatformAppearance() {
    return {[] { return xplatformInstance.isDarkMode(); }, [] { return xplatformInstance.accentColor(); }};
}

// Whichever of white and black stands out more from the accent (the contrast ratio of
// relative luminances): a mid blue such as #308dc8 gave white text at 3.2:1.
QString SelectionTextColour(const QColor& accent) {
    auto linear = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const double l =
        0.2126 * linear(accent.redF()) + 0.7152 * linear(accent.greenF()) + 0.0722 * linear(accent.blueF());
    return (l + 0.05) / 0.05 > 1.05 / (l + 0.05) ? QStringLiteral("black") : QStringLiteral("white");
}

QPalette DarkPalette(const QColor& accent) {
    QPalette p;
    const struct {
        QPalette::ColorRole role;
        QColor active, inactive, disabled;
    } rows[] = {
        {QPalette::WindowText, Qt::white, QColor("#cccccc"), Qt::gray},
        {QPalette::Button, QColor("#3d3d3f"), QColor("#3d3d3f"), QColor("#2a2a2e")},
        {QPalette::Light, QColor("#3d3d3f"), QColor("#3d3d3f"), QColor("#2a2a2e")},
        {QPalette::Dark, QColor("#050505"), QColor("#050505"), QColor("#2a2a2e")},
        {QPalette::Mid, QColor("#101010"), QColor("#101010"), QColor("#2a2a2e")},
        {QPalette::Text, Qt::white, QColor("#cccccc"), Qt::gray},
        {QPalette::BrightText, accent, accent, accent},
        {QPalette::Base, Qt::black, Qt::black, QColor("#101010")},
        // Every other row: a shade off the base, not the light palette's near white.
        {QPalette::AlternateBase, QColor("#1c1c1e"), QColor("#1c1c1e"), QColor("#1c1c1e")},
        {QPalette::Window, QColor("#2a2a2e"), QColor("#2a2a2e"), QColor("#2a2a2e")},
    };
    for (const auto& r : rows) {
        p.setBrush(QPalette::Active, r.role, QBrush(r.active, Qt::SolidPattern));
        p.setBrush(QPalette::Inactive, r.role, QBrush(r.inactive, Qt::SolidPattern));
        p.setBrush(QPalette::Disabled, r.role, QBrush(r.disabled, Qt::SolidPattern));
    }
    return p;
}

QString DesktopStyleSheet(const QString& selectionText, const QString& accent, const QString& lighterButton) {
    // No min-height for dialog buttons: a style-sheet minimum replaces the button's own
    // fixed height, and a tight layout then presses them below it and cuts their text.
    const QString rules = QStringLiteral(
        "QWidget { selection-color: %1; selection-background-color: %2;}"
        "QAbstractItemView::item { min-height: 1.2em; padding: 0.1em; }"
        "QDialog QAbstractButton{ min-width: 1.2em; }"
        "QCheckBox { spacing: 0.3em;}"
        "QRadioButton { spacing: 0.3em;}"
        "QAbstractItemView::item:selected { outline: none; color: %1; background-color: %2; }"
        "QAbstractButton[autoRepeatDelay=\"0\"] { border: none; }"
        "QWidget#scrollAreaWidgetContents{ background-color: %3; }"
        "QWidget#scrollAreaWidgetContents_2{ background-color: %3; }"
        "QSlider::handle:vertical:disabled {image:none;}");
    // One pass: a colour text holding "%2" is not substituted again.
    return rules.arg(selectionText, accent, lighterButton);
}

QString LighterButtonColour(const QPalette& palette) {
    const QColor c = palette.color(QPalette::Button).lighter(120);
    return QStringLiteral("#%1%2%3")
        .arg(c.red(), 2, 16, QLatin1Char('0'))
        .arg(c.green(), 2, 16, QLatin1Char('0'))
        .arg(c.blue(), 2, 16, QLatin1Char('0'));
}

QString IndicatorStyleSheet(bool dark) {
    return readTextResource(dark ? QStringLiteral(":/indicatorsDark") : QStringLiteral(":/indicatorsLight"));
}

QString FixedStyleSheet(bool dark) {
    return readTextResource(QStringLiteral(":/baseDesktop")) +
           readTextResource(QStringLiteral(":/%1Style%2")
                                .arg(dark ? QStringLiteral("dark") : QStringLiteral("light"),
                                     QStringLiteral("ZenuDesk"))) +
           IndicatorStyleSheet(dark);
}

bool ApplyNightMode(int value, const QPalette& lightPalette, const DesktopAppearance& desktop) {
    if (value == lastNightMode) return false;
    lastNightMode = value;
    if (value < 0) {
        WaitCursor wait;
        const bool dark = desktop.isDarkMode && desktop.isDarkMode();
        QString accent = desktop.accentColor ? desktop.accentColor() : QString();
        // A desktop that names no accent: the palette's own selection colour, so that the
        // text is chosen against what is painted.
        if (!QColor(accent).isValid())
            accent = (dark ? DarkPalette(QColor()) : lightPalette).color(QPalette::Highlight).name();
        const QColor accentColour(accent);
        QApplication::setPalette(dark ? DarkPalette(accentColour) : lightPalette);
        const QString lighter = LighterButtonColour(QApplication::palette());
        qApp->setStyleSheet(DesktopStyleSheet(SelectionTextColour(accentColour), accent, lighter) +
                            IndicatorStyleSheet(dark));
        return true;
    }
    const QString sheet = FixedStyleSheet(value > 0);
    WaitCursor wait;
    qApp->setStyleSheet(sheet);
    return true;
}

const char* SkinFolder(int theme) {
    if (theme < 0 || theme >= static_cast<int>(sizeof kSkins / sizeof kSkins[0])) return nullptr;
    return kSkins[theme];
}

bool ApplySkin(int theme) {
    const char* folder = SkinFolder(theme);
    if (!folder) return false;
    QDir::setSearchPaths(QStringLiteral("theme"), {QString::fromLatin1(folder)});
    return true;
}

void RemoveTranslators(LanguageState& state) {
    for (QTranslator** t : {&state.app, &state.qt}) {
        if (!*t) continue;
        QCoreApplication::removeTranslator(*t);
        delete *t;
        *t = nullptr;
    }
}

void LoadTranslations(LanguageState& state, QLocale::Language language, QObject* parent,
                      const TranslationHooks& hooks) {
    RemoveTranslators(state);
    if (language == QLocale::English) return;
    const QString name = QLocale(language).bcp47Name();
    state.app = new QTranslator(parent);
    if (state.app->load(QStringLiteral(":/translation_%1.qm").arg(name))) {
        QCoreApplication::installTranslator(state.app);
    } else {
        if (state.current != 0) {
            const QString text = QStringLiteral("Cannot find %1 Translation Resource")
                                     .arg(QLocale::languageToString(language));
            if (hooks.warn) {
                hooks.warn(QStringLiteral("Language"), text);
            } else {
                QMessageBox box(QMessageBox::Warning, QStringLiteral("Language"), text);
                prepareMessageBox(&box);
                box.exec();
            }
        }
        state.current = QLocale::English;
        RemoveTranslators(state);
    }
    // Qt's own texts (standard buttons, file dialogs) also for a language we lack.
    const QString folder =
        hooks.qtFolder.isEmpty() ? QLibraryInfo::location(QLibraryInfo::TranslationsPath) : hooks.qtFolder;
    state.qt = new QTranslator(parent);
    if (state.qt->load(QStringLiteral("qt_%1").arg(name), folder)) {
        QCoreApplication::installTranslator(state.qt);
    } else {
        delete state.qt;
        state.qt = nullptr;
    }
}

}   // namespace looks
