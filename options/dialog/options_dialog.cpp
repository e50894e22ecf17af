/*
 * Connects the generated form to the Options configuration object. Each show event copies the
 * configuration's fields into the controls, and OK checks the input, copies the controls back and
 * then calls the configuration's own OK slot. Tables of member pointers drive most of that copying
 * in both directions. The FTP server and SIP identity lists are edited by the configuration: the
 * form hands over the typed texts before it asks for a change, then redraws from the result. The
 * filling_ flag keeps those redraws from being taken for a user's selection.
 */
#include "options_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QIcon>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryFile>
#include <QThread>

#include <algorithm>

#include "binding/clivelib.h"
#include "binding/dialogs/dialog_services.h"
#include "kit/globals.h"
#include "network_list.h"
#include "options/options.h"
#include "options/protection.h"
#include "ui_options.h"

namespace {

using V = OptionsValues;

// The texts set in code share the form's context.
struct OptionsText {
    Q_DECLARE_TR_FUNCTIONS(Options)
};

// Called when the language list is made and again at each show, so both places produce the same
// wording.
QString systemLocaleText() {
    return OptionsText::tr("System Locale (%1)").arg(QLocale::system().nativeLanguageName());
}

// One row ties a check box of the form to a bool of the configuration. Since both are member
// pointers, refreshControls and takeControls can each walk the same table, and a new row is loaded
// and saved without further code.
struct CheckControl {
    QCheckBox* Ui::Options::*box;
    bool V::*member;
};
struct TextControl {
    QLineEdit* Ui::Options::*edit;
    QString V::*member;
};
// The stored value is the list position itself, not item data, so reordering the items of such a
// combo box changes the meaning of values already saved.
struct IndexControl {
    QComboBox* Ui::Options::*combo;
    int V::*member;
};

// Hidden controls are here too: their members pass through show and OK unchanged.
const CheckControl kChecks[] = {
    {&Ui::Options::rt_clock, &V::showClock},
    {&Ui::Options::micsliderlock, &V::micSliderLock},
    {&Ui::Options::micFaderAsLevel, &V::micFaderShowsLevel},
    {&Ui::Options::MicMuteNotCue, &V::micMuteNotCue},
    {&Ui::Options::buttonguard, &V::buttonGuard},
    {&Ui::Options::connectionquality, &V::showConnectionQuality},
    {&Ui::Options::AutoConnectAtStartup, &V::autoConnectAtStartup},
    {&Ui::Options::AutoCallForward, &V::autoCallForward},
    {&Ui::Options::AutoUpdateCheck, &V::autoCheckUpdates},
    {&Ui::Options::AutoLoadPhonebook, &V::pbAutoLoad},
    {&Ui::Options::autoRecord, &V::autoRecordOn},
    {&Ui::Options::autoloadrec, &V::autoLoadRecording},
    {&Ui::Options::autoanswer, &V::autoAnswer},
    {&Ui::Options::phoneUI, &V::enablePhoneUi},
    {&Ui::Options::FTP, &V::ftpOn},
    {&Ui::Options::AFT, &V::aftOn},
    {&Ui::Options::DIRA_on, &V::diraOn},
    {&Ui::Options::FT, &V::ftOn},
    {&Ui::Options::STORY_on, &V::storyOn},
};

// Passwords pass through here as plain text like any other field. The texts of a server or
// identity record are absent because they belong to the selected entry and travel through the take
// and show methods at the end.
const TextControl kTexts[] = {
    {&Ui::Options::number, &V::cfNumber},
    {&Ui::Options::numberoff, &V::cfNumberOff},
    {&Ui::Options::logfilelocation, &V::logDir},
    {&Ui::Options::pbURL, &V::pbUrl},
    {&Ui::Options::pbuser, &V::pbUser},
    {&Ui::Options::pbpassword, &V::pbPassword},
    {&Ui::Options::recordinglocation, &V::recordingFolder},
    {&Ui::Options::User, &V::sipUser},
    {&Ui::Options::Password, &V::sipPassword},
    {&Ui::Options::sipserveredit, &V::sipServer},
    {&Ui::Options::sipdisplayname, &V::sipDisplayName},
    {&Ui::Options::rtpportedit, &V::rtpPorts},
    {&Ui::Options::FTP_reporter, &V::ftpReporter},
    {&Ui::Options::FTP_country, &V::ftpCountry},
    {&Ui::Options::FTP_organisation, &V::ftpOrganisation},
    {&Ui::Options::uploadURL, &V::aftUrl},
    {&Ui::Options::uploadUser, &V::aftUser},
    {&Ui::Options::uploadPassword, &V::aftPassword},
    {&Ui::Options::reporter, &V::aftReporter},
    {&Ui::Options::organisation, &V::aftOrganisation},
    {&Ui::Options::DIRA_URL, &V::diraUrl},
    {&Ui::Options::DIRA_user, &V::diraUser},
    {&Ui::Options::DIRA_password, &V::diraPassword},
    {&Ui::Options::DIRA_id, &V::diraOrganisation},
    {&Ui::Options::DIRA_author, &V::diraAuthor},
};

const IndexControl kIndexes[] = {
    {&Ui::Options::rtp_alarm, &V::rtpTimeOutAlarm},
    {&Ui::Options::editFadeType, &V::fadeType},
};

// Item data of comboRecord, in the order of the list.
struct RecordModeItem {
    // Only marked for translation here; fillRecordModes translates it at each show, in the
    // language then active.
    const char* text;
    int mode;
};
// The mode is stored, not the row: "OUT stream" is mode 0 but sits at index 1. Rows may therefore
// be reordered without disturbing saved settings.
const RecordModeItem kRecordModes[] = {
    {QT_TRANSLATE_NOOP("Options", "Audio input direct"), 6},
    {QT_TRANSLATE_NOOP("Options", "OUT stream"), 0},
    {QT_TRANSLATE_NOOP("Options", "IN stream"), 2},
    {QT_TRANSLATE_NOOP("Options", "OUT and IN stream Mix"), 1},
    {QT_TRANSLATE_NOOP("Options", "OUT and IN stream as separate channels"), 4},
    {QT_TRANSLATE_NOOP("Options", "OUT and IN stream as separate files"), 5},
};
constexpr int kModeSeparateChannels = 4;
constexpr int kModeInputDirect = 6;
constexpr int kChannelsOfInput = -2;   // CheckDiskSpace: the input device's channel count

constexpr int kGeometryTop = 20;
constexpr int kLastFiveStations = 5;

// Indexed by theme number, in step with the radio buttons and names in setUp.
const char* const kSkinShots[] = {":/classic/ScreenShot", ":/ZENULive-grey/ScreenShot",
                                  ":/ZENULive-gold/ScreenShot", ":/ZENULive-grey3D/ScreenShot"};

// "español de España" gives "Español". An empty name comes back empty; the check keeps word[0]
// from reading past the end.
QString upperFirstWord(const QString& name) {
    QString word = name.section(QLatin1Char(' '), 0, 0);
    if (!word.isEmpty()) word[0] = word[0].toUpper();
    return word;
}

// An RTP port list: items separated by ";", each 1..65535; empty means the default.
QString rtpPortRefusal(const QString& text) {
    // For "5004; 70000" the first item passes and the second is trimmed and refused, with "70000"
    // in the message. Checking stops at the first bad item.
    for (const QString& raw : text.split(QLatin1Char(';'))) {
        const QString item = raw.trimmed();
        if (item.isEmpty()) continue;
        bool ok = false;
        // Text that is no number, or one too large for int, clears ok, so it is refused together
        // with ports outside the range.
        const int port = item.toInt(&ok);
        if (!ok || port < 1 || port > 65535)
            return OptionsText::tr("The rtp port \"%1\" is not a port number from 1 to 65535.").arg(item);
    }
    return QString();
}

}   // namespace

