#pragma once

#include "ui/Window.h"

class Chart;
class ComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "TARGET V/S ACHEIVED": a sales person's monthly targets of the current
// year beside the amounts closed on the enquiries registered in that year,
// for all twelve months or for one, as a bar chart. The figures are written
// to the scratch table rptTarget and read back from it.
class frmTargetVSAcheived : public ui::Window {
    Q_OBJECT
public:
    explicit frmTargetVSAcheived(QWidget* parent = nullptr);

    QLabel* lblExecutive = nullptr;
    ComboBox* cboExecutive = nullptr;
    QLabel* lblMonth = nullptr;
    ComboBox* cboMonth = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtYear = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdClose = nullptr;
    Chart* chtTarget = nullptr;

public Q_SLOTS:
    void cmdOK_Click();

protected:
    void Form_Load() override;

private:
    void CreateControls();
    void FillTargetVsActuals();
    void DrawTargetVsActuals();
    bool AllMonths() const;
};
