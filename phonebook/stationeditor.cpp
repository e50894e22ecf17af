/*
 * Edits one station profile in a dialog. The working copy profile_ arrives through newStation or
 * editStation and loadForm puts it into the widgets. Protocol, format, channels, rates and frames
 * are written back to it at once, while the text fields are read on OK, which emits
 * AddLocalStation. The codec lists build on each other in a fixed order: channels, sample rates,
 * bitrates, frames, each computed from the values chosen before it. Filling a list can itself fire
 * a slot, so these lists are guarded by blocked signals, a disabled box or the filling_ flag.
 */
#include "stationeditor.h"

#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpressionValidator>
#include <QSettings>
#include <QShowEvent>
#include <QSize>

#include <initializer_list>
#include <vector>

#include "catalogue/catalogue.h"
#include "kit/globals.h"
#include "ui_addstation.h"
#include "util/safe_str.h"

// One 32-bit field holds both buffers: the jitter buffer in the lower 16 bits, the dynamic one in
// the upper. 100 and 200 are stored as 200 * 65536 + 100 = 13107300.
int stationJitterBuffer(const StationProfile& p) {
    return static_cast<int>(static_cast<uint32_t>(p.jitter) & 0xFFFF);
}

// The upper half is signed, unlike the lower: 0xFFFF there reads as -1.
int stationDynamicJitterBuffer(const StationProfile& p) {
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(p.jitter) >> 16));
}

static void setJitter(StationProfile& p, int buffer, int dynamic) {
    // Each half is cut to 16 bits first; a negative buffer would otherwise fill the upper half
    // with ones.
    p.jitter = static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint16_t>(dynamic)) << 16) |
                                    static_cast<uint16_t>(buffer));
}

// The values must ascend. A value on the midpoint goes to the higher entry: with 256, 512 and
// 1000, 383 gives index 0 and 384 gives 1. Values outside the range end at the first or last
// entry. A count of 0 also gives 0, so callers check for an empty list themselves.
int nearestEntry(const int* values, int count, int value) {
    int at = 0;
    while (at + 1 < count && value >= (values[at] + values[at + 1]) / 2) ++at;
    return at;
}

namespace {

void setShown(std::initializer_list<QWidget*> widgets, bool shown) {
    for (QWidget* w : widgets) w->setVisible(shown);
}

// A combo box's items by their integer data, for the nearest rule.
int nearestItem(const QComboBox* box, int value, bool byWidth) {
    std::vector<int> values;
    for (int i = 0; i < box->count(); ++i)
        values.push_back(byWidth ? box->itemData(i).toSize().width() : box->itemData(i).toInt());
    return values.empty() ? -1 : nearestEntry(values.data(), static_cast<int>(values.size()), value);
}

// An empty result tells formatChange to leave the count out of the list. Six channels are "5.1"
// for a surround codec and "6-Channel" for another.
QString channelName(int count, bool surround) {
    if (surround) {
        if (count == 6) return "5.1";
        if (count == 8) return "7.1";
        return {};
    }
    switch (count) {
    case 1: return "Mono";
    case 2: return "Stereo";
    case 4: return "4-Channel";
    case 6: return "6-Channel";
    case 8: return "8-Channel";
    default: return {};
    }
}

// The text into a profile field; false (field left as it was) when it does not fit.
bool storeText(char (&field)[kStationTextSize], const QString& text) {
    const QByteArray bytes = text.toUtf8();
    // The limit is in UTF-8 bytes, not characters, and one byte stays free for the terminator.
    if (bytes.size() >= kStationTextSize) return false;
    return SafeStrCopy(field, bytes.constData(), sizeof field);
}

}   // namespace

addstation::addstation(QWidget* parent) : QDialog(parent), ui(new Ui::addstation) {
    ui->setupUi(this);
    rect_ = geometry();
    // The form's own geometry is the fallback until a saved one exists.
    if (appSettings) rect_ = appSettings->value("Geometry/EditStation", rect_).toRect();
    const auto* digits = new QRegularExpressionValidator(QRegularExpression("[0-9]*"), this);
    ui->Jitterbuffer->setValidator(digits);
    ui->dynjitterbuffer->setValidator(digits);
    // The answer-format row: the caller's format is always followed.
    setShown({ui->label_answer, ui->Answer}, false);

    // The fill calls below read codec, channels, sample rate and bitrate from profile_, so these
    // defaults have to stand first.
    SafeStrCopy(profile_.name, "Untitled", sizeof profile_.name);
    profile_.protocol = ProtoRtp;
    profile_.codec = CodecMp2;
    profile_.channels = 1;
    setJitter(profile_, 100, 0);
    profile_.bitrate = 64000;
    profile_.sampleRate = 48000;

    fillFormatList();
    fillSampleRates();
    fillBitrates();
    setShown(
        {ui->labelVideoResolution, ui->videoResolution, ui->labelFramerate, ui->videoFramerate,
         ui->labelVideoBitrate, ui->videoBitrate, ui->labelFullFrame, ui->videoFullframe, ui->autorecord},
        false);
    grabGesture(Qt::TapAndHoldGesture);
}

