// Recording control: the recording target, the recorders' start and stop, the
// record timer and the free-space watch.

#include <QMetaObject>
#include <QStorageInfo>
#include <QThread>

#include "clivelib.h"

namespace {

// UpdateCall carries these three codes as its second argument. Begin and end come with the record
// name, the off request with an empty string.
constexpr int kRecordBegins = 54;
constexpr int kRecordEnds = 55;
constexpr int kRecordOffRequest = 300;
constexpr int kRecordTimerMs = 100;
// About every 30 s of recording.
constexpr int kDiskCheckTicks = 300;
// The limit itself counts as low: 11 minutes pass, 10 minutes already trigger the off request.
constexpr int64_t kLowDiskMinutes = 10;

}   // namespace

// Modes 4 and 6 fix the channel count; in other modes recordNrChannels wins and 0 falls back to
// settings.channels. The three video fields stay 0 unless the station names a picture size.
RecorderFormat CLiveLib::RecordFormat() const {
    int channels;
    if (recordMode == 4) channels = 2;
    else if (recordMode == 6) channels = settings.inputChannels;
    else channels = recordNrChannels != 0 ? recordNrChannels : settings.channels;
    RecorderFormat f{channels, settings.inputRate, recordNrBits, 0, 0, 0};
    // The MP4 companion takes the size and rate the station sends its pictures at.
    const StationProfile* station = settings.station;
    if (station && (station->videoWidth != 0 || station->videoHeight != 0)) {
        if (station->videoWidth == 1 && station->videoHeight == 1) {
            // 1 x 1: the camera's own size, as the view finder opens it.
            f.videoWidth = videoInputWidth;
            f.videoHeight = videoInputHeight;
        } else {
            f.videoWidth = station->videoWidth;
            f.videoHeight = station->videoHeight;
        }
        // A station rate of 0 means no rate was given, so the camera's own rate is used.
        f.videoFrameRate = station->videoFramerate != 0 ? station->videoFramerate : videoInputFramerate;
    }
    return f;
}

// Prepares the recorders that StartStopRecord starts later; returns 0 on success and 1 on failure.
// During a recording it changes nothing and still returns 0. The new recorder is created before
// the old one is touched, so after a failure the previous recorders remain in place.
int CLiveLib::OpenRecorder(const QString& folder, const QString& baseName, int number,
                           const QString& pattern) {
    if (recording.load()) return 0;
    recordTime[0] = recordTime[1] = 0;
    recordFrames = 0;
    if (!media.createRecorder) return 1;
    QString name = baseName;
    QString pat = pattern;
    // Without a pattern the number passed in is dropped as well; the number actually used is read
    // back from the recorder below.
    if (pat.isEmpty()) {
        pat = "%b_%n";
        number = -1;
    }
    // A %d pattern takes the profile name in place of the base name. The length is bounded by the
    // array size, because the name may fill the array without a terminator.
    if (pat.contains("%d")) {
        name = QString::fromUtf8(profile.name, int(qstrnlen(profile.name, sizeof profile.name)));
        number = -1;
    }
    std::unique_ptr<RecorderControl> out =
        media.createRecorder(folder, name, number, recordMode == 5 ? pat + ".out" : pat);
    if (!out || out->FolderError()) {
        emit DefaultRecordingFolderError(folder);
        return 1;
    }
    // Only now, with the output recorder usable, are the settings remembered. The pattern is kept
    // without the ".out" or ".in" suffix, so that reopening with recordPattern does not append it
    // twice.
    recordFolder = folder;
    recordBaseName = baseName;
    recordPattern = pat;
    recordNumber = out->FileNumber();
    std::unique_ptr<RecorderControl> in;
    // Mode 5 writes two files. The second one takes the number the first one got, so the pair
    // matches. If its folder fails, the output file is recorded alone.
    if (recordMode == 5) {
        in = media.createRecorder(folder, name, recordNumber, pat + ".in");
        if (in && in->FolderError()) in.reset();
    }
    // No device thread may be inside the old sinks while they go.
    {
        // The hand-over has three steps: withdraw the sinks, wait for the device threads, then
        // replace the recorders. The assignments further down destroy the old recorders, so a
        // pointer still in use at that moment would dangle.
        std::lock_guard<std::mutex> held(recorderLock);
        sendRecorder = nullptr;
        returnRecorder = nullptr;
    }
    QuiesceAudio();
    {
        std::lock_guard<std::mutex> held(recorderLock);
        outRecorder = std::move(out);
        inRecorder = std::move(in);
        sendRecorder = outRecorder.get();
        returnRecorder = inRecorder.get();
    }
    recordTime[0] = recordTime[1] = 0;
    recordFrames = 0;
    return 0;
}

