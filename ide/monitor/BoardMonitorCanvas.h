// The ladder board as the live display's canvas: each mark is painted on the board's back buffer
// with its font, between the waits of the polls.
#pragma once

#include "ide/ladder/qt/LadderBoard.h"
#include "ide/monitor/MonitorCanvas.h"

namespace kq::monitor {

class BoardMonitorCanvas : public MonitorCanvas {
public:
    explicit BoardMonitorCanvas(ladder::LadderBoard& board) : board_(board) {}

    int width() const override;
    int height() const override;
    void fill(int x1, int y1, int x2, int y2, const ladder::Rgb& color) override;
    void line(int x1, int y1, int x2, int y2, const ladder::Rgb& color, int width) override;
    void text(int x, int y, std::string_view ansi, const ladder::Rgb& color, bool bold) override;
    int textWidth(std::string_view ansi, bool bold) const override;
    int textHeight(std::string_view ansi) const override;

private:
    ladder::LadderBoard& board_;
};

} // namespace kq::monitor