addstation::~addstation() { delete ui; }

// Starts from the template's settings but drops what belongs to one station: name, folder, secure
// seed and lock. The index -1 marks the profile as new when OK emits it.
void addstation::newStation(const StationProfile& tpl) {
    setWindowTitle(tr("Add a station"));
    editMode_ = false;
    phonebook_ = 0;
    index_ = -1;
    profile_ = tpl;
    profile_.name[0] = 0;
    profile_.folder[0] = 0;
    profile_.secureSeed[0] = 0;
    profile_.locked = 0;
    profile_.videoBitrate = 2000;
    profile_.videoKeyInterval = 500;
    profile_.videoFramerate = 0;
    // While hidden the widgets are left alone, because showEvent loads them from profile_ anyway.
    if (isVisible()) {
        updateOk();
        loadForm(true);
    }
    ui->Name->setFocus();
}

void addstation::editStation(const StationProfile& profile, int phonebook, int index) {
    setWindowTitle(tr("Edit station"));
    editMode_ = true;
    profile_ = profile;
    phonebook_ = phonebook;
    index_ = index;
    // Already open: the form shows the new station at once, so that OK never writes
    // the texts of the station shown before over this one.
    if (isVisible()) {
        updateOk();
        loadForm(true);
    }
}

void addstation::showEvent(QShowEvent* event) {
    updateOk();
    // Setting the name and server texts fires their textChanged slots, so the OK button follows
    // the loaded profile.
    loadForm(true);
    restoreGeometryOnScreen(this, rect_);
    raise();
    QDialog::showEvent(event);
}

void addstation::hideEvent(QHideEvent* event) {
    // Kept in rect_ as well, so the position survives until the next show even without settings.
    rect_ = geometry();
    if (appSettings) appSettings->setValue("Geometry/EditStation", rect_);
    QDialog::hideEvent(event);
}

void addstation::updateOk() {
    ui->OK->setEnabled(!ui->Name->text().isEmpty() && !ui->Server->text().isEmpty());
}

void addstation::on_Name_textChanged(const QString&) { updateOk(); }
void addstation::on_Server_textChanged(const QString&) { updateOk(); }

// With full false, as after a protocol change, the text fields stay untouched: what the user has
// typed is not in profile_ before OK and would be lost.
void addstation::loadForm(bool full) {
    if (full) {
        fillFormatList();
        // A codec the importer did not know reads as a negative number. It becomes mono G.722 at
        // 64000, so that the lists below have a codec to work from.
        if (profile_.codec < 0) {
            profile_.codec = CodecG722;
            profile_.channels = 1;
            profile_.sampleRate = 48000;
            profile_.bitrate = 64000;
        }
        if (const CodecInfo* entry = LivelibGetCodecInfo(profile_.codec)) {
            showCodecOptions(entry);
            const QString name = QString::fromUtf8(entry->displayName);
            // Called directly because setCurrentIndex() below fires no signal when the wanted
            // format already is the current one, for example the first in the list.
            formatChange(name);
            const int at = ui->Format->findText(name, Qt::MatchExactly);
            if (at >= 0) ui->Format->setCurrentIndex(at);
        }
        ui->Name->setText(QString::fromUtf8(profile_.name));
        ui->Server->setText(QString::fromUtf8(profile_.server));
        ui->Stun->setText(QString::fromUtf8(profile_.stunServer));
        ui->Title->setText(QString::fromUtf8(profile_.streamTitle));
        ui->Description->setText(QString::fromUtf8(profile_.description));
        ui->Mount->setText(QString::fromUtf8(profile_.mount));
        ui->Password->setText(QString::fromUtf8(profile_.password));
        const QString user = QString::fromUtf8(profile_.user);
        ui->User->setText(user);
        defaultUser_ = user.compare(kDefaultUserText, Qt::CaseInsensitive) == 0;
        {
            // Without the block, on_UseDefaultUser_stateChanged would change the User text just
            // set and move the focus.
            const QSignalBlocker block(ui->UseDefaultUser);
            ui->UseDefaultUser->setChecked(defaultUser_);
        }
        // For display only: while defaultUser_ is set, OK stores kDefaultUserText and not this
        // translated text.
        if (defaultUser_) ui->User->setText(ui->UseDefaultUser->text() + " " + ui->label_user->text());
        ui->Jitterbuffer->setText(QString::number(stationJitterBuffer(profile_)));
        ui->dynjitterbuffer->setText(QString::number(stationDynamicJitterBuffer(profile_)));
        {
            // clear() and the first addItem() change the current index; unblocked, the slot would
            // overwrite profile_.protocol, which the loop still compares with.
            const QSignalBlocker block(ui->Protocol);
            ui->Protocol->clear();
            // An entry with code -1 ends the table.
            for (const ProtocolInfo* p = LivelibGetProtocols(); p->code != -1; ++p) {
                ui->Protocol->addItem(QString::fromUtf8(p->name), p->code);
                if (p->code == profile_.protocol) ui->Protocol->setCurrentIndex(ui->Protocol->count() - 1);
            }
            // A protocol the menu does not offer (from a station file) is shown by its
            // file keyword, so the form never names another protocol than it keeps.
            const char* keyword = ProtocolName(profile_.protocol);
            if (ui->Protocol->findData(profile_.protocol) < 0 && keyword) {
                ui->Protocol->addItem(QString::fromUtf8(keyword), profile_.protocol);
                ui->Protocol->setCurrentIndex(ui->Protocol->count() - 1);
            }
        }
        ui->pushtotalk->setChecked(profile_.pushToTalk != 0);
    }
    fillFramesList();
    updateVisibility();
    fillVideoResolutions();
    fillVideoBitrates();
    fillKeyIntervals();
    fillFrameRates();
    // The profile counts frames from 1, the list from 0; a stored 0 shows the first entry.
    ui->frames->setCurrentIndex(profile_.frames > 0 ? profile_.frames - 1 : 0);
    ui->autorecord->setChecked(profile_.autoRecord != 0);
}

