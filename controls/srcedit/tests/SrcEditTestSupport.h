// A source-editor control for tests: files in a temporary folder, recorded prompts and events,
// a chosen code page, the control shown at 640 x 400 pixels.
#pragma once

#include "controls/srcedit/CSrcEditCtrl.h"
#include "editor/engine/CEdtEView.h"
#include "editor/engine/tests/ViewTestSupport.h"

#include <QApplication>
#include <QTest>

#include <string>

namespace kq::test {

struct Control {
    explicit Control(int codePage = 949) : cp(codePage), ctrl(nullptr, edt::test::pathsIn(dir)) {
        ctrl.EditEngine().SetPrompts(&prompts);
        ctrl.EditEngine().SetLinkToolRunner(nullptr);
        ctrl.ChangeLine = [this] { ++changeLine; };
        ctrl.ChangeText = [this] { ++changeText; };
        ctrl.PressRKey = [this] { ++pressRKey; };
        ctrl.resize(640, 400);
        ctrl.show();
        QApplication::processEvents();
        changeLine = changeText = pressRKey = 0;
    }
    edt::CEdtEView& view() { return ctrl.EditEngine().View(); }
    std::string text() {
        std::string out;
        view().JFSave(out);
        return out;
    }
    // Delivers the engine's posted notifications.
    void pump() { QApplication::processEvents(); }

    testing::TempDir dir;
    edt::test::ScopedCodePage cp;
    edt::test::RecordingPrompts prompts;
    CSrcEditCtrl ctrl;
    int changeLine = 0;
    int changeText = 0;
    int pressRKey = 0;
};

} // namespace kq::test
