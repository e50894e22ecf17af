#pragma once
// CLiveLib: the one object between the windows and the media engine. It owns the
// engine handle and the configuration record the engine reads live, the media
// sockets with their receive worker, and the destination resolver.
//
// Threads: every operation runs in the GUI thread except
//   - readPendingDatagrams: the worker thread "workerPending" (holds the worker lock);
//   - SendDatagram: the engine's sender thread, the audio input thread and the GUI
//     thread (holds the socket-list lock while it walks the sockets);
//   - EnterHandover / LeaveHandover: the audio device threads;
//   - AudioInputBuffer / AudioOutputBuffer: the audio device thread that runs (the
//     GUI thread for Qt audio).
// Lock order when nested: workerLock, then sendLock, then socketListLock. The
// socket-list lock is never held across a call into the engine.

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUdpSocket>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "call_engine_api.h"
#include "call_states.h"
#include "engine_api.h"
#include "livelib.h"
#include "local_interfaces.h"
#include "media_socket.h"
#include "media_services.h"
#include "record_sink.h"
// ---- audio devices and hand-over ----
#include <QAudio>
#include <QAudioFormat>
#include <memory>

#include "binding/devices/audio_device.h"
#include "binding/devices/layer_hooks.h"
#include "binding/devices/qt/qt_audio_thread.h"
#include "timer_thread.h"
#include "audio_handover.h"
#include "util/safe_str.h"
// ---- mixer, cue and levels ----
#include "level_record.h"

class PlayVideo;   // video subsystem
// ---- audio devices and hand-over ----
class AudioInfo;
class QAudioInput;
class QAudioOutput;

// The application's user-agent text; the shell fills it before the first engine start.
extern QByteArray userAgent;

class CLiveLib;
// The one CLiveLib of the process, published by its creator.
extern CLiveLib* liveLib;

// The engine's send callback: forwards to liveLib->SendDatagram.
void SendDatagramCallback(const uint8_t* data, int length);

struct IdentityTexts {
    QByteArray user;
    QByteArray password;
    QByteArray displayName;
};

class CLiveLib : public QObject {
    Q_OBJECT
public:
    explicit CLiveLib(QObject* parent = nullptr);
    ~CLiveLib() override;
    CLiveLib(const CLiveLib&) = delete;
    CLiveLib& operator=(const CLiveLib&) = delete;

    // ---- engine object ----
    // The handle the engine writes (GUI thread only) and its published copy, which
    // other threads and windows read.
    LivelibEngine* engineSlot = nullptr;
    std::atomic<LivelibEngine*> engine{nullptr};
    EngineApi api;
    LivelibConfig settings;
    StationProfile profile;
    std::atomic<bool> stopping{false};
    std::atomic<int> handoverInside{0};   // hand-over calls inside the engine

    IdentityTexts defaultUser;
    IdentityTexts account;
    QByteArray defaultSipServer;
    QByteArray defaultSipServerCopy;   // what settings.defaultSipServer points at
    QList<QByteArray> extraIdentities;
    std::vector<const char*> extraIdentityPointers;
    QList<int> rtpPorts{5004};
    int enableIPv6 = 0;
    int sipTransport = 0;
    int sipDscp = 0;
    int sessionTimer = 0;
    int registerAttempts = 0;
    LocalInterface networkInterface;
    InterfaceListFn interfaceList = &SystemInterfaces;
    QHostAddress bindAddressIPv4{QHostAddress::AnyIPv4};
    QHostAddress bindAddressIPv6{QHostAddress::AnyIPv6};
    QByteArray localIPv4Text;
    QByteArray localIPv6Text;
    bool redial = false;
    PlayVideo* videoPlayer = nullptr;   // the video subsystem creates it
    QByteArray guestName;
    QByteArray echoTestServer;   // "host:5042"; the host is a setting
    MicFilter micFilter{};
    int crossTalk = 0;

