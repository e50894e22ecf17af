// The appearance (palette and style sheet, fixed or following the desktop), the skins
// and the translations of the application and of Qt, on the real resources.

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLibraryInfo>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTextStream>
#include <QTranslator>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

#include "build_paths.h"
#include "dialogs/about.h"
#include "dialogs/stationpincode.h"
#include "globals.h"
#include "looks/looks.h"
#include "mainwindow.h"
#include "platform/callwarning.h"
#include "shell_fixture.h"

namespace {

// Reads a resource file straight from the source tree, so the tests can compare the applied sheet
// with its text. A file that cannot be opened gives an empty string, not a failure.
QString sourceText(const QString& relative) {
    QFile f(QString(zt::paths::kSourceDir) + "/" + relative);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

// Builds a desktop that gives the same two answers however often it is asked. Both lambdas capture
// by value, so the accent may come from a temporary, as the string literals in the tests do.
looks::DesktopAppearance fixedDesktop(bool dark, const QString& accent) {
    return {[dark] { return dark; }, [accent] { return accent; }};
}

// Each test starts from the application's own look with no value applied yet.
class AppearanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // -2 is none of the values applied here (-1 follows the desktop, 0 is light, 1 is dark),
        // so the next ApplyNightMode cannot be taken for a repeat and skipped.
        lastNightMode = -2;
        start = QApplication::palette();
        qApp->setStyleSheet(QString());
        light = start;
        // Known button and window colours make the results independent of the style's own palette.
        // The tests look for #efefef again when the light palette comes back, and for the
        // lightened button colour in the sheet.
        light.setColor(QPalette::Button, QColor("#e0e0e0"));
        light.setColor(QPalette::Window, QColor("#efefef"));
    }
    // The application object is shared by all tests in the program, so its sheet, its palette and
    // the remembered value are put back for the next one.
    void TearDown() override {
        lastNightMode = -2;
        qApp->setStyleSheet(QString());
        QApplication::setPalette(start);
    }
    QPalette start;
    QPalette light;
};

TEST_F(AppearanceTest, TheSameValueTwiceDoesNothing) {
    for (int value : {-1, 0, 1}) {
        SCOPED_TRACE(value);
        lastNightMode = -2;
        ASSERT_TRUE(looks::ApplyNightMode(value, light, fixedDesktop(true, "#3060c0")));
        qApp->setStyleSheet("QLabel { color: red; }");   // a change that a second apply would undo
        const QColor window = QApplication::palette().color(QPalette::Window);
        // The second call brings a light desktop with another accent. Had it been applied, -1
        // would change the window colour, and for any of the three values the marker sheet would
        // be replaced.
        EXPECT_FALSE(looks::ApplyNightMode(value, light, fixedDesktop(false, "#ffffff")));
        EXPECT_EQ(qApp->styleSheet(), "QLabel { color: red; }");
        EXPECT_EQ(QApplication::palette().color(QPalette::Window), window);
        EXPECT_EQ(lastNightMode, value);
    }
}

// Walks one dark apply from end to end: the accent #1e3a8a lands in BrightText and in both
// selection rules, with white text because white gives about 10.4:1 on it and black only about
// 2.0:1. The sheet is compared whole, so a change to any rule, its order or its spacing fails
// here.
TEST_F(AppearanceTest, FollowingADarkDesktopFillsTheRulesAndSetsTheDarkPalette) {
    ASSERT_TRUE(looks::ApplyNightMode(-1, light, fixedDesktop(true, "#1e3a8a")));
    const QPalette p = QApplication::palette();
    // Colours are read by group because a palette holds separate Active, Inactive and Disabled
    // sets; the disabled text is grey while the other groups keep readable colours.
    EXPECT_EQ(p.color(QPalette::Active, QPalette::Window), QColor("#2a2a2e"));
    EXPECT_EQ(p.color(QPalette::Active, QPalette::Button), QColor("#3d3d3f"));
    EXPECT_EQ(p.color(QPalette::Inactive, QPalette::WindowText), QColor("#cccccc"));
    EXPECT_EQ(p.color(QPalette::Disabled, QPalette::Text), QColor(Qt::gray));
    EXPECT_EQ(p.color(QPalette::Disabled, QPalette::Base), QColor("#101010"));
    EXPECT_EQ(p.color(QPalette::Active, QPalette::BrightText), QColor("#1e3a8a"));
    // #3d3d3f lighter by 120: HSV value 63 -> 75 with hue and saturation kept, #49494c.
    const std::string expected =
        "QWidget { selection-color: white; selection-background-color: #1e3a8a;}"
        "QAbstractItemView::item { min-height: 1.2em; padding: 0.1em; }"
        "QDialog QAbstractButton{ min-width: 1.2em; }"
        "QCheckBox { spacing: 0.3em;}"
        "QRadioButton { spacing: 0.3em;}"
        "QAbstractItemView::item:selected { outline: none; color: white; background-color: #1e3a8a; }"
        "QAbstractButton[autoRepeatDelay=\"0\"] { border: none; }"
        "QWidget#scrollAreaWidgetContents{ background-color: #49494c; }"
        "QWidget#scrollAreaWidgetContents_2{ background-color: #49494c; }"
        "QSlider::handle:vertical:disabled {image:none;}";
    // The ten rules, then the indicators for a dark background.
    EXPECT_EQ(qApp->styleSheet().toStdString(),
              expected + sourceText("resources/styles/indicatorsDark.qss").toStdString());
}

