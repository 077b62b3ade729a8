#pragma once

#include "ui/Window.h"

class QFrame;
class QLabel;
class QPushButton;

// The About box: the program's title, version and icon, and a button that
// starts a system-information program. The program is the one the stand-in
// registry names (ui/Registry.h), else the first system-information program
// found on the PATH; it is started on its own and never waited for.
class frmAbout : public ui::Window {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);

    // The registry keys and value names that locate the program: the full
    // path of its program file, or the folder that holds SysInfoProgram.
    static const QString PathKey, PathValue, FolderKey, FolderValue, SysInfoProgram;
    // The system-information programs of the system's packages looked for
    // on the PATH, in this order, when the registry names none.
    static const QStringList PathPrograms;

    // The program the button starts; empty when there is none.
    static QString SysInfoPath();

public Q_SLOTS:
    void cmdSysInfo_Click();

protected:
    void Form_Load() override;
    void showEvent(QShowEvent* event) override;

private:
    void StartSysInfo();

    QLabel* picIcon;
    QLabel* lblTitle;
    QLabel* lblVersion;
    QLabel* lblDescription;
    QFrame* Shape1;
    QLabel* Label1;
    QLabel* Label2;
    QPushButton* cmdOK;
    QPushButton* cmdSysInfo;
};