    // ---- state read and written by the windows ----
    std::atomic<bool> live{false};
    std::atomic<bool> playing{false};
    std::atomic<bool> recording{false};
    std::atomic<bool> serverConnected{false};
    // A stream server holds our source: audio runs (silence while the microphone is off,
    // or the server drops the source) and the poll watches the connection.
    std::atomic<bool> sourceConnected{false};
    std::atomic<int> callState{0};
    bool micMuted = false;
    double micLevelDb = 0.0;
    int headphoneOff = 0;
    double headphoneLevelDb = 0.0;
    bool solo = true;
    double playLevelDb = 0.0;
    bool cueOn = false;
    bool fixedCue = false;
    int cueLevelDb = 0;
    bool micAndCue = false;
    int presenceState = 1;
    QString playFilePath;
    QString recordFolder, recordBaseName, recordPattern;
    int recordNumber = 0;
    RecordSink* sendRecorder = nullptr;
    RecordSink* returnRecorder = nullptr;
    // Written by the audio thread as blocks go by, read for display.
    std::atomic<int> playTimeLeft[2] = {0, 0};
    std::atomic<int> recordTime[2] = {0, 0};
    int64_t connectionTimeMs = 0;
    bool callForwardOn = false;
    QString callForwardNumber, callForwardOffNumber;
    bool autoDnd = false;
    bool showConnectionQuality = false;
    bool presenceOn = false;
    int recordMode = 0;
    bool autoLoadRecording = false;
    int rtpTimeOut = 0;
    int rtpTimeOutAlarm = 0;
    int rtpDscp = 34;   // media DSCP from the options; the sockets take the station's QoS value
    int presenceMax = 0;   // the most presence subscriptions; 0: no limit
    bool autoAnswer = false;
    bool autoRecordOn = false;
    std::atomic<int64_t> videoTimeMs[2]{{-1}, {-1}};   // the camera thread writes, the capture thread reads
    std::atomic<int64_t> audioTimeMs[2]{{-1}, {-1}};   // the capture thread writes
    int64_t otherTimeMs[2] = {-1, -1};

    // ---- members of the event poll and the audio device layer read here ----
    QStringList qualityBadges;
    bool formatChangeSeen = false;
    QString audioInterface{"Off"};
    QString asioDriver{"Off"};
    int asioBufferFrames = 256;   // the ASIO host's frames per buffer switch
    int monoInput = 0;

    // ---- media sockets and worker ----
    // Standard locks rather than Qt's: ThreadSanitizer sees through them.
    std::recursive_mutex workerLock;
    TimerThread* worker = nullptr;
    std::recursive_mutex socketListLock;
    QList<MediaSocket*> sockets;
    QList<MediaSocket*> videoSockets;
    std::mutex sendLock;
    QHostAddress peerAddress;
    QList<int> destinationPorts;
    int rtpPort = 0;
    // The SIP session's first media port (0 outside one). While no call uses it, a
    // socket of its own holds it unshared, so another program on the host steps past it.
    int sipMediaPort = 0;
    QUdpSocket* mediaPortHold = nullptr;
    QList<QHostAddress*> localIPv4Addresses;
    QList<QHostAddress*> localIPv6Addresses;
    DatagramSlot ring[kReceiveRingSlots];
    int ringIndex = 0;
    uint8_t* srtBuffer = nullptr;
    // Datagrams a receive pass could not hand on whole, for the statistics.
    std::atomic<uint64_t> truncatedDatagrams{0};   // longer than a slot, left out

    // ---- destination resolution ----
    bool resolving = false;   // a resolution is waiting for DNS
    QString resolveError;   // why the last resolution stopped early
    bool resolvePortRefused = false;   // it stopped at a port outside 0-65535

    // ---- operations ----
    int StartEngine(int mode);
    void StopEngine();
    void SetZenuUser(const QString& user, const QString& password, const QString& displayName);
    // Stores the options; returns an error text naming RTP port items outside
    // 1..65535 (those items are left out), else empty.
    QString SetSipOptions(const QString& rtpPortText, const QString& defaultSipServerText, int enableIPv6Flag,
                          int sipDscpValue, int sessionTimerSeconds, int sipTransportValue,
                          const QList<QByteArray>& extraIdentityLines, int registerAttemptCount);
    void SelectNic(int index);

    // Gain and cue rules applied to a running engine.
    void ApplyCueGain();
    void ApplyGains();

