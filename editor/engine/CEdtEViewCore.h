// The editing core of a view: the text, caret, selection, undo buffer, edit state and symbol
// tables of one editor view, with the editing operations that need no window. The view derives
// from it and implements CEdtViewOps for what must be shown.
#pragma once

#include "editor/engine/CEdtEditContext.h"
#include "editor/engine/CEdtFCState.h"
#include "editor/engine/CEdtGOption.h"
#include "editor/engine/CEdtGXJChar.h"
#include "editor/engine/CEdtKCData.h"
#include "editor/engine/CEdtViewOps.h"
#include "editor/engine/CEdtWDResume.h"
#include "editor/engine/UndoAction.h"
#include "platform/Clock.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kq::edt {

class CEdtEViewCore : public CEdtEditContext,
                      public CEdtGXJChar,
                      public CEdtICaretContext,
                      public CEdtFCState,
                      public CEdtYUBuffer,
                      public CEdtVEState,
                      public CEdtKCData {
public:
    // `options` is the view's own option set; `mainOptions` the engine's main set (completion
    // limits, divider colour). Neither is owned; ops and clock may be replaced later.
    CEdtEViewCore(int isMain, CEdtGOption* options, CEdtGOption* mainOptions, CEdtViewOps* ops,
                  platform::Clock* clock);
    ~CEdtEViewCore() override;

    CEdtGOption& MainOptions() const { return *m_mainOptions; }
    // The system tick count in milliseconds (never 0, which means "none" in the edit state).
    std::uint32_t Now() const;

    // Loads a file; the undo history and the symbol tables are reset only when the load
    // succeeded, so a failed load leaves everything as it was.
    int LoadTextFile(const std::string& path);
    // The host's own text: loaded, scanned and coloured at once.
    int MakeText(std::string_view text);

    // Typing and deleting (character or key code), selection deletion, replacing the selection
    // with text: each records its undo steps and performs them.
    void AsVEdit(unsigned char lead, unsigned char code, int isText, int replaceAtCaret, int chain,
                 int redraw);
    void AsVEditGUKMDelete(int chain, int moveCaret, int perform, int recolour, int redraw);
    void FCTReplace(const std::string& text, int redraw, int moveCaret, int chain);
    // The selected text packed, lines joined by CR LF.
    std::string GetSFCText() const;

    // Stores the caret's pixel point (one pixel left of its character's left edge, at the top of
    // its line); true when it changed.
    bool UpdateCaretPoint();

    // The late re-colour of the typed line, due once 1800 ms have passed since the last typed
    // edit: clears the edit time and re-colours the caret line. True when it ran, and the view
    // then repaints that line.
    bool RecolourTypedLine();

    // Symbol scan and completion.
    void ScanStep();
    // Accepting a completion candidate: it is remembered for its first letters, and the rest of
    // the word after the typed prefix is inserted as part of the typing's undo unit.
    void AcceptCandidate(const std::string& candidate);
    void CollectCandidates(const std::string& prefix, std::vector<std::string>& out) const;

    int m_isMain;
    int m_rememberedX = 0;
    std::string m_lastFindText;
    int m_findFlags = 1;
    int m_recolourAfterScan = 0;
    std::string m_completionPrefix;

private:
    friend class CEdtEditScope;
    void addAndPerform(std::unique_ptr<CEdtYUStep> step, const CEdtFCState& kept, int redraw,
                       int recolourNow);
    void performBoth(int redraw);

    CEdtGOption* m_mainOptions;
    platform::SystemClock m_systemClock;
    platform::Clock* m_clock;
    int m_editDepth = 0;
};

// One editing operation, however many steps it records: when the edit primitive refuses one of
// them, the operation leaves the text, the selection and the undo buffer as they were. Nested
// operations belong to the outermost one.
class CEdtEditScope {
public:
    explicit CEdtEditScope(CEdtEViewCore& view);
    ~CEdtEditScope();
    CEdtEditScope(const CEdtEditScope&) = delete;
    CEdtEditScope& operator=(const CEdtEditScope&) = delete;

private:
    CEdtEViewCore& m_view;
    bool m_outer;
    int m_count = 0;
    int m_index = -1;
    int m_lastChained = 0;
    CEdtFCState m_selection;
};

} // namespace kq::edt