TEST_F(AppearanceTest, FollowingALightDesktopRestoresTheSavedPalette) {
    ASSERT_TRUE(looks::ApplyNightMode(-1, light, fixedDesktop(true, "#1e3a8a")));
    // Without this reset the second apply of -1 would count as a repeat, return false and leave
    // the dark palette in place.
    lastNightMode = -2;   // a new start of following, now on a light desktop
    ASSERT_TRUE(looks::ApplyNightMode(-1, light, fixedDesktop(false, "#ffd700")));
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor("#efefef"));
    // #e0e0e0 lighter by 120 clips at 255 and gives white.
    EXPECT_TRUE(qApp->styleSheet().startsWith(
        "QWidget { selection-color: black; selection-background-color: #ffd700;}"));
    EXPECT_TRUE(
        qApp->styleSheet().contains("QWidget#scrollAreaWidgetContents{ background-color: #ffffff; }"));
}

// The selection text is the one of white and black that stands out more from the
// accent: at least 4.5:1 for every accent whose better choice reaches it.
TEST_F(AppearanceTest, ContrastDecidesTheSelectionText) {
    // The two middle greys sit on either side of half brightness, yet both need black: #808080 has
    // a relative luminance of about 0.216, so black gives 0.266 / 0.05 = 5.3:1 and white 1.05 /
    // 0.266 = 3.9:1. A plain cut at the middle value would get one of them wrong.
    const struct {
        const char* accent;
        const char* text;
    } cases[] = {
        {"#ffffff", "black"}, {"#000000", "white"}, {"#ffd700", "black"},
        {"#0000ff", "white"}, {"#00ff00", "black"}, {"#ff0000", "black"},   // 5.25:1 against white's 3.99:1
        {"#808080", "black"}, {"#7f7f7f", "black"},   // white reads 4.0:1 on both
        {"#308dc8", "black"},   // 6.0:1; white was 3.2:1
        {"#1f6aa5", "white"},   // 5.7:1
        {"#ff00ff", "black"}, {"#00ffff", "black"}, {"#595959", "white"},   // 7.0:1
    };
    // Each accent is checked twice, once from the function that chooses the text and once from the
    // sheet, so a right choice that is not carried into the rule is caught too.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.accent);
        EXPECT_EQ(looks::SelectionTextColour(QColor(c.accent)), c.text);
        // Every round applies -1 again, so the remembered value has to be cleared each time.
        lastNightMode = -2;
        ASSERT_TRUE(looks::ApplyNightMode(-1, light, fixedDesktop(false, c.accent)));
        // The search is case-sensitive, so the sheet must spell the accent as the table does, in
        // lower-case #rrggbb form.
        EXPECT_TRUE(qApp->styleSheet().contains(
            QStringLiteral("selection-color: %1; selection-background-color: %2;").arg(c.text, c.accent)))
            << qPrintable(qApp->styleSheet());
    }
}

