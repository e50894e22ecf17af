// The configuration copied into the binding, the station list, the live panel, the
// editor, the appearance and the language, in one fixed order.

#include <QAction>
#include <QMetaObject>
#include <QSettings>

#include "clivelib.h"
#include "globals.h"
#include "live/live_base.h"
#include "mainwindow.h"
#include "mainwindow_form.h"

namespace {
void step(const char* name) { qCDebug(lcShell, "options %s", name); }
}   // namespace

void MainWindow::applyOptions() {
    if (!optionsPort) {
        step("absent");
        return;
    }
    const ShellOptionValues o = optionsPort->values();
    step("nightMode");
    nightMode(o.appearance);
    step("showConnectionQuality");
    liveLib->showConnectionQuality = o.showConnectionQuality;
    // Only the record mode is compared: reopening the target splits a running recording.
    if (o.recordMode != liveLib->recordMode) {
        step("recordMode");
        liveLib->recordMode = o.recordMode;
        // Mode 5 records both directions into two files; the engine's own mix is off then.
        if (liveLib->engine.load())
            liveLib->api.setOption(&liveLib->engineSlot, 8, o.recordMode == 5 ? 0 : o.recordMode);
        if (!liveLib->recordFolder.isEmpty())
            liveLib->OpenRecorder(liveLib->recordFolder, liveLib->recordBaseName, liveLib->recordNumber,
                                  liveLib->recordPattern);
    }
    // Steps 4 to 13: the binding's own hand-over (accounts, NIC, SIP and RTP options,
    // presence, answering and recording switches).
    step("binding");
    optionsPort->applyToBinding(*liveLib);
    step("skin");
    applySkin(o.skin);
    if (stationListPort) {
        step("stationList");
        stationListPort->setOwnAccount(o.sipServer, o.sipUser, o.presenceOn, o.presenceLimit);
        stationListPort->reloadThemeIcons(o.skin);
    }
    if (auto* panel = qobject_cast<LiveBase*>(live)) {
        step("livePanel");
        panel->reloadTheme(o.skin);
        panel->setRecordFolder(o.recordingFolder);
        panel->buttonGuard = o.buttonGuard;
        panel->setMicSliderLocked(o.micSliderLock);
        panel->cueAsMute = o.cueMutes;
        panel->applyMicFaderMode();
        panel->setClockVisible(o.clock);
    }
    if (editor) {
        step("editor");
        QMetaObject::invokeMethod(editor, "SetBrowsePath", Q_ARG(QString, o.recordingFolder));
    }
    step("language");
    setLanguage(QLocale::Language(o.language));
}

void MainWindow::NewOptions() {
    applyOptions();
    const bool ftp = optionsPort ? optionsPort->values().ftpOn : true;
    ui->actionFTP->setVisible(ftp);
    if (editor) QMetaObject::invokeMethod(editor, "ShowUploadFTP", Q_ARG(bool, ftp));
}
