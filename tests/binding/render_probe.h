#pragma once
// The play control's probe as the program installs it: the engine's renderer created
// over the job and destroyed again, which fills the job's items (lengths, formats).
// Called on the thread that loads the play file.

#include "files/render.h"

namespace zbt {

inline void RenderProbe(RenderJob* job) {
    Renderer* r = nullptr;
    RenderCreate(&r, job);
    RenderDestroy(&r);
}

}   // namespace zbt