// The form is a child of the dialog and is destroyed with it. The order matters: setupUi creates
// the controls, the automatic connections are cut, setUp gives first values while nothing listens,
// and only then are the form's own handlers connected.
OptionsForm::OptionsForm(Options& options) : QObject(&options), o_(options), ui_(new Ui::Options) {
    // Registers the compiled-in resources explicitly, which is needed when they are linked from a
    // static library.
    Q_INIT_RESOURCE(options_dialog);
    setObjectName(QStringLiteral("OptionsForm"));
    // The three folder buttons ask through this member, so the question can be answered without a
    // real dialog. An empty result means cancelled, and the callers then change nothing.
    chooseFolder = [this](const QString& title, const QString& start) {
        return QFileDialog::getExistingDirectory(&o_, title, start, QFileDialog::ShowDirsOnly);
    };
    ui_->setupUi(&o_);
    // setupUi connected the configuration's own slots by name; the form calls them
    // itself, after it has copied the controls they read.
    for (QObject* child : o_.findChildren<QObject*>()) child->disconnect(&o_);
    setUp();
    connectControls();
    o_.installEventFilter(this);
}

OptionsForm::~OptionsForm() = default;

// One-time preparation. Whatever has to follow the configuration or the language at a later show
// belongs in refreshControls.
void OptionsForm::setUp() {
    Ui::Options& u = *ui_;
    u.tabWidget->setCurrentIndex(0);

    // The default place is the form's own size centred on the main window.
    if (!appSettings || !appSettings->contains(QStringLiteral("Geometry/Options"))) {
        QRect own = o_.geometry();
        if (QWidget* parent = o_.parentWidget()) own.moveCenter(parent->geometry().center());
        // setTop moves the upper edge and leaves the bottom where it is. A rectangle from -30 to
        // 569, 600 high, becomes 20 to 569 and 550 high.
        if (own.top() < kGeometryTop) own.setTop(kGeometryTop);
        o_.savedGeometry = own;
    }

    // This echo mode shows the characters while the field is being edited and masks them
    // otherwise.
    for (QLineEdit* e : {u.Password, u.extra_id_Password, u.pbpassword, u.FTP_uploadPassword,
                         u.uploadPassword, u.DIRA_password})
        e->setEchoMode(QLineEdit::PasswordEchoOnEdit);
    u.AFT->setText(QStringLiteral("DigaMailbox"));

    u.FTP->setChecked(o_.ftpOn);
    // The handlers are not connected yet, so setChecked alone would leave the FTP rows as the form
    // drew them.
    on_FTP_toggled(o_.ftpOn);

    // removeTab takes a page out of the widget without deleting it, so pointers to its controls
    // stay valid. Later pages move down, which is why positions are looked up with indexOf.
    u.tabWidget->removeTab(u.tabWidget->indexOf(u.tab_network));
    u.tabWidget->removeTab(u.tabWidget->indexOf(u.tab_instance));
    u.pushTestPort->hide();

    for (QWidget* w : {static_cast<QWidget*>(u.statuslight_frame), static_cast<QWidget*>(u.frameTARVOCNTRL),
                       static_cast<QWidget*>(u.AutoConnect_frame), static_cast<QWidget*>(u.callforwardframe),
                       static_cast<QWidget*>(u.AutoCallForward), static_cast<QWidget*>(u.frameLogging),
                       static_cast<QWidget*>(u.configframe), static_cast<QWidget*>(u.autoplayfile),
                       static_cast<QWidget*>(u.extra_id_on_frame), static_cast<QWidget*>(u.presenceframe),
                       static_cast<QWidget*>(u.rtp_timeout_label), static_cast<QWidget*>(u.rtp_timeout),
                       static_cast<QWidget*>(u.phoneUI), static_cast<QWidget*>(u.AFT_exportgroup),
                       static_cast<QWidget*>(u.DIRA_exportgroup), static_cast<QWidget*>(u.FT_group),
                       static_cast<QWidget*>(u.STORY_group)})
        w->hide();

    // The order is relied on elsewhere: index 0 means the last five and index 1 means all, both
    // when showing and when taking the choice.
    u.presencemax->addItem(OptionsText::tr("Last 5 Connected"));
    u.presencemax->addItem(OptionsText::tr("All"));
    fillLanguages();

    // The previews grow with the base font: at 13 pixels an icon is 78 wide and 156 high.
    const QSize icon(int(6 * baseFontPixelSize), int(12 * baseFontPixelSize));
    QRadioButton* themes[] = {u.radioTheme0, u.radioTheme1, u.radioTheme2, u.radioTheme3};
    const QString names[] = {OptionsText::tr("Classic"), OptionsText::tr("Grey"), OptionsText::tr("Gold"),
                             OptionsText::tr("Grey 3D")};
    for (int i = 0; i < 4; ++i) {
        themes[i]->setText(names[i]);
        themes[i]->setIcon(QIcon(QString::fromLatin1(kSkinShots[i])));
        themes[i]->setIconSize(icon);
    }
    // Both buttons stay disabled until setBackupHandlers supplies something to call.
    u.BackupData->setEnabled(false);
    u.RestoreData->setEnabled(false);
}