// Builds the display name. The order matters: underscores become spaces before the names are
// filled in, so those inside a name survive. With pattern "%b_%n", base "My_Show" and number 7 the
// steps give "%b_(%n)", "%b (%n)", "%b (007)" and "My_Show (007)".
QString CLiveLib::GetRecordName() const {
    QString n = recordPattern;
    n.replace("%t", "(..)");
    n.replace("%s", "(..)");
    n.replace("%n", "(%n)");
    n.replace("_", " ");
    n.replace("%n", recordNumber < 100 ? QString("%1").arg(recordNumber, 3, 10, QChar('0'))
                                       : QString::number(recordNumber));
    n.replace("%b", recordBaseName);
    n.replace("%i", recordBaseName);
    n.replace("%d", QString::fromUtf8(profile.name, int(qstrnlen(profile.name, sizeof profile.name))));
    return n;
}

// Returns the remaining recording time as a coloured label. An empty string means low space in an
// interactive or free-mode check; any other check gets the red label even then. For channels, -1
// selects free mode with the recording settings, 0 the configured channels and -2 the input
// channels.
QString CLiveLib::CheckDiskSpace(const QString& folderIn, int channels, int bits, bool interactive) {
    const QString folder = folderIn.isEmpty() ? recordFolder : folderIn;
    const int64_t bytes = freeBytes ? freeBytes(folder) : QStorageInfo(folder).bytesAvailable();
    // An unknown size is not treated as low: the text is not empty, so StartStopRecord goes ahead.
    if (bytes < 0) return "no size info";
    const bool freeMode = channels == -1;
    const QString word = freeMode ? tr("Free") : tr("Remaining");
    if (freeMode)
        channels = returnStreamRecording == 6
                       ? settings.inputChannels
                       : (recordNrChannels != 0 ? recordNrChannels : settings.channels);
    else if (channels == 0) channels = settings.channels;
    else if (channels == -2) channels = settings.inputChannels;
    if (bits == -1) bits = recordNrBits;
    // Keeps bits / 8 at 1 or more, so the division below cannot be by zero.
    if (bits < 8) bits = 8;
    const int64_t rate = settings.inputRate > 0 ? settings.inputRate : 48000;
    int64_t minutes = bytes;
    if (channels > 1) minutes /= channels;
    // Whole-number division throughout: 10,000,000,000 bytes at 2 channels, 24 bits and 48000 Hz
    // give 578 minutes, shown as 9h:38m.
    minutes = minutes / (bits / 8) / rate / 60;
    const QString label =
        QString("<html><head/><body><p><span style=\" color:%4;\">%1: %2h:%3m</span></p></body></html>")
            .arg(word)
            .arg(minutes / 60)
            .arg(minutes % 60)
            .arg(minutes > kLowDiskMinutes ? "#00b000" : "red");
    if (minutes > kLowDiskMinutes) {
        // Space above the limit arms the warning again for the next fall.
        lowDiskWarned = false;
        return label;
    }
    emit UpdateCall(QString(), kRecordOffRequest);
    // The poll and the record timer keep asking while the space stays low: the
    // tone and the box come once per fall below the limit, not on every tick.
    const bool warn = !lowDiskWarned;
    lowDiskWarned = true;
    if (warn && freeMode && engineSlot) LivelibSendDtmf(&engineSlot, 1, 800);
    if (interactive || freeMode) {
        // A record press is always answered; the poll's and the timer's checks warn once.
        if (warn || interactive)
            emit recordingWarning(tr("Stop"), tr("Disk space reached lower limit of %1m").arg(minutes));
        return QString();
    }
    return label;
}