// Gives the label of the first field that is too long, or an empty text. It measures UTF-8 bytes
// as storeText does, so a field that passes here is not refused there.
QString addstation::oversizedField() const {
    const std::pair<const QLineEdit*, const QLabel*> fields[] = {
        {ui->Name, ui->label_10},
        {ui->Server, ui->label_2},
        {ui->Stun, ui->label_stun},
        {ui->Title, ui->label_title},
        {ui->Description, ui->label_description},
        {ui->Mount, ui->label_mount},
        {ui->User, ui->label_user},
        {ui->Password, ui->label_password},
    };
    for (const auto& f : fields)
        if (f.first->text().toUtf8().size() >= kStationTextSize) return f.second->text().simplified();
    return {};
}

void addstation::on_OK_clicked() {
    if (!ui->Name->text().isEmpty() && !ui->Server->text().isEmpty()) {
        // A field that cannot be stored whole is refused: stored empty, a server or a
        // password would silently mean something else.
        const QString tooLong = oversizedField();
        if (!tooLong.isEmpty()) {
            QMessageBox box(QMessageBox::Warning, tr("Edit station"),
                            tr("The %1 is too long: a station keeps at most %2 bytes there.")
                                .arg(tooLong)
                                .arg(kStationTextSize - 1),
                            QMessageBox::Ok, this);
            prepareMessageBox(&box);
            if (execBox) execBox(box);
            else box.exec();
            // Returning here skips hideme, so the dialog stays open with the typed texts and
            // nothing has been stored yet.
            return;
        }
        storeText(profile_.name, ui->Name->text());
        storeText(profile_.server, ui->Server->text());
        storeText(profile_.stunServer, ui->Stun->text());
        storeText(profile_.streamTitle, ui->Title->text());
        storeText(profile_.description, ui->Description->text());
        storeText(profile_.mount, ui->Mount->text());
        storeText(profile_.user, defaultUser_ ? QString(kDefaultUserText) : ui->User->text());
        storeText(profile_.password, ui->Password->text());

        const int buffer = ui->Jitterbuffer->text().toInt();
        // The first call sets the dynamic part to 0 and the second puts it beside the buffer just
        // stored: 100 and 40 go through (100, 0) to (100, 40). An empty field counts as 0.
        if (buffer >= 0 && buffer <= 9999) setJitter(profile_, buffer, 0);
        const int dynamic = ui->dynjitterbuffer->text().toInt();
        if (dynamic >= 0 && dynamic <= 9999) setJitter(profile_, stationJitterBuffer(profile_), dynamic);

        // The text of an empty list is empty and is stored as 0.
        profile_.bitrate = ui->Bitrate->currentText().toInt();
        profile_.sampleRate = ui->Samplerate->currentText().toInt();
        profile_.answerMode = 255;
        profile_.autoRecord = ui->autorecord->isChecked() ? 1 : 0;
        profile_.frames = static_cast<uint8_t>(ui->frames->currentIndex() + 1);
        // isHidden() looks at the box's own flag, set by the protocol rules; isVisible() would
        // also be false whenever the dialog itself is not showing. A tick left in a hidden box
        // does not count.
        profile_.pushToTalk = !ui->pushtotalk->isHidden() && ui->pushtotalk->isChecked() ? 1 : 0;
        // Without a selection in a video list the profile keeps its old value.
        if (ui->videoBitrate->currentIndex() >= 0)
            profile_.videoBitrate = ui->videoBitrate->currentData().toInt();
        if (ui->videoFramerate->currentIndex() >= 0)
            profile_.videoFramerate = ui->videoFramerate->currentData().toInt();
        if (ui->videoFullframe->currentIndex() >= 0)
            profile_.videoKeyInterval = ui->videoFullframe->currentData().toInt();
        // 0 x 0 stands for no video, so the size is cleared first and set again only with video
        // on. The "Default" entry stores 1 x 1 to differ from that.
        profile_.videoWidth = 0;
        profile_.videoHeight = 0;
        if (ui->checkVideoOn->isChecked() && ui->videoResolution->currentIndex() >= 0) {
            const QSize size = ui->videoResolution->currentData().toSize();
            profile_.videoWidth = static_cast<int16_t>(size.width());
            profile_.videoHeight = static_cast<int16_t>(size.height());
        }
        emit AddLocalStation(profile_, phonebook_, editMode_ ? index_ : -1);
    }
    emit hideme();
}