// Handlers on toggled and currentIndexChanged also run when refreshControls changes a value, while
// those on clicked and textEdited answer the user alone. Choose the signal with that difference in
// mind.
void OptionsForm::connectControls() {
    Ui::Options& u = *ui_;
    connect(u.OK, &QPushButton::clicked, this, &OptionsForm::on_OK_clicked);
    connect(u.Cancel, &QPushButton::clicked, this, &OptionsForm::on_Cancel_clicked);
    connect(u.AutoCallForward, &QCheckBox::toggled, this, &OptionsForm::on_AutoCallForward_toggled);
    connect(u.ChooseLocation_Log, &QPushButton::clicked, this, &OptionsForm::on_ChooseLocation_Log_clicked);
    connect(u.ChooseLocation, &QPushButton::clicked, this, &OptionsForm::on_ChooseLocation_clicked);
    connect(u.LoadPhonebook, &QPushButton::clicked, this, &OptionsForm::on_LoadPhonebook_clicked);
    connect(u.update_config, &QPushButton::clicked, this, &OptionsForm::on_update_config_clicked);
    connect(u.FTP, &QCheckBox::toggled, this, &OptionsForm::on_FTP_toggled);
    connect(u.AFT, &QCheckBox::toggled, this, &OptionsForm::on_AFT_toggled);
    connect(u.DIRA_on, &QCheckBox::toggled, this, &OptionsForm::on_DIRA_on_toggled);
    connect(u.FT, &QCheckBox::toggled, this, &OptionsForm::on_FT_toggled);
    connect(u.STORY_on, &QCheckBox::toggled, this, &OptionsForm::on_STORY_on_toggled);
    connect(u.StoryDir, &QPushButton::clicked, this, &OptionsForm::on_StoryDir_clicked);
    // The member is read at the moment of the click, so handlers set or replaced after this
    // connection still take effect.
    connect(u.BackupData, &QPushButton::clicked, this, [this] {
        if (backup_) backup_();
    });
    connect(u.RestoreData, &QPushButton::clicked, this, [this] {
        if (restore_) restore_();
    });

    // QOverload picks the int signal, since Qt 5 also has a QString version of the same name.
    connect(u.comboRecord, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &OptionsForm::on_RecordingComboChanged);
    for (QRadioButton* b : {u.checkMono, u.checkStereo, u.checkAsStation, u.check16bit, u.check24bit})
        connect(b, &QRadioButton::clicked, this, &OptionsForm::on_RecordingFormatChanged);

    connect(u.presence, &QCheckBox::toggled, this, [this](bool on) {
        o_.on_presence_toggled(on);
        ui_->presencemax->setVisible(on);
        ui_->presencemax_label->setVisible(on);
    });

    // FTP server entries: the configuration edits the list, the form shows it.
    connect(u.servers, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int index) {
        // Clearing and refilling the list emits this signal too. Without the guard, a redraw would
        // store the visible texts and select entries nobody chose.
        if (filling_) return;
        // The edits still hold the entry being left. They must reach the record before
        // selectServer moves on and showServerEntry overwrites them.
        takeServerEntry();
        o_.selectServer(index);
        showServerEntry();
        fillStoryDestinations();
    });
    connect(u.newServer, &QPushButton::clicked, this, [this] {
        takeServerEntry();
        // Adding or removing an entry changes the list itself, so the whole combo box is rebuilt
        // afterwards, not just the edit fields.
        o_.on_newServer_clicked();
        showServerList();
    });
    connect(u.removeServer, &QPushButton::clicked, this, [this] {
        takeServerEntry();
        o_.on_removeServer_clicked();
        showServerList();
    });
    connect(u.FTPservername, &QLineEdit::textEdited, this, [this](const QString& text) {
        o_.on_FTPservername_textEdited(text);
        // The list entry follows the name letter by letter. Index 0 is the "Default" entry and
        // keeps its text.
        if (o_.editedServer > 0 && o_.editedServer < ui_->servers->count())
            ui_->servers->setItemText(o_.editedServer, text);
    });
    connect(u.FTPservername, &QLineEdit::editingFinished, this, [this] {
        // Hands over all fields of the entry, not only the name, before the configuration reacts
        // to the finished edit.
        takeServerEntry();
        o_.on_FTPservername_editingFinished();
    });

    // Extra SIP identities, the same way.
    connect(u.extra_id_on, &QCheckBox::clicked, this, [this](bool on) {
        // This is connected to clicked, which setChecked does not emit, so refreshControls can set
        // the box without running it.
        o_.on_extra_id_on_clicked(on);
        o_.switches.extraIdsOn = on;
        ui_->extra_ids_frame->setVisible(on);
    });
    connect(u.extra_ids, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int index) {
        if (filling_) return;
        takeIdentityEntry();
        o_.selectIdentity(index);
        showIdentityEntry();
    });
    connect(u.add_id, &QPushButton::clicked, this, [this] {
        takeIdentityEntry();
        o_.on_add_id_clicked();
        showIdentityList();
    });
    connect(u.remove_id, &QPushButton::clicked, this, [this] {
        takeIdentityEntry();
        o_.on_remove_id_clicked();
        showIdentityList();
    });
    connect(u.extra_id_name, &QLineEdit::textEdited, this, [this](const QString& text) {
        o_.on_extra_id_name_textEdited(text);
        // Unlike the server list, entry 0 may be renamed here, so the lower bound is inclusive.
        if (o_.editedIdentity >= 0 && o_.editedIdentity < ui_->extra_ids->count())
            ui_->extra_ids->setItemText(o_.editedIdentity, text);
    });
}

