/*
 * Fills the upload dialog's table of renderer callbacks with calls into the engine, so that the
 * dialog works through a handle and needs no engine functions itself.
 */
#include "engine_renderer.h"

#include "livelib.h"

UploadRenderer EngineUploadRenderer() {
    UploadRenderer r;
    r.create = [](Renderer** h, RenderJob* job) { *h = LivelibRenderOpen(job); };
    r.destroy = [](Renderer** h) {
        LivelibRenderClose(*h);
        *h = nullptr;
    };
    r.header = [](Renderer** h, int32_t* size, char* extension) {
        return LivelibRenderHeader(*h, size, extension, false);
    };
    r.nextBlock = [](Renderer** h, int32_t* size) { return LivelibRenderNext(*h, size); };
    // The dialog only reads the job's totals and progress.
    r.status = [](Renderer** h) { return const_cast<RenderJob*>(LivelibRenderStatus(*h)); };
    r.probe = &LivelibProbeRenderJob;
    return r;
}
