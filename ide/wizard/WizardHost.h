// What the setup wizard asks of the main window: the product texts, the project, the common
// dialog, message boxes and the source editor. The main window implements it; tests record it.
#pragma once

#include "ide/wizard/WizardMessages.h"

#include <string>

namespace kq {

class WizardHost {
public:
    enum class Answer { Yes, No, Cancel };

    virtual ~WizardHost() = default;

    virtual WizardProduct product() = 0;
    // The current project path (UTF-8); set only for the time a copy is saved.
    virtual std::string projectPath() = 0;
    virtual void setProjectPath(const std::string& path) = 0;
    // Saves the ladder file and the BASIC text under the current project path; false when nothing
    // was saved (the user declined, or the write failed and was reported).
    virtual bool saveProject() = 0;
    // The main window's common dialog with the file name cleared, a filter of "text|pattern" pairs
    // and the read-only box hidden; the chosen path, or empty when cancelled.
    virtual std::string showOpen(const std::string& filter) = 0;
    virtual std::string showSave(const std::string& filter) = 0;
    // A question with the warning icon and Yes, No and Cancel.
    virtual Answer ask(const std::string& text, const std::string& title) = 0;
    // A message with the information icon and OK.
    virtual void messageBox(const std::string& text, const std::string& title) = 0;
    // Replaces the editor's whole text (code-page bytes).
    virtual void makeText(const std::string& program) = 0;
};

} // namespace kq
