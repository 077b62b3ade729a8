#pragma once

#include "ui/Window.h"

class ComboBox;
class Grid;
class MaskEdBox;
class QAction;
class QGroupBox;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;

// "Performance Analysis": for one sales person and a period of enquiry
// dates, the enquiries whose current status is the chosen one, and how many
// enquiries the sales person registered in the period and how many of them
// now stand Pending, Closed and Dropped. It only reads the database.
class frmPerformanceAnalysis : public ui::Window {
    Q_OBJECT
public:
    explicit frmPerformanceAnalysis(QWidget* parent = nullptr);

    QMenuBar* menuBar = nullptr;
    QMenu* mnuAction = nullptr;
    QAction* mnuClose = nullptr;
    MaskEdBox* mskFrom = nullptr;
    MaskEdBox* mskTo = nullptr;
    ComboBox* cboExecutive = nullptr;
    ComboBox* cboOrder = nullptr;
    QPushButton* cmdSearch = nullptr;
    QPushButton* cmdClose = nullptr;
    QGroupBox* fraStatistics = nullptr;
    QLineEdit* txtCalls = nullptr;
    QLineEdit* txtPCalls = nullptr;
    QLineEdit* txtCCalls = nullptr;
    QLineEdit* txtDCalls = nullptr;
    Grid* grdAnalysis = nullptr;

public Q_SLOTS:
    void cmdSearch_Click();

protected:
    void Form_Load() override;

private:
    void CreateControls();
    bool ValidateSearch();
    void RunAnalysis();
    void FillAnalysisGrid(const QString& sql);
    void FillCount(QLineEdit* field, const QString& sql, const QString& column);
};
