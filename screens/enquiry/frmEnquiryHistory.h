#pragma once

#include "ui/Window.h"

#include <QPointer>

class ComboBox;
class Grid;
class MaskEdBox;
class QFrame;
class QPushButton;
class frmViewHistory;

// "Enquiry History": the enquiries registered in a period, each with its
// current status, filtered by division, sales person, segment and service
// ("<ALL>" at the top of each list adds no condition). A double-click on a
// listed enquiry opens the follow-up window for viewing only.
class frmEnquiryHistory : public ui::Window {
    Q_OBJECT
public:
    explicit frmEnquiryHistory(QWidget* parent = nullptr);

    ComboBox* cboDivision = nullptr;
    ComboBox* cboExecutive = nullptr;
    ComboBox* cboSegment = nullptr;
    ComboBox* cboService = nullptr;
    MaskEdBox* mskFrom = nullptr;
    MaskEdBox* mskTo = nullptr;
    QPushButton* cmdSearch = nullptr;
    QPushButton* cmdClose = nullptr;
    Grid* grdEnquiry = nullptr;
    QFrame* shpControls = nullptr;
    QFrame* shpBack = nullptr;

    // The list's statement for the choices in the window (the dates must be
    // valid).
    QString SearchStatement() const;

public Q_SLOTS:
    void cboDivision_Click();
    void cmdSearch_Click();
    // Opens the follow-up window, view-only, for the enquiry of the current
    // row; nothing on a row without an enquiry. Returns the window while it
    // is still open (under a test's modal recorder), else null.
    QPointer<frmViewHistory> grdEnquiry_DblClick();

protected:
    void Form_Load() override;

private:
    void CreateControls();
    bool ValidateSearch();
    void FillEnquiryGrid();
};