bool OptionsForm::eventFilter(QObject* watched, QEvent* event) {
    // While the dialog is destroyed its hide arrives as a QDialog's: nothing to store.
    if (watched == &o_ && qobject_cast<Options*>(watched)) {
        // The filter sees the event before the dialog does, so the controls are filled before the
        // dialog handles its own show event.
        if (event->type() == QEvent::Show) {
            refreshControls();
            keepSkinSwatchesWhole();
        }
        if (event->type() == QEvent::Hide) storeGeometry();
    }
    // The base class returns false, which lets the dialog process the event as usual.
    return QObject::eventFilter(watched, event);
}

// The rectangle is remembered even without a settings store. Once the key exists, setUp and
// refreshControls stop using the default place and rely on the saved one.
void OptionsForm::storeGeometry() {
    o_.savedGeometry = o_.geometry();
    if (appSettings) appSettings->setValue(QStringLiteral("Geometry/Options"), o_.savedGeometry);
}

// Either handler may be an empty function; its button is then disabled.
void OptionsForm::setBackupHandlers(std::function<void()> backup, std::function<void()> restore) {
    backup_ = std::move(backup);
    restore_ = std::move(restore);
    ui_->BackupData->setEnabled(bool(backup_));
    ui_->RestoreData->setEnabled(bool(restore_));
}

// ---- refresh on show ----

void OptionsForm::refreshControls() {
    Ui::Options& u = *ui_;
    // A reference, not a copy: the controls below must show what the fields hold after
    // o_.refresh() has run.
    const V& f = o_.fields;
    fillNetworkInterfaces();

    // Has to come before the lists, switches and fields are read, because those reads show the
    // configuration's state after this call.
    o_.refresh();
    u.extra_id_on->setChecked(o_.switches.extraIdsOn);
    u.extra_ids_frame->setVisible(o_.switches.extraIdsOn);
    showIdentityList();
    showServerList();

    for (const CheckControl& c : kChecks) (u.*c.box)->setChecked(f.*c.member);
    for (const TextControl& c : kTexts) (u.*c.edit)->setText(f.*c.member);
    // A stored position outside the list is pulled to the nearest end: with four items, 9 selects
    // index 3 and -2 selects index 0.
    for (const IndexControl& c : kIndexes)
        (u.*c.combo)->setCurrentIndex(qBound(0, f.*c.member, (u.*c.combo)->count() - 1));
    // Any value other than zero counts as on; OK writes back 1 or 0.
    u.ipv6->setChecked(f.enableIpv6 != 0);
    u.presence->setChecked(o_.switches.presenceOn);

    fillRecordModes();
    // setChecked emits nothing when the box already has that state, so the visibility of the
    // number fields is set directly.
    on_AutoCallForward_toggled(f.autoCallForward);

    u.config_lastloaded->setText(OptionsText::tr("Last loaded:") + QLatin1Char(' ') + f.configLoaded);
    // A stored language that the list does not offer leaves the present selection alone.
    const int language = u.LanguageSet->findData(f.languageSet);
    if (language >= 0) u.LanguageSet->setCurrentIndex(language);
    // The list is made once; its one translated entry follows the language here.
    const int system = u.LanguageSet->findData(0);
    if (system >= 0) u.LanguageSet->setItemText(system, systemLocaleText());

    o_.setFocus();
    // The saved place comes first, because the widening below adds to the width it gives.
    restoreGeometryOnScreen(&o_, o_.savedGeometry);
    // A page that scrolls sideways hides its right edge: the dialog widens by what the
    // widest page lacks (the style sheets' paddings make the rows wider than drawn).
    if (QWidget* page = u.tabWidget->currentWidget()) {
        int lacking = 0;
        for (QScrollArea* area : {u.scrollAreaGeneral, u.scrollAreaUpload}) {
            if (!area->widget() || !area->parentWidget() || !area->parentWidget()->layout()) continue;
            const QMargins m = area->parentWidget()->layout()->contentsMargins();
            const int room = page->width() - m.left() - m.right();
            const int need = area->widget()->minimumSizeHint().width() +
                             area->verticalScrollBar()->sizeHint().width() + 2 * area->frameWidth();
            // Keeps the larger shortfall of the two areas. With a page 500 wide and margins of 9
            // on both sides, the room is 482. Content of 480, a scroll bar of 14 and a frame of 1
            // on each side need 496, so the dialog grows by 14. The scroll bar is counted whether
            // or not it is showing.
            lacking = std::max(lacking, need - room);
        }
        if (lacking > 0) o_.resize(o_.width() + lacking, o_.height());
    }
    // Never placed by the user: centred over the main window at the size its layout
    // takes (the form's own rectangle is smaller and grew downwards once laid out).
    if (!appSettings || !appSettings->contains(QStringLiteral("Geometry/Options"))) {
        // Pending layout work is completed first, so that the size and minimum size hint passed on
        // are current. With a settings store this branch ends after the first hide, when
        // storeGeometry writes the key.
        if (o_.layout()) o_.layout()->activate();
        o_.setGeometry(FirstPlace(&o_, o_.size().expandedTo(o_.minimumSizeHint())));
    }

    u.presencemax->setCurrentIndex(o_.switches.presenceLastFive ? 0 : 1);
    u.presencemax->setVisible(o_.switches.presenceOn);
    u.presencemax_label->setVisible(o_.switches.presenceOn);
    u.checkMono->setChecked(f.recordNrChannels == 1);
    u.checkStereo->setChecked(f.recordNrChannels == 2);
    // Any channel count other than 1 or 2 means the station's own setting; takeControls stores it
    // as 0.
    u.checkAsStation->setChecked(f.recordNrChannels != 1 && f.recordNrChannels != 2);
    // The fields may hold other depths than the two offered: 16 selects 16 bit, while 20 selects
    // 24 bit and is saved as 24 on OK.
    u.check24bit->setChecked(f.recordNrBits > 19);
    u.check16bit->setChecked(f.recordNrBits <= 19);
    // The format buttons report only clicks, so the disk space text is brought up to date by hand
    // after they were set in code.
    on_RecordingFormatChanged();

    QRadioButton* themes[] = {u.radioTheme0, u.radioTheme1, u.radioTheme2, u.radioTheme3};
    // Themes 0 to 2 select their own button. Any other number, such as -1 or 7, selects the
    // fourth.
    themes[(f.displayTheme >= 0 && f.displayTheme <= 2) ? f.displayTheme : 3]->setChecked(true);
    // 0 is light and 1 is dark. Every other value follows the system and is written back as -1.
    if (f.themeStyle == 0) {
        u.radioLightTheme->setChecked(true);
    } else if (f.themeStyle == 1) {
        u.radioDarkTheme->setChecked(true);
    } else {
        u.radioSystemTheme->setChecked(true);
    }
}

