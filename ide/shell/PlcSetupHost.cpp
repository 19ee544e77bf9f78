// The PLC setup wizard's host.
#include "ide/shell/PlcSetupHost.h"

namespace kq::shell {

// Answers the wizard from the shell's shared records and from whichever dialogs object the window
// holds at the time of the call, keeping no copy of either.
WizardProduct PlcSetupHost::product() {
    const ProductProfile& p = r_.profile;
    return WizardProduct{p.Title, p.ShortName, p.FilePrefix, p.korean()};
}

bool PlcSetupHost::saveProject() {
    return r_.ladderFile.SaveProject(r_.project.ProjectPath);
}

std::string PlcSetupHost::showOpen(const std::string& filter) {
    // A dialog closed without a choice reaches the wizard as an empty string.
    return dialogs_->openFile(filter, {}).value_or("");
}

std::string PlcSetupHost::showSave(const std::string& filter) {
    return dialogs_->saveFile(filter, {}).value_or("");
}

WizardHost::Answer PlcSetupHost::ask(const std::string& text, const std::string& title) {
    switch (dialogs_->askYesNoCancel(text, title)) {
    case link::MsgResult::Yes:
        return Answer::Yes;
    case link::MsgResult::No:
        return Answer::No;
    // Anything other than Yes or No counts as Cancel.
    default:
        return Answer::Cancel;
    }
}

void PlcSetupHost::messageBox(const std::string& text, const std::string& title) {
    dialogs_->message(text, title, link::MsgIcon::Information, link::MsgButtons::Ok);
}

} // namespace kq::shell
