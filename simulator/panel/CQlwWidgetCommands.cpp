// The widget commands: creating the eight kinds of widget, moving, showing, enabling and deleting
// them, the button looks and auto-repeat, getctrl and setctrl.
#include "framework/qt/FxQtText.h"
#include "simulator/panel/CQlwBitmapSlots.h"
#include "simulator/panel/CQlwMWindow.h"
#include "simulator/panel/CQlwWidgets.h"

#include <algorithm>

namespace kq {

namespace {

// The normalised rectangle with both corners inside the widget.
QRect widgetRect(int x1, int y1, int x2, int y2) {
    // Corners (30, 5) and (10, 25) give x from 10 to 30 and y from 5 to 25, so the widget is 21
    // pixels wide and high.
    return QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2)));
}

Qt::Alignment staticAlignment(int keyword) {
    switch (keyword) {
    case kKeyCenter:
        return Qt::AlignHCenter | Qt::AlignTop;
    case kKeyRight:
        return Qt::AlignRight | Qt::AlignTop;
    default:
        return Qt::AlignLeft | Qt::AlignTop;
    }
}

// Builds the control first, then an entry from the window's current font, colours and button
// style, and finally joins the two. Later changes to those window settings therefore leave this
// widget's entry as it is.
bool createWidget(CQlwMWindow& w, CQlwHCCommand& c) {
    const QString caption = FxToQString(c.caption);
    QWidget* control = nullptr;
    int kind = 0;
    CQlwPushButton* push = nullptr;
    CQlwCheckButton* check = nullptr;
    CQlwKSlider* slider = nullptr;
    switch (c.commandId) {
    case kCmdButton:
        control = push = new CQlwPushButton(w, caption);
        kind = kWidgetPushButton;
        break;
    case kCmdCheckBox:
    case kCmdToggle:
        // A toggle is the same class as a check box, but the last argument makes it draw itself
        // and keep its own state.
        control = check = new CQlwCheckButton(w, caption, c.commandId == kCmdToggle);
        kind = kWidgetCheckButton;
        break;
    case kCmdXProgress:
    case kCmdYProgress: {
        auto* bar = new CQlwProgressCtrl(&w);
        bar->setOrientation(c.commandId == kCmdXProgress ? Qt::Horizontal : Qt::Vertical);
        bar->setTextVisible(false);
        bar->setRange(0, c.rangeMax);
        bar->setValue(0);
        control = bar;
        kind = kWidgetProgress;
        break;
    }
    case kCmdXSlider:
    case kCmdYSlider: {
        const bool horizontal = c.commandId == kCmdXSlider;
        control = slider = new CQlwKSlider(w, horizontal ? Qt::Horizontal : Qt::Vertical);
        slider->setRange(0, c.rangeMax);
        // Vertical positions grow downwards, so the maximum puts the thumb at the bottom and the
        // level starts out empty.
        slider->setValue(horizontal ? 0 : c.rangeMax);
        kind = kWidgetSlider;
        break;
    }
    // Of the ids registered for this function, only kCmdStatic gets here.
    default: {
        auto* label = new CQlwStaticCtrl(caption, &w);
        label->setAlignment(staticAlignment(c.staticAlign));
        label->setWordWrap(true);
        // Plain text keeps Qt from reading markup in a caption.
        label->setTextFormat(Qt::PlainText);
        control = label;
        kind = kWidgetStatic;
        break;
    }
    }

    CQlwWidgetEntry draft;
    draft.ctrlId = c.ctrlId;
    draft.kind = kind;
    draft.control = control;
    draft.font = MakePanelFont(w.ctrlFont);
    draft.backColor = w.ctrlBackColor;
    draft.textColor = w.ctrlTextColor;
    if (push)
        draft.minPressInterval = c.buttonOption;
    // The window itself serves as the style. The loader runs only for the image look and gives a
    // null image when CardPath yields no file.
    if (push || check)
        draft.ApplyButtonStyle(w, [&w](const std::string& path) {
            const auto file = w.CardPath(path, CQlwPanelEngine::Access::kRead, false);
            return file ? PathToHBitmap(*file) : QImage();
        });
    if (slider) {
        draft.sliderLevelColor = c.sliderOption1;
        draft.sliderThickness = c.sliderOption2;
        draft.sliderThumbColor = c.sliderOption3;
    }
    // The controls must point at the entry the window keeps, not at the draft, which ends with
    // this function. The link is made before show() because painting reads the entry.
    CQlwWidgetEntry* entry = w.AddWidgetEntry(draft);
    if (push)
        push->entry = entry;
    else if (check)
        check->entry = entry;
    else if (slider)
        slider->entry = entry;
    else if (auto* bar = dynamic_cast<CQlwProgressCtrl*>(control))
        bar->entry = entry;
    else
        static_cast<CQlwStaticCtrl*>(control)->entry = entry;
    control->setFont(entry->font);
    // Push buttons, toggles and sliders take their colours from the entry while painting, so they
    // need no palette.
    if (kind == kWidgetStatic || (check && !check->OwnerDrawn()))
        ApplyEntryColours(*control, *entry);
    control->setGeometry(widgetRect(c.x1, c.y1, c.x2, c.y2));
    control->show();
    return true;
}

} // namespace

