/*
 * Lists pending enquiries whose origin or follow-up date falls in a typed period, either in the
 * grid or through the report. StatusStatement builds the SQL from fixed pieces, limiting any
 * non-administrator to their own executive code. Show reads it straight into the grid. Print first
 * refills the rptEnquiryStatus table inside a transaction, then sets the report's file and
 * parameters. PrintToPdf runs the same path with a file destination. Choosing a row opens the
 * view-only follow-up for the enquiry and client codes kept in the grid's hidden columns 0 and 3.
 */
#include "screens/enquiry/frmEnquiryStatus.h"

#include "app/ModAdmin.h"
#include "data/Recordset.h"
#include "data/SqlText.h"
#include "screens/enquiry/EnquirySave.h"
#include "screens/enquiry/GridCell.h"
#include "screens/enquiry/frmViewHistory.h"
#include "ui/BusyCursor.h"
#include "ui/Convert.h"
#include "ui/DateCheck.h"
#include "ui/ErrorReport.h"
#include "ui/Grid.h"
#include "ui/KeyFilters.h"
#include "ui/MaskEdBox.h"
#include "ui/MsgBox.h"
#include "ui/ReportControl.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Eight columns sized by their padding; columns 0 (code) and 3 (client code) are hidden in
// Form_Load but still hold the keys.
const QString kGridFormat =
    QStringLiteral("Code|<Origin Date|Service Type      |cltcode |Client                          "
                   "                             |<FollUp Date |Status           |% ");

// The pieces of the list and print statements.
const QString ListColumns = QStringLiteral(
    "SELECT ER.enqCode,enqDate,ER.enqPercentage,enqService,cltName,cltCode,exeName,enqFollDate,"
    "enqStatus");
// A sales person's own list by date of origin names no sales person.
const QString OwnListColumns = QStringLiteral(
    "SELECT ER.enqCode,enqDate,enqService,ER.enqPercentage,cltName,cltCode,enqFollDate,enqStatus");
// Print columns are the ones copied, in this order of meaning, into rptEnquiryStatus.
const QString PrintColumns =
    QStringLiteral("SELECT enqDate,enqRequirment,enqService,cltName,cltAddress,cltCity,cltPhone,"
                   "exeName,enqFollDate,enqStatus,ES.enqAction");
// Ends with "and " so PendingCurrent continues the WHERE clause.
const QString FromWithExecutive =
    QStringLiteral(" FROM trnEnquiryRegister ER ,trnEnquiryStatus ES,mstClient CL,mstExecutive "
                   "WHERE enqExeCode=exeCode and ");
const QString FromWithoutExecutive =
    QStringLiteral(" FROM trnEnquiryRegister ER ,trnEnquiryStatus ES,mstClient CL WHERE ");
// Keeps only status rows with enqKey 'F' and status Pending, joined to their client.
const QString PendingCurrent =
    QStringLiteral("enqKey='F' and enqStatus='Pending' AND ER.enqCltCode=CL.cltCode");
const QString StatusJoin = QStringLiteral(" AND ER.enqCode=ES.enqCode");

// The caller passes the joining word with its leading space.
QString UserRestriction(const QString& andWord, qint32 user)
{
    return andWord + QStringLiteral(" enqExeCode=") + QString::number(user);
}

// Both ends included, in the order typed, and the list in that date's order.
QString PeriodAndOrder(const QString& column, const QDate& from, const QDate& to)
{
    // Example: column ER.enqDate gives " AND ER.enqDate BETWEEN <from> AND <to> ORDER BY
    // ER.enqDate"; a From later than To selects nothing.
    return QStringLiteral(" AND ") + column + QStringLiteral(" BETWEEN ") +
           EnquiryDateLiteral(from) + QStringLiteral(" AND ") + EnquiryDateLiteral(to) +
           QStringLiteral(" ORDER BY ") + column;
}

// A date read from the database as a date literal; a missing date as NULL.
QString DateLiteralOrNull(const QVariant& value)
{
    // A null field gives an invalid QDate, so the column is written as NULL.
    const QDate date = value.toDate();
    return date.isValid() ? EnquiryDateLiteral(date) : QStringLiteral("NULL");
}

bool IsAdministrator()
{
    return modAdmin::CurrentRole == QLatin1String("A");
}

} // namespace

