/*
 * Builds and fills the View History window: the read-only details of one enquiry and its client at
 * the top, a grid of that enquiry's status records in the middle, and the fields for the next
 * follow-up below. LoadEnquiry and LoadEnquiryFrom both go through FillEnquiry, which reads one
 * details row and then every status row of the enquiry code. FillEnquiry stores that code as the
 * grid's tag, and cmdOK_Click reads the tag back as the enquiry to save a follow-up for.
 * ShowForFollowUp ties building, loading and modal showing into one call.
 */
#include "screens/enquiry/frmViewHistory.h"

#include "app/ModAdmin.h"
#include "data/Recordset.h"
#include "screens/enquiry/FollowUpSave.h"
#include "screens/enquiry/GridCell.h"
#include "ui/DateCheck.h"
#include "ui/ErrorReport.h"
#include "ui/Grid.h"
#include "ui/KeyFilters.h"
#include "ui/MaskEdBox.h"
#include "ui/Modal.h"
#include "ui/Tag.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Column captions separated by '|'; the first column, code, is given width zero in Form_Load and
// FillEnquiry so the status record's code travels with each row unseen.
const QString kGridFormat = QStringLiteral("code|<Follow Date |Action                              "
                                           "                                        "
                                           "   |Status         |Percent");

// Creates a named label whose buddy is the field it captions, so a mnemonic in the caption (as in
// "&Comments") moves focus to that field.
QLabel* label(const char* name, const QString& caption, QWidget* buddy, QWidget* parent)
{
    auto* l = ui::Named<QLabel>(parent, name, caption);
    l->setBuddy(buddy);
    return l;
}

// One status record as a grid row, and what the window takes from it.
struct StatusRecord {
    // line is the finished tab-separated grid row; status and percent are kept apart so
    // FillEnquiry can set the status option and the percentage without parsing the row.
    QString line, status, percent;
    // True for the record whose enqKey is "F", the one FillEnquiry moves to the end of the list.
    bool current;
};

} // namespace

frmViewHistory::frmViewHistory(QWidget* parent)
    : ui::Window(parent, "frmViewHistory", QStringLiteral("View History"))
{
    // Every control must exist before the window loads, since loading formats grdView.
    CreateControls();
    // Callers fill the window right after creating it, so it prepares
    // itself now rather than when it is shown.
    ensureLoaded();
}