// The accent is itself the text "%3". If the sheet were filled by one arg() call after another,
// the third value would replace it and the rule would read #123456; filling all places in a single
// pass leaves it as given.
TEST_F(AppearanceTest, AColourTextHoldingAPlaceholderIsNotSubstitutedAgain) {
    const QString sheet = looks::DesktopStyleSheet("white", "%3", "#123456");
    EXPECT_TRUE(sheet.contains("selection-background-color: %3;}")) << qPrintable(sheet);
}

TEST_F(AppearanceTest, FixedAppearanceUsesTheSheetsAndNeverTouchesThePalette) {
    const QString base = sourceText("resources/styles/baseDesktop.qss");
    // An unreadable file reads as empty, and the comparisons below would then no longer show that
    // the base sheet comes first.
    ASSERT_FALSE(base.isEmpty());
    // From following a dark desktop to fixed dark: the dark palette stays.
    ASSERT_TRUE(looks::ApplyNightMode(-1, light, fixedDesktop(true, "#3060c0")));
    // No reset is needed between these applies, because -1, 1 and 0 all differ from the value
    // before. The light desktop passed here must have no effect: a fixed value does not take its
    // colours from it.
    ASSERT_TRUE(looks::ApplyNightMode(1, light, fixedDesktop(false, "#ffffff")));
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor("#2a2a2e"));
    EXPECT_EQ(qApp->styleSheet(), base + sourceText("resources/styles/darkStyleZenuDesk.qss") +
                                      sourceText("resources/styles/indicatorsDark.qss"));
    // Even fixed light leaves the dark window colour in the palette; only the three joined sheets
    // change, in the order base, style, indicators.
    ASSERT_TRUE(looks::ApplyNightMode(0, light, fixedDesktop(false, "#ffffff")));
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor("#2a2a2e"));
    EXPECT_EQ(qApp->styleSheet(), base + sourceText("resources/styles/lightStyleZenuDesk.qss") +
                                      sourceText("resources/styles/indicatorsLight.qss"));
}

// The order of the cases matters. 4 and -1 are not in the table, so ApplySkin returns false and
// the folder set by the case before, grey3D from theme 3, must still be in use.
TEST(Skins, ThemePrefixFollowsTheTableAndKeepsItsFolderForOtherValues) {
    // Each skin's logo is a disc in its own colour; its centre pixel tells them apart.
    const struct {
        int theme;
        QRgb centre;
    } cases[] = {{0, qRgb(200, 30, 30)}, {1, qRgb(110, 110, 115)}, {2, qRgb(200, 160, 40)},
                 {3, qRgb(90, 95, 105)}, {4, qRgb(90, 95, 105)},   {-1, qRgb(90, 95, 105)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.theme);
        EXPECT_EQ(looks::ApplySkin(c.theme), c.theme >= 0 && c.theme <= 3);
        // The "theme:" prefix is resolved through QDir's search paths when the file is opened, so
        // the same name gives another picture after each skin change.
        const QImage logo("theme:Logo");
        ASSERT_FALSE(logo.isNull());
        // The mask drops the alpha byte, so only red, green and blue are compared.
        EXPECT_EQ(logo.pixel(32, 32) & 0xffffff, c.centre & 0xffffff);
        for (const char* name : {"theme:Background", "theme:Button"})
            EXPECT_TRUE(QFile::exists(name)) << name;
    }
    // Exactly one entry shows that each skin replaces the search path. If folders were added
    // instead, a name missing from the new skin would be found in an old one.
    EXPECT_EQ(QDir::searchPaths("theme"), QStringList{":/grey3D"});
}

// The application's translators, with a recording warning.
class TranslationTest : public ::testing::Test {
protected:
    void SetUp() override {
        hooks.warn = [this](const QString& title, const QString& text) { warnings << title + "|" + text; };
    }
    // Translators are installed on the shared application and would change the texts of later
    // tests. TearDown runs before the members are destroyed, so state and owner still exist here.
    void TearDown() override { looks::RemoveTranslators(state); }
    looks::LanguageState state;
    looks::TranslationHooks hooks;
    QStringList warnings;
    QObject owner;
};

