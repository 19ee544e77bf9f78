// Dialog binding: names to controls by position, skipped controls, ranges and text limits,
// showing and reading with validation and clamping, templates, and the developer diagnostic.
#include "framework/qt/CFxAssignForm.h"

#include "framework/qt/FxControls.h"
#include "testing/TempDir.h"
#include "testing/qt/ScreenShot.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <fstream>

namespace kq {
namespace {

// Exercises the binding form on real widgets laid out at chosen positions, since position decides
// which name goes to which control. A test builds a Dialog, binds comma-separated names, moves
// values one way or the other, and checks the widgets or the stored variables. Messages end in a
// Recorder instead of a box, so no test waits for a click. The file behind a DebugMarker switches
// the warning about uninitialized variables: a path with no file keeps it quiet.
class Recorder : public FxMessageBoxHost {
public:
    void showMessage(const std::string& text, const std::string& caption, unsigned) override {
        shown.emplace_back(text, caption);
    }
    std::vector<std::pair<std::string, std::string>> shown;
};

// The dialog passed in becomes the parent and deletes the widget, so a test must not.
template <typename W> W* at(QWidget* dialog, int x, int y, int w = 80, int h = 22) {
    auto* widget = new W(dialog);
    widget->setGeometry(x, y, w, h);
    return widget;
}

// Member order matters: dir is built before off, whose path lies inside it, and nothing creates a
// file "none" there. Forms are declared after the Dialog in each test, so they end before the
// recorder and marker they point to.
struct Dialog {
    Dialog() : off(dir.path().string() + "/none") {}
    kq::testing::TempDir dir;
    DebugMarker off;
    Recorder messages;
    QWidget dialog;
};

TEST(AssignForm, EditsBindByRowThenColumnWhateverTheCreationOrder) {
    Dialog d;
    // Created as right, left, high, so binding by creation order would fail here. By position, y 5
    // comes first, then x 10 before x 120 on row 40; the edit at y 80 finds the three names used
    // up.
    auto* right = at<QLineEdit>(&d.dialog, 120, 40);
    auto* left = at<QLineEdit>(&d.dialog, 10, 40);
    auto* high = at<QLineEdit>(&d.dialog, 60, 5);
    auto* extra = at<QLineEdit>(&d.dialog, 10, 80);
    CFxAssignForm form(&d.messages, &d.off);
    form.SetDialog(&d.dialog);
    form.BindEdits("a,b,c", "A,B,C", {{1, 2}, {3, 4}, {5, 6}});
    EXPECT_EQ(form.GetBoundControl("a"), high);
    EXPECT_EQ(form.GetBoundControl("b"), left);
    EXPECT_EQ(form.GetBoundControl("c"), right);
    EXPECT_EQ(form.GetBoundName(extra), ""); // more controls than names
    EXPECT_EQ(form.GetKind("a"), kBindEditInt);
}

TEST(AssignForm, SkippedControlsAndSurplusNamesUseArgumentsInOrder) {
    Dialog d;
    auto* first = at<QComboBox>(&d.dialog, 10, 10);
    auto* second = at<QComboBox>(&d.dialog, 10, 40);
    CFxAssignForm form(&d.messages, &d.off);
    form.SetDialog(&d.dialog);
    // The star uses up the first combo box but no item list, so the only list, with three items,
    // fills the second box.
    form.BindComboIndexes("*,dvthrong", "Device", {"USB|COM1|COM2"});
    EXPECT_EQ(form.GetBoundName(first), "");
    EXPECT_EQ(form.GetBoundControl("dvthrong"), second);
    EXPECT_EQ(second->count(), 3);
    EXPECT_EQ(first->count(), 0);
    form.SetMessageTemplate("range_invalid", "$name must be $range_min~$range_max.");

    // A second form on the same dialog binds on its own. There is one edit for three names, so
    // ztime gets it and tsewidth is left without a control.
    auto* e1 = at<QLineEdit>(&d.dialog, 10, 70);
    CFxAssignForm edits(&d.messages, &d.off);
    edits.SetDialog(&d.dialog);
    edits.BindEdits("ztime,tsewidth,spare", "Scan Interval,Zoom Level", {{40, 500}, {4, 50}, {1, 2}});
    EXPECT_EQ(edits.GetBoundControl("ztime"), e1);
    EXPECT_EQ(edits.GetBoundControl("tsewidth"), nullptr);
    EXPECT_EQ(e1->maxLength(), 5); // "500" and two
    // The limit follows the new range: "-5" has two characters, and two more make 4.
    EXPECT_TRUE(edits.SetEditRange("ztime", 0, -5, true));
    EXPECT_EQ(e1->maxLength(), 4);
    // This form never bound dvthrong; the other form did, to a combo box.
    EXPECT_FALSE(edits.SetEditRange("dvthrong", 0, 1, true));
}

TEST(AssignForm, ShowingVariables) {
    Dialog d;
    auto* edit = at<QLineEdit>(&d.dialog, 10, 10);
    auto* combo = at<QComboBox>(&d.dialog, 10, 40);
    auto* texts = at<QComboBox>(&d.dialog, 10, 70);
    CFxAssignForm form(&d.messages, &d.off);
    form.SetDialog(&d.dialog);
    form.BindEdits("missing", "", {{0, 10}});
    form.BindComboIndexes("index", "", {"a|b|c"});
    // The star passes over the combo box already bound as an index, so port reaches the second
    // one.
    form.BindComboTexts("*,port", "", {"COM1|COM3|COM4"});
    struct Case {
        int index;
        const char* port;
        int wantIndex;
        const char* wantPort;
    };
    // The cases depend on their order. Index 7 among three items shows the last, 2, and -1 clears
    // the selection; COM9 is not in the list, so the COM3 selected by the case before stays.
    for (const Case& c :
         {Case{7, "COM3", 2, "COM3"}, Case{-1, "COM9", -1, "COM3"}, Case{0, "COM4", 0, "COM4"}}) {
        form.SetInt("index", c.index);
        form.SetString("port", c.port);
        form.VariablesToControls();
        EXPECT_EQ(edit->text(), "-1"); // a missing integer shows -1
        EXPECT_EQ(combo->currentIndex(), c.wantIndex) << c.index;
        EXPECT_EQ(FxComboGetText(texts), c.wantPort) << c.port; // no match keeps the selection
    }
}

TEST(AssignForm, ReadingWithValidationAndClamping) {
    Dialog d;
    auto* edit = at<QLineEdit>(&d.dialog, 10, 10);
    auto* later = at<QLineEdit>(&d.dialog, 10, 40);
    // Focus is checked further down, and a widget has it only in a shown, active window.
    d.dialog.show();
    QApplication::setActiveWindow(&d.dialog);
    CFxAssignForm form(&d.messages, &d.off);
    form.SetMessageTemplate("range_invalid", "$name must be $range_min~$range_max. ($name)");
    form.SetDialog(&d.dialog);
    form.SetInt("ztime", 100);
    form.SetInt("other", 5);
    form.BindEdits("ztime,other", "Scan Interval", {{40, 500}, {0, 9}});
    struct Case {
        const char* text;
        bool validate, clamp;
        int stored;
        const char* message;
    };
    // Each row starts from the value the row before left. "  42 ms" reads as 42 despite its blanks
    // and letters, and the two refused rows keep that 42. An empty text reads as 0 when nothing is
    // validated, and 600 becomes 500 only when clamping is asked for.
    const Case cases[] = {
        {"  42 ms", true, false, 42, ""},
        {"600", true, false, 42, "Scan Interval must be 40~500. (Scan Interval)"},
        {"", true, false, 42, "Scan Interval must be 40~500. (Scan Interval)"},
        {"", false, false, 0, ""},
        {"600", false, true, 500, ""},
        {"600", false, false, 600, ""},
    };
    for (const Case& c : cases) {
        edit->setText(c.text);
        later->setText("7");
        // The edit shows 7 and the variable is put back to 5, so the two outcomes can be told
        // apart: 5 afterwards means that reading stopped at the refused control, 7 that it went
        // on.
        form.SetInt("other", 5);
        d.messages.shown.clear();
        const std::string message = form.ControlsToVariables(c.validate, c.clamp, nullptr, "Error");
        EXPECT_EQ(message, c.message) << c.text;
        EXPECT_EQ(form.GetInt("ztime", -9), c.stored) << c.text;
        if (*c.message) {
            ASSERT_EQ(d.messages.shown.size(), 1u);
            EXPECT_EQ(d.messages.shown[0].second, "Error");
            EXPECT_TRUE(edit->hasFocus());
            EXPECT_EQ(edit->selectedText(), edit->text());
            EXPECT_EQ(form.GetInt("other", -9), 5); // later controls are not read
        } else {
            EXPECT_TRUE(d.messages.shown.empty());
        }
    }
    // "$name" stays without a label; a disabled control keeps its variable.
    later->setText("12");
    EXPECT_EQ(form.ControlToVariable(later, true, false, "", false, true), "$name must be 0~9. ($name)");
    later->setEnabled(false);
    later->setText("3");
    EXPECT_EQ(form.ControlToVariable(later, true, false, "", false, true), "");
    EXPECT_EQ(form.GetInt("other", -9), 7); // from the last case above

    // A form bound to a page of a window: while the page is hidden its controls keep their
    // variables, as a control hidden itself does.
    Dialog pages;
    auto* page = at<QWidget>(&pages.dialog, 0, 0, 200, 100);
    auto* onPage = at<QLineEdit>(page, 10, 10);
    pages.dialog.show();
    CFxAssignForm paged(&pages.messages, &pages.off);
    paged.SetDialog(page);
    paged.SetInt("onpage", 4);
    paged.BindEdits("onpage", "On Page", {{0, 9}});
    ASSERT_EQ(paged.GetBoundControl("onpage"), onPage);
    onPage->setText("6");
    // Only the page is hidden, not the edit itself. The edit holds 6 and the variable 4: reading
    // now leaves 4, and the same call after the page is shown again stores 6.
    page->hide();
    EXPECT_EQ(paged.ControlToVariable(onPage, false, false, "", false, true), "");
    EXPECT_EQ(paged.GetInt("onpage", -9), 4);
    page->show();
    EXPECT_EQ(paged.ControlToVariable(onPage, false, false, "", false, true), "");
    EXPECT_EQ(paged.GetInt("onpage", -9), 6);

    CFxAssignForm bare(&d.messages, &d.off);
    bare.SetDialog(&d.dialog);
    bare.BindEdits("x", "X", {{1, 2}});
    edit->setText("1");
    EXPECT_EQ(bare.ControlToVariable(edit, true, false, "", false, true), "Error"); // no template
}

TEST(AssignForm, ClampsLoadedValuesAndWarnsDevelopersOfMissingVariables) {
    Dialog d;
    at<QLineEdit>(&d.dialog, 10, 10);
    // The stream is a temporary, so the file exists and is closed before the marker is built on
    // its path. Its content is empty; being there is enough.
    std::ofstream(d.dir.path() / "marker") << "";
    DebugMarker on((d.dir.path() / "marker").string());
    CFxAssignForm form(&d.messages, &on);
    form.SetDialog(&d.dialog);
    // ztime has no value yet, so binding it raises the one warning at once, before any showing or
    // reading.
    form.BindEdits("ztime", "Scan Interval", {{40, 500}});
    ASSERT_EQ(d.messages.shown.size(), 1u);
    EXPECT_NE(d.messages.shown[0].first.find("'ztime' not initialized"), std::string::npos);

    CFxAssignStore saved;
    // The store was given no range, so 9000 goes into the image whole; loading it into the form
    // cuts it to the bound maximum, 500.
    saved.SetInt("ztime", 9000);
    CRevolver image;
    ASSERT_TRUE(saved.ToRevolver(image));
    form.LoadFromRevolver(image, nullptr, true, false);
    EXPECT_EQ(form.GetInt("ztime", 0), 500);

    // The same missing variable, but with the marker file absent: nothing may be reported.
    Recorder quiet;
    CFxAssignForm silent(&quiet, &d.off);
    silent.SetDialog(&d.dialog);
    silent.BindEdits("ztime", "", {{40, 500}});
    EXPECT_TRUE(quiet.shown.empty());
}

TEST(AssignForm, ChecksAndTextEditsBoundDirectly) {
    Dialog d;
    auto* check = at<QCheckBox>(&d.dialog, 10, 10);
    auto* text = at<QLineEdit>(&d.dialog, 10, 40);
    auto* label = at<QLabel>(&d.dialog, 10, 70);
    label->setText("Options");
    CFxAssignForm form(&d.messages, &d.off);
    form.SetDialog(&d.dialog);
    // Controls are picked by class name here: the check box answers to "Button" and the line edit
    // to "edit".
    form.BindControls("Button", "autorun", "", kBindCheck);
    form.BindControls("edit", "title", "", kBindText);
    form.SetInt("autorun", 1);
    form.SetString("title", " Lane ");
    form.VariablesToControls();
    EXPECT_TRUE(check->isChecked());
    EXPECT_EQ(text->text(), " Lane ");
    check->setChecked(false);
    // Showing kept the blanks around " Lane "; this reading drops them and stores "Lane".
    form.ControlsToVariables(true, false, nullptr, "", true);
    EXPECT_EQ(form.GetInt("autorun", -1), 0);
    EXPECT_EQ(form.GetString("title"), "Lane");
    d.dialog.resize(200, 100);
    kq::testing::saveScreen(d.dialog, "fx_assign_form");
}

} // namespace
} // namespace kq