void RegisterWidgetCommands(CQlwMWindow& w) {
    // One executor serves all eight ids; createWidget tells them apart by the command id.
    for (int id : {kCmdButton, kCmdCheckBox, kCmdToggle, kCmdXProgress, kCmdYProgress, kCmdXSlider,
                   kCmdYSlider, kCmdStatic})
        w.SetExecutor(id, [&w](CQlwHCCommand& c) { return createWidget(w, c); });
    w.SetExecutor(kCmdMoveCtrl, [&w](CQlwHCCommand& c) {
        if (CQlwWidgetEntry* e = w.FindById(c.ctrlId)) {
            // Both far coordinates are needed for a new size. If either is missing, only the
            // top-left corner moves and the size stays. An unknown id changes nothing and still
            // counts as success.
            if (c.x2 != NotGivenNumber && c.y2 != NotGivenNumber)
                e->control->setGeometry(widgetRect(c.x1, c.y1, c.x2, c.y2));
            else
                e->control->move(c.x1, c.y1);
        }
        return true;
    });
    w.SetExecutor(kCmdShowCtrl, [&w](CQlwHCCommand& c) {
        if (CQlwWidgetEntry* e = w.FindById(c.ctrlId))
            e->control->setVisible(c.showFlag != 0);
        return true;
    });
    w.SetExecutor(kCmdEnableCtrl, [&w](CQlwHCCommand& c) {
        if (CQlwWidgetEntry* e = w.FindById(c.ctrlId))
            e->control->setEnabled(c.enableFlag != 0);
        return true;
    });
    w.SetExecutor(kCmdDelCtrl, [&w](CQlwHCCommand& c) {
        w.RemoveWidget(c.ctrlId);
        return true;
    });
    // The style commands change only what later buttons will copy; existing buttons keep their
    // look.
    w.SetExecutor(kCmdButtonStyleNormal, [&w](CQlwHCCommand&) {
        w.buttonStyle = CQlwGRStyle::kButtonNormal;
        return true;
    });
    w.SetExecutor(kCmdButtonStyleSolid, [&w](CQlwHCCommand& c) {
        w.buttonStyle = CQlwGRStyle::kButtonSolid;
        w.solidTextColor = c.solidTextColor;
        w.solidBackColor = c.solidBackColor;
        w.buttonBorderColor = c.buttonBorderColor;
        return true;
    });
    w.SetExecutor(kCmdButtonStyleImage, [&w](CQlwHCCommand& c) {
        w.buttonStyle = CQlwGRStyle::kButtonImage;
        // Only the paths are kept here. The pictures are read when a button is created, so a file
        // must be readable at that time.
        w.buttonImageNormal = c.imageNormal;
        w.buttonImagePressed = c.imagePressed;
        w.buttonBorderColor = c.buttonBorderColor;
        return true;
    });
    w.SetExecutor(kCmdButtonAutoRepeat, [&w](CQlwHCCommand& c) {
        CQlwWidgetEntry* e = w.FindById(c.ctrlId);
        // Unlike the move, show and enable commands, an unknown id is reported here, but the
        // executor still returns true.
        if (!e) {
            w.ShowSysMessage("ButtonAutoRepeat error :  Button must be created first [Ctrl ID=" +
                                 std::to_string(c.ctrlId) + "]",
                             kErrorNoticeMs, kErrorNoticeColor);
            return true;
        }
        // A push button reads these values when they are needed: the switch and the delay at the
        // next press, the interval when the delay has run out.
        e->autoRepeat = c.repeatEnable;
        e->repeatDelay = c.repeatDelay;
        e->repeatInterval = c.repeatInterval;
        return true;
    });
    w.SetExecutor(kCmdGetCtrl, [&w](CQlwHCCommand& c) {
        w.RWQuery1(c.ctrlId, c.queryProperty);
        return true;
    });
    w.SetExecutor(kCmdSetCtrl, [&w](CQlwHCCommand& c) {
        w.RWModify1(c.ctrlId, c.modifyProperty, c.modifyValue, c.modifyText);
        return true;
    });
}

} // namespace kq
