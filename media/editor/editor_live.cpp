/*
 * Wires the two objects both ways: level previews go out through a hook holding a raw pointer, so
 * `lib` must outlive its use, while positions, files and picture requests travel as signals.
 */
#include "editor_live.h"

#include "binding/clivelib.h"
#include "editor_core.h"

void ConnectEditorToLiveLib(EditorCore& editor, CLiveLib& lib) {
    CLiveLib* l = &lib;
    editor.hooks.previewLevel = [l](int dB) {
        l->solo = false;
        l->playLevelDb = dB;
        if (l->engineSlot) LivelibSetPlayerGain(&l->engineSlot, dB, dB, false);
    };
    QObject::connect(l, &CLiveLib::newPlayingSample, &editor, &EditorCore::newPlayingSample);
    QObject::connect(l, &CLiveLib::NewPlayFileEditor, &editor, &EditorCore::newfileselected);
    QObject::connect(&editor, &EditorCore::EditShow, l, &CLiveLib::PlayShow);
}