// Rebuilt at each show because interfaces come and go. The item data is the system's interface
// index, not the list position. If the stored interface is no longer listed, "Default" stays
// selected and OK stores its -1.
void OptionsForm::fillNetworkInterfaces() {
    QComboBox* combo = ui_->nic_combo;
    combo->clear();
    combo->addItem(QStringLiteral("Default"), -1);
    combo->setCurrentIndex(0);
    for (const NicItem& item : nicItems(systemNicCandidates())) {
        combo->addItem(item.text, item.index);
        if (item.index == o_.nicIndex) combo->setCurrentIndex(combo->count() - 1);
    }
}

// The item data is the QLocale language number, with 0 standing for the system locale, and it is
// this number that is saved. The languages after the system entry are written in their own tongue,
// so users can find theirs whatever the current translation.
void OptionsForm::fillLanguages() {
    QComboBox* combo = ui_->LanguageSet;
    combo->clear();
    combo->addItem(QLocale::languageToString(QLocale::English), int(QLocale::English));
    combo->addItem(systemLocaleText(), 0);
    for (QLocale::Language l : {QLocale::German, QLocale::Spanish, QLocale::French, QLocale::Italian,
                                QLocale::Dutch, QLocale::Portuguese})
        combo->addItem(upperFirstWord(QLocale(l).nativeLanguageName()), int(l));
}

// Refilling emits currentIndexChanged, so on_RecordingComboChanged runs during this method as
// well. A mode that is not in the table leaves nothing selected, which that handler treats as mode
// -1.
void OptionsForm::fillRecordModes() {
    QComboBox* combo = ui_->comboRecord;
    combo->clear();
    for (const RecordModeItem& m : kRecordModes) combo->addItem(OptionsText::tr(m.text), m.mode);
    combo->setCurrentIndex(combo->findData(o_.fields.returnStreamRecording));
}

// ---- OK and Cancel ----

bool OptionsForm::takeControls(QString* refusal) {
    Ui::Options& u = *ui_;
    // Checked before any field is written, so a refused OK leaves the configuration's fields
    // untouched and the dialog open.
    const QString why = rtpPortRefusal(u.rtpportedit->text());
    if (!why.isEmpty()) {
        // The caller may pass null when it does not need the reason.
        if (refusal) *refusal = why;
        return false;
    }
    V& f = o_.fields;
    for (const CheckControl& c : kChecks) f.*c.member = (u.*c.box)->isChecked();
    for (const TextControl& c : kTexts) f.*c.member = (u.*c.edit)->text();
    for (const IndexControl& c : kIndexes) f.*c.member = (u.*c.combo)->currentIndex();
    f.enableIpv6 = u.ipv6->isChecked() ? 1 : 0;
    // The interface index comes from the item data; the list position would change whenever an
    // interface appears or vanishes.
    f.nicIndex = u.nic_combo->currentData().toInt();
    f.languageSet = u.LanguageSet->currentData().toInt();
    f.returnStreamRecording = u.comboRecord->currentData().toInt();
    // Mono gives 1, stereo gives 2, and anything else gives 0 for the station's own count.
    f.recordNrChannels = u.checkMono->isChecked() ? 1 : u.checkStereo->isChecked() ? 2 : 0;
    f.recordNrBits = u.check16bit->isChecked() ? 16 : 24;
    f.displayTheme = u.radioTheme0->isChecked()   ? 0
                     : u.radioTheme1->isChecked() ? 1
                     : u.radioTheme2->isChecked() ? 2
                     : u.radioTheme3->isChecked() ? 3
                                                  : -1;
    f.themeStyle = u.radioLightTheme->isChecked() ? 0 : u.radioDarkTheme->isChecked() ? 1 : -1;
    o_.switches.extraIdsOn = u.extra_id_on->isChecked();
    o_.switches.presenceOn = u.presence->isChecked();
    o_.switches.presenceLastFive = u.presencemax->currentIndex() == 0;
    // Texts typed since the last change of selection are still only in the edit fields, so both
    // visible entries are collected here before OK goes on.
    takeServerEntry();
    takeIdentityEntry();
    return true;
}