frmEnquiryStatus::frmEnquiryStatus(QWidget* parent)
    : ui::Window(parent, "frmEnquiryStatus", QStringLiteral("Enquiry Status"))
{
    CreateControls();
}

void frmEnquiryStatus::CreateControls()
{
    auto* lblFrom = make<QLabel>(this, "lblFrom", QStringLiteral("From"));
    mskFrom = make<MaskEdBox>(this, "mskFrom");
    auto* lblTo = make<QLabel>(this, "lblTo", QStringLiteral("To"));
    mskTo = make<MaskEdBox>(this, "mskTo");
    lblFrom->setBuddy(mskFrom);
    lblTo->setBuddy(mskTo);
    mskFrom->setFixedWidth(95);
    mskTo->setFixedWidth(95);

    // Origin is the default filter.
    fraDate = make<QGroupBox>(this, "fraDate", QStringLiteral("Filter Date"));
    optOrigin = make<QRadioButton>(fraDate, "optOrigin", QStringLiteral("Date of Origin"));
    optFDate = make<QRadioButton>(fraDate, "optFDate", QStringLiteral("Follow Date"));
    optOrigin->setChecked(true);
    auto* options = new QHBoxLayout(fraDate);
    options->addWidget(optOrigin);
    options->addWidget(optFDate);

    cmdShow = make<QPushButton>(this, "cmdShow", QStringLiteral("Show"));
    cmdPrint = make<QPushButton>(this, "cmdPrint", QStringLiteral("&Print"));
    cmdClose = make<QPushButton>(this, "cmdClose", QStringLiteral("Close"));

    grdStatus = make<Grid>(this, "grdStatus");
    grdStatus->setFormatString(kGridFormat);
    rptEnquiryStatus = make<ReportControl>(this, "rptEnquiryStatus", modAdmin::DbConnection);

    auto* period = new QHBoxLayout;
    period->addWidget(lblFrom);
    period->addWidget(mskFrom);
    period->addSpacing(8);
    period->addWidget(lblTo);
    period->addWidget(mskTo);
    auto* filter = new QHBoxLayout;
    filter->addLayout(period);
    filter->addSpacing(12);
    filter->addWidget(fraDate);
    filter->addSpacing(12);
    filter->addWidget(cmdShow, 0, Qt::AlignBottom);
    filter->addWidget(cmdPrint, 0, Qt::AlignBottom);
    filter->addStretch();
    filter->addWidget(cmdClose, 0, Qt::AlignBottom);
    period->setAlignment(Qt::AlignBottom);

    auto* main = new QVBoxLayout(this);
    main->addLayout(filter);
    main->addWidget(grdStatus, 1);
    resize(900, 560);

    ui::TabOrder({mskFrom, mskTo, optOrigin, optFDate, cmdShow, cmdPrint, grdStatus, cmdClose});

    AttachEnterAdvance(mskFrom, mskTo);
    AttachEnterAdvance(mskTo, optOrigin);
    connect(cmdShow, &QPushButton::clicked, this, &frmEnquiryStatus::cmdShow_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmEnquiryStatus::cmdPrint_Click);
    // Choosing a row opens its follow-up.
    // A double-click or Enter on a row opens its follow-up.
    connect(grdStatus, &Grid::rowChosen, this, &frmEnquiryStatus::grdStatus_DblClick);
    setCloseButton(cmdClose);
    mskFrom->setFocus();
}

void frmEnquiryStatus::Form_Load()
{
    // Zero width hides the columns; their cells are still read by grdStatus_DblClick.
    grdStatus->setColWidth(0, 0);
    grdStatus->setColWidth(3, 0);
}

bool frmEnquiryStatus::ValidateDates()
{
    // From is checked before To; the first bad one gets the message and focus.
    for (MaskEdBox* field : {mskFrom, mskTo})
        if (!IsValidDate(field->text()))
            return refuse(QStringLiteral("Enter a valid date!"), field);
    return true;
}

