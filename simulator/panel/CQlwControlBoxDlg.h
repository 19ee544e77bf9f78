// CQlwControlBoxDlg: the engine's developer test dialog. Its buttons send sample commands straight
// into the engine's parser and show what the parser took; two check boxes steer the engine while
// the developer switch is on (random drawing colours, and Auto, whose box stops a running test).
#pragma once

#include "simulator/panel/CQlwControlBoxCommands.h"

#include <QDialog>

#include <map>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QTextEdit;

namespace kq {

class CQlwPanelOwner;
class FxMessageHost;

// The title of the developer's test host program, which the "x" button closes.
inline constexpr const char* kTestHostTitle = "Lumiscreen Test Host";

class CQlwControlBoxDlg : public QDialog {
public:
    // Without a source of its own the dialog draws from the engine's.
    CQlwControlBoxDlg(CQlwPanelOwner& owner, FxMessageHost& messages, PanelRand rand = {});

    void OnInitDialog();
    // The button's action, as a press of it.
    void OnButton(int id);
    // Into the command edit, then into the parser in pieces of 9 bytes; the echo shows what the
    // parser finished last.
    void SendCommandText(const std::string& text);
    // The colour the drawing commands use while "Random Color" is checked.
    int RandomColour();

    bool RandomColorChecked() const;
    QAbstractButton* Button(int id) const;
    QCheckBox* autoCheck = nullptr;
    QCheckBox* binaryCheck = nullptr;
    QCheckBox* randomColorCheck = nullptr;
    QLineEdit* commandEdit = nullptr;
    QTextEdit* echoEdit = nullptr;
    QLabel* statusStatic = nullptr;
    CQlwControlBoxCommands commands;

private:
    void OnBinary(bool checked);
    CQlwPanelOwner& owner_;
    FxMessageHost& messages_;
    PanelRand rand_;
    std::map<int, QAbstractButton*> buttons_;
};

} // namespace kq
