// CDrlistCandidateBox: the drop-down box under the caret that holds the candidate rows and the
// hint line; a child of the host window, placed so that it stays inside the host.
#pragma once

#include "benchaid/CDrlistCandidateList.h"

#include <QWidget>

namespace kq {

class CDrlistSpec;

class CDrlistCandidateBox : public QWidget {
public:
    static const QColor kFrame;    // RGB(150,150,150)
    static const QColor kHintText; // RGB(130,130,230)
    static constexpr int kHintHeight = 15;

    explicit CDrlistCandidateBox(QWidget* host);

    // Fills the box with the kept candidates and places it with its top-left corner at (x, y) of
    // the host's client area, moved left or cut short where the host ends. Shows it.
    void Open(int x, int y, const CDrlistSpec& spec);
    CDrlistCandidateList* list() const { return list_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    CDrlistCandidateList* list_ = nullptr;
};

} // namespace kq
