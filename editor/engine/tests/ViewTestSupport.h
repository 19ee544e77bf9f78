// An engine window for window tests: a host that records the posted notifications, prompts that
// record messages and answer questions, files in a temporary folder, the Korean code page.
#pragma once

#include "editor/engine/CEdtEView.h"
#include "editor/engine/CEdtHostMessage.h"
#include "editor/engine/CEdtMWindow.h"
#include "editor/engine/tests/EngineTestSupport.h"
#include "platform/CodePage.h"
#include "testing/TempDir.h"

#include <QApplication>
#include <QColor>
#include <QPrinter>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

namespace kq::edt::test {

// Builds a real engine window over a temporary folder and replaces its surroundings with
// recorders, so that a test can act on the view and then look at what came out. Notifications
// posted to the host arrive when events are processed, which is why a test pumps before it counts
// message numbers. Prompts append what they are asked to lists and answer from public fields that
// the test sets beforehand. Engine ties the parts together and wraps typing, caret moves and
// reading of the text.
class RecordingHost : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() == CEdtHostMessage::EventType()) {
            messages.push_back(static_cast<CEdtHostMessage*>(e)->m_message);
            return true;
        }
        return QObject::event(e);
    }
    int count(unsigned message) const {
        int n = 0;
        for (unsigned m : messages)
            n += m == message ? 1 : 0;
        return n;
    }
    std::vector<unsigned> messages;
};

class RecordingPrompts : public CEdtPrompts {
public:
    void Message(const std::string& text, const std::string& caption) override {
        messages.push_back(caption + ": " + text);
    }
    bool Question(const std::string& text, const std::string&) override {
        questions.push_back(text);
        return answer;
    }
    // An invalid colourChosen, which is what a default QColor is, plays the cancelled dialog: the
    // result is false and the caller's colour stays as it was.
    bool ChooseColor(QColor& colour) override {
        if (!colourChosen.isValid())
            return false;
        colour = colourChosen;
        return true;
    }
    // An empty printTo plays the cancelled dialog, yet the page range is recorded and seeDialog
    // runs in both cases. With a path set, the printer is turned to PDF output into that file, and
    // a fromPage of 0 leaves the printer's own page range alone.
    bool PrintDialog(QPrinter& printer, int minPage, int maxPage) override {
        pages = {minPage, maxPage};
        if (seeDialog)
            seeDialog(printer);
        if (!printTo.empty()) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(printTo));
            if (fromPage > 0)
                printer.setFromTo(fromPage, toPage);
        }
        return !printTo.empty();
    }
    void OpenFolder(const std::string& path) override { opened.push_back(path); }

    std::vector<std::string> messages;
    std::vector<std::string> questions;
    std::vector<std::string> opened;
    bool answer = true;
    QColor colourChosen;
    std::string printTo;
    int fromPage = 0;
    int toPage = 0;
    std::pair<int, int> pages{0, 0};
    // Looks at the printer as the print dialog is about to show it.
    std::function<void(QPrinter&)> seeDialog;
};

inline CEdtEnginePaths pathsIn(const testing::TempDir& dir) {
    CEdtEnginePaths p;
    p.settingsFile = (dir / "SrcEdit/Settings.bin").string();
    p.backupFolder = (dir / "SrcEdit/Backup").string();
    p.dataHome = (dir / "data").string();
    return p;
}

// An engine window of 640 x 400 pixels with its host, shown.
struct Engine {
    // Host and prompts are connected before CreateAndInitMWindow, so they are in place during
    // creation. The closing processEvents delivers what was posted by then, so host.messages may
    // already hold entries when a test begins.
    explicit Engine(int codePage = 949) : cp(codePage), window(nullptr, pathsIn(dir)) {
        window.SetHostWindow(&host);
        window.SetPrompts(&prompts);
        window.SetLinkToolRunner(nullptr);
        window.resize(640, 400);
        window.CreateAndInitMWindow(nullptr);
        QApplication::processEvents();
    }
    CEdtEView& view() { return window.View(); }
    std::string text() {
        std::string out;
        view().JFSave(out);
        return out;
    }
    std::string line(int i) {
        std::string out;
        view().GetTLText(i, out);
        return out;
    }
    // Delivers the posted notifications.
    void pump() { QApplication::processEvents(); }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(&view(), k, m); }
    void type(const char* utf8) { QTest::keyClicks(&view(), QString::fromUtf8(utf8)); }
    void caret(int line, int ch) {
        view().m_caret.SetNPosition(line, ch);
        view().ClearAnchor();
        view().ICMove_(1, 1, kScrollNone, 0, 0);
    }

    // The order of these members matters: dir is built first because window's initialiser reads
    // paths from it, and window comes last so that it is destroyed while the host, the prompts,
    // the code page and the folder still exist.
    testing::TempDir dir;
    ScopedCodePage cp;
    RecordingHost host;
    RecordingPrompts prompts;
    CEdtMWindow window;
};

} // namespace kq::edt::test
