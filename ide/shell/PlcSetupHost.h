// The main window as the PLC setup wizard's host: product texts, the project, the dialogs and the
// editor whose text the generated program replaces.
#pragma once

#include "ide/shell/IdeRecords.h"
#include "ide/shell/ShellDialogs.h"
#include "ide/shell/SrcEditDispatch.h"
#include "ide/wizard/WizardHost.h"

namespace kq::shell {

class PlcSetupHost : public WizardHost {
public:
    PlcSetupHost(IdeRecords& records, ShellDialogs*& dialogs, SrcEditDispatch& editor)
        : r_(records), dialogs_(dialogs), editor_(editor) {}

    WizardProduct product() override;
    std::string projectPath() override { return r_.project.ProjectPath; }
    void setProjectPath(const std::string& path) override { r_.project.ProjectPath = path; }
    bool saveProject() override;
    std::string showOpen(const std::string& filter) override;
    std::string showSave(const std::string& filter) override;
    Answer ask(const std::string& text, const std::string& title) override;
    void messageBox(const std::string& text, const std::string& title) override;
    // The generated program replaces the user's text: a change to save, though the editor loads
    // a whole new text without reporting it as an edit.
    void makeText(const std::string& program) override {
        editor_.MakeText(program);
        if (editor_.ChangeText)
            editor_.ChangeText();
    }

private:
    IdeRecords& r_;
    ShellDialogs*& dialogs_; // the window's current dialogs, which tests replace
    SrcEditDispatch& editor_;
};

} // namespace kq::shell
