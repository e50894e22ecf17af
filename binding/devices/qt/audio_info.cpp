#include "binding/devices/qt/audio_info.h"

#include <climits>

#include "binding/clivelib.h"

AudioInfo::AudioInfo(const QAudioFormat& format, CLiveLib* lib) : format_(format), lib_(lib) {}

AudioInfo::~AudioInfo() = default;

// The slots take an int size; Qt never asks for more than its buffer, but a larger
// request is cut rather than wrapped.
qint64 AudioInfo::readData(char* data, qint64 maxSize) {
    const int size = static_cast<int>(maxSize > INT_MAX ? INT_MAX : maxSize);
    return lib_->AudioOutputBuffer(reinterpret_cast<int*>(data), size);
}

qint64 AudioInfo::writeData(const char* data, qint64 size) {
    const int bytes = static_cast<int>(size > INT_MAX ? INT_MAX : size);
    return lib_->AudioInputBuffer(reinterpret_cast<int*>(const_cast<char*>(data)), bytes, 0);
}