void frmViewHistory::CreateControls()
{
    // The enquiry's details: shown for reference, never read back.
    fra1 = make<QGroupBox>(this, "fra1");
    txtClient = make<QLineEdit>(fra1, "txtClient");
    txtAddress = make<QLineEdit>(fra1, "txtAddress");
    txtPhone = make<QLineEdit>(fra1, "txtPhone");
    txtPhone->setMaxLength(15);
    txtMobile = make<QLineEdit>(fra1, "txtMobile");
    txtReq = make<QLineEdit>(fra1, "txtReq");
    txtAction = make<QLineEdit>(fra1, "txtAction");
    mskODate = make<MaskEdBox>(fra1, "mskODate");
    mskFDate = make<MaskEdBox>(fra1, "mskFDate");
    // Details fields are read-only and take focus only on a click, so Tab and Enter pass them by;
    // the static_cast lets the masked date boxes share the loop as QLineEdit.
    for (QLineEdit* shown :
         {txtClient, txtAddress, txtPhone, txtMobile, txtReq, txtAction,
          static_cast<QLineEdit*>(mskODate), static_cast<QLineEdit*>(mskFDate)}) {
        shown->setReadOnly(true);
        shown->setFocusPolicy(Qt::ClickFocus);
    }
    mskODate->setFixedWidth(95);
    mskFDate->setFixedWidth(95);

    auto* details = new QGridLayout(fra1);
    details->addWidget(label("lblClient", QStringLiteral("Client"), txtClient, fra1), 0, 0);
    details->addWidget(txtClient, 0, 1);
    details->addWidget(label("lblPhone", QStringLiteral("Phone"), txtPhone, fra1), 0, 2);
    details->addWidget(txtPhone, 0, 3);
    details->addWidget(label("lblAddress", QStringLiteral("Address"), txtAddress, fra1), 1, 0);
    details->addWidget(txtAddress, 1, 1);
    details->addWidget(label("lblMobile", QStringLiteral("Mobile"), txtMobile, fra1), 1, 2);
    details->addWidget(txtMobile, 1, 3);
    details->addWidget(label("lblRequirment", QStringLiteral("Requirment"), txtReq, fra1), 2, 0);
    details->addWidget(txtReq, 2, 1, 1, 3);
    details->addWidget(label("lblAction", QStringLiteral("Action Taken"), txtAction, fra1), 3, 0);
    details->addWidget(txtAction, 3, 1, 1, 3);
    auto* dates = new QHBoxLayout;
    dates->addWidget(mskODate);
    dates->addSpacing(16);
    dates->addWidget(label("lblFollow", QStringLiteral("Follow Up"), mskFDate, fra1));
    dates->addWidget(mskFDate);
    dates->addStretch();
    details->addWidget(label("lblOrigin", QStringLiteral("Origin"), mskODate, fra1), 4, 0);
    // The origin date, a gap, the follow-up label and the follow-up date share one cell span, so
    // both dates sit on a single row.
    details->addLayout(dates, 4, 1, 1, 3);
    details->setColumnStretch(1, 3);
    details->setColumnStretch(3, 2);

    grdView = make<Grid>(this, "grdView");
    grdView->setMinimumHeight(150);

    // The follow-up to record.
    fraStstus = make<QGroupBox>(this, "fraStstus", QStringLiteral("Status"));
    optPending = make<QRadioButton>(fraStstus, "optPending", QStringLiteral("Pending"));
    optClosed = make<QRadioButton>(fraStstus, "optClosed", QStringLiteral("Closed"));
    optDropped = make<QRadioButton>(fraStstus, "optDropped", QStringLiteral("Dropped"));
    // Pending is the default; FillEnquiry checks another option when the current status record
    // says Closed or Dropped.
    optPending->setChecked(true);
    auto* options = new QVBoxLayout(fraStstus);
    options->addWidget(optPending);
    options->addWidget(optClosed);
    options->addWidget(optDropped);

    txtReason = make<QLineEdit>(this, "txtReason");
    mskFDate2 = make<MaskEdBox>(this, "mskFDate2");
    mskFDate2->setFixedWidth(95);
    txtPercent = make<QLineEdit>(this, "txtPercent");
    // Three characters hold any percentage up to 100.
    txtPercent->setMaxLength(3);
    txtPercent->setFixedWidth(50);
    txtAmount = make<QLineEdit>(this, "txtAmount");
    txtAmount->setFixedWidth(110);

    auto* entry = new QGridLayout;
    entry->addWidget(label("lblReason", QStringLiteral("&Comments"), txtReason, this), 0, 0);
    entry->addWidget(txtReason, 0, 1, 1, 6);
    entry->addWidget(label("lblFollDate", QStringLiteral("Date"), mskFDate2, this), 1, 0);
    entry->addWidget(mskFDate2, 1, 1);
    entry->addWidget(label("lblPercent", QStringLiteral("Current Percentage"), txtPercent, this), 1,
                     2, Qt::AlignRight);
    entry->addWidget(txtPercent, 1, 3);
    entry->addWidget(label("lblAmount", QStringLiteral("Amount"), txtAmount, this), 1, 4,
                     Qt::AlignRight);
    entry->addWidget(txtAmount, 1, 5);
    entry->setColumnMinimumWidth(2, 150);
    entry->setColumnMinimumWidth(4, 80);
    entry->setColumnStretch(6, 1);
    entry->setRowStretch(2, 1);

    auto* followUp = new QHBoxLayout;
    followUp->addWidget(fraStstus);
    followUp->addSpacing(8);
    followUp->addLayout(entry, 1);

    cmdOK = make<QPushButton>(this, "cmdOK", QStringLiteral("&OK"));
    cmdClose = make<QPushButton>(this, "cmdClose", QStringLiteral("&Close"));

    auto* main = new QVBoxLayout(this);
    main->addWidget(fra1);
    main->addWidget(grdView, 1);
    main->addLayout(followUp);
    main->addLayout(ui::ButtonRow({cmdOK, cmdClose}));
    resize(880, 600);

    // Keyboard: the follow-up fields in the order the Enter key walks them.
    ui::TabOrder({optPending, optClosed, optDropped, txtReason, mskFDate2, txtPercent, txtAmount,
                  cmdOK, cmdClose, grdView});

    // Enter walks txtReason, mskFDate2, txtPercent, txtAmount and then cmdOK, the same order as
    // the tab order above.
    AttachKeyHandling(txtReason, KeyFilter::Apostrophe, mskFDate2, true);
    AttachEnterAdvance(mskFDate2, txtPercent);
    AttachEnterAdvance(txtPercent, txtAmount);
    // MoveFocusTo leaves the focus where it is while cmdOK is disabled.
    AttachEnterAdvance(txtAmount, cmdOK);

    connect(cmdOK, &QPushButton::clicked, this, &frmViewHistory::cmdOK_Click);
    setCloseButton(cmdClose);
    // Focus starts on the comments, the first thing typed for a follow-up.
    txtReason->setFocus();
}

