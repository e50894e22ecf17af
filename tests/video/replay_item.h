#pragma once
// A replay as the player starts one: a WAV as the play list's only item, the
// program's video services on the binding, the replay's pictures into a preview.
// GUI thread only, as the binding's play list.

#include <QByteArray>
#include <QObject>
#include <QString>

#include <cstring>
#include <string>

#include "clivelib.h"
#include "video_install.h"
#include "video_replay_install.h"
#include "videoin_util.h"

namespace zvi {

// The play list's only item: path (local 8-bit, as the player stores it).
inline void PlayOnly(CLiveLib& live, const QString& path) {
    live.playItems.resize(1);
    const QByteArray bytes = path.toLocal8Bit();
    std::memcpy(live.playItems[0].path, bytes.constData(), size_t(bytes.size()));
    live.playlistIndex = 0;
}

// wav as the only item, the video services installed, the replay's window shown into
// preview; the replay player (null when none was installed).
inline PlayVideo* ReplayInto(CLiveLib& live, const std::string& wav, RecordingPreview* preview) {
    PlayOnly(live, QString::fromStdString(wav));
    InstallVideoServices(live);
    QObject::connect(&live, &CLiveLib::ShowVideoPlay,
                     [&live, preview](bool show) { SetVideoReplayPreview(live, show ? preview : nullptr); });
    return VideoReplayPlayer(live);
}

}   // namespace zvi