void addstation::on_Cancel_clicked() { emit hideme(); }

void addstation::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() != QEvent::LanguageChange) return;
    ui->retranslateUi(this);
    setWindowTitle(editMode_ ? tr("Edit station") : tr("Add a station"));
    // The User field shows text joined from two translated labels, so it has to be put together
    // again in the new language.
    if (defaultUser_) ui->User->setText(ui->UseDefaultUser->text() + " " + ui->label_user->text());
}

void addstation::on_UseDefaultUser_stateChanged(int state) {
    const QString defaultText = ui->UseDefaultUser->text() + " " + ui->label_user->text();
    if (state == Qt::Checked) {
        ui->User->setText(defaultText);
        defaultUser_ = true;
    } else {
        defaultUser_ = false;
        // Cleared only while it still shows the default wording, so another name in the field
        // survives.
        if (ui->User->text() == defaultText) ui->User->clear();
        setFocus();
    }
    updateVisibility();
}

// ---- protocol rules ----

void addstation::updateVisibility() {
    // Applies the protocol's rules: the codec it forces and the rows it shows. Forcing a codec
    // refills the lists, whose slots call this method again from inside; a nested pass that finds
    // codec, bitrate and rate already as required does not refill them again.
    Ui::addstation& f = *ui;
    f.User->setEnabled(true);
    f.checkVideoOn->show();
    const std::initializer_list<QWidget*> codecRows = {
        f.label_samplerate, f.Samplerate, f.label_bitrate, f.Bitrate, f.channels, f.label_frames, f.frames};
    const std::initializer_list<QWidget*> jitterRows = {f.label_jitterbuffer, f.Jitterbuffer,
                                                        f.label_dynjitterbuffer, f.dynjitterbuffer};
    const std::initializer_list<QWidget*> formatRow = {f.label_format, f.Format};
    const std::initializer_list<QWidget*> titleRow = {f.label_title, f.Title};
    const std::initializer_list<QWidget*> stunRow = {f.label_stun, f.Stun};
    const std::initializer_list<QWidget*> passwordRow = {f.label_password, f.Password};
    const std::initializer_list<QWidget*> userRow = {f.label_user, f.User, f.UseDefaultUser};
    const std::initializer_list<QWidget*> streamRows = {f.label_mount, f.Mount, f.label_description,
                                                        f.Description};

    // Remembered so that the comparison after the switch can tell whether a rule changed one of
    // them.
    const int codec = profile_.codec, bitrate = profile_.bitrate, rate = profile_.sampleRate;
    bool codecShown = false;
    // A sending protocol cannot carry "No encoding".
    auto sending = [&] {
        // Happens after leaving the multicast receiver, which forces "No encoding": the station
        // goes on with AAC-LC, 64000 bit/s at 48000 Hz, and its codec rows are to be shown again.
        if (profile_.codec == CodecNoEncoding) {
            profile_.codec = CodecAacLc;
            profile_.bitrate = 64000;
            profile_.sampleRate = 48000;
            codecShown = true;
        }
    };
    struct Rows {
        // The cases below fill these by position, so adding or moving a member changes the meaning
        // of each brace list.
        bool jitter, format, title, stun, password, user, stream;
    };
    Rows rows{};
    bool known = true;
    switch (profile_.protocol) {
    case ProtoIcecast:
        sending();
        rows = {true, true, true, false, true, true, true};
        break;
    case ProtoShoutcast:
        sending();
        rows = {true, true, true, false, true, false, true};
        break;
    case ProtoRtp:
    case ProtoScRtp:
    case ProtoAvRtp:
    case ProtoScAvRtp:
        sending();
        rows = {true, true, false, false, false, false, false};
        break;
    case ProtoNacip:
    case ProtoAvSip:
    case ProtoScSip:
        sending();
        rows = {true, true, false, true, true, true, false};
        break;
    case ProtoMulticastReceive:
        profile_.codec = CodecNoEncoding;
        rows = {true, false, false, false, false, false, false};
        break;
    case ProtoMulticastSource:
    case ProtoSrtSend:
    case ProtoSrtReceive:
        sending();
        rows = {false, true, false, false, false, false, false};
        break;
    case ProtoZenu:
        // Codec and rates are fixed here and the empty braces hide all optional rows, which leaves
        // the channel choice.
        profile_.codec = CodecAacHe;
        profile_.bitrate = 48000;
        profile_.sampleRate = 48000;
        rows = {};
        break;
    // A protocol without rules leaves the rows as they were.
    default: known = false; break;
    }
    if (profile_.codec != codec || profile_.bitrate != bitrate || profile_.sampleRate != rate)
        showForcedCodec();
    // Comes after showForcedCodec, because formatChange there shows the channel box and may show
    // the codec rows; what the protocol hides has to be hidden last.
    if (known) {
        if (codecShown) setShown(codecRows, true);
        if (profile_.protocol == ProtoMulticastReceive)
            setShown({f.label_samplerate, f.Samplerate, f.label_bitrate, f.Bitrate, f.label_frames, f.frames,
                      f.channels},
                     false);
        if (profile_.protocol == ProtoZenu) {
            setShown({f.label_samplerate, f.Samplerate, f.label_bitrate, f.Bitrate, f.label_frames, f.frames},
                     false);
            f.channels->show();
        }
        setShown(jitterRows, rows.jitter);
        setShown(formatRow, rows.format);
        setShown(titleRow, rows.title);
        setShown(stunRow, rows.stun);
        setShown(passwordRow, rows.password);
        setShown(userRow, rows.user);
        setShown(streamRows, rows.stream);
    }
    // After the rows, since a password row just shown has to go again: with the default user,
    // neither name nor password is entered here.
    if (!f.User->isHidden() && defaultUser_) {
        f.User->setEnabled(false);
        setShown(passwordRow, false);
    }
    const int p = profile_.protocol;
    f.pushtotalk->setVisible(p == ProtoRtp || p == ProtoNacip || p == ProtoZenu || p == ProtoScRtp ||
                             p == ProtoScSip);
}