QString frmEnquiryStatus::StatusStatement(bool forPrint, bool administrator, bool byFollowDate,
                                          qint32 user, const QDate& from, const QDate& to)
{
    // Example: a sales person with code 7, listing by origin, gets OwnListColumns +
    // FromWithoutExecutive + PendingCurrent + " AND ER.enqCode=ES.enqCode AND enqExeCode=7" + the
    // period. An administrator gets the executive join and no user restriction.
    const bool ownByOrigin = !forPrint && !administrator && !byFollowDate;
    QString sql = forPrint ? PrintColumns : ownByOrigin ? OwnListColumns : ListColumns;
    sql += ownByOrigin ? FromWithoutExecutive : FromWithExecutive;
    sql += PendingCurrent;
    // A sales person's own list by follow-up date names the user before
    // the join to the status records.
    if (!forPrint && !administrator && byFollowDate)
        sql += UserRestriction(QStringLiteral(" and"), user) + StatusJoin;
    else if (!administrator)
        sql += StatusJoin + UserRestriction(QStringLiteral(" AND"), user);
    else
        sql += StatusJoin;
    // The period and sort use the chosen filter date's column.
    sql += PeriodAndOrder(
        byFollowDate ? QStringLiteral("ES.enqFollDate") : QStringLiteral("ER.enqDate"), from, to);
    return sql;
}

QString frmEnquiryStatus::Statement(bool forPrint) const
{
    // StatusStatement depends only on these arguments; this supplies them from the window and the
    // logged-in user.
    return StatusStatement(forPrint, IsAdministrator(), optFDate->isChecked(),
                           modAdmin::CurrentExeCode, DateOf(mskFrom->text()),
                           DateOf(mskTo->text()));
}

void frmEnquiryStatus::cmdShow_Click()
{
    if (!ValidateDates())
        return;
    ErrorReport(this, [this] { ShowEnquiryStatus(); });
}

void frmEnquiryStatus::cmdPrint_Click()
{
    if (!ValidateDates())
        return;
    // Show and Print use the on-screen preview.
    rptEnquiryStatus->setDestination(ReportControl::Destination::Preview);
    ErrorReport(this, [this] { PrintEnquiryStatus(); });
}

bool frmEnquiryStatus::PrintToPdf(const QString& pdfPath)
{
    if (!ValidateDates())
        return false;
    // The destination is set back to Preview whether or not printing succeeded, and ErrorReport's
    // result is returned.
    rptEnquiryStatus->setDestination(ReportControl::Destination::File);
    rptEnquiryStatus->setPrintFileName(pdfPath);
    const bool printed = ErrorReport(this, [this] { PrintEnquiryStatus(); });
    rptEnquiryStatus->setDestination(ReportControl::Destination::Preview);
    return printed;
}

void frmEnquiryStatus::ShowEnquiryStatus()
{
    const bool admin = IsAdministrator();
    const QString sql = Statement(false);

    bool empty = false;
    {
        const BusyCursor busy;
        // Clears the grid to its header plus one blank row, which stays when nothing is found;
        // with records the blank row is dropped before the rows are added.
        grdStatus->setRows(1);
        grdStatus->setRows(2);
        data::Recordset rs(sql, modAdmin::DbConnection);
        empty = rs.eof();
        if (!empty) {
            const int code = rs.indexOf(QStringLiteral("enqCode"));
            const int origin = rs.indexOf(QStringLiteral("enqDate"));
            const int service = rs.indexOf(QStringLiteral("enqService"));
            const int client = rs.indexOf(QStringLiteral("cltCode"));
            const int name = rs.indexOf(QStringLiteral("cltName"));
            // Only an administrator's statement carries exeName; it follows the client name in
            // square brackets.
            const int executive = admin ? rs.indexOf(QStringLiteral("exeName")) : -1;
            const int follow = rs.indexOf(QStringLiteral("enqFollDate"));
            const int status = rs.indexOf(QStringLiteral("enqStatus"));
            const int percent = rs.indexOf(QStringLiteral("enqPercentage"));
            // Each cell call appends the current record's field for that column index.
            GridRowText row(rs);
            QStringList rows;
            for (; !rs.eof(); rs.moveNext()) {
                row.cell(code).cell(origin).cell(service).cell(client).cell(name);
                if (admin)
                    row.append(QLatin1Char('[')).append(executive).append(QLatin1Char(']'));
                row.cell(follow).cell(status).cell(percent);
                rows << row.take();
            }
            grdStatus->setRows(1);
            grdStatus->addItems(rows);
        }
        rs.close();
    }
    // The message comes after the block, once the busy cursor is restored.
    if (empty)
        MsgBox::information(this, QStringLiteral("No record!"));
}

