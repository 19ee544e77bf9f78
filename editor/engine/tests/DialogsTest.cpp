// The engine's dialogs: find and replace (modeless), go to line and the preference sheet (modal),
// driven as a user would, and their screen files.
#include "editor/engine/tests/ViewTestSupport.h"

#include "editor/engine/CDlgGotoLine.h"
#include "editor/engine/CEdtFindDialog.h"
#include "editor/engine/CEdtPrompts.h"
#include "editor/engine/CEdtShtPreference.h"
#include "editor/preprocessor/PreprocessMessage.h"
#include "platform/CodePage.h"
#include "testing/ScopedCodePage.h"
#include "testing/SystemLanguage.h"
#include "testing/qt/ScreenShot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

namespace kq::edt::test {
namespace {

// Runs `step` once the modal dialog that the next call opens is shown.
void whenModal(std::function<void()> step) {
    // The timer fires when an event loop next runs, which is the dialog's own loop once the
    // blocking call has opened it. So this has to be called before that call, and the step has to
    // close the dialog, or the call does not return. The step is moved into the lambda because it
    // runs after this function has returned.
    QTimer::singleShot(0, [step = std::move(step)] { step(); });
}

TEST(FindDialog, OpensWithTheWordAtTheCaretAndFindsWithWrapAround) {
    Engine e;
    e.window.k_MakeText("alpha beta\r\nbeta gamma\r\nalpha");
    // Cell 7 lies inside "beta" (cells 6 to 9), so the dialog takes up the whole word although the
    // caret is not at its start.
    e.caret(0, 7);
    e.window.k_Find();
    CEdtFindDialog* d = e.window.FindDialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->FindText(), "beta");
    e.window.k_Find();
    EXPECT_EQ(e.window.FindDialog(), d) << "one dialog at a time";
    d->FindEdit()->setText("alpha");
    d->FindNext();
    EXPECT_EQ(e.view().GetBegin(), CEdtNPosition(2, 0));
    d->FindNext();
    EXPECT_EQ(e.view().GetBegin(), CEdtNPosition(0, 0)) << "wrapped to the start";
    // The selection is now at the very start of the text, so an upward search has nothing before
    // it and goes on from the end.
    d->Up()->setChecked(true);
    d->FindNext();
    EXPECT_EQ(e.view().GetBegin(), CEdtNPosition(2, 0)) << "upwards wraps to the end";
    d->FindEdit()->setText("zeta");
    d->FindNext();
    ASSERT_EQ(e.prompts.messages.size(), 1u);
    EXPECT_EQ(e.prompts.messages[0], "Search result: Finished searching 'zeta'.");
    // Pending events are run before the check, in case the closing is finished by the event loop.
    // CloseFindDialog(), used in the other tests, takes effect at once.
    d->reject();
    QApplication::processEvents();
    EXPECT_EQ(e.window.FindDialog(), nullptr);
    // F3 repeats the last search in its direction when the option is on.
    e.window.MainOptionSet().SetInt(kOptF3Find, 1);
    e.view().m_lastFindText = "gamma";
    e.view().m_findFlags = FR_DOWN;
    e.caret(0, 0);
    e.key(Qt::Key_F3);
    EXPECT_EQ(e.view().GetBegin(), CEdtNPosition(1, 5));
}

TEST(FindDialog, ReplaceAndReplaceAllUndoAsOneStep) {
    Engine e;
    e.window.k_MakeText("a x a\r\na");
    e.caret(0, 0);
    e.window.k_Replace();
    CEdtFindDialog* d = e.window.FindDialog();
    ASSERT_NE(d, nullptr);
    d->FindEdit()->setText("a");
    d->ReplaceEdit()->setText("bb");
    // Replace works on a selected match. With the caret at the start and nothing selected it only
    // selects the first "a"; the second call replaces that one and leaves the other two.
    d->Replace();
    EXPECT_EQ(e.view().GetSFCText(), "a") << "the first Replace only finds";
    d->Replace();
    EXPECT_EQ(e.line(0), "bb x a");
    // The change message reaches the host through the message queue, so the queue is emptied
    // before the messages are counted.
    e.pump();
    EXPECT_GE(e.host.count(WM_EDT_CHANGETEXT), 1);
    d->ReplaceAll();
    EXPECT_EQ(e.text(), "bb x bb\r\nbb");
    e.window.k_Undo();
    EXPECT_EQ(e.text(), "bb x a\r\na");
    d->FindEdit()->setText("nothing");
    d->ReplaceAll();
    EXPECT_EQ(e.prompts.messages.back(), "Search result: Finished searching 'nothing'.");
    e.window.CloseFindDialog();
    EXPECT_EQ(e.window.FindDialog(), nullptr);
}

// The dialog speaks the language of the interface, whatever code page the text is in.
TEST(FindDialog, SpeaksTheInterfaceLanguageNotTheCodePages) {
    const bool korean = UserLanguageIsKorean();
    // The code page is the opposite of the language, Western for a Korean user and Korean for any
    // other, so a title chosen by the code page would be the wrong one.
    Engine e(korean ? 1252 : 949);
    e.window.k_Find();
    ASSERT_NE(e.window.FindDialog(), nullptr);
    EXPECT_EQ(e.window.FindDialog()->windowTitle(), QString::fromUtf8(korean ? "찾기" : "Find"));
    e.window.CloseFindDialog();
}

TEST(FindDialog, ScreenFilesInBothLanguages) {
    for (bool korean : {false, true}) {
        Engine e;
        // The language is switched before the dialog is opened, so that its texts are made in it.
        e.window.m_korean = korean;
        e.window.k_MakeText("print value");
        e.window.k_Replace();
        const QString suffix = korean ? QStringLiteral("_ko") : QStringLiteral("_en");
        // The labels take the access keys of their fields: "&" marks a key, it never shows.
        const QList<QLabel*> labels = e.window.FindDialog()->findChildren<QLabel*>();
        // Replace shows two labels, and their order is that of the fields: the text to find first,
        // its replacement second.
        ASSERT_EQ(labels.size(), 2);
        EXPECT_EQ(labels[0]->buddy(), e.window.FindDialog()->FindEdit());
        EXPECT_EQ(labels[1]->buddy(), e.window.FindDialog()->ReplaceEdit());
        kq::testing::saveScreen(*e.window.FindDialog(), QStringLiteral("replace_dialog") + suffix);
        // The window holds one find dialog at a time, so the replace dialog is closed before
        // k_Find() opens the other form.
        e.window.CloseFindDialog();
        e.window.k_Find();
        EXPECT_TRUE(std::filesystem::exists(
            kq::testing::saveScreen(*e.window.FindDialog(), QStringLiteral("find_dialog") + suffix)));
        e.window.CloseFindDialog();
    }
}

// An engine that opens the desktop's own dialogs, its text saved as pump.KQb in a project folder.
struct SavedTextEngine {
    SavedTextEngine() {
        // The recording prompts are swapped for the desktop's own, since these tests need the real
        // dialogs to open. The body runs after all members are built, so `project` can be used
        // although it is declared last.
        e.window.SetPrompts(&prompts);
        e.window.k_MakeText("Print 1");
        EXPECT_TRUE(e.window.k_SaveText((project.path() / "pump.KQb").string().c_str()));
    }
    // Members are destroyed in reverse order, `prompts` before `e`. Handing the window back to the
    // engine's own prompts keeps it from pointing at an object that is gone while the engine
    // closes.
    ~SavedTextEngine() { e.window.SetPrompts(&e.prompts); }