void addstation::showForcedCodec() {
    const CodecInfo* entry = LivelibGetCodecInfo(profile_.codec);
    // A codec with no channel counts is not in the format list either, so there is nothing to
    // select.
    if (!entry || entry->channelCounts[0] == 0) return;
    const QString name = QString::fromUtf8(entry->displayName);
    {
        // Blocked so that formatChange does not run twice. The call below runs it even when the
        // index stays the same.
        const QSignalBlocker block(ui->Format);
        const int at = ui->Format->findText(name, Qt::MatchExactly);
        if (at >= 0) ui->Format->setCurrentIndex(at);
    }
    formatChange(name);
}

void addstation::on_Protocol_currentIndexChanged(int index) {
    if (index < 0) return;
    profile_.protocol = ui->Protocol->itemData(index).toInt();
    updateVisibility();
    fillSampleRates();
    fillBitrates();
    // Rebuilds the dependent lists but keeps the typed texts.
    loadForm(false);
    raise();
}

// ---- codec lists ----

void addstation::fillFormatList() {
    // The disabled box is the guard: on_Format_currentIndexChanged ignores signals from it, so
    // clearing and filling do not change the codec.
    ui->Format->setEnabled(false);
    ui->Format->clear();
    QStringList names;
    for (int id = 0; id < kCodecCount; ++id) {
        const CodecInfo* entry = LivelibGetCodecInfo(id);
        if (entry && entry->channelCounts[0] != 0) names << QString::fromUtf8(entry->displayName);
    }
    // Sorting breaks the link between list position and codec id, which is why formatChange finds
    // the codec by its display name.
    names.sort(Qt::CaseInsensitive);
    ui->Format->addItems(names);
    ui->Format->setEnabled(true);
}

