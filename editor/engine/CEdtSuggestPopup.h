// The completion pop-up: a list of candidates under the word being typed, with the hint of the
// key that accepts one.
#pragma once

#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QListWidget;

namespace kq::edt {

class CEdtGOption;
class CEdtSuggestHint;

class CEdtSuggestPopup : public QWidget {
    Q_OBJECT
public:
    // `now` reads the tick count that the hint period is measured in.
    CEdtSuggestPopup(const QFont& font, CEdtSuggestHint* hint, std::function<std::uint32_t()> now);
    // Fills the list (texts in the ANSI code page) and, with place set, sizes the pop-up and puts
    // it at the screen point: below the caret line, or above it when `above` is set, on whichever
    // side lets it show whole on the screen.
    void SetCandidates(const std::vector<std::string>& items, bool place, int x, int y, int lineHeight,
                       bool above, const std::string& hintText);
    int GetListHeight() const;
    QListWidget* List() const { return m_list; }
    int Count() const;
    int CurrentRow() const;
    void SetCurrentRow(int row);
    std::string CurrentText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QListWidget* m_list;
    CEdtSuggestHint* m_hint;
    std::function<std::uint32_t()> m_now;
    std::string m_hintText;
    // Whether the pop-up was last sized with room for the hint line.
    bool m_showHint = true;
    QFont m_hintFont;
};

} // namespace kq::edt
