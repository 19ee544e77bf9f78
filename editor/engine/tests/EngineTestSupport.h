// A headless editor core for tests: fixed character widths, a fake clock, a chosen code page and
// a view stand-in that records what the logic asked of it.
#pragma once

#include "editor/engine/CEdtEViewCore.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "testing/ScopedCodePage.h"

#include <ostream>
#include <string>
#include <vector>

namespace kq::edt {
inline void PrintTo(const CEdtNPosition& p, std::ostream* os) {
    *os << "(" << p.m_line << ", " << p.m_char << ")";
}
} // namespace kq::edt

namespace kq::edt::test {

class RecordingOps : public CEdtViewOps {
public:
    void ICMove_(int, int, int scrollMode, int, int) override { caretMoves.push_back(scrollMode); }
    void KEVDraw(const std::string& kinds, int, const CEdtFCState*, int, int) override {
        redraws.push_back(kinds);
    }
    void EVDrawAll() override { ++drawAll; }
    void InitDSCRPos() override {}
    void PostToHost(unsigned message) override { posted.push_back(message); }
    void ShowMessage(const std::string& text, const std::string& caption) override {
        messages.push_back(caption + ": " + text);
    }
    void EvenZSuggest(int kind) override { suggests.push_back(kind); }
    void NotifyLoadChanges(const CEdtLoadNotes& n) override { notes.push_back(n); }

    std::vector<int> caretMoves;
    std::vector<std::string> redraws;
    int drawAll = 0;
    std::vector<unsigned> posted;
    std::vector<std::string> messages;
    std::vector<int> suggests;
    std::vector<CEdtLoadNotes> notes;
};

using kq::testing::ScopedCodePage;

// An editor core with default options (single-byte width 8, double-byte width 16, font size 9:
// line height 16, tab size 3).
struct Editor {
    explicit Editor(int codePage = 949) : cp(codePage) {
        options.SetDefaults(1, 1, 1);
        clock.advance(100000);
    }
    ScopedCodePage cp;
    CEdtGOption options;
    RecordingOps ops;
    platform::FakeClock clock;
    CEdtEViewCore view{1, &options, &options, &ops, &clock};

    // Loads bytes as the host's text, without scanning or colouring.
    void load(const std::string& bytes) { view.JFLoad(view, bytes, 0, 0, 0, 1, 0, 0, 0, 0); }
    std::string text() const {
        std::string out;
        view.JFSave(out);
        return out;
    }
    std::string line(int i) const {
        std::string out;
        view.GetTLText(i, out);
        return out;
    }
    void caret(int line, int ch) {
        view.m_caret.SetNPosition(line, ch);
        view.ClearAnchor();
    }
    void select(int l1, int c1, int l2, int c2) {
        view.m_anchor.SetNPosition(l1, c1);
        view.m_caret.SetNPosition(l2, c2);
    }
    void type(const std::string& bytes) {
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const auto c = static_cast<unsigned char>(bytes[i]);
            if (platform::isLeadByte(c) && i + 1 < bytes.size()) {
                view.AsVEdit(c, static_cast<unsigned char>(bytes[i + 1]), 1, 0, 0, 1);
                ++i;
            } else {
                view.AsVEdit(0, c, 1, 0, 0, 1);
            }
        }
    }
    void key(unsigned char code) { view.AsVEdit(0, code, 0, 0, 0, 1); }
};

} // namespace kq::edt::test
