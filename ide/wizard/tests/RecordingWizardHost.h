// A wizard host that records what the form asks of the main window and answers from queues.
#pragma once

#include "ide/wizard/WizardHost.h"

#include <deque>
#include <string>
#include <vector>

namespace kq {

// Stands in for the main window: it answers from queues the test fills and keeps what the form
// sent. Questions, messages, file dialogs and path changes go into calls in the order they happen,
// while saves and program texts have lists of their own. An empty calls therefore does not show
// that nothing was saved or made.
class RecordingWizardHost : public WizardHost {
public:
    WizardProduct productTexts;
    std::string path = "/home/user/motor.kql";
    std::deque<Answer> answers;     // answers to questions, in order; Cancel when none is left
    std::deque<std::string> chosen; // file names the dialogs return; empty when none is left

    struct Call {
        std::string kind, text, title;
    };
    std::vector<Call> calls;
    std::vector<std::string> madeTexts;
    std::vector<std::string> savedAt;
    // What saveProject() reports. The attempt is recorded in savedAt either way.
    bool saveSucceeds = true;

    WizardProduct product() override { return productTexts; }
    std::string projectPath() override { return path; }
    void setProjectPath(const std::string& p) override {
        calls.push_back({"setProjectPath", p, ""});
        path = p;
    }
    bool saveProject() override {
        // The path at this moment is kept, so a test can see a switch that is undone right after
        // saving.
        savedAt.push_back(path);
        return saveSucceeds;
    }
    std::string showOpen(const std::string& filter) override { return dialog("open", filter); }
    std::string showSave(const std::string& filter) override { return dialog("save", filter); }
    Answer ask(const std::string& text, const std::string& title) override {
        calls.push_back({"ask", text, title});
        if (answers.empty())
            return Answer::Cancel;
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    void messageBox(const std::string& text, const std::string& title) override {
        calls.push_back({"message", text, title});
    }
    void makeText(const std::string& program) override { madeTexts.push_back(program); }

    // Gives copies in call order, so the result stays usable after calls is cleared.
    std::vector<Call> of(const std::string& kind) const {
        std::vector<Call> out;
        for (const Call& c : calls)
            if (c.kind == kind)
                out.push_back(c);
        return out;
    }

private:
    std::string dialog(const std::string& kind, const std::string& filter) {
        // The filter is kept as the call's text, with kind telling open from save.
        calls.push_back({kind, filter, ""});
        if (chosen.empty())
            return {};
        std::string p = chosen.front();
        chosen.pop_front();
        return p;
    }
};

} // namespace kq
