// The engine's window helpers over Qt's windows, fonts and combo boxes.
#include "simulator/panel/CQlwWndUtil.h"

#include "framework/qt/FxDisplayFonts.h"
#include "framework/qt/FxQtText.h"
#include "simulator/panel/CQlwUtil.h"
#include "simulator/panel/PanelConditions.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QResizeEvent>
#include <QWidget>

namespace kq {

// Stateless helpers over Qt's windows, fonts and combo boxes. The title search walks the list that
// FxEnumTopWindows appends to and tests each title with FxFindAnyOf, the matcher the file-event
// conditions also use. Quiet re-layout relies on the sent form of FxResendSize, because the new
// layout has to be finished before painting is allowed again.
void CQlwWndUtil::FxEnumTopWindows(std::vector<QWidget*>& out) {
    for (QWidget* window : QApplication::topLevelWidgets())
        out.push_back(window);
}

QWidget* CQlwWndUtil::FxFindWindowByTitle(const std::string& search, const std::string& exclusions,
                                          std::vector<QWidget*>* out) {
    if (out)
        out->clear();
    StringArray excluded;
    if (!exclusions.empty())
        FxSplitByChar(exclusions, excluded, '|');
    std::vector<QWidget*> windows;
    FxEnumTopWindows(windows);
    for (QWidget* window : windows) {
        const std::string title = FxFromQString(window->windowTitle());
        // Empty search words are skipped by the matcher, so an empty search finds no window.
        if (FxFindAnyOf(title, search, nullptr, nullptr, nullptr) < 0)
            continue;
        bool refused = false;
        // An empty word would be found in every title and refuse every window, so it is passed
        // over.
        for (const std::string& word : excluded)
            refused = refused || (!word.empty() && title.find(word) != std::string::npos);
        if (refused)
            continue;
        if (!out)
            return window;
        out->push_back(window);
    }
    return nullptr;
}

void CQlwWndUtil::FxResendSize(QWidget* window, bool post) {
    if (!window)
        return;
    if (post) {
        // Qt's event queue takes ownership of a posted event and deletes it, so it must come from
        // the heap.
        QApplication::postEvent(window, new QResizeEvent(window->size(), window->size()));
    } else {
        QResizeEvent event(window->size(), window->size());
        QApplication::sendEvent(window, &event);
    }
}

bool CQlwWndUtil::FxSetTopMost(QWidget* window, bool on) {
    if (!window)
        return false;
    // Changing a window flag hides the window in Qt, so its visibility is read first and restored
    // afterwards.
    const bool visible = window->isVisible();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (visible)
        window->show();
    return true;
}

void CQlwWndUtil::FxRelayoutQuietly(QWidget* window) {
    if (!window)
        return;
    window->setUpdatesEnabled(false);
    FxResendSize(window, false);
    window->setUpdatesEnabled(true);
    // Must follow the re-enabling: a repaint is ignored while updates are off.
    window->repaint();
}

QSize CQlwWndUtil::FxGetBitmapSize(const QImage& bitmap) {
    return bitmap.size();
}

void CQlwWndUtil::FxFillComboBox(QComboBox* combo, const StringArray& items) {
    combo->clear();
    for (const std::string& item : items)
        combo->addItem(FxToQString(item));
}

void CQlwWndUtil::EnumDisplayFonts(StringArray& out, bool fixedPitchOnly, bool plainOnly, bool skipVertical) {
    out = FxEnumDisplayFonts(fixedPitchOnly, plainOnly, skipVertical, FxFromQString);
}

} // namespace kq