void frmViewHistory::Form_Load()
{
    // A failure while formatting the grid is reported for this window instead of escaping from the
    // load.
    ErrorReport(this, [this] {
        grdView->setFormatString(kGridFormat);
        grdView->setColWidth(0, 0);
    });
}

// The join on enqCltCode=cltCode plus both restrictions means a code whose enquiry belongs to
// another client returns no row, which leaves the details fields as they were; withAmount true
// also fills txtAmount from enqAmount.
void frmViewHistory::LoadEnquiry(qint32 code, qint32 client)
{
    FillEnquiry(QStringLiteral("SELECT CL.*,enqDate,enqFollowDate,enqDate,enqAction,enqAmount,"
                               "enqPercentage,enqRequirment FROM ") +
                    QStringLiteral(" mstClient CL,trnEnquiryRegister ER WHERE enqCode=") +
                    QString::number(code) + QStringLiteral(" AND enqCltCode=cltCode ") +
                    QStringLiteral(" AND enqCltCode=") + QString::number(client),
                code, true);
}

QPointer<frmViewHistory> frmViewHistory::ShowForFollowUp(QWidget* parent, qint32 code,
                                                         qint32 client,
                                                         std::function<void()> whenClosed)
{
    // Owned here until it is shown, so that a failure while loading leaves
    // no hidden window behind.
    auto window = std::make_unique<frmViewHistory>(parent);
    // If loading throws, the unique_ptr deletes the still-hidden window while the exception
    // unwinds.
    window->LoadEnquiry(code, client);
    // The close handler is attached before the window is shown, so it is already in place for the
    // modal run.
    if (whenClosed)
        WhenClosed(window.get(), parent, std::move(whenClosed));
    // From here the window is no longer owned by the unique_ptr; the QPointer becomes null if the
    // window is destroyed, which lets the caller tell whether it still exists.
    QPointer<frmViewHistory> shown = window.release();
    ShowModal(shown);
    return shown;
}

void frmViewHistory::LoadEnquiryFrom(const QString& detailsStatement, qint32 code)
{
    // withAmount false leaves txtAmount untouched, because the caller's statement need not select
    // enqAmount.
    FillEnquiry(detailsStatement, code, false);
}

void frmViewHistory::SetViewOnly()
{
    // Only the button is disabled; cmdOK_Click tests this enabled state itself, so nothing more is
    // needed for viewing only.
    cmdOK->setEnabled(false);
}

