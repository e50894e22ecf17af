// The station profile editor over real profiles and the engine's catalogue: the
// rows each protocol shows, forced codecs, the option lists, what OK stores, long
// texts refused, Cancel, a round trip through a phonebook file, and screenshots.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <cstring>
#include <vector>

#include "build_paths.h"
#include "catalogue/catalogue.h"
#include "globals.h"
#include "phonebook_fixture.h"
#include "stationeditor.h"

namespace zpt {
namespace {

// Starts from the library defaults and overrides the fields the tests care about, so anything not
// listed here is whatever StationProfileInitDefaults sets. The casts to int8_t let a codec of -1
// through unchanged, which the unusable-codec test relies on. With no optional arguments the
// result is mono MP2 at 48000 Hz and 64000 bit/s with one frame per packet.
StationProfile Station(int protocol, int codec = CodecMp2, int channels = 1, int rate = 48000,
                       int bitrate = 64000) {
    StationProfile p;
    StationProfileInitDefaults(&p);
    std::strcpy(p.name, "Studio");
    std::strcpy(p.server, "127.0.0.1:5004");
    p.protocol = protocol;
    p.codec = static_cast<int8_t>(codec);
    p.channels = static_cast<int8_t>(channels);
    p.sampleRate = rate;
    p.bitrate = bitrate;
    p.frames = 1;
    return p;
}

// The phonebook read from a file of the folder, or -1.
int BookOf(const choosestation& list, const QString& fileName) {
    // A load can yield more than one phonebook, so a book is found by its file name and not by a
    // fixed index. Callers assert that the result is not negative before they index with it.
    for (int k = 0; k < list.phonebookCount(); ++k)
        if (list.phonebook(k)->fileName == fileName) return k;
    return -1;
}

// Fixture that drives a real addstation widget through its child widgets, found by object name,
// and records what comes out of it. Signals fill saved and hidden, and message boxes land in
// boxes. A test therefore loads a profile with Edit, changes widgets, presses Ok and reads the
// records. Tests that loop over cases on one editor clear the records themselves before each
// round.
class Editor : public PhonebookTest {
protected:
    void SetUp() override {
        editor = std::make_unique<addstation>();
        // Stands in for running the message box modally, which would block the test with nobody to
        // close it. The title and text are kept as one string, joined by a bar, and the editor is
        // told that Ok was pressed.
        editor->execBox = [this](QMessageBox& box) {
            boxes.append(box.windowTitle() + "|" + box.text());
            return int(QMessageBox::Ok);
        };
        // The profile arrives by value, so each entry in saved is a snapshot that later edits in
        // the same editor cannot change.
        QObject::connect(editor.get(), &addstation::AddLocalStation, [this](StationProfile p, int pb, int i) {
            saved.push_back({p, pb, i});
        });
        QObject::connect(editor.get(), &addstation::hideme, [this] { ++hidden; });
    }
    // Calling show on a window that is already visible does nothing in Qt. Hiding first makes each
    // call a real showing of the form, so the steps tied to it run again for the new profile when
    // one editor serves many cases. The defaults for pb and index suit tests that do not look at
    // where the station goes.
    void Edit(const StationProfile& p, int pb = 1, int index = 0) {
        editor->hide();
        editor->editStation(p, pb, index);
        editor->show();
    }
    // Looks the child up by object name and type, so a renamed widget or one of another class both
    // come back as null. The check is EXPECT because the fatal ASSERT macros can only be used in
    // functions that return void.
    template <typename T = QWidget>
    T* W(const char* name) const {
        T* w = editor->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QComboBox* Combo(const char* name) const { return W<QComboBox>(name); }
    QLineEdit* Line(const char* name) const { return W<QLineEdit>(name); }
    // isHidden tells whether this widget itself was hidden, whereas isVisible would also depend on
    // its parents being on screen. The tests are about rows the editor hides, so the widget's own
    // state is the one to ask.
    bool Shown(const char* name) const { return !W(name)->isHidden(); }
    // Changing the index emits the combo box's change signal, so the editor reacts as it would to
    // a user's choice. Choosing the entry that is already current emits nothing. A failed ASSERT
    // here leaves this helper only, and the calling test goes on. The text must match in full,
    // including the padding spaces some lists use.
    void Choose(const char* combo, const QString& text) {
        QComboBox* box = Combo(combo);
        const int at = box->findText(text, Qt::MatchExactly);
        ASSERT_GE(at, 0) << combo << " lacks " << text.toStdString();
        box->setCurrentIndex(at);
    }
    // Searches by the protocol code stored as item data, so the tests do not depend on how the
    // protocol is worded in the list.
    void ChooseProtocol(int code) {
        QComboBox* box = Combo("Protocol");
        const int at = box->findData(code);
        ASSERT_GE(at, 0) << code;
        box->setCurrentIndex(at);
    }
    QStringList Items(const char* combo) const {
        QStringList out;
        QComboBox* box = Combo(combo);
        for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
        return out;
    }
    void Ok() { W<QPushButton>("OK")->click(); }
    void Shot(const QString& name) {
        // The folder is made first because saving an image does not create missing directories.
        // The save then returns false on failure, which the next line turns into a test failure.
        QDir().mkpath(zt::paths::kScreenshotDir);
        EXPECT_TRUE(editor->grab().save(QString(zt::paths::kScreenshotDir) + "/" + name + ".png"));
    }

    // One AddLocalStation signal: the profile, then the phonebook number and station index that
    // were handed to the editor, or its own pair for a new station.
    struct Saved {
        StationProfile p;
        int pb, i;
    };
    std::unique_ptr<addstation> editor;
    std::vector<Saved> saved;
    int hidden = 0;
};

// Row groups by one widget each; the remaining widgets of a group are checked with it.
const std::vector<std::vector<const char*>> kGroups = {
    {"label_jitterbuffer", "Jitterbuffer", "label_dynjitterbuffer", "dynjitterbuffer"},
    {"label_format", "Format"},
    {"label_title", "Title"},
    {"label_stun", "Stun"},
    {"label_password", "Password"},
    {"label_user", "User", "UseDefaultUser"},
    {"label_mount", "Mount", "label_description", "Description"},
    {"pushtotalk"},
    {"label_samplerate", "Samplerate", "label_bitrate", "Bitrate"},
    {"channels"},
};

TEST_F(Editor, EachProtocolShowsItsRowsAndForcesItsCodec) {
    struct Case {
        int protocol;
        // jitter, format, title, stun, password, user, stream, push to talk, rate and bit rate, channels
        std::vector<bool> shown;
        // The codec the profile must hold once it is loaded. Each case is loaded with MP2, so a
        // row that names another codec shows that the protocol forced it: no encoding for the
        // multicast receiver and AAC-HE for ProtoZenu.
        int codec;
    };
    const Case cases[] = {
        {ProtoIcecast, {1, 1, 1, 0, 1, 1, 1, 0, 1, 1}, CodecMp2},
        {ProtoShoutcast, {1, 1, 1, 0, 1, 0, 1, 0, 1, 1}, CodecMp2},
        {ProtoRtp, {1, 1, 0, 0, 0, 0, 0, 1, 1, 1}, CodecMp2},
        {ProtoScRtp, {1, 1, 0, 0, 0, 0, 0, 1, 1, 1}, CodecMp2},
        {ProtoAvRtp, {1, 1, 0, 0, 0, 0, 0, 0, 1, 1}, CodecMp2},
        {ProtoScAvRtp, {1, 1, 0, 0, 0, 0, 0, 0, 1, 1}, CodecMp2},
        {ProtoNacip, {1, 1, 0, 1, 1, 1, 0, 1, 1, 1}, CodecMp2},
        {ProtoAvSip, {1, 1, 0, 1, 1, 1, 0, 0, 1, 1}, CodecMp2},
        {ProtoScSip, {1, 1, 0, 1, 1, 1, 0, 1, 1, 1}, CodecMp2},
        {ProtoMulticastReceive, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, CodecNoEncoding},
        {ProtoMulticastSource, {0, 1, 0, 0, 0, 0, 0, 0, 1, 1}, CodecMp2},
        {ProtoSrtSend, {0, 1, 0, 0, 0, 0, 0, 0, 1, 1}, CodecMp2},
        {ProtoSrtReceive, {0, 1, 0, 0, 0, 0, 0, 0, 1, 1}, CodecMp2},
        {ProtoZenu, {0, 0, 0, 0, 0, 0, 0, 1, 0, 1}, CodecAacHe},
    };
    // Every protocol of the menu has its row.
    for (const ProtocolInfo* p = LivelibGetProtocols(); p->code != -1; ++p) {
        // A protocol added to the menu without a row in the table fails here, so its visible rows
        // have to be decided. The reverse is allowed: the table also holds protocols that are not
        // on the menu, such as ProtoSrtSend.
        bool listed = false;
        for (const Case& c : cases) listed = listed || c.protocol == p->code;
        EXPECT_TRUE(listed) << p->name;
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.protocol);
        Edit(Station(c.protocol));
        // Flag g belongs to group g, so the order of the flags must match kGroups. For
        // ProtoIcecast flag 3 is 0, so label_stun and Stun must both be hidden, while flag 4 is 1
        // and the password label and field must both show.
        for (size_t g = 0; g < kGroups.size(); ++g)
            for (const char* name : kGroups[g]) EXPECT_EQ(bool(c.shown[g]), Shown(name)) << name;
        EXPECT_EQ(c.codec, editor->profile().codec);
        // The protocol list names the protocol kept, by its file keyword off the menu.
        EXPECT_EQ(c.protocol, Combo("Protocol")->currentData().toInt());
        EXPECT_TRUE(Shown("checkVideoOn"));
        EXPECT_TRUE(Shown("Name") && Shown("Protocol") && Shown("Server"));
        EXPECT_FALSE(Shown("autorecord"));
        EXPECT_FALSE(Shown("Answer"));
    }
}

TEST_F(Editor, ProtocolListIsTheMenuAndKeepsAnUnlistedProtocol) {
    // The unlisted protocol is loaded first on purpose. It adds one entry after the menu's, and
    // loading a SIP station next must take that entry away again, which shows that the list does
    // not gather leftovers from one edit to the next.
    Edit(Station(ProtoSrtSend));
    QStringList menu;
    for (const ProtocolInfo* p = LivelibGetProtocols(); p->code != -1; ++p) menu << p->name;
    EXPECT_EQ(menu + QStringList{"srt-tx"}, Items("Protocol"));
    EXPECT_EQ("srt-tx", Combo("Protocol")->currentText());
    Edit(Station(ProtoNacip));
    EXPECT_EQ(menu, Items("Protocol"));
    EXPECT_EQ("SIP", Combo("Protocol")->currentText());
}

TEST_F(Editor, AnUnusableCodecIsShownAndStoredAsG722) {
    // The other values are ones the replacement has to correct too: stereo, 44100 Hz and 128000
    // bit/s become mono, 48000 and 64000. Replacing the codec number alone would leave a format
    // that G722 does not have.
    Edit(Station(ProtoRtp, -1, 2, 44100, 128000));
    EXPECT_EQ("G722", Combo("Format")->currentText());
    EXPECT_EQ("Mono", Combo("channels")->currentText());
    Ok();
    ASSERT_EQ(1u, saved.size());
    EXPECT_EQ(CodecG722, saved[0].p.codec);
    EXPECT_EQ(1, saved[0].p.channels);
    EXPECT_EQ(48000, saved[0].p.sampleRate);
    EXPECT_EQ(64000, saved[0].p.bitrate);
}

TEST_F(Editor, WindowRectangleIsKeptAcrossShows) {
    editor->show();
    // The size comes from a window that has been shown, so the stored rectangle asks for a size
    // the form really takes and the comparison below tests the restoring, not the layout's minimum
    // size.
    const QSize size = editor->size();
    editor->hide();
    settings->setValue("Geometry/EditStation", QRect(QPoint(40, 10), size));
    // The replacement reads the stored rectangle as a fresh window would. It has none of the hooks
    // from SetUp, so saved, hidden and boxes record nothing for the rest of this test.
    editor = std::make_unique<addstation>();
    editor->show();
    EXPECT_EQ(QRect(QPoint(40, 10), size), editor->geometry());
    editor->move(30, 5);
    // Read back from the window instead of being worked out, so the test compares what hide stores
    // with what the window really had.
    const QRect moved = editor->geometry();
    editor->hide();
    EXPECT_EQ(moved, settings->value("Geometry/EditStation").toRect());
    editor->show();
    EXPECT_EQ(moved, editor->geometry());
}

TEST_F(Editor, DefaultUserDisablesUserAndHidesPassword) {
    StationProfile p = Station(ProtoNacip);
    // The capitals differ from the spelling expected after OK, so the marker must be recognised
    // whatever its case and written back in one fixed form.
    std::strcpy(p.user, "DEFAULT USER");
    std::strcpy(p.password, "secret");
    Edit(p);
    EXPECT_TRUE(W<QCheckBox>("UseDefaultUser")->isChecked());
    EXPECT_FALSE(W("User")->isEnabled());
    EXPECT_FALSE(Shown("Password"));
    W<QCheckBox>("UseDefaultUser")->setChecked(false);
    EXPECT_TRUE(W("User")->isEnabled());
    EXPECT_TRUE(Shown("Password"));
    // The marker text must not stay behind as if it were a user name once the box is cleared, so
    // the field starts empty.
    EXPECT_EQ("", Line("User")->text());
    W<QCheckBox>("UseDefaultUser")->setChecked(true);
    Ok();
    ASSERT_EQ(1u, saved.size());
    EXPECT_STREQ("Default user", saved[0].p.user);
}

TEST_F(Editor, MulticastReceiverTakesNoEncodingAndRtpTakesAacLcBack) {
    Edit(Station(ProtoRtp, CodecMp2, 1, 48000, 64000));
    // The codec is swapped as soon as the protocol changes, before OK, so the profile is checked
    // straight after each choice. Going back to RTP gives AAC-LC and not the MP2 the station began
    // with, because the receiver's no encoding has replaced it. The bit rate of 64000 and the rate
    // of 48000 are also valid for AAC-LC, so they stay.
    ChooseProtocol(ProtoMulticastReceive);
    EXPECT_EQ(CodecNoEncoding, editor->profile().codec);
    for (const char* name : {"Format", "Samplerate", "Bitrate", "frames"}) EXPECT_FALSE(Shown(name)) << name;
    ChooseProtocol(ProtoRtp);
    EXPECT_EQ(CodecAacLc, editor->profile().codec);
    EXPECT_EQ(64000, editor->profile().bitrate);
    EXPECT_EQ(48000, editor->profile().sampleRate);
    // The form shows the codec the profile holds.
    EXPECT_EQ("AAC-LC", Combo("Format")->currentText());
    EXPECT_EQ("64000", Combo("Bitrate")->currentText());
    EXPECT_EQ("48000", Combo("Samplerate")->currentText());
    Ok();
    ASSERT_EQ(1u, saved.size());
    EXPECT_EQ(CodecAacLc, saved[0].p.codec);
    EXPECT_EQ(64000, saved[0].p.bitrate);
    EXPECT_EQ(48000, saved[0].p.sampleRate);
}

TEST_F(Editor, OwnProtocolForcesAacHeAndHidesAllButTheChannels) {
    // Starts far from the forced format so that each value has to change: 44100 Hz times 16 bits
    // times 2 channels is 1411200 bit/s, and the forced profile has 48000 for both rates.
    Edit(Station(ProtoRtp, CodecL16, 2, 44100, 44100 * 32));
    ChooseProtocol(ProtoZenu);
    EXPECT_EQ(CodecAacHe, editor->profile().codec);
    EXPECT_EQ(48000, editor->profile().bitrate);
    EXPECT_EQ(48000, editor->profile().sampleRate);
    EXPECT_EQ("AAC-HE", Combo("Format")->currentText());
    const QStringList visible = {"Name",    "label_10", "Protocol",   "label_protocol", "Server",
                                 "label_2", "channels", "pushtotalk", "checkVideoOn"};
    for (QWidget* w : editor->findChildren<QWidget*>()) {
        // Limits the check to named widgets placed directly in one of the form's frames. Unnamed
        // helpers, Qt's own qt_ children and the inner parts of combo boxes have a visibility of
        // their own that the editor does not set.
        if (w->objectName().isEmpty() || w->objectName().startsWith("qt_") || w->parentWidget() == nullptr ||
            !w->parentWidget()->objectName().contains("frame"))
            continue;
        // Compares in both directions, so a new widget that stays visible for this protocol fails
        // the test just as a missing one does.
        EXPECT_EQ(visible.contains(w->objectName()), !w->isHidden()) << w->objectName().toStdString();
    }
    Ok();
    ASSERT_EQ(1u, saved.size());
    EXPECT_EQ(CodecAacHe, saved[0].p.codec);
    EXPECT_EQ(48000, saved[0].p.bitrate);
    EXPECT_EQ(48000, saved[0].p.sampleRate);
}

TEST_F(Editor, Mp2BelowThirtyTwoKilohertzIsMono) {
    Edit(Station(ProtoRtp, CodecMp2, 2, 48000, 128000));
    EXPECT_EQ("Stereo", Combo("channels")->currentText());
    // The choice is disabled and also moved to Mono, and the profile follows. Disabling the box
    // alone would leave a stereo profile at a rate where Layer II is mono here.
    Choose("Samplerate", "24000");
    EXPECT_FALSE(W("channels")->isEnabled());
    EXPECT_EQ("Mono", Combo("channels")->currentText());
    EXPECT_EQ(1, editor->profile().channels);
    Choose("Samplerate", "48000");
    EXPECT_TRUE(W("channels")->isEnabled());
    // Returning to 48000 only has to make the choice available again, so the test selects Stereo
    // itself before it looks at the stereo bit rates.
    Choose("channels", "Stereo");
    EXPECT_EQ(2, editor->profile().channels);
    // The bit rates follow the channels: stereo Layer II at 48 kHz goes up to 384 kbit/s.
    EXPECT_TRUE(Items("Bitrate").contains("384000"));
    // A stored low rate disables the choice as soon as the form shows.
    Edit(Station(ProtoRtp, CodecMp2, 1, 16000, 64000));
    EXPECT_EQ("16000", Combo("Samplerate")->currentText());
    EXPECT_FALSE(W("channels")->isEnabled());
    EXPECT_EQ("Mono", Combo("channels")->currentText());
}

TEST_F(Editor, FormatListIsEveryOfferedCatalogueNameSortedWithoutCase) {
    Edit(Station(ProtoRtp));
    QStringList expected;
    for (int id = 0; id < kCodecCount; ++id) {
        const CodecInfo* e = LivelibGetCodecInfo(id);
        // Codecs that share a display name give one entry. Any first channel count other than zero
        // qualifies, which keeps "Follow caller" in the list and leaves out entries with no
        // channel counts, such as "No encoding".
        if (e->channelCounts[0] != 0 && !expected.contains(e->displayName)) expected << e->displayName;
    }
    QStringList got = Items("Format");
    // Equal sizes together with the containment check below mean that the list has no extra and no
    // repeated names, since expected has none.
    EXPECT_EQ(expected.size(), got.size()) << got.join(",").toStdString();
    for (const QString& n : expected) EXPECT_TRUE(got.contains(n)) << n.toStdString();
    for (int i = 1; i < got.size(); ++i)
        EXPECT_LE(QString::compare(got[i - 1], got[i], Qt::CaseInsensitive), 0) << got[i].toStdString();
    EXPECT_TRUE(got.contains("Follow caller"));
    EXPECT_FALSE(got.contains("NI"));
    EXPECT_FALSE(got.contains("No encoding"));
}

TEST_F(Editor, ChannelNamesSampleRatesAndBitratesComeFromTheCatalogue) {
    struct Case {
        const char* format;
        QStringList channels;
        int codec;
    };
    const Case cases[] = {
        {"Linear 16 bit Surround", {"5.1", "7.1"}, CodecL16Surround},
        {"Linear 16 bit", {"Mono", "Stereo", "4-Channel", "6-Channel", "8-Channel"}, CodecL16},
        {"XDPC-24 Surround", {"5.1", "7.1"}, CodecXdpc24Surround},
        {"AAC-LD Surround", {"5.1"}, CodecAacLdSurround},
        {"AAC-HEv2", {"Stereo"}, CodecAacHeV2},
        {"MP2", {"Mono", "Stereo"}, CodecMp2},
    };
    // Loaded once, outside the loop, so each format is chosen on top of the values left by the one
    // before. That tests the move from one set of lists to another, for example from 5.1 surround
    // to a format that begins at Mono.
    Edit(Station(ProtoRtp));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        Choose("Format", c.format);
        EXPECT_EQ(c.channels, Items("channels"));
        const StationProfile& p = editor->profile();
        EXPECT_EQ(c.codec, p.codec);
        // The profile holds what the lists show, and the lists are the catalogue's.
        EXPECT_EQ(Combo("channels")->currentData().toInt(), p.channels);
        EXPECT_EQ(QString::number(p.sampleRate), Combo("Samplerate")->currentText());
        EXPECT_EQ(QString::number(p.bitrate), Combo("Bitrate")->currentText());
        const CodecInfo* e = LivelibGetCodecInfo(c.codec);
        QStringList rates;
        // The catalogue's list of sample rates ends at the first zero.
        for (int k = 0; e->sampleRates[k] != 0; ++k) rates << QString::number(e->sampleRates[k]);
        EXPECT_EQ(rates, Items("Samplerate"));
        int32_t list[kBitrateListCapacity] = {};
        // The bit rates depend on the codec, channels and sample rate together, so the expected
        // list is asked for with the values the profile has settled on, after the format change.
        const int n = LivelibGetBitrates(list, c.codec, p.channels, p.sampleRate);
        QStringList bitrates;
        for (int k = 0; k < n; ++k) bitrates << QString::number(list[k]);
        EXPECT_EQ(bitrates, Items("Bitrate"));
    }
}

TEST_F(Editor, FollowCallerHidesTheCodecRows) {
    Edit(Station(ProtoNacip));
    Choose("Format", "Follow caller");
    EXPECT_EQ(CodecFollowCaller, editor->profile().codec);
    for (const char* name :
         {"Samplerate", "label_samplerate", "Bitrate", "label_bitrate", "channels", "frames", "label_frames"})
        EXPECT_FALSE(Shown(name)) << name;
    // The format list has to stay, since it is the way back from this choice.
    EXPECT_TRUE(Shown("Format"));
}

TEST_F(Editor, AValueTheNewListLacksFallsToTheMiddleEntry) {
    struct Case {
        int codec, channels, rate, bitrate;
        int wantRate, wantBitrate;
    };
    // The middle is the entry at count divided by two, counted from zero: 8 / 2 is 4, the fifth; 5
    // / 2 is 2, the third; 2 / 2 is 1, the second. It is not the nearest value: MP2 goes from
    // 22050 to 32000 although 24000 is closer. The second case is in the list and so stays as it
    // is.
    const Case cases[] = {
        // AAC-LC mono: 56000 ... 256000, eight entries, the fifth is the middle.
        {CodecAacLc, 1, 48000, 70000, 48000, 128000},
        {CodecAacLc, 1, 48000, 96000, 48000, 96000},
        // MP2 has five rates; 22050 is not one of them.
        {CodecMp2, 1, 22050, 64000, 32000, 64000},
        // Two rates: the middle of two is the second.
        {CodecAacHe, 1, 8000, 32000, 48000, 32000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bitrate);
        Edit(Station(ProtoRtp, c.codec, c.channels, c.rate, c.bitrate));
        EXPECT_EQ(c.wantRate, editor->profile().sampleRate);
        EXPECT_EQ(c.wantBitrate, editor->profile().bitrate);
        EXPECT_EQ(QString::number(c.wantBitrate), Combo("Bitrate")->currentText());
    }
}

TEST_F(Editor, FramesListShowsGrossRateAndPacketsPerSecond) {
    struct Case {
        int codec, channels, rate, bitrate;
        QStringList items;   // empty: the row is hidden
    };
    // For MP2 the packet overhead is 79744 - 64000 = 15744 bit/s at one frame. Two frames halve it
    // to 7872, giving 71872, and three cut it to 5248, giving 69248. The packet rate falls with
    // it, rounded down: 41, 20, 13, 10. XDPC runs the other way: its base is 48000 * 168 / 32 =
    // 252000, and a higher choice sends more packets and costs more.
    const Case cases[] = {
        {CodecMp2,
         1,
         48000,
         64000,
         {"1 Rb=79744 p/s=41", "2 Rb=71872 p/s=20", "3 Rb=69248 p/s=13", "4 Rb=67936 p/s=10"}},
        {CodecAacHe,
         1,
         48000,
         48000,
         {"1 Rb=56832 p/s=23", "2 Rb=52416 p/s=11", "3 Rb=50944 p/s=7", "4 Rb=50208 p/s=5"}},
        {CodecXdpc,
         1,
         48000,
         48000 * 168 / 32,
         {"1 Rb=288000 p/s=93", "2 Rb=348000 p/s=250", "3 Rb=444000 p/s=500", "4 Rb=540000 p/s=750"}},
        {CodecG722, 1, 48000, 64000, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codec);
        StationProfile p = Station(ProtoRtp, c.codec, c.channels, c.rate, c.bitrate);
        // Three frames is the third entry, so index 2 is expected below.
        p.frames = 3;
        Edit(p);
        EXPECT_EQ(!c.items.isEmpty(), Shown("frames"));
        EXPECT_EQ(!c.items.isEmpty(), Shown("label_frames"));
        if (c.items.isEmpty()) continue;
        EXPECT_EQ(c.items, Items("frames"));
        // The stored choice survives the rebuild; a bit-rate change keeps it.
        EXPECT_EQ(2, Combo("frames")->currentIndex());
        // The Rb figures contain the bit rate, so the frames entries must be written anew after
        // this change. Refilling a combo box loses its selection unless it is put back, which the
        // next two checks guard.
        Combo("Bitrate")->setCurrentIndex(0);
        EXPECT_EQ(2, Combo("frames")->currentIndex());
        EXPECT_EQ(3, editor->profile().frames);
    }
}

TEST_F(Editor, VideoListsPickTheNearestEntry) {
    struct Case {
        int bitrate, keyInterval, frameRate, width;
        const char *bitrateText, *keyText, *rateText, *sizeText;
    };
    // 700 is 188 away from 512 and 300 from 1000, so it shows 512, while 800 is nearer to 1000.
    // Values beyond the ends take the end entry: 100 shows 256 and 9000 shows 4000. Frame rates
    // are in thousandths, so 17000 is 17 fps and shows 15. A key interval or frame rate of 0 and a
    // width of 1 mean the default.
    const Case cases[] = {
        {700, 0, 0, 800, " 512 Kb", "Default", "Default (15)", " 800 x 600   4:3"},
        {800, 440, 17000, 1, "1000 Kb", " 400 ms", "15 fps", "Default (640x480)"},
        {100, 460, 23000, 1900, " 256 Kb", " 500 ms", "24 fps", "1920 x 1080 16:9"},
        {9000, 2000, 60000, 700, "4000 Kb", "1000 ms", "30 fps", " 720 x 480   3:2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bitrate);
        StationProfile p = Station(ProtoAvRtp);
        p.videoBitrate = c.bitrate;
        p.videoKeyInterval = c.keyInterval;
        p.videoFramerate = c.frameRate;
        p.videoWidth = static_cast<int16_t>(c.width);
        // The height is 1 in each case, so a correct size such as 800 x 600 can only have been
        // picked by the width.
        p.videoHeight = 1;
        Edit(p);
        EXPECT_TRUE(W<QCheckBox>("checkVideoOn")->isChecked());
        EXPECT_TRUE(Shown("videoResolution"));
        EXPECT_EQ(c.bitrateText, Combo("videoBitrate")->currentText());
        EXPECT_EQ(c.keyText, Combo("videoFullframe")->currentText());
        EXPECT_EQ(c.rateText, Combo("videoFramerate")->currentText());
        EXPECT_EQ(c.sizeText, Combo("videoResolution")->currentText());
    }
    // The input settings name the defaults.
    settings->setValue("Video/InputResolution", QSize(1280, 720));
    settings->setValue("Video/InputFramerate", 29970);
    // The default's label is made when a station is loaded, so the station is edited again after
    // each change of the settings. 29970 is in thousandths and reads as 29.97; a rate of 0 leaves
    // the label without a number.
    Edit(Station(ProtoAvRtp));
    EXPECT_EQ("Default (1280x720)", Combo("videoResolution")->itemText(0));
    EXPECT_EQ("Default (29.97)", Combo("videoFramerate")->itemText(0));
    settings->setValue("Video/InputFramerate", 0);
    Edit(Station(ProtoAvRtp));
    EXPECT_EQ("Default", Combo("videoFramerate")->itemText(0));
}

TEST_F(Editor, OkStoresTheFormAndAnswersTheCaller) {
    struct Case {
        const char *jitter, *dynamic;
        int wantJitter, wantDynamic;
    };
    // 9999 is accepted and 12000 is not: the fixed part then becomes 100 and the dynamic part 0,
    // not the 30 that was stored. Text that is no number and empty text both count as 0.
    const Case cases[] = {
        {"200", "50", 200, 50},   {"12000", "50", 100, 50},     {"abc", "", 0, 0},
        {"200", "12000", 200, 0}, {"9999", "9999", 9999, 9999}, {"0", "0", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jitter);
        saved.clear();
        StationProfile p = Station(ProtoRtp);
        // Both buffers share one integer, the fixed one in the low 16 bits and the dynamic one
        // above it: 100 + 30 * 65536 = 1966180. The accessors used below take it apart again.
        p.jitter = 100 | (30 << 16);
        p.answerMode = 0;
        // The editor only carries the 2 and 3 through to the signal, so the caller knows which
        // station to replace; no phonebook needs to exist for this test.
        Edit(p, 2, 3);
        Line("Jitterbuffer")->setText(c.jitter);
        Line("dynjitterbuffer")->setText(c.dynamic);
        Ok();
        ASSERT_EQ(1u, saved.size());
        EXPECT_EQ(2, saved[0].pb);
        EXPECT_EQ(3, saved[0].i);
        EXPECT_EQ(c.wantJitter, stationJitterBuffer(saved[0].p));
        EXPECT_EQ(c.wantDynamic, stationDynamicJitterBuffer(saved[0].p));
        EXPECT_EQ(255, saved[0].p.answerMode);
    }
}

TEST_F(Editor, NewStationFromATemplateIsAppended) {
    StationProfile tpl = Station(ProtoNacip, CodecG722, 1, 48000, 64000);
    std::strcpy(tpl.secureSeed, "seed");
    std::strcpy(tpl.folder, "Studios");
    tpl.locked = 1;
    // With a width of 0 the video is off, which is why width and height are expected as 0 at the
    // end while the bit rate and key interval still get their defaults.
    tpl.videoWidth = 0;
    editor->newStation(tpl);
    editor->show();
    EXPECT_EQ("Add a station", editor->windowTitle());
    EXPECT_EQ("", Line("Name")->text());
    EXPECT_EQ("127.0.0.1:5004", Line("Server")->text());
    EXPECT_EQ("G722", Combo("Format")->currentText());
    // A station needs a name, and the template's is not taken over, so OK stays disabled until one
    // is typed.
    EXPECT_FALSE(W("OK")->isEnabled());
    Line("Name")->setText("Second studio");
    EXPECT_TRUE(W("OK")->isEnabled());
    Ok();
    ASSERT_EQ(1u, saved.size());
    EXPECT_EQ(0, saved[0].pb);
    // Index -1 means there is no existing station to replace. The seed, folder and lock belong to
    // the template's own entry and must not pass to the new one.
    EXPECT_EQ(-1, saved[0].i);
    EXPECT_STREQ("Second studio", saved[0].p.name);
    EXPECT_STREQ("", saved[0].p.secureSeed);
    EXPECT_STREQ("", saved[0].p.folder);
    EXPECT_EQ(0, saved[0].p.locked);
    EXPECT_EQ(2000, saved[0].p.videoBitrate);
    EXPECT_EQ(500, saved[0].p.videoKeyInterval);
    EXPECT_EQ(0, saved[0].p.videoFramerate);
    EXPECT_EQ(0, saved[0].p.videoWidth);
    EXPECT_EQ(0, saved[0].p.videoHeight);
    EXPECT_EQ(1, hidden);
}

TEST_F(Editor, VideoResolutionIsStoredAsWidthAndHeight) {
    struct Case {
        int width, height;   // the stored profile's
        bool on;
        const char* size;   // null: leave the selection
        int wantWidth, wantHeight;
    };
    // Width and height also carry the on/off state: 0 by 0 is video off, 1 by 1 is on with the
    // default size, and anything else is the size itself. So clearing the box drops a stored 640
    // by 480, and ticking it on a station without video stores 1 by 1 until a size is picked.
    const Case cases[] = {
        {640, 480, false, nullptr, 0, 0},
        {0, 0, true, nullptr, 1, 1},
        {0, 0, true, "1280 x 720  16:9", 1280, 720},
        {640, 480, true, nullptr, 640, 480},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wantWidth);
        saved.clear();
        StationProfile p = Station(ProtoAvRtp);
        p.videoWidth = static_cast<int16_t>(c.width);
        p.videoHeight = static_cast<int16_t>(c.height);
        Edit(p);
        W<QCheckBox>("checkVideoOn")->setChecked(c.on);
        EXPECT_EQ(c.on, Shown("videoResolution"));
        if (c.size) Choose("videoResolution", c.size);
        Ok();
        ASSERT_EQ(1u, saved.size());
        EXPECT_EQ(c.wantWidth, saved[0].p.videoWidth);
        EXPECT_EQ(c.wantHeight, saved[0].p.videoHeight);
    }
}

TEST_F(Editor, ATextThatCannotBeStoredIsRefusedWithAMessage) {
    const QString e = QString::fromUtf8("\xc3\xa9");   // two bytes in UTF-8
    struct Case {
        const char* field;
        const char* label;
        QString text;
        bool refused;
    };
    // The limit is 255 bytes of UTF-8, not characters. 128 two-byte letters are 256 bytes and are
    // refused, while 127 of them and an x are exactly 255 and fit. Stun is hidden for the Icecast
    // station used here, yet its text is checked as well.
    const Case cases[] = {
        {"Name", "name", QString(300, 'n'), true},
        {"Server", "destination", e.repeated(128), true},
        {"Password", "password", QString(256, 'p'), true},
        {"Stun", "stun", QString(400, 's'), true},
        {"Description", "description", QString(255, 'd'), false},
        {"Mount", "mount", e.repeated(127) + "x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        saved.clear();
        boxes.clear();
        hidden = 0;
        StationProfile p = Station(ProtoIcecast);
        std::strcpy(p.password, "old");
        Edit(p);
        Line(c.field)->setText(c.text);
        Ok();
        if (c.refused) {
            EXPECT_TRUE(saved.empty());
            EXPECT_EQ(0, hidden) << "the dialog stays open for a correction";
            ASSERT_EQ(1, boxes.size());
            EXPECT_TRUE(boxes[0].contains(QString("The ") + c.label + " is too long"))
                << boxes[0].toStdString();
            // A refusal must leave the whole profile as it was, not only the field at fault, so
            // the password and name are looked at in each refused case.
            EXPECT_STREQ("old", editor->profile().password);
            EXPECT_STREQ("Studio", editor->profile().name);
        } else {
            ASSERT_EQ(1u, saved.size());
            EXPECT_TRUE(boxes.isEmpty());
            const StationProfile& s = saved[0].p;
            EXPECT_EQ(c.text, QString::fromUtf8(c.field == QString("Description") ? s.description : s.mount));
        }
    }
}

TEST_F(Editor, CancelChangesNothing) {
    WriteFile("local.csv", Csv("profile,Server,Protocol,Encoder", {"Alpha,127.0.0.1:5004,rtp,G722"}));
    auto list = Load();
    // Wired to the real list as in the program, so that if Cancel did emit a station, the
    // phonebook and its file would change and the checks below would see it.
    QObject::connect(editor.get(), &addstation::AddLocalStation, list.get(), &choosestation::AddLocalStation);
    const QByteArray before = ReadFile("local.csv");
    const int pb = BookOf(*list, "local.csv");
    ASSERT_GE(pb, 0);
    Edit(list->phonebook(pb)->stations[0], pb, 0);
    Line("Name")->setText("Changed");
    Choose("Format", "MP2");
    W<QPushButton>("Cancel")->click();
    EXPECT_TRUE(saved.empty());
    EXPECT_EQ(1, hidden);
    EXPECT_EQ(before, ReadFile("local.csv"));
    EXPECT_STREQ("Alpha", list->phonebook(pb)->stations[0].name);
    EXPECT_EQ(CodecG722, list->phonebook(pb)->stations[0].codec);
}

// A python csv reading of a file: the column count of each row (blank lines are no rows), then the fields of
// the row named, one a line.
QStringList PythonCsv(const QString& file, const QString& name) {
    // Python's csv module serves as an independent reader of the format. Opening with newline=''
    // leaves line ends to that module, as it needs for quoted fields. The first line printed is
    // the count of columns for each row, and the rest are name=value pairs of the wanted row.
    QProcess py;
    py.start("python3", {"-c",
                         "import csv,sys\n"
                         "rows=[r for r in csv.reader(open(sys.argv[1],newline='',encoding='utf-8')) if r]\n"
                         "print(' '.join(str(len(r)) for r in rows))\n"
                         "h=rows[0]\n"
                         "for r in rows[1:]:\n"
                         "  if r[0]==sys.argv[2]:\n"
                         "    for k,v in zip(h,r): print(k+'='+v)\n",
                         file, name});
    // A program that cannot be started also ends up here, as does one that runs past 20 seconds.
    // The empty result is what the caller takes as a sign that Python did not run.
    if (!py.waitForFinished(20000)) return {};
    return QString::fromUtf8(py.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

TEST_F(Editor, CommasAndQuotesSurviveASaveAndAReload) {
    // Bravo: a marking without a name and a codec the reader does not know.
    WriteFile("local.csv", Csv("profile,Server,Protocol,Encoder,QOS",
                               {"Alpha,127.0.0.1:5004,rtp,G722,EF", "Bravo,10.0.0.1:5004,rtp,Foo,0x2a"}));
    auto list = Load();
    QObject::connect(editor.get(), &addstation::AddLocalStation, list.get(), &choosestation::AddLocalStation);
    const int pb = BookOf(*list, "local.csv");
    ASSERT_GE(pb, 0);
    Edit(list->phonebook(pb)->stations[0], pb, 0);
    // The protocol comes before the format because changing it can force a codec and would undo an
    // earlier choice.
    ChooseProtocol(ProtoNacip);
    Choose("Format", "Opus Audio");
    Choose("channels", "Stereo");
    Line("Server")->setText("studio,\"a\"@sip.test:5070");
    Line("User")->setText("me,\"x\"");
    // The hardest text for the writer: commas inside and at the end, a single quote mark and two
    // in a row. If quoting went wrong, the last comma would add a column to the row.
    Line("Password")->setText("pa,ss\"wo\"\"rd,");
    Line("Stun")->setText("stun.test");
    // Kept for a stream-server protocol while hidden here.
    Line("Title")->setText("Morning, \"live\"");
    Line("Description")->setText("desc");
    Line("Mount")->setText("/live");
    Line("Jitterbuffer")->setText("250");
    Line("dynjitterbuffer")->setText("40");
    Ok();
    ASSERT_EQ(1u, saved.size());
    // Copied before the list is destroyed. The second load then has only the file to read from, so
    // a value that was kept in memory but never written shows up as a difference.
    const StationProfile want = saved[0].p;
    list.reset();
    auto again = Load();
    const int pbAgain = BookOf(*again, "local.csv");
    ASSERT_GE(pbAgain, 0);
    ASSERT_EQ(2u, again->phonebook(pbAgain)->stations.size());
    const StationProfile& got = again->phonebook(pbAgain)->stations[0];
    // A braced list in a range loop needs one common type, so these members must all be character
    // arrays of the same length. A field of another size has to be compared on its own.
    for (auto field :
         {&StationProfile::name, &StationProfile::server, &StationProfile::user, &StationProfile::password,
          &StationProfile::mount, &StationProfile::description, &StationProfile::streamTitle,
          &StationProfile::stunServer, &StationProfile::secureSeed, &StationProfile::folder})
        EXPECT_STREQ(want.*field, got.*field);
    EXPECT_EQ(want.protocol, got.protocol);
    EXPECT_EQ(want.codec, got.codec);
    EXPECT_EQ(want.channels, got.channels);
    EXPECT_EQ(want.sampleRate, got.sampleRate);
    EXPECT_EQ(want.bitrate, got.bitrate);
    EXPECT_EQ(want.jitter, got.jitter);
    EXPECT_EQ(want.answerMode, got.answerMode);
    EXPECT_EQ(want.frames, got.frames);
    EXPECT_EQ(want.pushToTalk, got.pushToTalk);
    EXPECT_EQ(want.autoRecord, got.autoRecord);
    EXPECT_EQ(want.videoWidth, got.videoWidth);
    EXPECT_EQ(want.videoHeight, got.videoHeight);
    EXPECT_EQ(want.videoBitrate, got.videoBitrate);
    EXPECT_EQ(want.videoKeyInterval, got.videoKeyInterval);
    EXPECT_EQ(want.videoFramerate, got.videoFramerate);
    EXPECT_EQ(want.qos, got.qos);
    // Bravo was never edited, but saving Alpha rewrites the whole file. Its numeric marking 0x2a
    // and its unknown codec, read as -1, must come through that unharmed.
    const StationProfile& other = again->phonebook(pbAgain)->stations[1];
    EXPECT_STREQ("Bravo", other.name);
    EXPECT_EQ(0x2a, other.qos);
    EXPECT_EQ(-1, other.codec);
    // Once written with every column, saving what was read writes the same file. (A
    // column left out reads as zero, an empty one as the reader's default, so the
    // hand-made first file is not the measure.)
    again->savePhonebook(pbAgain);
    const QByteArray written = ReadFile("local.csv");
    again.reset();
    auto third = Load();
    third->savePhonebook(BookOf(*third, "local.csv"));
    EXPECT_EQ(written.toStdString(), ReadFile("local.csv").toStdString());

    // Another reader sees the same columns in every row.
    const QStringList out = PythonCsv(folder() + "local.csv", "Alpha");
    ASSERT_FALSE(out.isEmpty()) << "python3 did not run";
    const QStringList counts = out[0].split(' ');
    // Three rows are expected: the header, Alpha and Bravo. Equal counts show that no comma or
    // quote in Alpha's texts split a field.
    ASSERT_EQ(3, counts.size()) << out.join("\n").toStdString() << "\n"
                                << ReadFile("local.csv").toStdString();
    EXPECT_EQ(counts[0], counts[1]);
    EXPECT_EQ(counts[0], counts[2]);
    EXPECT_TRUE(out.contains("Server=studio,\"a\"@sip.test:5070")) << out.join("\n").toStdString();
    EXPECT_TRUE(out.contains("Password=pa,ss\"wo\"\"rd,")) << out.join("\n").toStdString();
    EXPECT_TRUE(out.contains("User=me,\"x\"")) << out.join("\n").toStdString();
}

TEST_F(Editor, ScreenshotsPerProtocolFamily) {
    struct Case {
        int protocol;
        const char* file;
    };
    const Case cases[] = {
        {ProtoNacip, "station_editor_sip"},
        {ProtoSrtSend, "station_editor_srt"},
        {ProtoIcecast, "station_editor_icecast"},
    };
    for (const Case& c : cases) {
        StationProfile p = Station(c.protocol, CodecAacLc, 2, 48000, 128000);
        std::strcpy(p.user, "me");
        std::strcpy(p.mount, "/live");
        Edit(p);
        // Runs the event loop for a moment, so pending layout and paint work is done before the
        // window is grabbed.
        QTest::qWait(20);
        Shot(c.file);
    }
}

}   // namespace
}   // namespace zpt