// The form's handler wraps the configuration's slot of the same name, which runs only after
// takeControls has accepted and copied everything.
void OptionsForm::on_OK_clicked() {
    QString why;
    if (!takeControls(&why)) {
        QMessageBox box(QMessageBox::Warning, OptionsText::tr("Options"), why, QMessageBox::NoButton, &o_);
        prepareMessageBox(&box);
        box.exec();
        return;
    }
    o_.on_OK_clicked();
}

// Copies nothing: the values of the table-driven controls stay as typed until the next show
// overwrites them.
void OptionsForm::on_Cancel_clicked() { emit o_.hideme(); }

// ---- pages ----

void OptionsForm::selectTab(int tab, const QString& object) {
    Q_UNUSED(object);
    // The number counts the tabs left after setUp removed two. One out of range is ignored and the
    // current page stays.
    if (tab >= 0 && tab < ui_->tabWidget->count()) ui_->tabWidget->setCurrentIndex(tab);
}

int OptionsForm::recordingTabIndex() const { return ui_->tabWidget->indexOf(ui_->tab_Recording); }

// The size hint becomes the minimum, so the layout cannot squeeze the theme previews below it. It
// is taken afresh at each show, since the font or style may have changed.
void OptionsForm::keepSkinSwatchesWhole() {
    ui_->frameThemes->setMinimumSize(0, 0);
    ui_->frameThemes->setMinimumSize(ui_->frameThemes->sizeHint());
}

// Renews the texts that come from the form. The record modes and the system locale entry are set
// in code and follow at the next show.
void OptionsForm::retranslate() { ui_->retranslateUi(&o_); }

void OptionsForm::on_AutoCallForward_toggled(bool checked) {
    for (QWidget* w : {static_cast<QWidget*>(ui_->number_label), static_cast<QWidget*>(ui_->number),
                       static_cast<QWidget*>(ui_->numberoff_label), static_cast<QWidget*>(ui_->numberoff)})
        w->setVisible(checked);
}

void OptionsForm::on_ChooseLocation_Log_clicked() {
    const QString folder = chooseFolder(OptionsText::tr("Choose Log files base location for all Instances"),
                                        ui_->logfilelocation->text());
    // Cancelling gives an empty path, which must not wipe the folder already entered.
    if (!folder.isEmpty()) ui_->logfilelocation->setText(folder);
}

void OptionsForm::on_ChooseLocation_clicked() {
    const QString folder =
        chooseFolder(OptionsText::tr("Choose location to record to"), ui_->recordinglocation->text());
    if (folder.isEmpty()) return;
    ui_->recordinglocation->setText(folder);
    // A folder that takes no file is refused before the recorder is pointed at it.
    bool writable = false;
    {
        // The inner scope ends the probe's life, and with it removes the file, before the recorder
        // opens the folder.
        QTemporaryFile probe(folder + QStringLiteral("/zenu-write-test-XXXXXX"));
        // A small write may stay in the buffer, so flush is what brings out a full or read-only
        // target.
        writable = probe.open() && probe.write("0", 1) == 1 && probe.flush();
    }
    if (liveLib) {
        if (writable) {
            liveLib->OpenRecorder(folder, QStringLiteral("testikel"), -1, QStringLiteral("%b_%n"));
        } else {
            // The path stays in the edit field either way; a refused folder is reported through
            // the library's signal and the recorder is not opened on it.
            emit liveLib->DefaultRecordingFolderError(folder);
        }
    }
    on_RecordingFormatChanged();
}

void OptionsForm::newDefaultFolder(const QString& folder) {
    o_.NewDefaultFolder(folder);   // shows (refreshing the controls), keeps the folder for OK
    if (folder.isEmpty()) return;
    // Set after the call above, because showing the dialog runs refreshControls, which writes the
    // stored folder into this field.
    ui_->recordinglocation->setText(folder);
    on_RecordingFormatChanged();
}

// Acts at once, without waiting for OK: the address and credentials typed go to the configuration
// and the store, then the load is requested.
void OptionsForm::on_LoadPhonebook_clicked() {
    Ui::Options& u = *ui_;
    const QString url = u.pbURL->text();
    // Must come before o_.pbUrl is overwritten, since it compares the new address with the
    // previous one. The remembered last address is dropped only if they differ.
    if (appSettings && url != o_.pbUrl) appSettings->remove(QStringLiteral("Last phonebook URL"));
    o_.pbUrl = url;
    o_.pbPassword = u.pbpassword->text();
    o_.pbUser = u.pbuser->text();
    if (appSettings) {
        appSettings->setValue(QStringLiteral("Options/pbURL"), url);
        // A stored credential that could not be read stays until a new one is typed.
        const struct {
            const char* key;
            const QString& plain;
        } credentials[] = {{"Options/epbUser", o_.pbUser}, {"Options/epbPassword", o_.pbPassword}};
        for (const auto& c : credentials) {
            const QString key = QString::fromLatin1(c.key);
            if (c.plain.isEmpty() && o_.credentialUnreadable(key)) continue;
            // The store receives the result of protectString, while the configuration keeps the
            // plain text in memory.
            appSettings->setValue(key, protectString(c.plain));
        }
    }
    // Emitted last, so that receivers find the new address and credentials already in place.
    emit o_.NewPbURL(url);
}