    Engine e;
    CEdtQtPrompts prompts;
    testing::TempDir project;
};

// The desktop's own print dialog, as the engine opens it: its PDF file beside the text's file,
// never in the working folder (the program's hidden build folder).
TEST(PrintDialog, OffersItsFileBesideTheTextsFile) {
    SavedTextEngine saved;
    Engine& e = saved.e;
    const testing::TempDir& project = saved.project;
    // The working folder is noted three times: here, while the dialog is open, and after it. It is
    // the project folder only while the dialog is shown and has to be the old one again
    // afterwards.
    const QString working = QDir::currentPath();
    QString folder, offered;
    whenModal([&] {
        folder = QDir::currentPath();
        // The field is found by the object name that Qt's print dialog gives its file name box.
        const auto* field =
            QApplication::activeModalWidget()->findChild<QLineEdit*>(QStringLiteral("filename"));
        ASSERT_NE(field, nullptr);
        offered = field->text();
        QApplication::activeModalWidget()->close();
    });
    e.window.k_PrintText();
    EXPECT_EQ(folder, QString::fromStdString(project.path().string()));
    EXPECT_TRUE(offered.startsWith(folder)) << offered.toStdString();
    // The full name is compared only when PDF is the default output. With a system printer the
    // field is still required to start with the project folder.
    if (QPrinter().outputFormat() == QPrinter::PdfFormat) {
        EXPECT_EQ(offered, QString::fromStdString((project.path() / "pump.KQb.pdf").string()));
    }
    EXPECT_EQ(QDir::currentPath(), working);
}

// The print dialog asks before it replaces a PDF file that is there; No leaves the dialog open,
// and cancelling it then writes nothing.
TEST(PrintDialog, AsksBeforeReplacingAFileThatIsThere) {
    if (QPrinter().outputFormat() != QPrinter::PdfFormat)
        GTEST_SKIP() << "the system has a printer of its own: the dialog offers it first";
    SavedTextEngine saved;
    // The file's content is what tells whether anything was written: it has to read "kept" at the
    // end.
    saved.project.write("pump.KQb.pdf", "kept");
    QString question;
    bool stillOpen = false;
    // Three steps nest here, one for each window in turn: the print dialog, the question over it,
    // and the print dialog again after No.
    whenModal([&] {
        // The guarded pointer turns null if the dialog is destroyed, which is how the last step
        // can tell a closed dialog from an open one. The inner steps take it by value because this
        // local variable may be gone when they run.
        QPointer<QWidget> dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        // This step is queued before OK is clicked, because the click does not return until the
        // question it opens has been answered.
        whenModal([&, dialog] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            question = box->text();
            box->button(QMessageBox::No)->click();
            // No has been clicked, but the question's loop ends only after this step returns. What
            // is queued here therefore runs later, when the print dialog is in front again.
            whenModal([&, dialog] {
                stillOpen = dialog && dialog->isVisible();
                if (dialog)
                    dialog->close();
            });
        });
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    saved.e.window.k_PrintText();
    EXPECT_TRUE(question.contains(QStringLiteral("pump.KQb.pdf"))) << question.toStdString();
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(saved.project.read("pump.KQb.pdf"), "kept");
}

// Room for a title in a bold face with the frame's icon and buttons beside it.
int titleRoom(const QString& title) {
    // The title is measured in a bold copy of the application's font, and 100 pixels are added for
    // the frame.
    QFont bold = QApplication::font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(title) + 100;
}

TEST(GotoLineDialog, IsWideEnoughForItsTitle) {
    CDlgGotoLine dialog(nullptr);
    EXPECT_GE(dialog.width(), titleRoom(dialog.windowTitle()));
    // The controls stay inside and centred.
    const QRect cancel = dialog.findChild<QWidget*>(QStringLiteral("14021"))->geometry();
    // The second check compares the left margin of the first control with the right margin of the
    // second; they may differ by 12 pixels and still count as centred.
    EXPECT_LE(cancel.right(), dialog.width());
    EXPECT_NEAR(dialog.findChild<QWidget*>(QStringLiteral("14020"))->x(), dialog.width() - cancel.right(),
                12);
    kq::testing::saveScreen(dialog, QStringLiteral("CDlgGotoLine"));
}

TEST(GotoLineDialog, GoesToTheTypedLineOrNowhere) {
    Engine e;
    std::string text;
    for (int i = 0; i < 20; ++i)
        text += "line\r\n";
    e.window.k_MakeText(text.c_str());
    whenModal([&] {
        CDlgGotoLine* d = e.window.GotoDialog();
        ASSERT_NE(d, nullptr);
        kq::testing::saveScreen(*d, QStringLiteral("goto_line_dialog"));
        // The letter is refused as it is typed, which leaves "12". Typed numbers count from 1 and
        // k_GetCurrentLine() from 0, hence 11 below.
        QTest::keyClicks(d->Edit(), QStringLiteral("1x2"));
        EXPECT_EQ(d->Edit()->text(), QStringLiteral("12")) << "letters are refused";
        QTest::keyClick(d->Edit(), Qt::Key_Return);
    });
    EXPECT_EQ(e.window.k_GotoLineAsk(), 1);
    EXPECT_EQ(e.window.k_GetCurrentLine(), 11);
    whenModal([&] {
        // setText() goes past the check made on typed keys, as a paste might, so OnGo() gets "5ab"
        // and has to use the digits at its start.
        e.window.GotoDialog()->Edit()->setText(QStringLiteral("5ab"));
        e.window.GotoDialog()->OnGo();
    });
    EXPECT_EQ(e.window.k_GotoLineAsk(), 1);
    EXPECT_EQ(e.window.k_GetCurrentLine(), 4) << "a pasted 5ab goes to line 5";
    // Escape makes the call return 0, and the caret stays on the line reached before.
    whenModal([&] { QTest::keyClick(e.window.GotoDialog()->Edit(), Qt::Key_Escape); });
    EXPECT_EQ(e.window.k_GotoLineAsk(), 0);
    EXPECT_EQ(e.window.k_GetCurrentLine(), 4);
    // Nothing has been typed here, and an empty field is reported like a number outside the text.
    whenModal([&] { e.window.GotoDialog()->OnGo(); });
    e.window.k_GotoLineAsk();
    EXPECT_EQ(e.prompts.messages.back(), "Error: The line number is out of range");
}

// Ctrl with F, H, L and P opens what the context menu's Find, Replace, Go to line and Preference
// open.
TEST(EditorDialogs, ControlLettersOpenTheDialogsOfTheMenu) {
    Engine e;
    e.window.k_MakeText("alpha\r\nbeta");
    for (const bool replace : {false, true}) {
        // The two dialogs share one class. What tells them apart is the replacement field, a null
        // pointer in the find form.
        e.key(replace ? Qt::Key_H : Qt::Key_F, Qt::ControlModifier);
        CEdtFindDialog* d = e.window.FindDialog();
        ASSERT_NE(d, nullptr) << replace;
        EXPECT_EQ(d->ReplaceEdit() != nullptr, replace);
        e.window.CloseFindDialog();
    }
    // The modal one that opened, whichever it is, is told and closed again.
    std::string shown;
    // The window is recognised by comparing pointers, and whichever one is open gets closed. A key
    // that opens the wrong dialog therefore fails the comparison instead of leaving the test
    // waiting in it.
    const auto closeModal = [&] {
        QWidget* modal = QApplication::activeModalWidget();
        shown = !modal                                ? "none"
                : modal == e.window.GotoDialog()      ? "go to line"
                : modal == e.window.PreferenceSheet() ? "preference"
                                                      : "another";
        if (modal)
            modal->close();
    };
    whenModal(closeModal);
    e.key(Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(shown, "go to line");
    whenModal(closeModal);
    e.key(Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(shown, "preference");
}

TEST(PreferenceSheet, OkTakesThePreviewAndSavesCancelDropsIt) {
    Engine e;
    const int before = e.window.MainOptionSet().GetInt(kOptTabSize, 0);
    whenModal([&] {
        CEdtShtPreference* s = e.window.PreferenceSheet();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->Tabs()->currentIndex(), 0) << "Appearance first";
        s->Phrase()->TabSize()->setText(QStringLiteral("7"));
        QTest::keyClicks(s->Phrase()->TabSize(), QString());
        // setText() does not emit textEdited, the signal of a user's edit, so it is sent by hand
        // for the sheet to take the value into its preview.
        emit s->Phrase()->TabSize()->textEdited(QStringLiteral("7"));
        s->reject();
    });
    e.window.k_Preference();
    // After Cancel neither the options in use nor the disk may show the 7: no settings file exists
    // yet.
    EXPECT_EQ(e.window.MainOptionSet().GetInt(kOptTabSize, 0), before);
    EXPECT_FALSE(std::filesystem::exists(e.window.Paths().settingsFile));
    whenModal([&] {
        CEdtShtPreference* s = e.window.PreferenceSheet();
        // The field's text is not changed this time. The 7 that is stored in the end comes from
        // the signal's argument.
        emit s->Phrase()->TabSize()->textEdited(QStringLiteral("7"));
        s->Appearance()->SetFontSize(QStringLiteral("0"));
        s->accept();
    });
    e.window.k_Preference();
    EXPECT_EQ(e.window.MainOptionSet().GetInt(kOptTabSize, 0), 7);
    EXPECT_EQ(e.window.MainOptionSet().GetInt(kOptFontSize, 0), 9) << "a size of 0 stores 9";
    EXPECT_TRUE(std::filesystem::exists(e.window.Paths().settingsFile));
    EXPECT_EQ(e.window.PreferenceSheet(), nullptr);

    // Settings that cannot be written are told, with the file and the reason as the system gives
    // it in the user's language (Korean, and the Korean code page).
    const kq::testing::ScopedCodePage korean(949);
    const kq::testing::ScopedSystemLanguage language("ko");
    // The expected text holds the system's reason in Korean, so the test first makes sure that the
    // system has that translation.
    ASSERT_TRUE(language.translates(EISDIR));
    const std::string file = e.window.Paths().settingsFile;
    // A folder in the place of the settings file makes opening it for writing fail with EISDIR,
    // whatever rights the user has.
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
    whenModal([&] { e.window.PreferenceSheet()->accept(); });
    e.window.k_Preference();
    ASSERT_EQ(e.prompts.messages.size(), 1u);
    // The message is in code page 949 and the expected text in UTF-8, so the message is converted
    // before the two are compared.
    EXPECT_EQ(platform::toUtf8(949, e.prompts.messages[0]),
              "Error: File Save Error :" + file + "\r\n" + kq::testing::ScopedSystemLanguage::reason(EISDIR));
}

TEST(PreferenceSheet, BrowsingSwitchesTheCompletionControlsAndColoursChangeThePreview) {
    Engine e;
    // This is the answer the test's prompts give when OnColor() asks for a colour.
    e.prompts.colourChosen = QColor(10, 20, 30);
    whenModal([&] {
        CEdtShtPreference* s = e.window.PreferenceSheet();
        CDlgPkPhrase* phrase = s->Phrase();
        // Switching the scan off disables every dependent control. It is switched on again before
        // completion is cleared, so that the effect of completion alone can be seen: the divider
        // stays available and the maximum count does not.
        phrase->Check(kOptBackgroundScan)->setChecked(false);
        for (QWidget* w : phrase->m_browsingDependents)
            EXPECT_FALSE(w->isEnabled());
        phrase->Check(kOptBackgroundScan)->setChecked(true);
        phrase->Check(kOptCompletion)->setChecked(false);
        EXPECT_TRUE(phrase->Check(kOptDivider)->isEnabled());
        EXPECT_FALSE(phrase->MaxCount()->isEnabled());
        CDlgPkAppearance* a = s->Appearance();
        // The list runs one ahead of the colour table: entry 3 changes m_classColors[2]. Entry 0
        // offers no bold face.
        a->ClassList()->setCurrentIndex(3);
        EXPECT_TRUE(a->Bold()->isEnabled());
        a->OnColor();
        // The colour is in the preview at once, but reaches the options in use only through
        // accept(), as the check after k_Preference() shows.
        EXPECT_EQ(e.window.PreviewOptionSet().m_classColors[2], RGB(10, 20, 30));
        a->ClassList()->setCurrentIndex(0);
        EXPECT_FALSE(a->Bold()->isEnabled());
        kq::testing::saveScreen(*s, QStringLiteral("preference_appearance"));
        s->Tabs()->setCurrentIndex(1);
        kq::testing::saveScreen(*s, QStringLiteral("preference_phrase"));
        s->accept();
    });
    e.window.k_Preference();
    EXPECT_EQ(e.window.MainOptionSet().m_classColors[2], RGB(10, 20, 30));
    EXPECT_EQ(e.window.MainOptionSet().GetInt(kOptCompletion, 1), 0);
    EXPECT_EQ(e.window.m_lastPreferencePage, 1) << "the sheet opens next on the page looked at last";
}

TEST(PreferenceSheet, EveryCheckBoxShowsItsWholeTextInEitherCodePage) {
    for (int codePage : {1252, 949}) {
        Engine e(codePage);
        whenModal([&] {
            CEdtShtPreference* s = e.window.PreferenceSheet();
            // The page is brought to the front and pending events are run first, so that the sizes
            // read below are those of the finished layout.
            s->Tabs()->setCurrentIndex(1);
            QApplication::processEvents();
            CDlgPkPhrase* phrase = s->Phrase();
            for (QCheckBox* box : phrase->findChildren<QCheckBox*>()) {
                const QFontMetrics metrics(box->font());
                // The room for text is the box's width without the tick mark and the gap after it.
                // Each line of the label is measured by itself, with "&&" shortened to the single
                // "&" that is drawn.
                const int room = box->width() -
                                 box->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box) -
                                 box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box);
                for (const QString& line : box->text().split(QLatin1Char('\n')))
                    EXPECT_LE(metrics.horizontalAdvance(QString(line).replace("&&", "&")), room)
                        << line.toStdString();
                EXPECT_GE(box->height(), box->sizeHint().height()) << box->text().toStdString();
            }
            // This label has to break into lines, and its ending is the same English text in both
            // code pages.
            const QString browsing = phrase->Check(kOptBackgroundScan)->text();
            EXPECT_TRUE(browsing.contains(QLatin1Char('\n')));
            EXPECT_TRUE(browsing.endsWith(QStringLiteral("(More CPU Usage)"))) << browsing.toStdString();
            kq::testing::saveScreen(*s, codePage == 949 ? QStringLiteral("preference_phrase_ko")
                                                        : QStringLiteral("preference_phrase_en"));
            s->reject();
        });
        e.window.k_Preference();
    }
}

TEST(PreferenceSheet, NamesTheFontInUseAndShowsNamesAndSampleWhole) {
    Engine e;
    whenModal([&] {
        CEdtShtPreference* s = e.window.PreferenceSheet();
        s->Tabs()->setCurrentIndex(0);
        // The sheet is shown and its events are run so that the list's viewport has its real width
        // before names are measured against it.
        s->show();
        QApplication::processEvents();
        CDlgPkAppearance* a = s->Appearance();
        // The stored face may not be installed; the sheet names the family the text is drawn in.
        const QString shown = a->FontEdit()->text();
        EXPECT_TRUE(QFontDatabase::families().contains(shown)) << shown.toStdString();
        // Where Courier New is missing, the sheet may not claim to use it; where it is installed,
        // nothing is required here.
        if (!QFontDatabase::families().contains(QStringLiteral("Courier New"))) {
            EXPECT_NE(shown, QStringLiteral("Courier New"));
        }
        QListWidget* list = a->FontList();
        ASSERT_GT(list->count(), 0);
        const QFontMetrics metrics(list->font());
        for (int i = 0; i < list->count(); ++i)
            EXPECT_LE(metrics.horizontalAdvance(list->item(i)->text()), list->viewport()->width())
                << list->item(i)->text().toStdString();
        kq::testing::saveScreen(*s, QStringLiteral("preference_appearance_fonts"));
        s->reject();
    });
    e.window.k_Preference();
}

// Fixed pitch is measured where the font's own data does not say so; "Noto Sans Mono", for one,
// is not marked fixed-pitch by fontconfig.
TEST(PreferenceSheet, FixedWidthFontsAreMeasured) {
    const std::vector<std::string> fixedOnly = FxEnumFontNames(true, false, true);
    const auto listed = [&](const char* face) {
        return std::find(fixedOnly.begin(), fixedOnly.end(), face) != fixedOnly.end();
    };
    // A font that is not installed can be neither listed nor missed, so it is passed over. The
    // count makes sure that at least one row was really tested. The proportional fonts test the
    // other direction: they must be absent from the list.
    int checked = 0;
    for (const auto& [face, fixed] : {std::pair{"Noto Sans Mono", true}, std::pair{"DejaVu Sans Mono", true},
                                      std::pair{"Nimbus Mono PS", true}, std::pair{"DejaVu Sans", false},
                                      std::pair{"NanumGothic", false}}) {
        if (!QFontDatabase::families().contains(QString::fromLatin1(face)))
            continue;
        ++checked;
        EXPECT_EQ(listed(face), fixed) << face;
    }
    EXPECT_GT(checked, 0) << "none of the fonts of the table is installed";
}

// The face in use is listed and selected, even when the list shows fixed-width fonts only and the
// face is not one of them.
TEST(PreferenceSheet, TheFaceInUseIsAlwaysInTheList) {
    // DejaVu Sans is the proportional face of this test, which proves nothing about such a face
    // unless the font is installed. Courier New may be missing, and then another family is shown
    // in its place.
    ASSERT_TRUE(QFontDatabase::families().contains(QStringLiteral("DejaVu Sans")));
    for (const char* face : {"Courier New", "DejaVu Sans"}) {
        Engine e;
        e.window.MainOptionSet().SetString(kOptFontFace, face);
        e.window.MainOptionSet().SetInt(kOptFixedFontsOnly, 1);
        // The options are applied before the sheet opens, so that the face in use is already the
        // new one when the list is filled.
        e.window.MainOptionSet().ApplyToStyle();
        whenModal([&] {
            CDlgPkAppearance* a = e.window.PreferenceSheet()->Appearance();
            const QString shown = a->FontEdit()->text();
            ASSERT_NE(a->FontList()->currentItem(), nullptr) << face << " shown as " << shown.toStdString();
            // The selected entry is compared with the name the sheet shows and not with `face`,
            // because the family drawn can differ from the one stored.
            EXPECT_EQ(a->FontList()->currentItem()->text(), shown);
            e.window.PreferenceSheet()->reject();
        });
        e.window.k_Preference();
    }
}

} // namespace
} // namespace kq::edt::test
