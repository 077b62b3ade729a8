#pragma once

#include <QMainWindow>
#include <functional>

class QAction;
class QFrame;
class QLabel;
class Toolbar;

// The program's shell: a menu bar and a toolbar from which every other
// window is opened modally. Every command is one action, declared once in
// the command table and shared by its menu item and its toolbar button.
// Closing the window ends the program.
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);

    // What an ordinary user does not see: the administrators' commands, in
    // the menu and on the toolbar.
    void HideAdministratorItems();

    // The action of a command by its menu item's name or toolbar key.
    QAction* command(const QString& nameOrKey) const;

public Q_SLOTS:
    // What a click on a toolbar button or on an entry of a drop-down
    // button's menu does, by its key; a key not known does nothing.
    void tbrKorvane_ButtonClick(const QString& key);
    void tbrKorvane_ButtonMenuClick(const QString& key);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildCommands();
    void buildToolbar();
    void buildBody();

    Toolbar* tbrKorvane = nullptr;
    QFrame* fraLine = nullptr;
    QLabel* lblUser = nullptr;
};
