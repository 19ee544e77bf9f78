// The view's input method: the composition shown as placeholders, its result and the queries
// the input method makes of the view.
#include "editor/engine/CEdtEView.h"

#include "editor/engine/CEdtPrompts.h"
#include "editor/engine/CEdtQtFonts.h"
#include "editor/engine/EngineServices.h"
#include "platform/CodePage.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>

#include <utility>
#include <vector>

namespace kq::edt {

namespace {

// The characters of a code-page string as (lead, code) pairs, lead 0 for a single byte.
std::vector<std::pair<unsigned char, unsigned char>> codePageCells(const std::string& bytes) {
    std::vector<std::pair<unsigned char, unsigned char>> cells;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (platform::charLength(bytes, i) == 2) {
            cells.emplace_back(c, static_cast<unsigned char>(bytes[i + 1]));
            i += 2;
        } else {
            cells.emplace_back(0, c);
            ++i;
        }
    }
    return cells;
}

} // namespace

bool CEdtEView::IsImeRefused() const {
    const int charset = Options().m_displayCharset;
    return charset == 128 || charset == 136;
}

void CEdtEView::OnImeStartComposition() {
    m_composing = 1;
    HideEditCaret();
    if (!IsEmpty())
        AsVEditGUKMDelete(1, 0, 1, 0, 1);
}

void CEdtEView::OnImeEndComposition() {
    CreateEditCaret();
    m_composing = 0;
    m_compositionEnded = 1;
}

int CEdtEView::imePlaceholderCount() const {
    if (m_compositionStart < 0 || m_caret.m_line < 0)
        return 0;
    const CEdtXJChar* line = XJCIndexToXJChar_(m_caret.m_line);
    int n = 0;
    while (line && m_compositionStart + n < line->GetCount()) {
        const EdtCharCell cell = line->CellAt(m_compositionStart + n);
        if (cell.lead != 0 || cell.ch != 0)
            break;
        ++n;
    }
    return n;
}

void CEdtEView::removeImePlaceholders(int count) {
    for (int k = 0; k < count; ++k) {
        auto step = std::make_unique<CEdtYUStep>(this);
        step->m_kind = kUKMDelete;
        step->m_selA.m_caret = m_caret;
        step->m_selA.m_anchor.SetNPosition(-1, 0);
        step->m_chained = 1;
        step->m_fragment.MakeSTLine(0, 0, 0);
        CEdtYUStep* s = step.get();
        KMAAdd(std::move(step), 0);
        const CEdtFCState kept = *this;
        s->KMAPerform(0, 0, 0, 1, &kept);
    }
}

void CEdtEView::typeImeResult(const std::string& result, int continues) {
    // The result takes the places of the placeholders that stood for it; what it holds beyond
    // them, and a result that arrives with no composition shown, is typed at the caret.
    const int placeholders = imePlaceholderCount();
    if (placeholders > 0) {
        m_caret.m_char = m_compositionStart;
        ClearAnchor();
    }
    const auto cells = codePageCells(result);
    const int count = static_cast<int>(cells.size());
    for (int k = 0; k < count; ++k) {
        const int chain = k + 1 < count || continues;
        AsVEdit(cells[k].first, cells[k].second, 1, k < placeholders ? 1 : 0, chain, 1);
    }
    if (placeholders > count)
        removeImePlaceholders(placeholders - count);
    m_compositionStart = -1;
    m_composition.clear();
    m_compositionEnded = 0;
}

bool CEdtEView::OnImeComposition(const std::string& composition, const std::string* result) {
    if (IsImeRefused()) {
        if (m_engine)
            m_engine->Prompts().Message(
                "Sorry! Please run again the application if you want to input Japanese or Chinese",
                "Language Support");
        return false;
    }
    if (result) {
        typeImeResult(*result, m_composing && !m_compositionEnded);
        return true;
    }
    const std::string old = m_composition;
    m_composition = composition;
    const int d = (static_cast<int>(composition.size()) - static_cast<int>(old.size())) / 2;
    const bool grows = d > 0 && !old.empty();
    const bool shrinks = d < 0 && !old.empty();
    if (shrinks) {
        removeImePlaceholders(-d);
        if (composition.empty())
            m_compositionStart = -1;
        return true;
    }
    EdtCharCell cell{};
    const bool onPlaceholder = NPositionToUJChar(m_caret, cell) && cell.lead == 0 && cell.ch == 0;
    if (onPlaceholder && !grows) {
        m_deferredColumn = m_caret.m_char;
        EVDrawTLines(m_caret.m_line, m_caret.m_line, 0, 0, nullptr);
        return true;
    }
    // The caret goes back before the new placeholders, which a full line puts on a line of their
    // own.
    int placed = 0;
    for (int k = 0; k < d; ++k) {
        const CEdtNPosition at = m_caret;
        AsVEdit(0, 0, 1, 0, 1, 1);
        placed += m_caret == at ? 0 : 1;
    }
    m_caret.m_char = std::max(0, m_caret.m_char - placed);
    if (old.empty())
        m_compositionStart = m_caret.m_char;
    ICMove_(1, 1, kScrollNow, 1, 1);
    return true;
}