void frmViewHistory::FillEnquiry(const QString& detailsStatement, qint32 code, bool withAmount)
{
    // Makes sure the window has loaded before any field or grid row is filled.
    ensureLoaded();
    data::Recordset rs(detailsStatement, modAdmin::DbConnection);
    grdView->setColWidth(0, 0);
    // No details row leaves every details field unchanged; the status records are still read
    // below.
    if (!rs.eof()) {
        txtClient->setText(rs.text(QStringLiteral("cltName")));
        // The client code is kept as txtClient's tag, beside the displayed name.
        SetTag(txtClient, rs.text(QStringLiteral("cltCode")));
        // Address and city are joined with a comma, e.g. "12 Main St" and "Pune" give "12 Main St,
        // Pune"; an empty city still leaves the trailing ", ".
        txtAddress->setText(rs.text(QStringLiteral("cltAddress")) + QStringLiteral(", ") +
                            rs.text(QStringLiteral("cltCity")));
        txtPhone->setText(rs.text(QStringLiteral("cltPhone")));
        txtMobile->setText(rs.text(QStringLiteral("cltMobile")));
        txtAction->setText(rs.text(QStringLiteral("enqAction")));
        txtReq->setText(rs.text(QStringLiteral("enqRequirment")));
        mskODate->setText(MaskedDateText(rs.field(QStringLiteral("enqDate")).toDate()));
        mskFDate->setText(MaskedDateText(rs.field(QStringLiteral("enqFollowDate")).toDate()));
        if (withAmount)
            txtAmount->setText(rs.text(QStringLiteral("enqAmount")));
    }
    // The details recordset is closed before the status recordset is opened on the same
    // connection.
    rs.close();

    const QString codeText = QString::number(code);
    data::Recordset st(QStringLiteral("SELECT * FROM trnEnquiryStatus WHERE enqCode=") + codeText,
                       modAdmin::DbConnection);
    // An enquiry with no status records leaves the grid, the grid's tag and the status options as
    // they were.
    if (!st.eof()) {
        // The grid is reset to one row so a second fill does not append to the previous enquiry's
        // rows.
        grdView->setRows(1);
        // This tag is the enquiry code cmdOK_Click saves against; it is taken from the status
        // rows, so it is set only when at least one exists.
        SetTag(grdView, st.text(QStringLiteral("enqCode")));
        // The engine may return the current record (the newest) before the
        // past ones when it reads them through the code/key index; the
        // history is listed past records first, in the order returned, then
        // the current one, so that it reads oldest to newest and the last
        // record listed is the current one.
        std::vector<StatusRecord> records;
        // Tab separates the cells of one grid row.
        const QChar tab = QLatin1Char('\t');
        for (; !st.eof(); st.moveNext()) {
            const QString status = st.text(QStringLiteral("enqStatus"));
            const QString percent = st.text(QStringLiteral("enqPercentage"));
            records.push_back(
                {GridCellText(st.text(QStringLiteral("enqCode"))) + tab +
                     GridCellText(
                         MaskedDateText(st.field(QStringLiteral("enqFollDate")).toDate())) +
                     tab + GridCellText(st.text(QStringLiteral("enqReason"))) + tab +
                     GridCellText(status) + tab + GridCellText(percent),
                 status, percent, st.text(QStringLiteral("enqKey")) == QLatin1String("F")});
        }
        // Moves the current record after the others while keeping the read order within each
        // group: records read as [current F, A, B] become [A, B, F].
        std::stable_partition(records.begin(), records.end(),
                              [](const StatusRecord& r) { return !r.current; });
        QStringList rows;
        for (const StatusRecord& r : records) {
            rows << r.line;
            // Only the current record sets a status option; any status text other than the three
            // names leaves the option as it was.
            if (r.current) {
                if (r.status == QLatin1String("Pending"))
                    optPending->setChecked(true);
                else if (r.status == QLatin1String("Dropped"))
                    optDropped->setChecked(true);
                else if (r.status == QLatin1String("Closed"))
                    optClosed->setChecked(true);
            }
            // Overwritten for every record, so txtPercent ends with the percentage of the last
            // record listed, the current one's when there is one.
            txtPercent->setText(r.percent);
        }
        // All rows are added in one call after the list is ordered.
        grdView->addItems(rows);
    }
    st.close();
}

QString frmViewHistory::SelectedStatus() const
{
    // Gives the name of the checked option; the empty string only when no option is checked.
    if (optPending->isChecked())
        return QStringLiteral("Pending");
    if (optClosed->isChecked())
        return QStringLiteral("Closed");
    if (optDropped->isChecked())
        return QStringLiteral("Dropped");
    return {};
}

bool frmViewHistory::ValidateFollowUp()
{
    // Only the follow-up date is checked; comments, percentage and amount go to the save as typed.
    if (!IsValidDate(mskFDate2->text()))
        return refuse(QStringLiteral("Please Enter a valid Date!"), mskFDate2);
    return true;
}

void frmViewHistory::cmdOK_Click()
{
    // A disabled OK (viewing only) saves by no path.
    if (!cmdOK->isEnabled())
        return;
    if (!ValidateFollowUp())
        return;
    FollowUpInput in;
    // The enquiry code FillEnquiry put on the grid.
    in.enquiryCode = Tag(grdView);
    // The masked text was just checked valid, so it converts to a real date.
    in.nextDate = DateOf(mskFDate2->text());
    in.status = SelectedStatus();
    in.reason = txtReason->text();
    in.percentage = txtPercent->text();
    in.amount = txtAmount->text();
    // A failed save is rolled back as a whole; the window stays open with
    // what the user typed.
    if (!ErrorReport(this, [&] { SaveFollowUp(in); }))
        return;
    // The grid's tag is cleared and the fields emptied only after a successful save, so the saved
    // enquiry is no longer named by the window.
    SetTag(grdView, QString());
    modAdmin::ClearControls(this);
    close();
}
