#pragma once

#include "ui/Window.h"

class Chart;
class QAction;
class QFrame;
class QGroupBox;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;

// "EXECUTIVE WISE ANALYSIS [YEARLY]": all sales persons side by side, one
// bar each, for the status chosen with the option buttons: the number of
// status records with that status among the sales person's enquiries, over
// all dates. The counts go through the scratch table rptGraph into the
// chart.
class frmExeGraph : public ui::Window {
    Q_OBJECT
public:
    explicit frmExeGraph(QWidget* parent = nullptr);

    QMenuBar* menuBar = nullptr;
    QMenu* mnuAction = nullptr;
    QAction* mnuClose = nullptr;
    QGroupBox* fraStatus = nullptr;
    QRadioButton* optPending = nullptr;
    QRadioButton* optClosed = nullptr;
    QRadioButton* optDropped = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdClose = nullptr;
    Chart* chtExecutive = nullptr;
    QFrame* Shape1 = nullptr;

public Q_SLOTS:
    void cmdOK_Click();

private:
    void CreateControls();
    void FillYearlyExecutiveGraph();
    void DrawYearlyExecutiveGraph();
};
