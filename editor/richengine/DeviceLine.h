// The program's device line ("Const Device = <name>"): every such line rewritten, or one inserted
// at the top, as undoable amendments.
#pragma once

#include "editor/richengine/CFxTextAmendAction.h"

#include <functional>
#include <string>

namespace kq::qnt {

// A line counts as a device line when, without blanks and tabs and in lower case, it begins with
// "constdevice=". `recolour` is called with each line changed.
void SetDeviceLine(FxRichEditText& edit, CFxTextAmendActionGroup& undo, const std::string& name,
                   const std::function<void(int line)>& recolour);

} // namespace kq::qnt
