// The wizard host the main window uses: Qt's file dialogs and message boxes, and hooks into the
// main window's project and editor.
#pragma once

#include "ide/wizard/WizardHost.h"

#include <QString>

#include <functional>

class QWidget;

namespace kq {

class WizardDialogHost : public WizardHost {
public:
    explicit WizardDialogHost(QWidget* owner) : m_owner(owner) {}

    // Filled by the main window.
    std::function<WizardProduct()> productTexts;
    std::function<std::string()> getProjectPath;
    std::function<void(const std::string&)> putProjectPath;
    std::function<void()> save;
    std::function<void(const std::string&)> replaceText;

    WizardProduct product() override { return productTexts ? productTexts() : WizardProduct{}; }
    std::string projectPath() override { return getProjectPath ? getProjectPath() : std::string(); }
    void setProjectPath(const std::string& path) override {
        if (putProjectPath)
            putProjectPath(path);
    }
    void saveProject() override {
        if (save)
            save();
    }
    void makeText(const std::string& program) override {
        if (replaceText)
            replaceText(program);
    }
    std::string showOpen(const std::string& filter) override;
    std::string showSave(const std::string& filter) override;
    Answer ask(const std::string& text, const std::string& title) override;
    void messageBox(const std::string& text, const std::string& title) override;

private:
    QWidget* m_owner;
};

// A common-dialog filter ("text|pattern|text|pattern") as Qt writes it ("text (pattern);;...").
QString WizardQtFilter(const std::string& filter);

} // namespace kq
