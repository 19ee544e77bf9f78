// CQlwGRWidget: the engine window's table of widgets (child controls known by an id 1..255), each
// with its entry: colours, font, button look and auto-repeat, slider look; and the query (getctrl)
// and change (setctrl) of a widget.
#pragma once

#include "simulator/panel/CQlwGRStyle.h"
#include "simulator/panel/PanelKeyword.h"

#include <QFont>
#include <QImage>

#include <functional>
#include <map>
#include <string>

class QWidget;

namespace kq {

class CQlwPanelEngine;

enum WidgetKind : int {
    kWidgetPushButton = 1,
    kWidgetCheckButton = 2,
    kWidgetProgress = 3,
    kWidgetSlider = 4,
    kWidgetStatic = 5
};

struct CQlwWidgetEntry {
    int ctrlId = 0;
    int kind = 0;
    int backColor = kButtonFaceColor;
    int textColor = 0;
    QWidget* control = nullptr; // owned: deleted with the entry's removal
    QFont font;
    int minPressInterval = 0;
    int buttonStyle = CQlwGRStyle::kButtonNormal;
    int solidTextColor = 0;
    int solidBackColor = kButtonFaceColor;
    int borderColor = NotGivenNumber;
    int sliderLevelColor = NotGivenNumber;
    int sliderThickness = 4;
    int sliderThumbColor = NotGivenNumber;
    QImage normalPicture;
    QImage pressedPicture;
    int autoRepeat = 0;
    int repeatDelay = 1200;
    int repeatInterval = 300;
    int repeatState = 0;

    // The style's button look; load reads a picture path (a null image when it cannot), and a
    // picture that does not load stays empty.
    void ApplyButtonStyle(const CQlwGRStyle& style, const std::function<QImage(const std::string&)>& load);
};

class CQlwGRWidget {
public:
    CQlwGRWidget() = default;
    virtual ~CQlwGRWidget();
    CQlwGRWidget(const CQlwGRWidget&) = delete;
    CQlwGRWidget& operator=(const CQlwGRWidget&) = delete;

    // Takes the entry (and its control) into both maps; the stored entry, which stays where it is
    // until it is removed.
    CQlwWidgetEntry* AddWidgetEntry(const CQlwWidgetEntry& entry);
    static void DeleteWinCtrlInstance(QWidget* control, int kind);
    // Deletes the widget of the id; false when there is none.
    bool RemoveWidget(int ctrlId);
    // Deletes every control and entry.
    void RemoveGRWidget();
    CQlwWidgetEntry* FindById(int ctrlId);
    const CQlwWidgetEntry* FindById(int ctrlId) const;
    const CQlwWidgetEntry* FindByControl(const QWidget* control) const;
    int HwndToBRTColor(const QWidget* control) const;
    int HwndToFRTColor(const QWidget* control) const;
    int WidgetCount() const { return static_cast<int>(byId_.size()); }
    int WindowCount() const { return static_cast<int>(byControl_.size()); }

    // getctrl: 1 when it sent a position reply itself.
    int RWQuery1(int ctrlId, int property);
    // setctrl: 1 when the widget changed.
    int RWModify1(int ctrlId, int property, int value, const std::string& text);

protected:
    // The engine the widgets report to; the engine window sets it.
    CQlwPanelEngine* widgetEngine_ = nullptr;

private:
    std::map<int, CQlwWidgetEntry> byId_;
    std::map<const QWidget*, int> byControl_;
};

} // namespace kq
