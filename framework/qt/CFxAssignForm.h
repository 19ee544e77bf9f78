// CFxAssignForm: a named-variable store whose variables are shown in and read back from a
// dialog's edits, combo boxes and check buttons, bound by their position on the dialog, with range
// checks and message templates.
#pragma once

#include "framework/CFxAssignGroup.h"
#include "framework/FxDeveloper.h"
#include "framework/FxMessageBox.h"
#include "framework/qt/FxQtMessageBox.h"

#include <QPointer>
#include <QWidget>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kq {

// Binding kinds.
enum : int { kBindComboIndex = 1, kBindEditInt = 2, kBindText = 3, kBindCheck = 4 };

class CFxAssignForm : public CFxAssignStore {
public:
    // Messages go to the given sink (a Qt message box when null); the developer switch is the
    // framework's own unless a marker is given.
    explicit CFxAssignForm(FxMessageBoxHost* messages = nullptr, DebugMarker* developerSwitch = nullptr);
    ~CFxAssignForm() override;

    void SetDialog(QWidget* dialog, const StringMap* templates = nullptr);
    QWidget* GetDialog() const { return m_dialog; }
    void SetMessageTemplate(const std::string& key, const std::string& text) { m_templates[key] = text; }
    const StringMap& GetTemplates() const { return m_templates; }

    // Binds the dialog's direct children of the class ("edit", "combobox", "button"), top to bottom
    // and left to right, to the comma-separated names; "*" skips a control.
    void BindControls(const std::string& windowClass, const std::string& names, const std::string& labels,
                      int kind, QWidget* dialog = nullptr, unsigned buttonStyle = 0);
    // One {minimum, maximum} per name that is not "*".
    void BindEdits(const std::string& names, const std::string& labels,
                   const std::vector<std::pair<int, int>>& ranges = {});
    // One "|"-separated item list per name that is not "*".
    void BindComboIndexes(const std::string& names, const std::string& labels,
                          const StringArray& itemLists = {});
    void BindComboTexts(const std::string& names, const std::string& labels,
                        const StringArray& itemLists = {});
    bool SetEditRange(const std::string& name, int minimum, int maximum, bool limitText);

    void VariablesToControls(QWidget* dialog = nullptr);
    void VariableToControl(QWidget* control);
    // "" when read or skipped, else the validation message (the control then has the focus).
    std::string ControlToVariable(QWidget* control, bool validate, bool clamp, const std::string& caption,
                                  bool trim, bool quiet);
    std::string ControlsToVariables(bool validate, bool clamp, QWidget* dialog = nullptr,
                                    const std::string& caption = "", bool trim = false);

    std::string CheckRange(const std::string& name, int value) const;
    std::string CheckLength(const std::string& name, int length) const;
    int GetClampedInt(const std::string& name) const;
    void LoadFromRevolver(const CRevolver& image, const AssignNameTable* table, bool clamp, bool merge);

    // What a name is bound to (null when unbound), and its kind (0 when unbound).
    QWidget* GetBoundControl(const std::string& name) const;
    int GetKind(const std::string& name) const;
    std::string GetBoundName(QWidget* control) const;

    // The dialog's direct children, top to bottom and left to right.
    static std::vector<QWidget*> SortedChildren(QWidget* dialog);

private:
    std::string checkWithin(const std::map<std::string, int>& minima,
                            const std::map<std::string, int>& maxima, const std::string& key,
                            const std::string& name, int value, const char* minKey, const char* maxKey) const;
    bool developerSwitch();
    void bindCombos(const std::string& names, const std::string& labels, const StringArray& itemLists,
                    int kind);
    template <typename Apply> void walkArguments(const StringArray& names, std::size_t count, Apply apply);

    std::map<QWidget*, std::string> m_handleToName;
    StringMap m_nameToClass;
    StringMap m_templates;
    StringMap m_nameToLabel;
    std::map<std::string, QPointer<QWidget>> m_nameToHandle;
    std::map<std::string, int> m_nameToKind;
    std::map<std::string, int> m_rangeMin;
    std::map<std::string, int> m_rangeMax;
    std::map<std::string, int> m_lengthMin;
    std::map<std::string, int> m_lengthMax;
    StringMap m_fallbackTexts;
    QPointer<QWidget> m_dialog;
    FxMessageBoxHost* m_messages;
    FxQtMessageBoxHost m_qtMessages;
    DebugMarker* m_developerSwitch;
};

} // namespace kq