    // Audio hand-over marks. EnterHandover returns false (and enters nothing) while
    // the engine is being replaced or when none exists; a true result must be
    // matched by LeaveHandover once the call into the engine has returned.
    bool EnterHandover();
    void LeaveHandover();
    // Waits until no hand-over call is inside the engine; stopping must be set.
    void WaitHandoverQuiet();
    // NewProfile's copy of the station into the profile and settings; the caller
    // holds the hand-over and the worker off.
    void TakeProfile(const StationProfile& station);

    void SendDatagram(const uint8_t* data, int length);
    void RefreshLocalAddresses();
    // False when a socket found no free port up to 65535 (the sockets made stay).
    bool OpenSockets(const QList<MediaDestination*>& destinations, int firstPort);
    void RebuildSockets(bool on, int reason);
    void CloseSockets();
    // Holds the first port from `from` on (stepping by 2) that no socket of any program
    // uses, as sipMediaPort and rtpPort; false when none is left.
    bool HoldMediaPort(int from);
    void ReleaseMediaPort();   // the hold and sipMediaPort

    // Destinations of a server text; the caller owns the records. On an early stop
    // resolveError tells why (an unknown host, a DNS error, a port out of range).
    QList<MediaDestination*> ResolveDestinations(const QString& text);
    static int ChooseSingleDestination(const QList<MediaDestination*>& destinations);   // -1: none
    void SetDestinationPorts(const int ports[kMaxMediaPorts]);

    // ---- audio devices and hand-over ----
    // Device choice and the driver that runs (GUI thread; devices/audio_driver.cpp).
    ZenuAudioDevice inputDevice = ZenuAudioDevice::Default();
    ZenuAudioDevice outputDevice = ZenuAudioDevice::Default();
    QAudioFormat inputFormat, outputFormat;
    AudioInfo* inputIo = nullptr;
    AudioInfo* outputIo = nullptr;
    QAudioInput* audioInput = nullptr;
    QAudioOutput* audioOutput = nullptr;
    std::unique_ptr<QtAudioThread> qtAudio;   // the thread the four above live in
    std::unique_ptr<AudioLayerDriver> layerDriver;   // PulseAudio/ALSA or JACK
    // The last PulseAudio/ALSA negotiation and its formats; cleared when a start fails.
    std::optional<LayerNegotiation> lastNegotiation;
    QAudioFormat negotiatedInput, negotiatedOutput;
    // The stored names are resolved and the formats asked of the devices only when
    // audio is first needed: asking opens each device.
    bool devicesPending = false;
    AudioDriverKind runningDriver = AudioDriverKind::None;
    int monoOutput = 0;   // 0 both, 1 left only, 2 right only
    int wasapiLatency = 0;
    std::atomic<int> inputBits{32};
    std::atomic<int> outputBits{32};
    std::atomic<int64_t> audioStartUs{0};
    std::atomic<bool> audioRunning{false};   // written here only, read by the device threads
    QString audioError;   // why the last driver start failed
    bool audioLost = false;   // a running layer device went away; the next NewAudioIO restarts
    // Nothing chosen yet ("Off", the default devices) runs on the PulseAudio layer;
    // set when the layer could not open for that, which then falls back to Qt audio.
    bool defaultLayerRefused = false;
    bool DefaultOnLayer() const;
    // Hand-over state (device threads; audio_handover.cpp).
    std::atomic<bool> avOffsetSent{false};
    std::atomic<int> recordFrames{0};
    int recordRate = 48000;   // the send recorder's sample rate
    PlayPosition play;   // the play-file side sets it under QuiesceAudio
    int playItemRate = 0;   // sample rate of the current playlist item; 0: none
    std::atomic<int> handoverUsing{0};   // hand-over calls that may touch sinks or the playlist
    // Device blocks handed over in parts because they exceeded the hand-over blocks.
    std::atomic<uint64_t> splitCaptureBlocks{0};
    std::atomic<uint64_t> splitPlaybackBlocks{0};
    std::unique_ptr<int32_t[]> captureBlock{new int32_t[kHandoverBlockSamples]()};
    std::unique_ptr<int32_t[]> playbackBlock{new int32_t[kHandoverBlockSamples]()};