// The languages are loaded one after another into the same state, so each load must also clear
// away the one before. Portuguese shows it: it follows Italian, which had a Qt translator, and
// must end with none.
TEST_F(TranslationTest, EachLanguageLoadsWithQtsOwnTranslation) {
    const struct {
        QLocale::Language language;
        const char* close;   // the about box's Close button
        const char* pickup;   // the call pop-up's first button
        const char* qtCancel;   // Qt's own standard button text
    } cases[] = {
        {QLocale::German, "Schließen", "Anruf annehmen", "Abbrechen"},
        {QLocale::Italian, "Chiudi", "Rispondi", "Annulla"},
        {QLocale::Portuguese, "Fechar", "Atender chamada", nullptr},   // Qt ships only pt_BR and pt_PT
        {QLocale::Dutch, "Sluiten", "Oproep aannemen", "Annuleren"},
        {QLocale::Spanish, "Cerrar", "Contestar llamada", "Cancelar"},
        {QLocale::French, "Fermer", "Décrocher", "Annuler"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QLocale::languageToString(c.language).toStdString());
        // The state holds the chosen language and the argument the one to load. They are equal
        // here; they differ when the system is followed.
        state.current = c.language;
        looks::LoadTranslations(state, c.language, &owner, hooks);
        EXPECT_TRUE(warnings.isEmpty());
        ASSERT_NE(state.app, nullptr);
        EXPECT_EQ(state.current, c.language);
        // The dialogs are built after the load, so they take their texts from the new translator
        // as they are constructed.
        about box;
        EXPECT_EQ(box.findChild<QPushButton*>("Close")->text(), QString::fromUtf8(c.close));
        callwarning popup;
        EXPECT_EQ(popup.findChild<QPushButton*>("pickup")->text(), QString::fromUtf8(c.pickup));
        if (c.qtCancel) {
            ASSERT_NE(state.qt, nullptr);
            // Asks for the text directly instead of opening a dialog. translate() returns the
            // source text "Cancel" when no translator knows it, so a missing Qt translation shows
            // up as a mismatch.
            EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8(c.qtCancel));
        } else {
            EXPECT_EQ(state.qt, nullptr);
        }
    }
    // English is the language of the source texts, so it needs no translator and both pointers end
    // null.
    looks::LoadTranslations(state, QLocale::English, &owner, hooks);
    EXPECT_EQ(state.app, nullptr);
    EXPECT_EQ(state.qt, nullptr);
    EXPECT_EQ(about().findChild<QPushButton*>("Close")->text(), "Close");
}

TEST_F(TranslationTest, QtsGermanComesFromQtsTranslationFolder) {
    const QString folder = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
    ASSERT_TRUE(QFile::exists(folder + "/qt_de.qm")) << "qttranslations5-l10n";
    state.current = QLocale::German;
    // The copy keeps the recording warning and changes only the folder. The unchanged hooks, with
    // no folder set, lead to Qt's own translation folder in the second load.
    looks::TranslationHooks elsewhere = hooks;
    elsewhere.qtFolder = QString(zt::paths::kSourceDir);   // holds no qt_de.qm
    looks::LoadTranslations(state, QLocale::German, &owner, elsewhere);
    // The two translators are independent: a missing Qt file leaves the application's German in
    // place.
    EXPECT_NE(state.app, nullptr);
    EXPECT_EQ(state.qt, nullptr);
    // Loading the same language again does real work at this level, since the Qt translator
    // appears only now. Skipping a repeated choice is seen in the main window's setLanguage.
    looks::LoadTranslations(state, QLocale::German, &owner, hooks);
    ASSERT_NE(state.qt, nullptr);
    EXPECT_EQ(state.qt->filePath(), folder + "/qt_de.qm");
}

TEST_F(TranslationTest, JapaneseWarnsOnceEndsInEnglishAndKeepsQtsJapanese) {
    state.current = QLocale::Japanese;
    looks::LoadTranslations(state, QLocale::Japanese, &owner, hooks);
    EXPECT_EQ(warnings, QStringList{"Language|Cannot find Japanese Translation Resource"});
    EXPECT_EQ(state.current, int(QLocale::English));
    EXPECT_EQ(state.app, nullptr);
    // Whether Qt's Japanese file is installed depends on the machine, so the test expects a Qt
    // translator exactly when the file is there.
    const bool qtJapanese =
        QFile::exists(QLibraryInfo::location(QLibraryInfo::TranslationsPath) + "/qt_ja.qm");
    EXPECT_EQ(state.qt != nullptr, qtJapanese);
    EXPECT_EQ(about().findChild<QPushButton*>("Close")->text(), "Close");
}