void addstation::on_Format_currentIndexChanged(int index) {
    if (!ui->Format->isEnabled() || index < 0) return;
    formatChange(ui->Format->itemText(index));
    fillFramesList();
    updateVisibility();
    raise();
}

void addstation::formatChange(const QString& text) {
    int id = -1;
    const CodecInfo* entry = nullptr;
    for (int k = 0; k < kCodecCount && id < 0; ++k) {
        const CodecInfo* e = LivelibGetCodecInfo(k);
        if (e && QString::fromUtf8(e->displayName) == text) id = k, entry = e;
    }
    // An unknown name changes neither the lists nor the profile.
    if (id < 0) return;
    // Disabled for the same reason as the format box: on_channels_currentIndexChanged returns at
    // once while the list is rebuilt.
    ui->channels->setEnabled(false);
    ui->channels->clear();
    const bool surround = QString::fromUtf8(entry->name).endsWith("-SURR");
    int match = -1;
    for (int k = 0; k < 32 && entry->channelCounts[k] != 0; ++k) {
        const QString label = channelName(entry->channelCounts[k], surround);
        if (label.isEmpty()) continue;
        ui->channels->addItem(label, entry->channelCounts[k]);
        if (entry->channelCounts[k] == profile_.channels) match = ui->channels->count() - 1;
    }
    // The channel count is kept if the codec offers it, else the first entry is taken: a stereo
    // profile moved to a mono-only codec gets 1.
    if (match >= 0) ui->channels->setCurrentIndex(match);
    else
        profile_.channels =
            static_cast<int8_t>(ui->channels->count() ? ui->channels->currentData().toInt() : 0);
    ui->channels->show();
    ui->channels->setEnabled(true);
    // Set before the two fills, which look up their rates for profile_.codec and the channels
    // chosen above.
    profile_.codec = static_cast<int8_t>(id);
    fillSampleRates();
    fillBitrates();
}

void addstation::showCodecOptions(const CodecInfo* entry) {
    // A negative first channel count marks a codec without options; its rate, bitrate, channel and
    // frame widgets are hidden.
    const bool shown = !(entry && entry->channelCounts[0] < 0);
    setShown({ui->label_samplerate, ui->Samplerate, ui->label_bitrate, ui->Bitrate, ui->channels,
              ui->label_frames, ui->frames},
             shown);
}

void addstation::on_channels_currentIndexChanged(int index) {
    if (!ui->channels->isEnabled() || index < 0) return;
    profile_.channels = static_cast<int8_t>(ui->channels->itemData(index).toInt());
    fillSampleRates();
    fillBitrates();
}

void addstation::fillSampleRates() {
    // clear() and addItem() fire the sample rate slot, which returns at once while this flag is
    // set; otherwise the first rate added would replace the kept one.
    filling_ = true;
    const int kept = profile_.sampleRate;
    ui->Samplerate->clear();
    const CodecInfo* entry = LivelibGetCodecInfo(profile_.codec);
    showCodecOptions(entry);
    int match = -1;
    if (entry)
        for (int k = 0; k < 32 && entry->sampleRates[k] != 0; ++k) {
            ui->Samplerate->addItem(QString::number(entry->sampleRates[k]));
            if (entry->sampleRates[k] == kept) match = k;
        }
    if (match >= 0) ui->Samplerate->setCurrentIndex(match);
    filling_ = false;
    // A kept rate runs no slot; its channel rule still holds.
    if (match >= 0) applyChannelRule();
    if (match < 0 && ui->Samplerate->count() > 0) {
        // The old rate is not offered, so the middle one is taken: index 2 of five rates, index 0
        // of one.
        const int middle = ui->Samplerate->count() / 2;
        {
            const QSignalBlocker block(ui->Samplerate);
            ui->Samplerate->setCurrentIndex(middle);
        }
        // Called directly, with the box blocked above, so the slot runs exactly once; a single
        // rate is already current and would fire no signal.
        on_Samplerate_currentIndexChanged(middle);
    }
}

void addstation::on_Samplerate_currentIndexChanged(int index) {
    if (filling_ || index < 0) return;
    profile_.sampleRate = ui->Samplerate->itemText(index).toInt();
    // Before the bitrates, which depend on the channel count this rule may change.
    applyChannelRule();
    fillBitrates();
    fillFramesList();
    updateVisibility();
    raise();
}