    // Asks the devices themselves (a server, Qt's back end): any thread, and it can take
    // as long as they do; the audio dialog asks through a DeviceLister.
    static QList<ZenuAudioDevice> ListAudioDevices(int mode, QString audioInterfaceText, QString deviceName);
    void SetupAudioFormat();
    // The devices' part of SetupAudioFormat, when it is still to be done.
    void NegotiateDeviceFormats();
    int StartAudioIO();   // 0 running, 1 failed
    void StopAudioIO();
    bool StartAudio(QString& errorText, int flags);
    bool StopAudioIfIdle();
    void ResetTimestamps();
    // Before sendRecorder, returnRecorder or the playlist is replaced or freed: clear
    // `recording` / `playing` first, then call this; it returns once no hand-over call
    // that saw the flag set can still use them.
    void QuiesceAudio();
    // Both channel counts and rates the engine and the hand-over run at.
    void AudioFormatsToSettings();
    // The formats' rates and channels into the settings; the engine, when it exists,
    // reconfigured for a rate that changed.
    void FollowDeviceRate(int previousRate);

    // ---- calls and event poll ----
    // Settings the options fill; empty until then (a connect that needs one says so).
    QString fallbackLine;   // host of the line used when no station was ever chosen (port 5010)
    QString rendezvousServer;   // host of the protocol-37 rendezvous server (port 5052)
    QByteArray fallbackServerText;   // what settings.server points at for the fallback line
    CallEngineApi callApi;
    QStringList serverParts;   // the server text split at "@"; the called user first
    QString peerName;
    int callTimerMs = 0;   // registration (10 s) or answer (20 s) countdown
    int pollIntervalMs = 100;
    int lastSipStatus = 0;
    int registerFailures = 0;
    int ringPollCount = 0;
    int ledColour = 1;
    // Poll time a streaming call has had nothing to play (receive state 1 or 4).
    int noAudioMs = 0;
    // True once that time shows as "no audio": the light's colour 4 and silent receive meters.
    bool NoAudioShown() const;
    // Steps of the calls a test may replace; unset, the audio steps run the device
    // model's own (StartAudio, StopAudioIfIdle, ...) and the video and platform
    // steps do nothing (those subsystems fill them).
    std::function<QString(bool camera)> startAudio;
    std::function<void()> stopAudioIfIdle;
    std::function<void()> stopAudioIO;
    std::function<void()> resetTimestamps;
    std::function<void()> stopVideoInput;
    std::function<bool()> audioRunningHook;
    std::function<QString()> checkDiskSpaceLabel;   // empty: too little space
    QString StartAudioForCall(bool camera);   // empty when running, else why not
    std::function<void(int kind, const QString& name, int protocol)> showCallNotification;
    QString Connect(bool on);
    QString MicOnOff(bool on);
    int Call();
    void CallConnected(int reason);
    QString ConnectErrorText(int error, const QString& server) const;
    void PollEngine();
    void SetPollInterval(int ms);
    void PollSipEvents();
    void UpdateStatusLed(bool reset);
    void UpdateConnectionQuality(PeerReport* peer, NetStatistics* stats);
public slots:
    void CallDismiss();
    void RedialTimeout();

public:
signals:
    void UpdateStatusLabel(QStringList badges);
    void UpdateCall(QString callerName, int code);
    void StopPlay();
    void redrawPlay();
    void redrawRecord();
    void RecordFileIncremented(int number);
    void LiveActive(bool on);
    void EngineStarted();   // a new engine exists (the level meter wakes)
    void StartStopTimer(int command, int ms);
    void DrawLED(int colour);
    void newPlayingSample(int ms);
    void NewPlayFileEditor(QString file, int item);
    void getSubscriptionNames(QStringList* names, QString server);
    void displayPresence(presence* entries, int count);
    void PlayListFileNrUpdated(int item);
    int VideoInputOn(bool on, void* context);
    // A call started while no camera answered VideoInputOn: it goes on without video.
    void VideoInputMissing();
    void ShowVideoPlay(bool show);
    void DefaultRecordingFolderError(QString folder);
    // A recording that cannot start or go on (low disk, a file that cannot be
    // created or written): the window shows it in a modal warning box, connected
    // directly, so the box is up before the call returns.
    void recordingWarning(QString title, QString text);
    void convertProgress(int percent);
    // Declared for the windows that connect to them; never emitted.
    void MidiMessage(QByteArray message);
    qlonglong GetVideoDelay();
    void OnAudioError(int code);
    void reloadCurrentStation();
    // ---- audio devices and hand-over ----
    // The layer driver's error (a failed start, or a device or sound server that went
    // away while running), for the window to show in a critical box; title "Audio error".
    void audioErrorBox(QString title, QString text);

public slots:
    void NewGuestName(QString name);
    void SetDefaultUser(QString user, QString password, QString displayName);
    void udperror(QAbstractSocket::SocketError error);
    void readPendingDatagrams();
    void setWorkerPendingThread(bool on);
    // ---- audio devices and hand-over ----
    void NewAudioIO(QString driver, ZenuAudioDevice Input, ZenuAudioDevice Output, int MonoInput,
                    int MonoOutput, int wlatency);
    int AudioInputBuffer(int* buff, int size, qlonglong timestamp);
    int AudioInputBuffer(int* buff, int size);
    int AudioOutputBuffer(int* buff, int size);
    void wasapiFinished();
    void OutStateChanged(QAudio::State state);
    void InStateChanged(QAudio::State state);

private:
    void ResetSettings();
    void SetWorkerInterval(int ms);
    // Runs the receive worker while sockets are open or an engine exists.
    void UpdateWorker();
    int workerIntervalMs = 10;
    void PushMicFilterAndGains();
    QUdpSocket* BindMediaSocket(const QHostAddress& local, int port, bool reuse, bool* bound);
    void AppendSocket(QUdpSocket* socket, const QHostAddress& address, int port);

