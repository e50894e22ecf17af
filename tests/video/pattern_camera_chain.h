#pragma once
// The camera side of a call with video, as the program wires it: a shown view finder
// whose only camera is the test pattern, switched on and off by the binding's video
// input. GUI thread only.

#include <QSettings>
#include <QVideoFrame>

#include "clivelib.h"
#include "test_pattern_camera.h"
#include "view_finder.h"

namespace zvt {

struct PatternCameraChain {
    ShowViewFinder window;
    ViewFinder* finder = nullptr;
    TestPatternCamera* camera = nullptr;   // made when the binding starts the video input

    // w x h pictures at fps1000 / 1000 per second, `frames` of them, a key picture
    // every keyIntervalMs; bit rate 0 codes at constant quality.
    PatternCameraChain(CLiveLib& lib, int w, int h, int fps1000, int frames, int keyIntervalMs) {
        finder = window.viewFinder();
        finder->SetCameraFactory(
            [this, w, h, fps1000, frames](const QString&, const QString&) -> UniversalCamera* {
                camera = new TestPatternCamera(w, h, fps1000, {QVideoFrame::Format_RGB32});
                camera->SetFrameLimit(frames);
                return camera;
            });
        finder->SetVideoParameters(w * 65536 + h, 0, fps1000, keyIntervalMs);
        QObject::connect(&lib, &CLiveLib::VideoInputOn, finder, &ViewFinder::VideoInputOn,
                         Qt::DirectConnection);
        QSettings().setValue("Video/InputDriver", "Pattern");
    }
};

}   // namespace zvt
