// The pin grid window: draws the cell records, check boxes, marks and group lines, and tells its
// parent about clicks and scrolling.
#pragma once

#include "controls/pinview/PinGridModel.h"

#include <QAbstractScrollArea>
#include <QPixmap>

#include <functional>
#include <map>

namespace kq {

class CXHeaderCtrl;

class CPinGridCtrl : public QAbstractScrollArea {
public:
    explicit CPinGridCtrl(QWidget* parent = nullptr);

    PinGridModel& Model() { return m_model; }
    const PinGridModel& Model() const { return m_model; }
    CXHeaderCtrl* Header() const { return m_header; }

    // The parent's message handler: message, row (wParam), column (lParam).
    std::function<void(int message, int row, int column)> notify;

    static constexpr int kRowHeight = 16;

    // Cell and row rectangles in viewport coordinates; column 0 ends where column 1 begins.
    QRect CellRect(int row, int column) const;
    QRect MarkRect(int row, int column) const;
    int RowAt(const QPoint& viewportPoint) const;
    int ColumnAt(const QPoint& viewportPoint) const;
    // Screen rectangles saved just before WM_XLISTCTRL_CELL_CLICKED and WM_XLISTCTRL_EDIT_BEGIN.
    QRect LastMarkRect() const { return m_markRect; }
    QRect LastEditRect() const { return m_editRect; }
    void SetEditRect(const QRect& screenRect) { m_editRect = screenRect; }

    int SelectedRow() const { return m_selected; }
    // Selects an existing row, optionally scrolling it into view.
    void FxSelectListItem(int row, bool makeVisible, bool focus);
    void EnsureVisible(int row);
    void SetFullRowSelect(bool on) { m_fullRow = on; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void modelChanged(int row);
    void updateScrollRange();
    void drawCell(QPainter& p, int row, int column);
    void drawCheckBox(QPainter& p, const QRect& cell, int row, int column, const PinCellRecord& rec,
                      bool hasText);
    void drawGridLines(QPainter& p, const QRect& cell, int row);
    void drawEmpty(QPainter& p);
    void send(int message, int row, int column);
    void loadSystemColours();

    PinGridModel m_model;
    CXHeaderCtrl* m_header;
    std::map<int, QPixmap> m_marks;
    QRect m_markRect, m_editRect;
    int m_selected = -1;
    bool m_fullRow = false;
    bool m_coloursLoaded = false;
};

} // namespace kq
