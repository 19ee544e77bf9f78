// How wide a window must be for the window manager to show its whole title.
#pragma once

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QString>

namespace kq::platform {

// The title in a bold face of the desktop's size, and room for the frame's icon and buttons.
inline int titleFitWidth(const QString& title) {
    QFont font = QApplication::font();
    font.setBold(true);
    constexpr int kFrameButtonsAndIcon = 150;
    return QFontMetrics(font).horizontalAdvance(title) + kFrameButtonsAndIcon;
}

// A message box sizes itself to its text; a spacer as wide as the title keeps it from cutting the
// title short ("BASIC Compile Error !").
inline void fitMessageBoxToTitle(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    grid->addItem(new QSpacerItem(titleFitWidth(box.windowTitle()), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

} // namespace kq::platform