void addstation::applyChannelRule() {
    // Layer II below 32 kHz is coded mono only here.
    if (profile_.sampleRate < 32000 && profile_.codec == CodecMp2) {
        // Disabled before the index moves, so the channel slot stays quiet and does not start
        // refilling the lists from inside this rule.
        ui->channels->setEnabled(false);
        ui->channels->setCurrentIndex(0);
        profile_.channels = 1;
    } else {
        ui->channels->setEnabled(true);
    }
}

void addstation::fillBitrates() {
    const int kept = profile_.bitrate;
    int chosen = -1;
    {
        const QSignalBlocker block(ui->Bitrate);
        ui->Bitrate->clear();
        // The rate on show is taken over first, because the bitrates are looked up for it.
        if (ui->Samplerate->currentIndex() >= 0) profile_.sampleRate = ui->Samplerate->currentText().toInt();
        int32_t rates[kBitrateListCapacity] = {};
        const int count = LivelibGetBitrates(rates, profile_.codec, profile_.channels, profile_.sampleRate);
        int match = -1;
        for (int k = 0; k < count; ++k) {
            ui->Bitrate->addItem(QString::number(rates[k]));
            if (rates[k] == kept) match = k;
        }
        // The old bitrate if still offered, else the middle one: index 3 of seven. An empty list
        // gives -1, which means no selection and leaves profile_.bitrate alone.
        chosen = match >= 0 ? match : (count > 0 ? count / 2 : -1);
        ui->Bitrate->setCurrentIndex(chosen);
    }
    // The signals were blocked, so the slot is called here to store the bitrate and recompute the
    // frames list.
    if (chosen >= 0) on_Bitrate_currentIndexChanged(chosen);
}

void addstation::on_Bitrate_currentIndexChanged(int index) {
    if (index < 0) return;
    profile_.bitrate = ui->Bitrate->itemText(index).toInt();
    fillFramesList();
    updateVisibility();
    raise();
}

void addstation::fillFramesList() {
    if (profile_.protocol == ProtoZenu) {
        setShown({ui->frames, ui->label_frames}, false);
        return;
    }
    const int c = ui->Bitrate->currentText().toInt();
    const int r = profile_.sampleRate;
    int rb[4], pps[4];
    bool shown = true;
    auto perFrames = [&](int d) {
        // d is the whole number of codec frames per second; an overhead of 384 is shared by the k
        // + 1 frames sent together. MP2 at 48000 Hz gives d = 41, so with 64000 bit/s one frame
        // shows Rb = 64000 + 384 * 41 = 79744 and p/s = 41, two frames 71872 and 20.
        const int overhead[4] = {384, 192, 128, 96};
        for (int k = 0; k < 4; ++k) rb[k] = c + overhead[k] * d, pps[k] = d / (k + 1);
    };
    switch (profile_.codec) {
    case CodecMp2: perFrames(r / 1152); break;
    case CodecAacLdOld:
    case CodecAacReserved2: perFrames(r / 1024); break;
    case CodecAacHe:
    case CodecAacHeV2:
    case CodecHqSbr: perFrames(r / 2048); break;
    case CodecXdpc: {
        const int f = r / 32;
        // Here the later entries mean more packets, not fewer. At 48000 Hz f is 1500, so the first
        // entry adds 36000 to the bitrate at 93 packets per second and the last adds 288000 at
        // 750.
        const int mul[4] = {24, 64, 128, 192}, div[4] = {512, 192, 96, 64};
        for (int k = 0; k < 4; ++k) rb[k] = c + mul[k] * f, pps[k] = r / div[k];
        break;
    }
    default:
        // The row is hidden for other codecs, but the list is still built below; the call gives rb
        // and pps defined values for it.
        shown = false;
        perFrames(10);
        break;
    }
    {
        // The profile's choice survives the rebuild.
        const QSignalBlocker block(ui->frames);
        ui->frames->clear();
        for (int k = 0; k < 4; ++k)
            ui->frames->addItem(QString("%1 Rb=%2 p/s=%3").arg(k + 1).arg(rb[k]).arg(pps[k]));
        // A stored count outside 1 to 4 selects the first entry.
        ui->frames->setCurrentIndex(profile_.frames >= 1 && profile_.frames <= 4 ? profile_.frames - 1 : 0);
        // The style's size hint can leave the entry field a pixel short of the widest
        // entry: the combo widens by what the field lacks.
        QStyleOptionComboBox opt;
        opt.initFrom(ui->frames);
        opt.rect = QRect(QPoint(0, 0), ui->frames->sizeHint());
        const int field =
            ui->frames->style()
                ->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, ui->frames)
                .width();
        int widest = 0;
        for (int k = 0; k < ui->frames->count(); ++k)
            widest = std::max(widest, ui->frames->fontMetrics().horizontalAdvance(ui->frames->itemText(k)));
        // With a size hint of 150, a field of 120 and a widest entry of 124, the minimum width
        // becomes 154; when the text fits, it stays at 150.
        ui->frames->setMinimumWidth(opt.rect.width() + std::max(0, widest - field));
    }
    setShown({ui->frames, ui->label_frames}, shown);
}

