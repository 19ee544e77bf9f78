// A main window started on an untitled project, its boxes answered by the test.
#pragma once

#include "ScriptedDialogs.h"

#include "editor/engine/CEdtEView.h"
#include "ide/shell/SrcEditControl.h"
#include "ide/shell/frmMain.h"

namespace kq::shell::test {

inline void startUntitled(frmMain& w, ScriptedDialogs& dialogs) {
    w.setDialogs(&dialogs);
    // The file-type link is written into the test's own data folder, without the tools.
    dynamic_cast<SrcEditControl&>(w.txtEditor()).control().EditEngine().SetLinkToolRunner(nullptr);
    w.Form_Load("none", true);
    w.show();
}

} // namespace kq::shell::test
