// Which editor engine a new source-editor control hosts: decided by the display's character set,
// inverted while Shift is held down.
#pragma once

namespace kq {

enum class EditorEngine { ZorvEdit, ZorvNote };

// The display's character set is the one the engine's fonts take for the ANSI code page
// (edt::CharsetOfCodePage). Japanese (128) and Chinese (134, 136) sets get the rich-text engine,
// every other set ZorvEdit; Shift held at construction turns the choice round.
EditorEngine ChooseEditorEngine(int charSet, bool shiftHeld);

} // namespace kq
