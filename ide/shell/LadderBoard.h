// The LADDER view's board `picBoard` with its scroll bar `vsbMain`: until the ladder editor draws
// on it, an empty board in the palette's colours with its power rail.
#pragma once

#include "ide/ladder/LadderGrid.h"

#include <QScrollBar>
#include <QWidget>

#include <utility>
#include <vector>

namespace kq::shell {

class LadderBoard : public QWidget {
public:
    LadderBoard(const ladder::LadderViewState& view, QWidget* parent = nullptr);

    QScrollBar* vsbMain;

    // The ladder compiler's "ERROR" mark at a board position (twips); cleared by the next redraw.
    void addErrorMark(int x, int y);
    void redraw();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    const ladder::LadderViewState& view_;
    std::vector<std::pair<int, int>> errorMarks_;
};

} // namespace kq::shell