void OptionsForm::on_update_config_clicked() {
    ui_->config_lastloaded->setText(OptionsText::tr("Loading..."));
    QThread::msleep(50);
    // Gives the "Loading..." text a chance to be painted before the reload is requested. Other
    // waiting events are handled here too, so their handlers can run in the middle of this method.
    QCoreApplication::processEvents();
    emit o_.reloadConfig();
}

// The mode is read from the item data, because the position says nothing about it. While the list
// is empty there is no valid data, and -1 falls through to the ordinary case.
void OptionsForm::on_RecordingComboChanged(int index) {
    Q_UNUSED(index);
    Ui::Options& u = *ui_;
    const QVariant data = u.comboRecord->currentData();
    const int mode = data.isValid() ? data.toInt() : -1;
    if (mode == kModeSeparateChannels) {
        u.groupChannels->hide();
        u.groupChannels_label->hide();
        // Separate channels need two channels, so stereo is forced and the alternatives disappear.
        // Checking the button in code emits no click, hence the direct update below.
        u.checkStereo->setChecked(true);
        u.checkMono->hide();
        u.checkAsStation->hide();
        on_RecordingFormatChanged();
    } else if (mode == kModeInputDirect) {
        // With direct input the channel count comes from the device, so there is nothing to
        // choose.
        u.groupChannels_label->hide();
        u.groupChannels->hide();
    } else {
        u.groupChannels_label->show();
        u.groupChannels->show();
        // Undoes the hiding done for separate channels; showing the group alone would not bring
        // these two buttons back.
        u.checkMono->show();
        u.checkAsStation->show();
    }
}

// Asks the library for the space text that fits the current folder and format. Stereo at 16 bit
// passes 2 and 16; direct input passes -2 for the channels whatever the buttons say.
void OptionsForm::on_RecordingFormatChanged() {
    Ui::Options& u = *ui_;
    const int bits = u.check16bit->isChecked() ? 16 : 24;
    int channels = u.checkMono->isChecked() ? 1 : u.checkStereo->isChecked() ? 2 : 0;
    if (u.comboRecord->currentData().isValid() && u.comboRecord->currentData().toInt() == kModeInputDirect)
        channels = kChannelsOfInput;
    if (liveLib) {
        QString text = liveLib->CheckDiskSpace(u.recordinglocation->text(), channels, bits, false);
        // Its green reads on a dark page only (2.6:1 on a light one): darker there.
        if (u.labelRecRemain->palette().color(QPalette::Window).lightness() > 128)
            text.replace(QStringLiteral("#00b000"), QStringLiteral("#007a00"));
        u.labelRecRemain->setText(text);
    }
}

void OptionsForm::on_FTP_toggled(bool checked) {
    Ui::Options& u = *ui_;
    // With a fixed server list, switching FTP on does not reveal the list and its two buttons.
    // Switching it off hides them in either case.
    const bool fixed =
        appSettings && appSettings->value(QStringLiteral("Upload/FTP/ServersFixed"), false).toBool();
    if (!checked || !fixed)
        for (QWidget* w : {static_cast<QWidget*>(u.servers), static_cast<QWidget*>(u.newServer),
                           static_cast<QWidget*>(u.removeServer)})
            w->setVisible(checked);
    // The explicit element type lets labels and edits share one list; otherwise each pointer would
    // need a cast.
    for (QWidget* w : std::initializer_list<QWidget*>{
             u.FTPservername_label, u.FTPservername, u.FTP_uploadurl_label, u.FTP_uploadURL,
             u.FTP_uploaddir_label, u.FTP_uploadDir, u.FTP_uploaduser_label, u.FTP_uploadUser,
             u.FTP_uploadpassword_label, u.FTP_uploadPassword, u.FTP_reporter_label, u.FTP_reporter,
             u.FTP_organisation_label, u.FTP_organisation, u.FTP_country_label, u.FTP_country})
        w->setVisible(checked);
}

// Hiding clears nothing: the texts stay in the controls, and takeControls still saves them while
// the upload is off.
void OptionsForm::on_AFT_toggled(bool checked) {
    Ui::Options& u = *ui_;
    for (QWidget* w : std::initializer_list<QWidget*>{
             u.uploadurl_label, u.uploadURL, u.uploaduser_label, u.uploadUser, u.uploadpassword_label,
             u.uploadPassword, u.reporter_label, u.reporter, u.organisation_label, u.organisation})
        w->setVisible(checked);
}

void OptionsForm::on_DIRA_on_toggled(bool checked) {
    Ui::Options& u = *ui_;
    for (QWidget* w : std::initializer_list<QWidget*>{
             u.DIRA_url_label, u.DIRA_URL, u.DIRA_user_label, u.DIRA_user, u.DIRA_password_label,
             u.DIRA_password, u.DIRA_author_label, u.DIRA_author, u.DIRA_id_label, u.DIRA_id})
        w->setVisible(checked);
}

void OptionsForm::on_FT_toggled(bool checked) {
    Ui::Options& u = *ui_;
    for (QWidget* w : std::initializer_list<QWidget*>{u.FTlabelSN, u.FTsurname, u.FTtabelGN, u.FTgivenname,
                                                      u.FTlabelTP, u.FTtelphone})
        w->setVisible(checked);
}

void OptionsForm::on_STORY_on_toggled(bool checked) {
    Ui::Options& u = *ui_;
    for (QWidget* w : std::initializer_list<QWidget*>{
             u.StoryDir, u.STORY_Cloud_on, u.STORY_Cloud_dest, u.STORY_FTP_on, u.STORY_FTP_dest,
             u.STORY_author_label, u.STORY_author, u.STORY_organisation_label, u.STORY_organisation})
        w->setVisible(checked);
}

