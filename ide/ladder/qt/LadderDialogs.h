// The ladder view's small modal boxes: Goto Line, Search, and the relay-usage view.
#pragma once

#include "ide/ladder/AliasAccess.h"
#include "ide/ladder/LadderEditor.h"
#include "ide/ladder/RelayUsageTable.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabBar;

namespace kq::ladder {

// "Goto Line": Enter with a row number n puts row n - 1 at the top with the cursor on it.
class frmGoto : public QDialog {
public:
    frmGoto(LadderEditor& editor, QWidget* parent = nullptr);
    QLabel* Label1;
    QLineEdit* Text1;
    void Text1_KeyPress(int character);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    LadderEditor& editor_;
};

// "Search": Enter finds the next cell whose text holds the word.
class frmSearch : public QDialog {
public:
    frmSearch(LadderEditor& editor, QWidget* parent = nullptr);
    QLabel* Label1;
    QLineEdit* Text1;
    void Form_Activate();
    void Text1_KeyPress(int character);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    LadderEditor& editor_;
};

// "Usage of Ladder Relay": the relays of the last ladder compile, all areas or one.
class frmUsage : public QDialog {
public:
    frmUsage(const RelayUsageTable& usage, const AliasLookup& aliases, QWidget* parent = nullptr);
    QTabBar* tabUsage;
    QPlainTextEdit* txtUsage;
    void tabUsage_Click();
    void Form_Resize();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    const RelayUsageTable& usage_;
    const AliasLookup& aliases_;
};

// Centres a form on the screen it will show on.
void centerOnScreen(QWidget& form);

} // namespace kq::ladder
