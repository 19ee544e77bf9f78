// The watch window.
#include "ide/monitor/frmWatch.h"

#include "ide/ladder/qt/WheelNotches.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QTimer>
#include <QWheelEvent>

#include <map>

namespace kq::monitor {

namespace {

// Shows live module words as rows of text in a modal window and keeps them current. A tab change,
// a move of the scroll bar and a timer tick all end in drawArea, where the drawer prints through
// the WatchSurface side of the picture into a kept image; painting only copies that image to the
// screen. The first row shown for an area is kept in the context's records, so it outlasts the
// window. drawing_ keeps draws from nesting, and unloaded_ ends them once the window closes.
constexpr int kTwips = 15; // twips to a pixel

// The remainder is dropped: 1335 twips give 89 pixels, 310 give 20.
int px(int twips) {
    return twips / kTwips;
}

} // namespace

// The picture box: a persistent picture in the window colour that the rows are printed into.
class WatchPicture : public QWidget, public WatchSurface {
public:
    explicit WatchPicture(QWidget* parent) : QWidget(parent) {
        font_ = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font_.setPointSize(9);
    }
    void clearPicture() {
        printed_.clear();
        fit();
        image_.fill(palette().color(QPalette::Base));
        update();
    }
    const QImage& image() const { return image_; }
    // The scroll bar that the wheel moves, one row per notch, when it turns over the rows.
    QScrollBar* wheelScrolls = nullptr;
    std::string printed(int row) const {
        const auto it = printed_.find(row);
        return it == printed_.end() ? std::string() : it->second;
    }

    int rowHeight() const override {
        // The height of "A" plus 80 twips, in twips.
        return QFontMetrics(font_).height() * kTwips + 80;
    }
    // QWidget:: is needed: an unqualified call would find this override and recurse without end.
    int height() const override { return QWidget::height() * kTwips; }
    // Repaints a full row, so a refresh prints over the old text without clearing first. With a
    // font 14 pixels high a row is 290 twips: y = 580 is row 2, drawn from pixel 38, 19 pixels
    // high.
    void band(int y, const std::string& text) override {
        printed_[y / rowHeight()] = text;
        fit();
        QPainter p(&image_);
        p.fillRect(QRect(0, px(y), image_.width(), px(rowHeight())), Qt::white);
        p.setFont(font_);
        p.setPen(Qt::black);
        p.drawText(QRect(0, px(y), image_.width(), px(rowHeight())), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromLatin1(text.c_str()));
        update();
    }

protected:
    void resizeEvent(QResizeEvent*) override { fit(); }
    void wheelEvent(QWheelEvent* event) override {
        const int notches = wheel_.add(event->angleDelta().y());
        // A positive notch lowers the top row; setValue clamps it to the bar's range, and a
        // changed value redraws through vsbWatch_Change.
        if (wheelScrolls && notches != 0)
            wheelScrolls->setValue(wheelScrolls->value() - notches);
        event->accept();
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawImage(0, 0, image_);
    }

private:
    // The picture follows the box's size (a hidden box gets its resize events only when shown).
    void fit() {
        if (image_.size() == size())
            return;
        QImage grown(size(), QImage::Format_RGB32);
        grown.fill(palette().color(QPalette::Base));
        // The old picture stays at the top left: a smaller box crops it, a larger one shows the
        // base colour beyond it.
        if (!image_.isNull()) {
            QPainter p(&grown);
            p.drawImage(0, 0, image_);
        }
        image_ = grown;
    }