void frmEnquiryStatus::PrintEnquiryStatus()
{
    const QString sql = Statement(true);

    {
        const BusyCursor busy;
        // The scratch table is emptied and refilled as a whole: a failure
        // leaves the previous printout's rows.
        data::Transaction tx(modAdmin::DbConnection, data::Writes::Scratch);
        // Emptying and refilling in one transaction.
        modAdmin::DbConnection.execute(QStringLiteral("DELETE FROM rptEnquiryStatus"));
        data::Recordset rs(sql, modAdmin::DbConnection);
        if (!rs.eof()) {
            const int origin = rs.indexOf(QStringLiteral("enqDate"));
            const int service = rs.indexOf(QStringLiteral("enqService"));
            const int client = rs.indexOf(QStringLiteral("cltName"));
            const int address = rs.indexOf(QStringLiteral("cltAddress"));
            const int city = rs.indexOf(QStringLiteral("cltCity"));
            const int requirement = rs.indexOf(QStringLiteral("enqRequirment"));
            const int phone = rs.indexOf(QStringLiteral("cltPhone"));
            const int follow = rs.indexOf(QStringLiteral("enqFollDate"));
            const int status = rs.indexOf(QStringLiteral("enqStatus"));
            const int action = rs.indexOf(QStringLiteral("enqAction"));
            const QChar comma = QLatin1Char(',');
            // Rows are numbered 1 to n in the statement's date order.
            qint32 no = 0;
            for (; !rs.eof(); rs.moveNext()) {
                ++no;
                modAdmin::DbConnection.execute(
                    QStringLiteral("INSERT INTO rptEnquiryStatus(No,Origin,Service,Client,Address,"
                                   "City,Requirment,Phone,Follow,Status,Action)VALUES(") +
                    QString::number(no) + comma + DateLiteralOrNull(rs.field(origin)) + comma +
                    data::Quote(rs.text(service)) + comma + data::Quote(rs.text(client)) + comma +
                    data::Quote(rs.text(address)) + comma + data::Quote(rs.text(city)) + comma +
                    data::Quote(rs.text(requirement)) + comma + data::Quote(rs.text(phone)) +
                    comma + DateLiteralOrNull(rs.field(follow)) + comma +
                    data::Quote(rs.text(status)) + comma + data::Quote(rs.text(action)) +
                    QStringLiteral(" )"));
            }
        }
        rs.close();
        // Committed before the report is pointed at the table, so the report reads the new rows.
        tx.commit();
    }

    const QString dateFormat = QStringLiteral("dd/MMM/yyyy");
    rptEnquiryStatus->setReportFileName(modAdmin::ProgramFolder() +
                                        QStringLiteral("/rptEnquiryStatus.rpt"));
    // The Filter parameter is the caption of the chosen option.
    rptEnquiryStatus->setParameter(QStringLiteral("Filter"),
                                   optOrigin->isChecked() ? optOrigin->text() : optFDate->text());
    // The C locale keeps the month abbreviation the same whatever the system language.
    rptEnquiryStatus->setParameter(QStringLiteral("From"),
                                   QLocale::c().toString(DateOf(mskFrom->text()), dateFormat));
    rptEnquiryStatus->setParameter(QStringLiteral("To"),
                                   QLocale::c().toString(DateOf(mskTo->text()), dateFormat));
    rptEnquiryStatus->setAction(1);
}

QPointer<frmViewHistory> frmEnquiryStatus::grdStatus_DblClick()
{
    QPointer<frmViewHistory> shown;
    ErrorReport(this, [this, &shown] {
        const int current = grdStatus->row();
        // The code comes from hidden column 0; a code of 0 opens nothing.
        const QString code = data::NumericText(grdStatus->textMatrix(current, 0));
        if (data::NumericValue(code) == 0)
            return;
        const QString client = data::NumericText(grdStatus->textMatrix(current, 3));
        // shown stays null unless the follow-up window is still open when ShowForFollowUp returns.
        shown = frmViewHistory::ShowForFollowUp(this, ui::ToLong(code), ui::ToLong(client));
    });
    return shown;
}
