// CDrlistCandidateList: the rows of matching candidates with their companion columns, no header,
// one selected row drawn in blue.
#pragma once

#include <QTreeWidget>

#include <functional>

namespace kq {

class CDrlistSpec;

class CDrlistCandidateList : public QTreeWidget {
public:
    static const QColor kSelectedRow; // RGB(75,80,210)

    explicit CDrlistCandidateList(QWidget* box);

    // One row per kept candidate in registration order, row 0 selected, columns fitted to their
    // widest text. Returns the number of rows.
    int Fill(const CDrlistSpec& spec);
    // Height of one row and width of all columns, from row 0.
    QSize RowSize() const;
    // Column 1 of the selected row; empty when none is selected.
    QString SelectedCandidate() const;

    // Double-clicking a row takes it as Tab does.
    void setOnAccept(std::function<void()> onAccept) { onAccept_ = std::move(onAccept); }

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void FitListColumns();
    std::function<void()> onAccept_;
};

} // namespace kq
