// Dialog binding: positional binding, showing and reading variables, ranges and templates.
#include "framework/qt/CFxAssignForm.h"

#include "framework/FxFormatPaddedNumber.h"
#include "framework/qt/CFxWndUtil.h"
#include "framework/qt/FxControls.h"
#include "framework/qt/FxQtText.h"
#include "platform/CodePage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include <algorithm>

namespace kq {

namespace {

// The search resumes behind the inserted text, so a replacement that contains the pattern is not
// expanded again. The pattern must not be empty, since an empty one is found at every position and
// the loop would not end.
std::string replaceAll(std::string text, const std::string& what, const std::string& with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

std::string decimal(int value) {
    return FxFormatPaddedNumber(value, 10, -1);
}

} // namespace

// The sink and the marker are borrowed, not owned, so a caller that passes them has to keep them
// alive as long as the form.
CFxAssignForm::CFxAssignForm(FxMessageBoxHost* messages, DebugMarker* developerSwitch)
    : m_messages(messages ? messages : &m_qtMessages), m_developerSwitch(developerSwitch) {}

CFxAssignForm::~CFxAssignForm() = default;

bool CFxAssignForm::developerSwitch() {
    return m_developerSwitch ? m_developerSwitch->present() : FxIsDebugMarkerPresent();
}

// The dialog is held through a QPointer, so it reads as null once the widget is destroyed. A null
// template map leaves the present templates as they are.
void CFxAssignForm::SetDialog(QWidget* dialog, const StringMap* templates) {
    m_dialog = dialog;
    if (templates)
        FxCopyStringMap(m_templates, *templates);
}

std::vector<QWidget*> CFxAssignForm::SortedChildren(QWidget* dialog) {
    std::vector<QWidget*> children;
    CFxWndUtil::GetChildWindowsOf(dialog, children);
    std::vector<std::uint32_t> order, keys;
    for (std::size_t i = 0; i < children.size(); ++i) {
        const FxRect r = CFxWndUtil::GetRectInParentOf(children[i]);
        order.push_back(static_cast<std::uint32_t>(i));
        // The top goes in the high 16 bits and the left in the low 16, so one number sorts by row
        // and then by column: a control at top 12, left 200 gives 786632 and comes before top 40,
        // left 10 with 2621450. A negative coordinate wraps to a high value, -1 to 65535, and
        // sorts towards the end.
        keys.push_back((static_cast<std::uint32_t>(r.top) & 0xFFFF) * 65536u +
                       (static_cast<std::uint32_t>(r.left) & 0xFFFF));
    }
    FxSortNumbers(&order, &keys, false);
    std::vector<QWidget*> sorted;
    for (std::uint32_t i : order)
        sorted.push_back(children[i]);
    return sorted;
}

// Walks the controls in reading order and hands out names and labels as it goes. Names
// "width,*,height" with labels "Width,Height" on three edits bind the first and the third: "*"
// uses up a control and a name but no label. Controls or names left over stay unbound.
void CFxAssignForm::BindControls(const std::string& windowClass, const std::string& names,
                                 const std::string& labels, int kind, QWidget* dialog, unsigned buttonStyle) {
    StringArray nameList, labelList;
    FxSplitByChar(names, nameList, ',');
    FxSplitByChar(labels, labelList, ',');
    if (!dialog)
        dialog = m_dialog;
    if (!dialog)
        return;
    const std::string lowerClass = platform::lowerAnsi(windowClass);
    std::size_t nameIndex = 0, labelIndex = 0;
    for (QWidget* child : SortedChildren(dialog)) {
        if (nameIndex >= nameList.size())
            break;
        if (CFxWndUtil::GetClassName(child, true) != lowerClass)
            continue;
        // Only the low byte of the style is compared, and 0 accepts every button. Like the class
        // test above, this comes before a name is taken, so a control that does not match uses up
        // none.
        if (buttonStyle != 0 && lowerClass == "button" && (CFxWndUtil::GetStyle(child) & 0xFF) != buttonStyle)
            continue;
        const std::string& name = nameList[nameIndex++];
        if (name == "*")
            continue;
        // Only a hint for developers: the name is bound even when the store has no such variable
        // yet.
        if (!Find(name) && developerSwitch())
            m_messages->showMessage("Developer: '" + name + "' not initialized", "");
        m_nameToHandle[name] = child;
        m_handleToName[child] = name;
        m_nameToClass[name] = lowerClass;
        if (labelIndex < labelList.size())
            m_nameToLabel[name] = labelList[labelIndex++];
        m_nameToKind[name] = kind;
    }
}

// Pairs the names with a list of per-name arguments, passing over "*". For "a,*,b" the arguments 0
// and 1 go to a and b. A name that found no control still uses up its argument, so the later ones
// stay aligned.
template <typename Apply>
void CFxAssignForm::walkArguments(const StringArray& names, std::size_t count, Apply apply) {
    std::size_t argument = 0;
    for (std::size_t i = 0; i < names.size() && i <= 1000 && argument < count; ++i) {
        if (names[i] == "*")
            continue;
        if (m_nameToHandle.count(names[i]))
            apply(names[i], argument);
        ++argument;
    }
}

void CFxAssignForm::BindEdits(const std::string& names, const std::string& labels,
                              const std::vector<std::pair<int, int>>& ranges) {
    // Binding has to come first, because walkArguments passes over names without a control and
    // SetEditRange refuses names that are not of the integer edit kind.
    BindControls("edit", names, labels, kBindEditInt);
    StringArray nameList;
    FxSplitByChar(names, nameList, ',');
    walkArguments(nameList, ranges.size(), [&](const std::string& name, std::size_t i) {
        SetEditRange(name, ranges[i].first, ranges[i].second, true);
    });
}

void CFxAssignForm::bindCombos(const std::string& names, const std::string& labels,
                               const StringArray& itemLists, int kind) {
    BindControls("combobox", names, labels, kind);
    StringArray nameList;
    FxSplitByChar(names, nameList, ',');
    walkArguments(nameList, itemLists.size(), [&](const std::string& name, std::size_t i) {
        StringArray items;
        // Each argument is itself a list: "Low|Mid|High" becomes three items, in that order, so
        // the index the variable later holds counts from "Low" as 0.
        FxSplitByChar(itemLists[i], items, '|');
        FxFillComboBox(qobject_cast<QComboBox*>(m_nameToHandle[name].data()), items);
    });
}

void CFxAssignForm::BindComboIndexes(const std::string& names, const std::string& labels,
                                     const StringArray& itemLists) {
    bindCombos(names, labels, itemLists, kBindComboIndex);
}

void CFxAssignForm::BindComboTexts(const std::string& names, const std::string& labels,
                                   const StringArray& itemLists) {
    bindCombos(names, labels, itemLists, kBindText);
}

// Only records the limits; they take effect when CheckRange or GetClampedInt reads them. Returns
// false, with nothing recorded, unless the name is bound as an integer edit.
bool CFxAssignForm::SetEditRange(const std::string& name, int minimum, int maximum, bool limitText) {
    if (GetKind(name) != kBindEditInt)
        return false;
    m_rangeMin[name] = minimum;
    m_rangeMax[name] = maximum;
    // The text limit follows the maximum alone, with two characters to spare: a maximum of 255
    // allows 3 + 2 = 5 characters.
    if (limitText && m_nameToClass[name] == "edit")
        if (auto* edit = qobject_cast<QLineEdit*>(GetBoundControl(name)))
            edit->setMaxLength(static_cast<int>(decimal(maximum).size()) + 2);
    return true;
}

// The handle is a QPointer, so a bound control that has been destroyed also gives null.
QWidget* CFxAssignForm::GetBoundControl(const std::string& name) const {
    const auto it = m_nameToHandle.find(name);
    return it == m_nameToHandle.end() ? nullptr : it->second.data();
}

int CFxAssignForm::GetKind(const std::string& name) const {
    const auto it = m_nameToKind.find(name);
    return it == m_nameToKind.end() ? 0 : it->second;
}

std::string CFxAssignForm::GetBoundName(QWidget* control) const {
    const auto it = m_handleToName.find(control);
    return it == m_handleToName.end() ? std::string() : it->second;
}

void CFxAssignForm::VariablesToControls(QWidget* dialog) {
    if (!dialog)
        dialog = m_dialog;
    if (!dialog)
        return;
    for (const auto& [name, cls] : m_nameToClass) {
        QWidget* control = GetBoundControl(name);
        // One form can be bound to controls on several dialogs; only those inside the given one
        // are refreshed, at any depth.
        if (control && dialog->isAncestorOf(control))
            VariableToControl(control);
    }
}

// Chooses by window class and binding kind together; a pair that fits no branch leaves the control
// untouched.
void CFxAssignForm::VariableToControl(QWidget* control) {
    const std::string name = GetBoundName(control);
    if (name.empty() || !control)
        return;
    const std::string cls = CFxWndUtil::GetClassName(control, true);
    const int kind = GetKind(name);
    if (cls == "edit" && kind == kBindEditInt) {
        // The edit shows the clamped number while the stored variable keeps its value. With no
        // such variable, GetClampedInt gives -1 and that is shown.
        CFxWndUtil::SetWindowText(control, decimal(GetClampedInt(name)));
    } else if (cls == "edit" && kind == kBindText) {
        CFxWndUtil::SetWindowText(control, GetString(name));
    } else if (auto* combo = qobject_cast<QComboBox*>(control); combo && cls == "combobox") {
        if (kind == kBindComboIndex) {
            // An index past the end selects the last item: 7 in a list of three selects 2. An
            // index of -1 clears the selection.
            if (combo->count() != 0)
                combo->setCurrentIndex(std::min(GetInt(name, -1), combo->count() - 1));
        } else if (kind == kBindText) {
            if (!FxComboSelectText(combo, GetString(name)) && m_fallbackTexts.count(name))
                FxComboSelectText(combo, m_fallbackTexts[name]);
        }
    } else if (auto* button = qobject_cast<QAbstractButton*>(control); button && kind == kBindCheck) {
        button->setChecked(GetInt(name, 0) != 0);
    }
}

// With a range of 1 to 10 and 25 typed in, validate returns a message and leaves the variable
// alone, clamp stores 10, and neither stores 25. When both are set, validate wins and clamp is not
// looked at.
std::string CFxAssignForm::ControlToVariable(QWidget* control, bool validate, bool clamp,
                                             const std::string& caption, bool trim, bool quiet) {
    try {
        const std::string name = GetBoundName(control);
        const auto cls = m_nameToClass.find(name);
        // A control on a hidden page (the form's own widget hidden in its window, or a widget
        // between) is as hidden as one hidden itself.
        if (name.empty() || cls == m_nameToClass.end() || !control || !control->isEnabled() ||
            !control->isVisibleTo(control->window()))
            return {};
        const int kind = GetKind(name);
        std::string message;
        if (cls->second == "edit" && kind == kBindEditInt) {
            const int value = CFxWndUtil::GetWindowInt(control);
            if (validate) {
                message = CheckRange(name, value);
                if (message.empty())
                    SetInt(name, value);
            } else {
                // The raw number has to be stored first, because GetClampedInt takes its value
                // from the store.
                SetInt(name, value);
                if (clamp)
                    SetInt(name, GetClampedInt(name));
            }
        } else if (cls->second == "edit" && kind == kBindText) {
            const std::string text = CFxWndUtil::GetWindowText(control, false);
            // The length is that of the untrimmed text, counted in bytes of the std::string.
            if (validate)
                message = CheckLength(name, static_cast<int>(text.size()));
            if (message.empty())
                SetString(name, trim ? FxTrimText(text) : text);
        } else if (auto* combo = qobject_cast<QComboBox*>(control); combo && cls->second == "combobox") {
            // An empty list stores nothing, so the variable keeps its index until the items are
            // filled in. A filled list without a selection stores -1.
            if (kind == kBindComboIndex && combo->count() != 0)
                SetInt(name, combo->currentIndex());
            else if (kind == kBindText)
                SetString(name, FxComboGetText(combo));
        } else if (auto* button = qobject_cast<QAbstractButton*>(control); button && kind == kBindCheck) {
            SetInt(name, button->isChecked() ? 1 : 0);
        }
        if (message.empty())
            return {};
        // Quiet suppresses only the message box; the focus and the selection still move to the
        // rejected control.
        control->setFocus();
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            edit->selectAll();
        if (!quiet)
            m_messages->showMessage(message, caption);
        return message;
    } catch (...) {
        // An exception counts as a skipped control, so ControlsToVariables goes on to the next
        // one.
        return {};
    }
}

std::string CFxAssignForm::ControlsToVariables(bool validate, bool clamp, QWidget* dialog,
                                               const std::string& caption, bool trim) {
    if (!dialog)
        dialog = m_dialog;
    for (QWidget* child : SortedChildren(dialog)) {
        // Stops at the first rejected control. The controls before it have already been stored, so
        // a failed call can leave the store partly updated.
        std::string message = ControlToVariable(child, validate, clamp, caption, trim, false);
        if (!message.empty())
            return message;
    }
    return {};
}

std::string CFxAssignForm::checkWithin(const std::map<std::string, int>& minima,
                                       const std::map<std::string, int>& maxima, const std::string& key,
                                       const std::string& name, int value, const char* minKey,
                                       const char* maxKey) const {
    const auto lo = minima.find(name), hi = maxima.find(name);
    // A name without both limits is unlimited and passes.
    if (lo == minima.end() || hi == maxima.end())
        return {};
    // The template is looked up before the value is compared, so it has to be set through
    // SetDialog or SetMessageTemplate before a name with limits is checked; without it the result
    // is "Error".
    const auto tmpl = m_templates.find(key);
    if (tmpl == m_templates.end())
        return "Error";
    if (lo->second <= value && value <= hi->second)
        return {};
    // With limits 1 and 10 and label "Width", the template "$name: $range_min to $range_max" gives
    // "Width: 1 to 10". The label goes in last, so nothing inside it is expanded, and without a
    // label "$name" stays in the text.
    std::string text = replaceAll(tmpl->second, minKey, decimal(lo->second));
    text = replaceAll(text, maxKey, decimal(hi->second));
    if (const auto label = m_nameToLabel.find(name); label != m_nameToLabel.end())
        text = replaceAll(text, "$name", label->second);
    return text;
}

std::string CFxAssignForm::CheckRange(const std::string& name, int value) const {
    return checkWithin(m_rangeMin, m_rangeMax, "range_invalid", name, value, "$range_min", "$range_max");
}

std::string CFxAssignForm::CheckLength(const std::string& name, int length) const {
    return checkWithin(m_lengthMin, m_lengthMax, "chars_invalid", name, length, "$chars_min", "$chars_max");
}

// Gives -1 for a name that is not an integer edit or has no integer value, so a caller cannot tell
// that from a stored -1. With limits 1 to 10, 0 becomes 1 and 25 becomes 10; without both limits
// the value comes back as stored.
int CFxAssignForm::GetClampedInt(const std::string& name) const {
    int value = 0;
    if (GetKind(name) != kBindEditInt || !GetIntAt(name, value))
        return -1;
    const auto lo = m_rangeMin.find(name), hi = m_rangeMax.find(name);
    if (lo != m_rangeMin.end() && hi != m_rangeMax.end())
        return std::min(std::max(value, lo->second), hi->second);
    return value;
}

void CFxAssignForm::LoadFromRevolver(const CRevolver& image, const AssignNameTable* table, bool clamp,
                                     bool merge) {
    FromRevolver(image, table, merge);
    if (!clamp)
        return;
    // Names missing from the store are left out; otherwise GetClampedInt's -1 would be stored as a
    // new variable.
    for (const auto& [name, minimum] : m_rangeMin)
        if (Find(name))
            SetInt(name, GetClampedInt(name));
}

} // namespace kq