    // ---- play and record ----
public:
    // Filled by the media subsystem (InstallMediaServices); empty = no recorder.
    MediaServices media;
    // Owners of the recorders sendRecorder and returnRecorder point at.
    std::unique_ptr<RecorderControl> outRecorder;
    std::unique_ptr<RecorderControl> inRecorder;
    // Flushes the recorders while recording; declared after them, so it is
    // joined before they go.
    std::unique_ptr<TimerThread> recordTimer;
    int recordNrChannels = 0;   // "Options/RecordNrChannels"; 0 = settings.channels
    int recordNrBits = 16;   // "Options/RecordNrBits"
    int returnStreamRecording = 0;   // "Options/ReturnStreamRecording"
    int videoInputWidth = 640, videoInputHeight = 480;   // "Video/InputResolution"
    int videoInputFramerate = 15000;   // "Video/InputFramerate"
    // Free bytes for this user on the volume of a folder; negative = unknown.
    std::function<int64_t(const QString& folder)> freeBytes;
    bool lowDiskWarned = false;   // one warning per fall below the limit
    int diskCheckTicks = 0;   // record timer thread only
    std::atomic<bool> rollOverPending{false};
    std::atomic<bool> writeFailPending{false};

    int StartStopRecord(bool on);
    int OpenRecorder(const QString& folder, const QString& baseName, int number, const QString& pattern);
    QString GetRecordName() const;
    QString CheckDiskSpace(const QString& folder, int channels, int bits, bool interactive);
    RecorderFormat RecordFormat() const;

    // The engine's player entry points, and the probe of a play file (the
    // renderer run once over the job, filling lengths, rates and status).
    struct PlayApi {
        void (*startPlay)(LivelibHandle, const PlayRequest*) = &LivelibStartPlay;
        void (*setPlayOn)(LivelibHandle, bool) = &LivelibSetPlayOn;
        int (*playTimer)(LivelibHandle, bool) = &LivelibPlayTimer;
        PlayRequest* (*getPlayInfo)(LivelibHandle) = &LivelibGetPlayInfo;
        void (*probe)(RenderJob*) = &LivelibProbeRenderJob;   // null: nothing can be probed
    } playApi;
    RenderJob playJob{};
    // Owns each item's parts and levels (malloc, as the engine fills them).
    struct PlayItemArray : std::vector<PlaylistItem> {
        ~PlayItemArray();
    };
    PlayItemArray playItems;   // playJob.items points here
    int playlistIndex = 0;
    std::atomic<bool> endReached{false};
    bool noAdvance = false;
    // Held by myplayTimer (play timer thread) across its call into the engine, and
    // where `playing` is cleared and the engine ends: after HaltPlayTimer no tick
    // is inside the player, the playlist or the engine until playing is set again.
    std::mutex playTimerLock;
    bool HaltPlayTimer();   // clears `playing`; true when it was set
    int playRemaining = 0, playPosition = 0, playStart = 0;

