#pragma once

#include "ui/Window.h"

class Chart;
class QLabel;
class QPushButton;

// "STATUS WISE ANALYSIS [YEARLY]": for the whole firm, three bars: the
// numbers of status records whose status is Pending, Closed and Dropped,
// over all dates. The counts go through the scratch table rptGraph into
// the chart.
class frmGraphStatusYear : public ui::Window {
    Q_OBJECT
public:
    explicit frmGraphStatusYear(QWidget* parent = nullptr);

    QLabel* lblInfo = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdClose = nullptr;
    Chart* chtAnalysis = nullptr;

public Q_SLOTS:
    void cmdOK_Click();

private:
    void CreateControls();
    void FillStatusGraph();
    void DrawStatusGraph();
};