void addstation::on_frames_currentIndexChanged(int index) {
    if (index < 0) return;
    profile_.frames = static_cast<uint8_t>(index + 1);
    raise();
}

// ---- video lists ----

void addstation::on_checkVideoOn_stateChanged(int state) {
    const bool on = state == Qt::Checked;
    // 1 x 1 is the value of the "Default" entry, so switching video on for a station without a
    // size selects that entry.
    if (on && profile_.videoWidth == 0 && profile_.videoHeight == 0) {
        profile_.videoWidth = 1;
        profile_.videoHeight = 1;
        fillVideoResolutions();
    }
    setShown({ui->labelVideoResolution, ui->videoResolution, ui->labelFramerate, ui->videoFramerate,
              ui->labelVideoBitrate, ui->videoBitrate, ui->labelFullFrame, ui->videoFullframe},
             on);
}

void addstation::fillVideoResolutions() {
    const int width = profile_.videoWidth;
    // Ticking the box for a station with video runs on_checkVideoOn_stateChanged, which shows the
    // video rows. The width is not 0 by then, so that slot does not call back into this method.
    ui->checkVideoOn->setChecked(width != 0);
    QComboBox* box = ui->videoResolution;
    box->clear();
    const QSize input =
        appSettings ? appSettings->value("Video/InputResolution", QSize(640, 480)).toSize() : QSize(640, 480);
    box->addItem(input.isValid() ? QString("Default (%1x%2)").arg(input.width()).arg(input.height())
                                 : QString("Default"),
                 QSize(1, 1));
    const struct {
        const char* text;
        int w, h;
    } sizes[] = {{" 320 x 240   4:3", 320, 240},  {" 640 x 480   4:3", 640, 480},
                 {" 720 x 480   3:2", 720, 480},  {" 800 x 600   4:3", 800, 600},
                 {" 960 x 720   4:3", 960, 720},  {"1024 x 576  16:9", 1024, 576},
                 {"1280 x 720  16:9", 1280, 720}, {"1920 x 1080 16:9", 1920, 1080}};
    for (const auto& s : sizes) box->addItem(s.text, QSize(s.w, s.h));
    // Without video the last and largest size is preselected. Otherwise the nearest width decides
    // and the height is ignored: 1000 lies above the midpoint 992 of 960 and 1024, so it shows
    // 1024 x 576.
    box->setCurrentIndex(width == 0 ? box->count() - 1 : nearestItem(box, width, true));
}

void addstation::fillVideoBitrates() {
    QComboBox* box = ui->videoBitrate;
    box->clear();
    for (int v : {256, 512, 1000, 2000, 4000}) box->addItem(QString("%1 Kb").arg(v, 4), v);
    // A stored bitrate between two entries shows the nearer one: 700 is below the midpoint 756 of
    // 512 and 1000 and shows 512.
    box->setCurrentIndex(nearestItem(box, profile_.videoBitrate, false));
}

void addstation::fillKeyIntervals() {
    QComboBox* box = ui->videoFullframe;
    box->clear();
    box->addItem("Default", 0);
    for (int v = 100; v <= 1000; v += 100) box->addItem(QString("%1 ms").arg(v, 4), v);
    // "Default" carries 0 and takes part in the nearest rule: 40 shows it, while 50 already shows
    // 100 ms.
    box->setCurrentIndex(nearestItem(box, profile_.videoKeyInterval, false));
}

void addstation::fillFrameRates() {
    QComboBox* box = ui->videoFramerate;
    box->clear();
    const int input = appSettings ? appSettings->value("Video/InputFramerate", 15000).toInt() : 15000;
    // Frame rates are kept in thousandths: an input setting of 29970 reads "Default (29.97)".
    box->addItem(input == 0 ? QString("Default")
                            : QString("Default (%1)").arg(QString::number(input / 1000.0, 'g', 6)),
                 0);
    for (int v : {15, 20, 24, 30}) box->addItem(QString("%1 fps").arg(v), v * 1000);
    // The entries must stay in ascending order for the nearest rule. A stored 29970 is above the
    // midpoint 27000 of 24000 and 30000 and shows 30 fps; 0 shows the default.
    box->setCurrentIndex(nearestItem(box, profile_.videoFramerate, false));
}