// The same missing language as in the test above, but with 0 as the choice: the result is English
// again, this time without a warning.
TEST_F(TranslationTest, TheSystemLanguageFallsBackSilently) {
    state.current = QLocale::AnyLanguage;   // 0: follow the system
    looks::LoadTranslations(state, QLocale::Japanese, &owner, hooks);
    EXPECT_TRUE(warnings.isEmpty());
    EXPECT_EQ(state.current, int(QLocale::English));
    EXPECT_EQ(state.app, nullptr);
}

// The main window's language switch: the windows in order, the about box, the title.
class WindowLanguageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // No sound card here: an empty ALSA configuration keeps Qt's device listings at
        // start-up short; under the sanitizers a full one takes tens of seconds.
        const QString alsa = home.root + "/alsa.conf";
        // Opening for writing creates the empty file, and the temporary QFile closes it at the end
        // of the statement.
        QFile(alsa).open(QIODevice::WriteOnly);
        previousAlsa = qgetenv("ALSA_CONFIG_PATH");
        qputenv("ALSA_CONFIG_PATH", alsa.toLocal8Bit());
        cmdArguments = {QByteArray("zenu-subscribe")};
        portableMode = false;
    }
    void TearDown() override {
        cmdArguments.clear();
        // A variable that was set but empty is treated like one that was not set, and is removed.
        if (previousAlsa.isEmpty()) qunsetenv("ALSA_CONFIG_PATH");
        else qputenv("ALSA_CONFIG_PATH", previousAlsa);
    }
    // A member, so it exists before SetUp writes alsa.conf under its root and lasts until after
    // TearDown.
    zat::XdgHome home;
    QByteArray previousAlsa;
};

TEST_F(WindowLanguageTest, SwitchRetranslatesTheWindowsOnceAndFallsBackToEnglish) {
    MainWindow window;
    QStringList warnings;
    window.translationHooks.warn = [&warnings](const QString&, const QString& text) { warnings << text; };
    window.ShowAbout();
    about* box = window.aboutWindow();
    ASSERT_NE(box, nullptr);
    // The button of the box already open is kept and read after each switch, which proves that
    // existing windows are retranslated and not only new ones.
    QPushButton* close = box->findChild<QPushButton*>("Close");
    // The English title serves as the baseline: German must differ from it, and the fallback after
    // Japanese must bring it back.
    const QString fileMenu = window.menuFile()->title();

    window.setLanguage(QLocale::German);
    EXPECT_EQ(close->text(), QString::fromUtf8("Schließen"));
    EXPECT_NE(window.menuFile()->title(), fileMenu);
    EXPECT_EQ(window.windowTitle(), "ZENU Subscribe");
    EXPECT_EQ(window.language(), int(QLocale::German));
    const QString german = window.menuFile()->title();

    window.setLanguage(QLocale::German);
    EXPECT_EQ(window.menuFile()->title(), german) << "the same language twice does nothing";

    window.setLanguage(QLocale::Japanese);
    EXPECT_EQ(warnings, QStringList{"Cannot find Japanese Translation Resource"});
    EXPECT_EQ(window.language(), int(QLocale::English));
    EXPECT_EQ(close->text(), "Close");
    EXPECT_EQ(window.menuFile()->title(), fileMenu);
    // The application outlives this window, so its translators are taken off before the next test.
    window.removeTranslators();
}

// A stand-in for the live panel: the kinds of widget the style sheets reach.
QWidget* sampleContent(QWidget* parent) {
    auto* page = new QWidget(parent);
    auto* column = new QVBoxLayout(page);
    auto* logo = new QLabel(page);
    // The logo is loaded and the texts are translated once, while the page is built. After a
    // change of skin or language the page must be built again to show it.
    logo->setPixmap(QPixmap("theme:Logo"));
    logo->setAlignment(Qt::AlignCenter);
    column->addWidget(logo);
    auto* connect = new QPushButton(QCoreApplication::translate("asktocall", "Call"), page);
    connect->setCheckable(true);
    // A checked button and a selected row bring the checked and selected states into the picture,
    // not just the plain ones.
    connect->setChecked(true);
    column->addWidget(connect);
    column->addWidget(new QPushButton(QCoreApplication::translate("callwarning", "Ignore"), page));
    auto* list = new QListWidget(page);
    list->addItems({"Studio A", "Studio B", "Outside broadcast"});
    list->setCurrentRow(1);
    column->addWidget(list);
    column->addWidget(new QCheckBox(QCoreApplication::translate("chooseaudioio", "Stereo"), page));
    auto* slider = new QSlider(Qt::Horizontal, page);
    slider->setValue(60);
    column->addWidget(slider);
    return page;
}

