#pragma once

#include "ui/Window.h"

class Chart;
class ComboBox;
class QFrame;
class QLabel;
class QPushButton;

// "Executive Wise Analysis": for one sales person, how many status records
// of each status belong to the enquiries registered in each month, January
// to December, all years together. The twelve rows go through the scratch
// table rptGraph into the chart.
class frmGraphExecutive : public ui::Window {
    Q_OBJECT
public:
    explicit frmGraphExecutive(QWidget* parent = nullptr);

    QLabel* lblExecutive = nullptr;
    ComboBox* cboExecutive = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdClose = nullptr;
    Chart* chtExecutive = nullptr;
    QFrame* shpExe = nullptr;

public Q_SLOTS:
    void cmdOK_Click();

protected:
    void Form_Load() override;

private:
    void CreateControls();
    void FillExecutiveGraph();
    void DrawExecutiveGraph();
};
