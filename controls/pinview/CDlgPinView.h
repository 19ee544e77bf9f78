// The pin list's dialog: the grid, the in-place alias edit and the group menus around the pin list.
#pragma once

#include "controls/pinview/PinList.h"

#include <QTimer>
#include <QWidget>

class QMenu;

namespace kq {

class CPinGridCtrl;
class CPinAliasEdit;

class CDlgPinView : public QWidget {
public:
    explicit CDlgPinView(QWidget* parent = nullptr);

    PinList& List() { return m_list; }
    CPinGridCtrl* Grid() const { return m_grid; }
    CPinAliasEdit* AliasEdit() const { return m_edit; }
    // The group menu last opened (null before the first); it stays open until chosen or closed.
    QMenu* GroupMenu() const { return m_menu; }

    void Start(int pinCount, bool hideUse);
    std::string GetState() const { return m_list.GetState(); }
    bool SetState(const std::string& state) { return m_list.SetState(state); }

    // The grid's messages.
    void OnGridMessage(int message, int row, int column);
    void BeginEdit(int row, int column);
    void OnEditTimer();
    bool CommitEdit();
    void OnEnter();
    void OnGroupCommand(int id);

    static constexpr int kEditDelayMs = 240;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutGrid();
    void openGroupMenu();

    CPinGridCtrl* m_grid;
    CPinAliasEdit* m_edit;
    PinList m_list;
    QTimer m_editTimer;
    QMenu* m_menu = nullptr;
};

} // namespace kq