    int LoadPlayFile(const QString& path);
    void ClearPlaylist();
    void UpdatePlayLength(int samples);
    QString GetPlayName() const;
    int StartStopPlay(int positionMs, bool noAdvanceFlag);
    bool StartPlayAudio();   // the startAudio step when a test replaced it
    int AskMonoOrStereo(const PlaylistItem* items, int count);
    // The question box for a mixed playlist: 0 cancel, 1 mono, 2 stereo.
    std::function<int()> mixedChannelsBox;
    // Imports an audio file into the recording folder; the path to use, or
    // empty when the import failed. Never removes or overwrites a file.
    QString ConvertToRecording(const QString& path);
    bool OpenVideoPlay();   // false: no video (the video subsystem is absent)
    void StopVideoPlay();
    // Video replay beside audio: the video subsystem fills these (unset: no video).
    // open: the current item has a video companion, replay is ready; play: audio
    // started at startMs; show: a still picture at ms; close: replay ends.
    struct VideoPlayHooks {
        std::function<bool()> open;
        std::function<void(int startMs)> play;
        std::function<void(qlonglong ms)> show;
        std::function<void()> close;
    } videoPlay;

public slots:
    void myrecordTimer();
    void NewPlaylistStart(int nr);
    bool myplayTimer();
    void myplayFileEnd();
    void PlayShow(qlonglong ms);
    void NewProfile(StationProfile* station);

private slots:
    void PeriodicDiskCheck();
    void RollOverRecording();
    void RecordingWriteFailed();

    // ---- mixer, cue and levels (mixer_levels.cpp; GUI thread) ----
public:
    // The engine's level reads; a test may replace them.
    struct LevelApi {
        void (*getSendLevels)(LivelibHandle, int*, int*, int) = &LivelibGetSendLevels;
        void (*getReceiveLevels)(LivelibHandle, int*, int*) = &LivelibGetReceiveLevels;
    } levelApi;
    bool CueOn() const { return cueOn; }
    bool FixedCue() const { return fixedCue; }
    int CueLevel() const { return cueLevelDb; }
    // Each setter stores its value; a running engine gets it at once, else the next
    // engine start applies it.
    void SetCueOn(bool on);
    void SetFixedCue(bool on);
    void SetCueLevel(int db);
    void SetLoCut(bool on);
    // Fills both records (silent where the protocol or call state has no audio that
    // way); 1 with an engine, 0 without.
    int GetLevels(LevelRecord* send, LevelRecord* receive);
public slots:
    void SetXTalkCompensation(bool on);

    // ---- video input ----
public:
    std::atomic<bool> videoSending{false};   // camera and encoder on for this station
    // The encoder's output function (a VideoOutputFunction of the video subsystem),
    // handed on with VideoInputOn; null until that subsystem installs it.
    void* videoOutput = nullptr;
    // Camera and encoder on or off through VideoInputOn; 0 at once when the station
    // has no video size. Start: 0 when the camera runs (or no one listens), else 1.
    int StartVideoInput();
    int StopVideoInput();
    // Held while sendRecorder is replaced, and by the encoder thread while it
    // records a picture, so that thread never reads a recorder on its way out.
    std::mutex recorderLock;

    // The video a protocol-40 call receives, on the local audio port + 2 (the
    // port the far end sends its pictures to): the video subsystem fills these
    // (unset: no video is received). start: true when the receiver runs.
    struct VideoReceiveHooks {
        std::function<bool(int port)> start;
        std::function<void()> stop;
    } videoReceive;
    bool videoReceiving = false;
    // With the call's sockets (GUI thread): start only for a station with video.
    void StartVideoReceive(int port);
    void StopVideoReceive();
signals:
    // The main window shows the call's video window (true) or removes it (false).
    void ShowVideoReceive(bool show);
};
