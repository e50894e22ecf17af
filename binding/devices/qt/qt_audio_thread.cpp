/*
 * Runs the Qt audio streams in a thread of their own by posting blocking lambdas to an object that
 * lives there. Start() first tears down an earlier run, then builds the bridges and streams in
 * that thread and reports whether both opened; Stop() undoes this in reverse and ends the thread.
 * The stream pointers sit in the lib, and the caller is blocked while they change.
 */
#include "binding/devices/qt/qt_audio_thread.h"

#include <QAudioInput>
#include <QAudioOutput>
#include <QMetaObject>

#include "binding/clivelib.h"
#include "binding/devices/qt/audio_info.h"

QtAudioThread::QtAudioThread(CLiveLib* lib) : lib_(lib) { thread_.setObjectName("zenu-qt-audio"); }

QtAudioThread::~QtAudioThread() { Stop(); }

bool QtAudioThread::Start(const QtAudioSetup& setup) {
    Stop();
    thread_.start();
    // Made in the calling thread and moved over, so that invokeMethod() runs its lambda in the
    // device thread. The lambda may hold references to setup and opened because the call returns
    // only after it has finished.
    context_ = new QObject;
    context_->moveToThread(&thread_);
    bool opened = false;
    CLiveLib* lib = lib_;
    QMetaObject::invokeMethod(
        context_,
        [lib, &setup, &opened] {
            lib->inputIo = new AudioInfo(setup.inputFormat, lib);
            lib->inputIo->open(QIODevice::WriteOnly);
            lib->outputIo = new AudioInfo(setup.outputFormat, lib);
            lib->outputIo->open(QIODevice::ReadOnly);
            lib->audioInput = new QAudioInput(setup.inputInfo, setup.inputFormat);
            lib->audioInput->setBufferSize(setup.inputBufferBytes);
            lib->audioOutput = new QAudioOutput(setup.outputInfo, setup.outputFormat);
            lib->audioOutput->setBufferSize(setup.outputBufferBytes);
            // Queued to the lib in the GUI thread.
            QObject::connect(lib->audioOutput, &QAudioOutput::stateChanged, lib, &CLiveLib::OutStateChanged);
            lib->audioOutput->start(lib->outputIo);
            lib->audioInput->start(lib->inputIo);
            opened = lib->audioInput->error() != QAudio::OpenError &&
                     lib->audioOutput->error() != QAudio::OpenError;
        },
        Qt::BlockingQueuedConnection);
    return opened;
}

void QtAudioThread::Stop() {
    if (!context_) return;
    CLiveLib* lib = lib_;
    QMetaObject::invokeMethod(
        context_,
        [lib] {
            if (lib->audioInput) {
                // Disconnected before reset() and stop(), so that the state changes these cause do
                // not reach the lib.
                QObject::disconnect(lib->audioInput, nullptr, lib, nullptr);
                lib->audioInput->reset();
                lib->audioInput->stop();
                delete lib->audioInput;
                lib->audioInput = nullptr;
            }
            if (lib->audioOutput) {
                QObject::disconnect(lib->audioOutput, nullptr, lib, nullptr);
                lib->audioOutput->reset();
                lib->audioOutput->stop();
                delete lib->audioOutput;
                lib->audioOutput = nullptr;
            }
            // The bridges go after both streams, which read from and write to them until they are
            // deleted.
            if (lib->outputIo) {
                lib->outputIo->close();
                delete lib->outputIo;
                lib->outputIo = nullptr;
            }
            if (lib->inputIo) {
                lib->inputIo->close();
                delete lib->inputIo;
                lib->inputIo = nullptr;
            }
        },
        Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
    // A plain object without timers; its thread has ended.
    delete context_;
    context_ = nullptr;
}
