#pragma once

#include <QMainWindow>
#include <functional>

class DueFollowUps;
class QAction;
class QFrame;
class QLabel;
class Toolbar;

// The program's shell: a menu bar and a toolbar from which every other
// window is opened modally. Every command is one action, declared once in
// the command table and shared by its menu item and its toolbar button. Its
// body shows who is logged in and the follow-ups due. Closing the window
// ends the program.
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);

    // What an ordinary user does not see: the administrators' commands, in
    // the menu and on the toolbar.
    void HideAdministratorItems();

    // The action of a command by its menu item's name or toolbar key.
    QAction* command(const QString& nameOrKey) const;

    // Shows a window of a command modally; the follow-ups due are read
    // again when it closes.
    void showWindow(QWidget* window);

    // The follow-ups due, in the window's body.
    DueFollowUps* dueFollowUps() const { return fraDue; }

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
    DueFollowUps* fraDue = nullptr;
};