void CEdtEView::refuseComposition() {
    OnImeComposition({}, nullptr);
    if (!m_composing)
        return;
    // A refused composition ends here, so that the caret and the mouse work again.
    removeImePlaceholders(imePlaceholderCount());
    m_composition.clear();
    m_compositionStart = -1;
    OnImeEndComposition();
}

void CEdtEView::FinishComposition() {
    if (!m_composing)
        return;
    // The syllable shown becomes the text where it stands; then the input method is told to
    // start afresh. Some engines answer that by committing what they held once more, after the
    // caret has moved on: that echo is dropped when it comes.
    const std::string shown = m_composition;
    m_composing = 0;
    typeImeResult(shown, 0);
    OnImeEndComposition();
    m_compositionEnded = 0;
    m_imeEcho.Expect(shown);
    if (QInputMethod* im = QGuiApplication::inputMethod())
        im->reset();
}

void CEdtEView::inputMethodEvent(QInputMethodEvent* event) {
    event->accept();
    if (!m_isMain && !isVisible())
        return;
    const std::string preedit = platform::fromUtf8(event->preeditString().toStdString());
    const std::string commit = platform::fromUtf8(event->commitString().toStdString());
    if (m_composing)
        m_imeEcho.Forget();
    else if (m_imeEcho.Drops(preedit, commit))
        return;
    m_lastImeResult = preedit.empty() ? commit : std::string();
    if (IsImeRefused()) {
        if (!preedit.empty() || !commit.empty() || m_composing)
            refuseComposition();
        return;
    }
    if (!commit.empty()) {
        // A commit that comes with no pre-edit ends the composition; the clearing of the pre-edit
        // may also have come on its own just before, which ended it already.
        const int continues = !preedit.empty();
        if (m_composing && !continues) {
            m_composing = 0;
            m_compositionEnded = 1;
        }
        typeImeResult(commit, continues && m_composing);
        if (!m_composing)
            CreateEditCaret();
    }
    if (!preedit.empty()) {
        if (!m_composing)
            OnImeStartComposition();
        OnImeComposition(preedit, nullptr);
    } else if (m_composing) {
        OnImeComposition({}, nullptr);
        OnImeEndComposition();
    }
    m_compositionEnded = 0;
}

QVariant CEdtEView::inputMethodQuery(Qt::InputMethodQuery query) const {
    switch (query) {
    case Qt::ImEnabled:
        return m_isMain != 0;
    case Qt::ImCursorRectangle:
        return QRect(CaretRect().topLeft() + viewport()->pos(), CaretRect().size());
    case Qt::ImFont:
        return m_fonts->Normal();
    case Qt::ImCursorPosition:
    case Qt::ImAnchorPosition:
    case Qt::ImSurroundingText: {
        // Both in characters of the caret line as the input method sees it (UTF-16, without the
        // placeholders of a composition).
        const CEdtXJChar* line = m_caret.m_line >= 0 ? XJCIndexToXJChar_(m_caret.m_line) : nullptr;
        std::string before;
        std::string after;
        for (int i = 0; line && i < line->GetCount(); ++i) {
            const EdtCharCell cell = line->CellAt(i);
            if (cell.lead == 0 && cell.ch == 0)
                continue;
            std::string& part = i < m_caret.m_char ? before : after;
            if (cell.lead)
                part += static_cast<char>(cell.lead);
            part += static_cast<char>(cell.ch);
        }
        const QString head = QString::fromUtf8(platform::toUtf8(before));
        if (query == Qt::ImSurroundingText)
            return head + QString::fromUtf8(platform::toUtf8(after));
        return static_cast<int>(head.size());
    }
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

} // namespace kq::edt
