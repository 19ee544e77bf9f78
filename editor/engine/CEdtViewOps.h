// What the editing logic asks of the window that shows it: the view implements these, tests
// record them, and a headless engine can leave them empty.
#pragma once

#include <string>

namespace kq::edt {

class CEdtFCState;
struct CEdtLoadNotes;

// Scroll modes of the caret update.
enum : int { kScrollNone = 101, kScrollDeferred = 102, kScrollNow = 103 };

class CEdtViewOps {
public:
    virtual ~CEdtViewOps() = default;
    // The caret update after every caret move (x remembered, scrolling by mode, extents).
    virtual void ICMove_(int updateCaretPoint, int rememberX, int scrollMode, int recomputeHeight,
                         int recomputeWidth) = 0;
    // The repaint after an edit, from the kind codes of the steps just performed ("201/100").
    virtual void KEVDraw(const std::string& kinds, int applyScroll, const CEdtFCState* previous,
                         int recolourVisible, int updateCaret) = 0;
    virtual void EVDrawAll() = 0;
    // Forget the remembered scroll target.
    virtual void InitDSCRPos() = 0;
    // Posts one of the WM_EDT_ messages to the window that hosts the engine.
    virtual void PostToHost(unsigned message) = 0;
    // A message box with an OK button.
    virtual void ShowMessage(const std::string& text, const std::string& caption) = 0;
    // The completion pop-up follows a typed insertion or deletion (kind 100 or 200).
    virtual void EvenZSuggest(int kind) = 0;
    // A loaded file that would not be saved back byte for byte: the user must hear of it before
    // anything is saved.
    virtual void NotifyLoadChanges(const CEdtLoadNotes& notes) = 0;
};

// Does nothing: for a text without a window (benchmarks, conversions).
class CEdtNullViewOps : public CEdtViewOps {
public:
    void ICMove_(int, int, int, int, int) override {}
    void KEVDraw(const std::string&, int, const CEdtFCState*, int, int) override {}
    void EVDrawAll() override {}
    void InitDSCRPos() override {}
    void PostToHost(unsigned) override {}
    void ShowMessage(const std::string&, const std::string&) override {}
    void EvenZSuggest(int) override {}
    void NotifyLoadChanges(const CEdtLoadNotes&) override {}
};

} // namespace kq::edt
