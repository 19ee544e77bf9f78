// Text composed through an input method: what it replaces and where it starts, for the record its
// change makes, the formats it lays over its line, and the echo some input methods send of a
// composition the toolkit ended.
#include "editor/richengine/CQntRichEditCtrl.h"

#include "editor/engine/VirtualKeys.h"

#include <QInputMethodEvent>

namespace kq::qnt {

void CQntRichEditCtrl::inputMethodEvent(QInputMethodEvent* event) {
    if (event->replacementLength() != 0)
        m_imeEcho.Forget();
    else if (m_imeEcho.Drops(event->preeditString().toStdString(), event->commitString().toStdString())) {
        event->accept();
        return;
    }
    // A commit that comes while the toolkit handles a click is its own: it commits the composition
    // shown and then resets the input method, which may commit the same once more.
    if (m_inMousePress && event->preeditString().isEmpty() && !event->commitString().isEmpty())
        m_imeEcho.Expect(event->commitString().toStdString());
    const bool input = !event->commitString().isEmpty() || !event->preeditString().isEmpty() ||
                       event->replacementLength() > 0;
    if (input && !isReadOnly()) {
        int s = 0, e = 0;
        GetSel(s, e);
        if (s < e) {
            m_pendingReplacedText = GetTextRange(s, e);
            m_selectionBeforeKey = m_pendingReplacedText;
        }
        m_lastClassification = m_pendingReplacedText.empty() ? kClassPlainKey : kClassTypeOver;
        m_startBeforeKey = s;
        m_lastKey = edt::VK_PROCESSKEY;
    }
    m_preeditFormats.clear();
    for (const QInputMethodEvent::Attribute& a : event->attributes()) {
        const QTextCharFormat format = qvariant_cast<QTextFormat>(a.value).toCharFormat();
        if (a.type == QInputMethodEvent::TextFormat && format.isValid())
            m_preeditFormats.push_back({a.start, a.length, format});
    }
    m_inInputMethod = true;
    QTextEdit::inputMethodEvent(event);
    m_inInputMethod = false;
    // The toolkit gives the composition's line its formats inside an edit of the document, whose
    // change report lays the line's colours over them (OnDocumentChange) before the line is laid
    // out; setting them again here would leave the line without a layout, drawn blank.

    // A commit ends the composition: the next one starts afresh.
    if (!event->commitString().isEmpty() || event->preeditString().isEmpty())
        m_compositionRecorded = false;
    FlushChange();
}

} // namespace kq::qnt
