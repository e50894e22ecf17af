// The configuration copied into the binding, the station list, the live panel, the
// editor, the appearance and the language, in one fixed order.

#include <QAction>
#include <QSettings>

#include "binding/clivelib.h"
#include "kit/globals.h"
#include "live/live_window.h"
#include "media/editor/editor_window.h"
#include "options/apply_options.h"
#include "options/options.h"
#include "phonebook/choosestation.h"
#include "mainwindow.h"
#include "mainwindow_form.h"

namespace {
void step(const char* name) { qCDebug(lcShell, "options %s", name); }
}   // namespace

void MainWindow::applyOptions() {
    const Options& o = *options;
    step("nightMode");
    nightMode(o.themeStyle);
    step("showConnectionQuality");
    liveLib->showConnectionQuality = o.showConnectionQuality;
    // Only the record mode is compared: reopening the target splits a running recording.
    if (o.returnStreamRecording != liveLib->recordMode) {
        step("recordMode");
        liveLib->recordMode = o.returnStreamRecording;
        // Mode 5 records both directions into two files; the engine's own mix is off then.
        if (liveLib->engine.load())
            liveLib->api.setOption(&liveLib->engineSlot, 8,
                                   o.returnStreamRecording == 5 ? 0 : o.returnStreamRecording);
        if (!liveLib->recordFolder.isEmpty())
            liveLib->OpenRecorder(liveLib->recordFolder, liveLib->recordBaseName, liveLib->recordNumber,
                                  liveLib->recordPattern);
    }
    // Steps 4 to 13: the binding's own hand-over (accounts, NIC, SIP and RTP options,
    // presence, answering and recording switches).
    step("binding");
    const QString complaint = applyOptionsToBinding(o, *liveLib);
    if (!complaint.isEmpty()) qWarning("RTP ports: %s", qUtf8Printable(complaint));
    step("skin");
    applySkin(o.displayTheme);
    if (stationList) {
        step("stationList");
        stationList->setSipServer(o.sipServer, o.sipUser);
        stationList->setPresence(o.presenceOn, o.presenceLimit);
        stationList->reloadThemeIcons(o.displayTheme);
    }
    if (live) {
        step("livePanel");
        live->reloadTheme(o.displayTheme);
        live->setRecordFolder(o.recordingFolder);
        live->buttonGuard = o.buttonGuard;
        live->setMicSliderLocked(o.micSliderLock);
        live->cueAsMute = o.micMuteNotCue;
        live->applyMicFaderMode();
        live->setClockVisible(o.showClock);
        // The Cue button's tool tip and meaning follow the switch at once.
        live->updateCueButton();
    }
    if (editor) {
        step("editor");
        editor->SetBrowsePath(o.recordingFolder);
    }
    step("language");
    setLanguage(QLocale::Language(o.languageSet));
}

void MainWindow::NewOptions() {
    applyOptions();
    ui->actionFTP->setVisible(options->ftpOn);
    if (editor) editor->ShowUploadFTP(options->ftpOn);
}