    QImage image_;
    QFont font_;
    ladder::WheelNotches wheel_;
    std::map<int, std::string> printed_; // by row of the picture, since it was last cleared
};

frmWatch::frmWatch(MonitorControl& control, QWidget* parent)
    : QDialog(parent), m_(control), drawer_(control.context(), control.reads()) {
    setObjectName("frmWatch");
    setWindowTitle("Watch window");
    setModal(true);
    tabWatch = new QTabBar(this);
    for (const auto& a : kWatchAreas)
        tabWatch->addTab(QString::fromLatin1(a.caption.data(), static_cast<int>(a.caption.size())));
    picWatch = new WatchPicture(this);
    vsbWatch = new QScrollBar(Qt::Vertical, picWatch);
    vsbWatch->setPageStep(5);
    vsbWatch->setMinimum(0);
    picWatch->wheelScrolls = vsbWatch;
    cmdWCLose = new QPushButton("Close", this);
    cmdWCLose->resize(px(1335), px(420));
    tmrWatch = new QTimer(this);
    tmrWatch->setInterval(kRefreshMs);
    connect(tmrWatch, &QTimer::timeout, this, [this] { tmrWatch_Timer(); });
    // Connected after the tabs are added, since the first addTab already emits currentChanged,
    // when picWatch does not exist yet.
    connect(tabWatch, &QTabBar::currentChanged, this, [this] { tabWatch_Click(); });
    connect(vsbWatch, &QScrollBar::valueChanged, this, [this] { vsbWatch_Change(); });
    connect(cmdWCLose, &QPushButton::clicked, this, [this] { cmdWCLose_Click(); });
    resize(px(7800), px(6600));
    Form_Load();
}

frmWatch::~frmWatch() {
    Form_Unload();
}

const QImage& frmWatch::picture() const {
    return picWatch->image();
}

std::string frmWatch::printedRow(int row) const {
    return picWatch->printed(row);
}

void frmWatch::Form_Load() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        move((s.width() - width()) / 2, (s.height() - height()) / 2);
    }
    Form_Resize();
    // With the signal held back, the direct call below draws the first area exactly once.
    QSignalBlocker quiet(tabWatch);
    tabWatch->setCurrentIndex(0);
    tabWatch_Click();
    tmrWatch->start();
}

void frmWatch::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Form_Resize();
}

void frmWatch::Form_Resize() {
    // The minimum is 120 pixels; the resize event that follows brings the layout back here.
    if (height() < px(1800)) {
        resize(width(), px(1800));
        return;
    }
    const int cw = width(), ch = height();
    tabWatch->setGeometry(0, 0, cw, px(500) - 2);
    // At the opening size of 520 by 440 the box starts at (8, 33) and is 504 by 354.
    picWatch->setGeometry(px(120), px(500), cw - px(240), ch - px(1300));
    vsbWatch->setGeometry(picWatch->width() - px(310), 0, px(255), picWatch->height() - px(60));
    cmdWCLose->move(cw - px(1600), ch - px(640));
}

void frmWatch::tabWatch_Click() {
    area_ = std::max(0, tabWatch->currentIndex());
    picWatch->clearPicture();
    const int rows = watchRowCount(area_, m_.context().map());
    // area_ has already changed: a valueChanged from the new range would store the old area's
    // position under the new area.
    QSignalBlocker quiet(vsbWatch);
    vsbWatch->setMaximum(std::max(rows - 1, 0));
    vsbWatch->setValue(m_.context().records.watchTopRows[static_cast<std::size_t>(area_)]);
    drawSelected();
}

void frmWatch::vsbWatch_Change() {
    picWatch->clearPicture();
    // Stored before the draw, because drawArea takes its top row from the records.
    m_.context().records.watchTopRows[static_cast<std::size_t>(area_)] =
        static_cast<std::int16_t>(vsbWatch->value());
    drawSelected();
}

void frmWatch::tmrWatch_Timer() {
    drawSelected();
}

void frmWatch::drawSelected() {
    drawArea(area_);
}

void frmWatch::drawArea(int area) {
    // A refresh that falls due while one still waits for the module is skipped.
    if (drawing_ || unloaded_)
        return;
    // Reading the module can let the message loop run, so a timer tick or a click may come back in
    // here before the drawer returns.
    drawing_ = true;
    drawer_.drawArea(area, m_.context().records.watchTopRows[static_cast<std::size_t>(area)], *picWatch);
    drawing_ = false;
}

void frmWatch::cmdWCLose_Click() {
    done(QDialog::Accepted);
}

void frmWatch::done(int result) {
    // Draws end before the dialog hides. Accept, reject and the window's close button all come
    // through done.
    Form_Unload();
    QDialog::done(result);
}

// Runs again from the destructor, which is harmless. Nothing clears unloaded_, so a closed window
// object draws no more.
void frmWatch::Form_Unload() {
    unloaded_ = true;
    tmrWatch->stop();
}

} // namespace kq::monitor
