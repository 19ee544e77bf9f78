// What the text, its lines, the word division, the definition scan and the undo steps use of the
// view that owns them: its text, selection and symbol tables, its option set, the window's
// operations and the refusal flag of the edit in progress. The view core derives from it, so the
// text classes need not know the view.
#pragma once

#include "editor/engine/CEdtGOption.h"
#include "editor/engine/CEdtViewOps.h"

namespace kq::edt {

class CEdtFCState;
class CEdtGXJChar;
class CEdtKCData;

class CEdtEditContext {
public:
    // The three parts are the owner's own and outlive the context; `options` is not owned.
    CEdtEditContext(CEdtGXJChar& text, CEdtFCState& selection, CEdtKCData& symbols, CEdtGOption* options,
                    CEdtViewOps* ops)
        : m_text(text), m_selection(selection), m_symbols(symbols), m_options(options),
          m_ops(ops ? ops : &m_nullOps) {}
    CEdtEditContext(const CEdtEditContext&) = delete;
    CEdtEditContext& operator=(const CEdtEditContext&) = delete;
    virtual ~CEdtEditContext() = default;

    CEdtGXJChar& Text() const { return m_text; }
    CEdtFCState& Selection() const { return m_selection; }
    CEdtKCData& Symbols() const { return m_symbols; }
    CEdtGOption& Options() const { return *m_options; }
    CEdtViewOps& Ops() const { return *m_ops; }
    void SetOps(CEdtViewOps* ops) { m_ops = ops ? ops : &m_nullOps; }
    void SetOptions(CEdtGOption* options) { m_options = options; }

    // Set when the edit primitive refused a step of the edit in progress.
    int m_editRefused = 0;

private:
    CEdtGXJChar& m_text;
    CEdtFCState& m_selection;
    CEdtKCData& m_symbols;
    CEdtGOption* m_options;
    CEdtNullViewOps m_nullOps;
    CEdtViewOps* m_ops;
};

} // namespace kq::edt
