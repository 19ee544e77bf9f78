// Which editor engine a new source-editor control hosts.
#include "controls/srcedit/EditorEngineChoice.h"

namespace kq {

EditorEngine ChooseEditorEngine(int charSet, bool shiftHeld) {
    const bool note = charSet == 128 || charSet == 134 || charSet == 136;
    return note != shiftHeld ? EditorEngine::ZorvNote : EditorEngine::ZorvEdit;
}

} // namespace kq
