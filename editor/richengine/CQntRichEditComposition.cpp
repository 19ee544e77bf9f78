// Text composed through an input method: what it replaces and where it starts, for the record its
// change makes, the formats it lays over its line, the code page it must fit and the echo some
// input methods send of a composition the toolkit ended.
#include "editor/richengine/CQntRichEditCtrl.h"

#include "editor/engine/VirtualKeys.h"
#include "framework/qt/FxQtText.h"

#include <QInputMethodEvent>

#include <algorithm>
#include <memory>
#include <vector>

namespace kq::qnt {

namespace {

// The event with its strings as the code page holds them, so that a composition shows what its
// commit will store; the pre-edit's formats and cursor stay on their characters. Null when the
// event needs no change.
std::unique_ptr<QInputMethodEvent> storableEvent(const QInputMethodEvent& event) {
    const QString& preedit = event.preeditString();
    const QString commit = FxStorableQString(event.commitString());
    // at[i]: where unit i of the pre-edit stands in the stored pre-edit.
    QString stored;
    std::vector<int> at;
    for (int i = 0; i < preedit.size();) {
        const int units = preedit.at(i).isHighSurrogate() && i + 1 < preedit.size() ? 2 : 1;
        at.insert(at.end(), static_cast<std::size_t>(units), static_cast<int>(stored.size()));
        stored += FxStorableQString(preedit.mid(i, units));
        i += units;
    }
    at.push_back(static_cast<int>(stored.size()));
    if (stored == preedit && commit == event.commitString())
        return nullptr;
    const auto mapped = [&](int unit) {
        return at[static_cast<std::size_t>(std::clamp(unit, 0, int(at.size()) - 1))];
    };
    QList<QInputMethodEvent::Attribute> attributes;
    for (QInputMethodEvent::Attribute a : event.attributes()) {
        if (a.type == QInputMethodEvent::Cursor) {
            a.start = mapped(a.start);                       // its length says whether the cursor shows
        } else if (a.type != QInputMethodEvent::Selection) { // a selection is in the document
            const int end = mapped(a.start + a.length);
            a.start = mapped(a.start);
            a.length = end - a.start;
        }
        attributes.push_back(a);
    }
    auto out = std::make_unique<QInputMethodEvent>(stored, attributes);
    out->setCommitString(commit, event.replacementStart(), event.replacementLength());
    return out;
}

} // namespace

void CQntRichEditCtrl::inputMethodEvent(QInputMethodEvent* original) {
    if (original->replacementLength() != 0)
        m_imeEcho.Forget();
    else if (m_imeEcho.Drops(original->preeditString().toStdString(),
                             original->commitString().toStdString())) {
        original->accept();
        return;
    }
    // A commit that comes while the toolkit handles a click is its own: it commits the composition
    // shown and then resets the input method, which may commit the same once more.
    if (m_inMousePress && original->preeditString().isEmpty() && !original->commitString().isEmpty())
        m_imeEcho.Expect(original->commitString().toStdString());
    const std::unique_ptr<QInputMethodEvent> stored = storableEvent(*original);
    QInputMethodEvent* event = stored ? stored.get() : original;

    const bool input = !event->commitString().isEmpty() || !event->preeditString().isEmpty() ||
                       event->replacementLength() > 0;
    if (input && !isReadOnly()) {
        int s = 0, e = 0;
        GetSel(s, e);
        if (s < e)
            m_pendingReplacedText = GetTextRange(s, e);
        m_lastClassification = m_pendingReplacedText.empty() ? kClassPlainKey : kClassTypeOver;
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
    original->setAccepted(event->isAccepted());
    // The toolkit gives the composition's line its formats inside an edit of the document, whose
    // change report lays the line's colours over them (OnDocumentChange) before the line is laid
    // out; setting them again here would leave the line without a layout, drawn blank.

    // A commit ends the composition: the next one starts afresh.
    if (!event->commitString().isEmpty() || event->preeditString().isEmpty())
        m_compositionRecorded = false;
    FlushChange();
}

} // namespace kq::qnt
