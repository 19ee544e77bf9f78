// A source-editor control for tests: files and the user's folders in a temporary folder, recorded
// prompts and events, a chosen code page (932 hosts the rich engine), the control shown at
// 640 x 400 pixels.
#pragma once

#include "controls/srcedit/CSrcEditCtrl.h"
#include "editor/engine/CEdtEView.h"
#include "editor/engine/tests/ViewTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTest>

#include <string>

namespace kq::test {

// A host window with shortcuts of its own; it records the keys that reach it.
class HostWindow : public QWidget {
public:
    // A shortcut of the host's window that counts how often it fires.
    void addShortcut(const QKeySequence& sequence, int& count) {
        auto* action = new QAction(this);
        action->setShortcut(sequence);
        QObject::connect(action, &QAction::triggered, [&count] { ++count; });
        addAction(action);
    }

    int keys = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        ++keys;
        event->accept();
    }
};

// The rich engine puts a new text in by a background job; this waits until it is in place.
inline void waitLoaded(CSrcEditCtrl& ctrl) {
    QElapsedTimer t;
    t.start();
    while (ctrl.EngineChoice() == EditorEngine::ZorvNote && ctrl.NoteEngine().IsLoading() &&
           t.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

struct Control {
    explicit Control(int codePage = 949) : cp(codePage), ctrl(nullptr, edt::test::pathsIn(dir)) {
        if (ctrl.EngineChoice() == EditorEngine::ZorvNote) {
            ctrl.NoteEngine().m_prompts = &prompts;
        } else {
            ctrl.EditEngine().SetPrompts(&prompts);
            ctrl.EditEngine().SetLinkToolRunner(nullptr);
        }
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
    // Replaces the text and, on the rich engine, waits until its background colouring put it in.
    long make(const std::string& text) {
        const long result = ctrl.MakeText(text);
        waitLoaded(ctrl);
        return result;
    }

    testing::TempDir dir;
    testing::ScopedXdgHome xdg;
    edt::test::ScopedCodePage cp;
    edt::test::RecordingPrompts prompts;
    CSrcEditCtrl ctrl;
    int changeLine = 0;
    int changeText = 0;
    int pressRKey = 0;
};

} // namespace kq::test