// The main window with the sample content in the look under test, after start-up.
class LookShots : public WindowLanguageTest {
protected:
    void SetUp() override {
        // The base set-up goes first, because the window's start-up needs the short sound
        // configuration and the command line it prepares.
        WindowLanguageTest::SetUp();
        QDir().mkpath(dir);
        start = QApplication::palette();
        window = std::make_unique<MainWindow>();
        // A fixed desktop keeps the pictures for -1 the same on every machine.
        window->desktopAppearance = fixedDesktop(true, "#3584e4");
        window->translationHooks.warn = [](const QString&, const QString&) {};
        // Start-up completes with the program's own page stack before the samples replace it.
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        window->setCentralWidget(sampleContent(window.get()));
        window->show();
    }
    void TearDown() override {
        // The window goes first, while the environment it was started in still stands; the shared
        // look is reset only after that.
        window.reset();
        lastNightMode = -2;
        qApp->setStyleSheet(QString());
        QApplication::setPalette(start);
        WindowLanguageTest::TearDown();
    }
    // Pending events are handled first so that layout and style changes are in the picture. The
    // ASSERTs leave only this function, so a failed shot does not stop the caller's remaining
    // ones.
    void shoot(const QString& name) {
        QApplication::processEvents();
        const QImage shot = window->grab().toImage();
        ASSERT_FALSE(shot.isNull());
        // grab() works in device pixels: at a ratio of 2, a window of 800 x 600 gives an image of
        // 1600 x 1200.
        EXPECT_EQ(shot.size(), window->size() * window->devicePixelRatioF());
        ASSERT_TRUE(shot.save(dir + "/" + name + ".png")) << qPrintable(name);
    }
    const QString dir = QString(zt::paths::kScreenshotDir) + "/looks";
    QPalette start;
    std::unique_ptr<MainWindow> window;
};

// One skin a test: each takes about a minute under the sanitizers on a busy machine.
class SkinShots : public LookShots, public ::testing::WithParamInterface<int> {};

TEST_P(SkinShots, LightDarkAndTheDesktopsDark) {
    // Indexed by the theme number, so the order must match the numbers ApplySkin takes. Theme 0 in
    // light is saved as mainwindow-classic-light.png.
    const char* const skins[] = {"classic", "grey", "gold", "grey3D"};
    const struct {
        const char* name;
        int value;
    } appearances[] = {{"light", 0}, {"dark", 1}, {"desktop-dark", -1}};
    const int theme = GetParam();
    window->applySkin(theme);
    // The new page picks up the new skin's logo; QMainWindow deletes the old central widget when
    // it is replaced.
    window->setCentralWidget(sampleContent(window.get()));
    for (const auto& a : appearances) {
        window->nightMode(a.value);
        shoot(QStringLiteral("mainwindow-%1-%2").arg(skins[theme], a.name));
    }
}

// Range leaves out its end, so this runs themes 0 to 3, one for each name in the skins array.
INSTANTIATE_TEST_SUITE_P(Skins, SkinShots, ::testing::Range(0, 4));

TEST_F(LookShots, TheMainWindowAndTheAboutBoxInGerman) {
    window->setLanguage(QLocale::German);
    window->setCentralWidget(sampleContent(window.get()));
    window->nightMode(0);
    shoot("mainwindow-de-light");
    about box;
    box.show();
    QApplication::processEvents();
    EXPECT_EQ(box.size(), QSize(600, 600));
    ASSERT_TRUE(box.grab().toImage().save(dir + "/about-de.png"));
    // Going back to English keeps the German translators from reaching later tests.
    window->setLanguage(QLocale::English);
}

}   // namespace
