// Undo: the action kinds, the held fragment, the edit action, the undo step and the undo buffer.
#pragma once

#include "editor/engine/CEdtFCState.h"
#include "editor/engine/CEdtGXJChar.h"

#include <memory>
#include <string>
#include <vector>

namespace kq::edt {

class CEdtEditContext;

enum UndoActionKind : int {
    kUKMInsert = 100,
    kGUKMInsert = 101,
    kTLSplit = 102,
    kUKMDelete = 200,
    kGUKMDelete = 201,
    kTLJoin = 202
};

std::string UndoActionKindName(int kind);
int InvertUndoActionKind(int kind);
void NormalizeUndoActionKind(int& kind, int& inverted);

// A small text carrying the characters an action inserts or deletes: n lines stand for n - 1
// line breaks.
class CEdtHGXJChar : public CEdtGXJChar {
public:
    ~CEdtHGXJChar() override = default;
    // Inserts this fragment of two or more lines into `text` at `p`.
    void InsertLinesAt(CEdtEditContext& view, CEdtGXJChar& text, const CEdtNPosition& p,
                       CEdtFCState* selection, int recolour) const;
};

class CEdtKMAction {
public:
    explicit CEdtKMAction(CEdtEditContext* view) : m_view(view) {}
    CEdtKMAction(const CEdtKMAction&) = delete;
    CEdtKMAction& operator=(const CEdtKMAction&) = delete;
    virtual ~CEdtKMAction() = default;

    // Performs the action (inverted: its inverse) and returns the kind code of what was done.
    // An action that the edit primitive refuses does nothing and sets m_refused.
    std::string KMAPerform(int inverted, int moveCaret, int redrawArgument, int redraw,
                           const CEdtFCState* redrawSelection);
    std::string GetKMActionExp() const;

    CEdtFCState m_selA;
    CEdtFCState m_selB;
    CEdtHGXJChar m_fragment;
    int m_kind = 0;
    int m_refused = 0;
    CEdtEditContext* m_view;
};

class CEdtYUStep : public CEdtKMAction {
public:
    explicit CEdtYUStep(CEdtEditContext* view) : CEdtKMAction(view) {}
    ~CEdtYUStep() override = default;
    std::string GetYUStepExp() const { return GetKMActionExp() + (m_chained ? "<:J:>" : ""); }
    // 1: this step and the next form one undo unit.
    int m_chained = 0;
};

// The step at the current index is the last one performed; those after it can be redone.
class CEdtYUBuffer {
public:
    explicit CEdtYUBuffer(CEdtEditContext* view) : m_owner(view) {}
    CEdtYUBuffer(const CEdtYUBuffer&) = delete;
    CEdtYUBuffer& operator=(const CEdtYUBuffer&) = delete;
    virtual ~CEdtYUBuffer() { ResetYUBuffer(); }

    void ResetYUBuffer() {
        m_steps.clear();
        m_index = -1;
    }
    int IsYUndoable() const { return m_index >= 0 ? 1 : 0; }
    int IsYRedoable() const { return m_index < static_cast<int>(m_steps.size()) - 1 ? 1 : 0; }
    CEdtYUStep* GetLastYUStep() const { return m_steps.empty() ? nullptr : m_steps.back().get(); }
    void KMAAdd(std::unique_ptr<CEdtYUStep> step, int beforeLast);
    void YUndo(int redraw, int redrawArgument);
    // False when a step of the unit was refused: the steps of the unit done before it are undone
    // again and the index stays where it was.
    bool YRedo(int redraw, int redrawArgument);
    // Forgets the steps from `count` on and sets the index (the steps of a refused edit, none of
    // them in effect).
    void DropSteps(int count, int index);
    std::string GetYUBufferExp() const;

    int GetStepCount() const { return static_cast<int>(m_steps.size()); }
    CEdtYUStep* StepAt(int i) const { return m_steps[static_cast<std::size_t>(i)].get(); }
    int m_index = -1;

private:
    CEdtEditContext* m_owner;
    std::vector<std::unique_ptr<CEdtYUStep>> m_steps;
};

} // namespace kq::edt
