#pragma once
// The QIODevice bridge between Qt audio and the hand-over: QAudioOutput pulls from
// readData, QAudioInput pushes into writeData.
//
// Threads: Qt audio calls both in the thread that started it, the Qt audio device
// thread (qt_audio_thread.h); the bridge has no parent, as it lives there.

#include <QAudioFormat>
#include <QIODevice>

class CLiveLib;

class AudioInfo : public QIODevice {
    Q_OBJECT
public:
    AudioInfo(const QAudioFormat& format, CLiveLib* lib);
    ~AudioInfo() override;

    const QAudioFormat& format() const { return format_; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    QAudioFormat format_;
    CLiveLib* lib_;
};