// Returns 0 when done or when the state already fits, 1 when a start fails or no recorder is
// prepared. OpenRecorder must have succeeded before.
int CLiveLib::StartStopRecord(bool on) {
    if (!sendRecorder || !outRecorder) return 1;
    if (on) {
        if (recording.load()) return 0;
        if (!engineSlot) StartEngine(0);
        RecorderFormat format = RecordFormat();
        if (CheckDiskSpace(recordFolder, format.channels, format.bits, true).isEmpty()) return 1;
        recordRate = format.sampleRate;
        bool started = outRecorder->Start(format);
        QString failed = started ? QString() : outRecorder->FileName();
        if (started && inRecorder) {
            RecorderFormat plain = format;
            // Pictures go with the output recorder only; the second one gets the same audio format
            // without video.
            plain.videoWidth = plain.videoHeight = plain.videoFrameRate = 0;
            if (!inRecorder->Start(plain)) {
                failed = inRecorder->FileName();
                outRecorder->Stop();   // nothing written yet: discarded
                started = false;
            }
        }
        if (!started) {
            emit recordingWarning(tr("Recording"),
                                  tr("The recording file %1 cannot be created.").arg(failed));
            return 1;
        }
        writeFailPending = false;
        recordTime[0] = recordTime[1] = 0;
        recordFrames = 0;
        if (resetTimestamps) resetTimestamps();
        else ResetTimestamps();
        // Raised only after the files are open and the counters and timestamps are reset, so
        // whoever sees the flag finds them ready.
        recording = true;
        if (engineSlot) api.setOption(&engineSlot, OptRemoteRecord, 1);
        // The timer thread is created once and reused. The direct connection runs myrecordTimer in
        // that thread; a default connection would queue the flushes to the GUI thread.
        if (!recordTimer) {
            recordTimer.reset(new TimerThread);
            connect(recordTimer.get(), &TimerThread::timeout, this, &CLiveLib::myrecordTimer,
                    Qt::DirectConnection);
        }
        recordTimer->start(kRecordTimerMs);
        emit UpdateCall(GetRecordName(), kRecordBegins);
        return 0;
    }
    if (!recording.load()) return 0;
    if (engineSlot) api.setOption(&engineSlot, OptRemoteRecord, 0);
    recording = false;
    // Nothing may flush or write while the recorders finish.
    if (recordTimer) {
        // Waits for a tick in progress. This cannot deadlock, because the tick only posts queued
        // calls and never waits for the GUI thread.
        recordTimer->stop();
        recordTimer->wait();
    }
    QuiesceAudio();
    if (stopAudioIfIdle) stopAudioIfIdle();
    else StopAudioIfIdle();
    // Sent before OpenRecorder moves on to the next number, so the name is still that of the file
    // just ended.
    emit UpdateCall(GetRecordName(), kRecordEnds);
    if (inRecorder) inRecorder->Stop();
    const int kept = outRecorder->Stop();
    if (kept) {
        // Must precede OpenRecorder, which replaces outRecorder and with it the file name.
        if (!playing.load() && autoLoadRecording) LoadPlayFile(outRecorder->FileName());
        // The next file waits under the next free number.
        OpenRecorder(recordFolder, recordBaseName, recordNumber + 1, recordPattern);
    } else {
        // Nothing was kept, so the same recorders and number stay ready for the next start.
        recordTime[0] = recordTime[1] = 0;
        recordFrames = 0;
    }
    emit RecordFileIncremented(recordNumber);
    return 0;
}

// Runs in the timer thread, so it flushes here and posts everything else to the GUI thread. The
// recorders cannot be replaced during a tick: OpenRecorder refuses while recording, and a stop
// joins this thread first.
void CLiveLib::myrecordTimer() {
    if (outRecorder) outRecorder->Flush();
    if (inRecorder) inRecorder->Flush();
    if (!outRecorder) return;
    // Near the 32-bit RIFF limit the file ended; the recording goes on in the
    // next numbered file.
    if (outRecorder->LimitReached() && !rollOverPending.exchange(true))
        QMetaObject::invokeMethod(this, &CLiveLib::RollOverRecording, Qt::QueuedConnection);
    const bool writeFailed = outRecorder->WriteFailed() || (inRecorder && inRecorder->WriteFailed());
    // The flag stays set until the next start clears it, so a failing disk is reported once per
    // recording and not on every tick.
    if (writeFailed && !writeFailPending.exchange(true))
        QMetaObject::invokeMethod(this, &CLiveLib::RecordingWriteFailed, Qt::QueuedConnection);
    if (++diskCheckTicks > kDiskCheckTicks) {
        diskCheckTicks = 0;
        // The box and the engine call belong to the GUI thread.
        QMetaObject::invokeMethod(this, &CLiveLib::PeriodicDiskCheck, Qt::QueuedConnection);
    }
}

// The empty folder stands for recordFolder. The label is discarded; only the warning and the off
// request matter here.
void CLiveLib::PeriodicDiskCheck() { CheckDiskSpace(QString(), -1, -1, false); }

void CLiveLib::RecordingWriteFailed() {
    // The call was queued, so the recording may have ended in the meantime.
    if (!recording.load()) return;
    // Taken before the stop, which may replace the recorders.
    const QString name = outRecorder && outRecorder->WriteFailed() ? outRecorder->FileName()
                         : inRecorder                              ? inRecorder->FileName()
                                                                   : QString();
    // The live panel stops the recording as at a low disk; without a panel it
    // stops here.
    emit UpdateCall(QString(), kRecordOffRequest);
    if (recording.load()) StartStopRecord(false);
    emit recordingWarning(tr("Stop"), tr("Recording stopped: %1 cannot be written further (disk full?).\n"
                                         "The file holds what was recorded until then.")
                                          .arg(name));
}

// The stop opens the next numbered file and the start records into it. The start repeats the disk
// check, so low space ends the recording here. Clearing the flag first lets the new file ask for
// its own roll-over.
void CLiveLib::RollOverRecording() {
    rollOverPending = false;
    if (!recording.load()) return;
    StartStopRecord(false);
    StartStopRecord(true);
}
