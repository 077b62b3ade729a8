#pragma once

#include "ui/Window.h"

#include <QString>

class ComboBox;
class QAction;
class QActionGroup;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;

// Keeps the monthly sales targets of the sales persons for the current
// year: "CREATE" adds a target for a month and a sales person, "MODIFY"
// looks one up (Enter in the sales person box) and changes its amount. The
// opener sets strTargetMode after construction; the Action menu switches it
// and shows which mode is current. Targets are never deleted.
class frmTarget : public ui::Window {
    Q_OBJECT
public:
    explicit frmTarget(QWidget* parent = nullptr);

    QString strTargetMode;

public Q_SLOTS:
    void cmdOK_Click();

protected:
    void Form_Load() override;

private:
    void ResetTargetWindow();
    void LookUpTarget();
    bool ValidateTarget();
    bool InsertTarget();
    void UpdateTarget();
    void SetMode(const QString& mode);

    bool TargetExists() const;
    void TargetExistsMessage();
    QString MonthData() const;
    QString ExecutiveData() const;
    void buildMenu();
    void buildLayout();
    void attachBehaviour();

    // The target in txtCode was found by a look-up since the last
    // preparation; only then does OK in mode "MODIFY" have a row to change.
    bool m_lookedUp = false;

    QMenuBar* menuBar;
    QMenu* mnuAction;
    QActionGroup* modes;
    QAction* mnuCreate;
    QAction* mnuModify;
    QAction* mnuSep;
    QAction* mnuClose;
    QFrame* fraControls;
    QLabel* lblMonth;
    ComboBox* cboMonth;
    QLabel* lblYr;
    QLineEdit* txtYear;
    QLabel* lblExecutive;
    ComboBox* cboExecutive;
    QLabel* lblTarget;
    QLineEdit* txtTarget;
    QLineEdit* txtCode;
    QPushButton* cmdOK;
    QPushButton* cmdClose;
};
