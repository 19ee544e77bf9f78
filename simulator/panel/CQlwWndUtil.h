// The engine's window helpers: top-level windows and finding one by its title, size messages,
// the topmost band, quiet re-layout, picture sizes, the display's fonts and filling a combo box.
#pragma once

#include "framework/FxStrings.h"

#include <QSize>

#include <vector>

class QComboBox;
class QImage;
class QWidget;

namespace kq {

struct CQlwWndUtil {
    // Every top-level window, in the platform's order.
    static void FxEnumTopWindows(std::vector<QWidget*>& out);
    // The first top-level window whose title holds one of the "|"-separated search words and none of
    // the exclusion words; with an out list, every such window is listed and none is returned.
    static QWidget* FxFindWindowByTitle(const std::string& search, const std::string& exclusions,
                                        std::vector<QWidget*>* out);
    // A size notification with the window's own size, posted or sent.
    static void FxResendSize(QWidget* window, bool post);
    static bool FxSetTopMost(QWidget* window, bool on);
    // Laid out again and repainted at once, without showing the steps.
    static void FxRelayoutQuietly(QWidget* window);
    static QSize FxGetBitmapSize(const QImage& bitmap);
    static void FxFillComboBox(QComboBox* combo, const StringArray& items);
    static void EnumDisplayFonts(StringArray& out, bool fixedPitchOnly, bool plainOnly, bool skipVertical);
};

} // namespace kq
