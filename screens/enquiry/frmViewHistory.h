#pragma once

#include "ui/Window.h"

#include <QPointer>
#include <functional>

class Grid;
class MaskEdBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "View History": one enquiry with its client, its registered details and
// every status record it has had, and the next follow-up to record. The
// status list has it load the enquiry (LoadEnquiry); the history search
// loads it with its own statement (LoadEnquiryFrom) and makes it view-only.
// Either then shows it modally.
class frmViewHistory : public ui::Window {
    Q_OBJECT
public:
    explicit frmViewHistory(QWidget* parent = nullptr);

    // Opens the window for recording a follow-up of the enquiry of that code
    // and client: builds it, loads the enquiry (LoadEnquiry) and shows it
    // modally; whenClosed (if given) runs each time it closes while parent
    // exists. Returns the window while it is still open (under a test's
    // modal recorder), else null. A database failure is thrown (data::Error)
    // and leaves no window behind.
    static QPointer<frmViewHistory> ShowForFollowUp(QWidget* parent, qint32 code, qint32 client,
                                                    std::function<void()> whenClosed = {});

    // Fills the window with the enquiry of that code and client: the
    // client's and the enquiry's details, and every status record, the
    // current one listed last, with its status option checked and the
    // percentage of the last one listed. A database failure is thrown
    // (data::Error) for the caller's error report.
    void LoadEnquiry(qint32 code, qint32 client);

    // The same filling with the caller's statement of the client's and the
    // enquiry's details (cltName ... enqRequirment, one row); the amount is
    // left as it is. The status records are those of code.
    void LoadEnquiryFrom(const QString& detailsStatement, qint32 code);

    // For viewing only: cmdOK is disabled, and neither Enter nor the OK
    // slot saves while it is.
    void SetViewOnly();

    // The enquiry's details; shown only, never saved.
    QGroupBox* fra1 = nullptr;
    QLineEdit* txtClient = nullptr;
    QLineEdit* txtAddress = nullptr;
    QLineEdit* txtPhone = nullptr;
    QLineEdit* txtMobile = nullptr;
    QLineEdit* txtReq = nullptr;
    QLineEdit* txtAction = nullptr;
    MaskEdBox* mskODate = nullptr;
    MaskEdBox* mskFDate = nullptr;

    // The follow-up to record.
    QGroupBox* fraStstus = nullptr;
    QRadioButton* optPending = nullptr;
    QRadioButton* optClosed = nullptr;
    QRadioButton* optDropped = nullptr;
    MaskEdBox* mskFDate2 = nullptr;
    QLineEdit* txtPercent = nullptr;
    QLineEdit* txtAmount = nullptr;
    QLineEdit* txtReason = nullptr;

    Grid* grdView = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdClose = nullptr;

public Q_SLOTS:
    void cmdOK_Click();

protected:
    void Form_Load() override;

private:
    // Fills the details from the statement (the amount too, when asked) and
    // the grid from the enquiry's status records.
    void FillEnquiry(const QString& detailsStatement, qint32 code, bool withAmount);
    bool ValidateFollowUp();
    QString SelectedStatus() const;
    void CreateControls();
};