void OptionsForm::on_StoryDir_clicked() {
    const QString folder =
        chooseFolder(OptionsText::tr("Choose Cloud Directory"), ui_->STORY_Cloud_dest->text());
    // As with the other folder questions, an empty answer keeps the present directory.
    if (!folder.isEmpty()) ui_->STORY_Cloud_dest->setText(folder);
}

// ---- the two record lists ----

void OptionsForm::showServerList() {
    Ui::Options& u = *ui_;
    filling_ = true;
    u.servers->clear();
    for (const RecordEditor::Entry& e : o_.servers.items) u.servers->addItem(e.text);
    // The selection comes from the record editor, which decides which entry is current after an
    // addition or removal.
    u.servers->setCurrentIndex(o_.servers.currentIndex);
    filling_ = false;
    // This only hides. Showing the list again is left to the toggle handlers.
    if (!o_.servers.listVisible) {
        for (QWidget* w :
             std::initializer_list<QWidget*>{u.servers, u.newServer, u.removeServer, u.STORY_FTP_dest})
            w->hide();
    }
    // The selection signal was suppressed during the refill, so the edit fields and the story
    // destinations are updated explicitly.
    showServerEntry();
    fillStoryDestinations();
}

void OptionsForm::showServerEntry() {
    Ui::Options& u = *ui_;
    // The position in this array is the field number within the record. takeServerEntry must list
    // the same controls in the same order, or values would change places.
    QLineEdit* edits[kRecordFields] = {u.FTPservername, u.FTP_uploadURL, u.FTP_uploadDir, u.FTP_uploadUser,
                                       u.FTP_uploadPassword};
    for (int i = 0; i < kRecordFields; ++i) edits[i]->setText(o_.servers.field[i]);
    u.FTPservername->setEnabled(o_.servers.nameEnabled);
    u.removeServer->setEnabled(o_.servers.removeEnabled);
}

// The reverse of showServerEntry. For entry 0 the copy begins at field 1, so the name in the
// record is left as it was.
void OptionsForm::takeServerEntry() {
    Ui::Options& u = *ui_;
    const QLineEdit* edits[kRecordFields] = {u.FTPservername, u.FTP_uploadURL, u.FTP_uploadDir,
                                             u.FTP_uploadUser, u.FTP_uploadPassword};
    // The "Default" entry's name is not an edit field of the record.
    for (int i = o_.editedServer == 0 ? 1 : 0; i < kRecordFields; ++i) o_.servers.field[i] = edits[i]->text();
}

void OptionsForm::fillStoryDestinations() {
    // The chosen record is noted before the list is cleared. On the first fill nothing is selected
    // yet, so the choice comes from the settings store.
    QComboBox* combo = ui_->STORY_FTP_dest;
    const QString before =
        combo->currentIndex() >= 0
            ? combo->currentData().toString()
            : (appSettings ? appSettings->value(QStringLiteral("Upload/STORY/FTPServer")).toString()
                           : QString());
    combo->clear();
    combo->addItem(OptionsText::tr("Default"), QString());
    // Starts at 1 because the "Default" entry was added above with empty data. The others show the
    // name, field 0, and carry the complete record.
    for (int i = 1; i < o_.servers.items.size(); ++i) {
        const QString& record = o_.servers.items[i].data;
        combo->addItem(recordField(splitRecord(record), 0), record);
    }
    // Empty data means "Default", so no search is made. A record that is no longer in the list
    // also falls back to index 0.
    const int again = before.isEmpty() ? -1 : combo->findData(before);
    combo->setCurrentIndex(again > 0 ? again : 0);
}

void OptionsForm::showIdentityList() {
    Ui::Options& u = *ui_;
    // Keeps the refill from reaching the selection handler, which would store the old texts under
    // another identity.
    filling_ = true;
    u.extra_ids->clear();
    for (const RecordEditor::Entry& e : o_.identities.items) u.extra_ids->addItem(e.text);
    u.extra_ids->setCurrentIndex(o_.identities.currentIndex);
    filling_ = false;
    showIdentityEntry();
}

void OptionsForm::showIdentityEntry() {
    Ui::Options& u = *ui_;
    // Record order: name, server, display name, user, password.
    QLineEdit* edits[kRecordFields] = {u.extra_id_name, u.extra_id_server, u.extra_id_displayname,
                                       u.extra_id_User, u.extra_id_Password};
    for (int i = 0; i < kRecordFields; ++i) edits[i]->setText(o_.identities.field[i]);
}

// Must keep the same field order as showIdentityEntry. Entry 0 has no special role here, so the
// name is always copied.
void OptionsForm::takeIdentityEntry() {
    Ui::Options& u = *ui_;
    const QLineEdit* edits[kRecordFields] = {u.extra_id_name, u.extra_id_server, u.extra_id_displayname,
                                             u.extra_id_User, u.extra_id_Password};
    for (int i = 0; i < kRecordFields; ++i) o_.identities.field[i] = edits[i]->text();
}

// ---- for the main window ----

Options* createOptionsDialog(QWidget* parent) {
    auto* options = new Options(parent);
    // No pointer is kept: the constructor makes the form a child of the dialog, which deletes it,
    // and optionsForm finds it again by its object name.
    new OptionsForm(*options);
    return options;
}

void Options::retranslate() {
    if (OptionsForm* form = optionsForm(*this)) form->retranslate();
}

// Relies on the object name set in the constructor and returns null for a dialog that has no form,
// so callers test the result.
OptionsForm* optionsForm(Options& options) {
    return options.findChild<OptionsForm*>(QStringLiteral("OptionsForm"), Qt::FindDirectChildrenOnly);
}

void showOptionsDialog(Options& options, int tab) {
    // The page is selected before show, because refreshControls measures the current page when it
    // widens the dialog.
    if (OptionsForm* form = optionsForm(options)) form->selectTab(tab);
    options.show();
    // If the dialog is already visible, show changes nothing and this call brings it to the front.
    options.raise();
}
