#pragma once

#include "ui/Window.h"

class Chart;
class ComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

// "Sales Pipeline": the open business of one calendar month (of any year),
// in four probability bands: for each band the number of open enquiries
// and their summed amount, for one sales person ("EXECUTIVE WISE") or the
// whole firm ("FIRM"). The bands go through the scratch table
// rptSalesPipeLine into the chart. Under the chart: the month's open
// amount and its weighted value (amount times probability).
class frmSalesPipeLine : public ui::Window {
    Q_OBJECT
public:
    explicit frmSalesPipeLine(QWidget* parent = nullptr);

    // "EXECUTIVE WISE" or "FIRM", set before the window is shown.
    QString strPipeLineMode;

    QGroupBox* fraCbo = nullptr;
    QLabel* lblMonth = nullptr;
    ComboBox* cboMonth = nullptr;
    QLabel* lblExecutive = nullptr;
    ComboBox* cboExecutive = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdClose = nullptr;
    Chart* chtSales = nullptr;
    QLabel* lblForecast = nullptr;

public Q_SLOTS:
    void cmdOK_Click();

protected:
    void Form_Load() override;

private:
    void CreateControls();
    void FillExecutivePipeLine();
    void DrawExecutivePipeLine();
    void FillFirmPipeLine();
    void DrawFirmPipeLine();
    // The four bands of the scope ("enqExeCode=" or month first) written to
    // the scratch table.
    void FillPipeLine(bool executiveWise);
    // The scratch table into the chart, under the title.
    void DrawPipeLine(const QString& title);
    // The open amount and weighted value of the scope under the chart.
    void ShowForecast(bool executiveWise);
    QString monthNumber() const;
    QString executiveCode() const;
};
