/*
 * Lists the pending enquiries whose follow-up date falls on or before a chosen day, reading them
 * into a grid under a bold white heading that counts those due that day and those overdue.
 * showEvent does the first reading; after that, only ShowDueFollowUps reads again, and setToday
 * calls it once a reading has happened. ShowDueFollowUps runs FillList under ErrorReport. FillList
 * builds the statement, walks the recordset, refills the grid and the counts, and keeps the
 * enquiry that was current selected. Choosing a row opens the follow-up window for that enquiry
 * with a callback that reads the list again.
 */
#include "screens/session/DueFollowUps.h"

#include "app/ModAdmin.h"
#include "data/Recordset.h"
#include "data/SqlText.h"
#include "screens/enquiry/EnquirySave.h"
#include "screens/enquiry/GridCell.h"
#include "screens/enquiry/frmViewHistory.h"
#include "ui/Convert.h"
#include "ui/ErrorReport.h"
#include "ui/Grid.h"

#include <QHash>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Hidden: the enquiry's code.
const QString kGridFormat =
    QStringLiteral("code|<Follow Date|Days Overdue|Client          "
                   "              |Type          |Service         |%   |Amount   ");
// Added to the headings only for an administrator, so the format can change from one reading to
// the next.
const QString kSalesPersonColumn = QStringLiteral("|Sales Person        ");

// The result columns, in the order of the statement.
enum Field { Code, Follow, Name, Type, Service, Percent, Amount, SalesPerson };

bool IsAdministrator()
{
    // Only the exact role text "A" counts, since the comparison is case-sensitive.
    return modAdmin::CurrentRole == QLatin1String("A");
}

} // namespace

DueFollowUps::DueFollowUps(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fraDue"));
    lblDue = new QLabel(this);
    lblDue->setObjectName(QStringLiteral("lblDue"));
    QFont bold = lblDue->font();
    bold.setBold(true);
    lblDue->setFont(bold);
    QPalette pal = lblDue->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    lblDue->setPalette(pal);

    grdDue = new Grid(this);
    grdDue->setObjectName(QStringLiteral("grdDue"));
    grdDue->setFormatString(kGridFormat);
    grdDue->setColWidth(0, 0);
    // The grid is shown only after a reading that returns rows.
    grdDue->hide(); // until there is something to list

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 16);
    layout->addWidget(lblDue);
    layout->addWidget(grdDue, 1);
    // While the grid is hidden, this stretch takes its room, so the heading stays at the top.
    layout->addStretch(); // takes the room while the grid is hidden

    // A double-click or Enter on a row opens its follow-up.
    connect(grdDue, &Grid::rowChosen, this, &DueFollowUps::grdDue_RowChosen);
}

void DueFollowUps::setToday(const QDate& day)
{
    m_today = day;
    // Before the first reading, the day is only stored, and showEvent reads with it later.
    if (m_read)
        ShowDueFollowUps();
}

QDate DueFollowUps::today() const
{
    // The clock is asked at each call, so a list read again after midnight counts from the new
    // day.
    return m_today.isValid() ? m_today : QDate::currentDate();
}

// The selected columns must keep the order of the Field enum, so that exeName lands at
// SalesPerson. For example, with administrator false and user 7, no name column or executive table
// is added and the condition is "enqExeCode=7". Ordering by date ascending puts the
// longest-overdue rows first, with ties ordered by enquiry code.
QString DueFollowUps::Statement(bool administrator, qint32 user, const QDate& today)
{
    QString sql = QStringLiteral("SELECT ER.enqCode,ES.enqFollDate,cltName,enqType,"
                                 "enqService,ES.enqPercentage,ES.enqAmount");
    if (administrator)
        sql += QStringLiteral(",exeName");
    sql += QStringLiteral(" FROM trnEnquiryRegister ER,trnEnquiryStatus ES,mstClient CL");
    if (administrator)
        sql += QStringLiteral(",mstExecutive");
    sql += QStringLiteral(" WHERE enqKey='F' AND enqStatus='Pending' AND ER.enqCode=ES.enqCode "
                          "AND ER.enqCltCode=CL.cltCode AND ");
    sql += administrator ? QStringLiteral("enqExeCode=exeCode")
                         : QStringLiteral("enqExeCode=") + QString::number(user);
    sql += QStringLiteral(" AND ES.enqFollDate<=") + EnquiryDateLiteral(today) +
           QStringLiteral(" ORDER BY ES.enqFollDate,ES.enqCode");
    return sql;
}

void DueFollowUps::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Later showings keep the list that was already read.
    if (m_read)
        return;
    ShowDueFollowUps();
    // Enter on the first row opens it at once.
    if (grdDue->isVisible())
        grdDue->setFocus();
}

void DueFollowUps::ShowDueFollowUps()
{
    // This is set before reading, so a failed first reading is not tried again on the next
    // showing.
    m_read = true;
    if (!ErrorReport(this, [this] { FillList(); })) {
        // After a failure, the grid is emptied and hidden so that no old rows stay on screen. The
        // counts keep their last values.
        grdDue->setRows(1);
        grdDue->hide();
        lblDue->setText(QStringLiteral("The follow-ups due could not be read."));
    }
}

void DueFollowUps::FillList()
{
    const bool admin = IsAdministrator();
    const QDate day = today();
    const QString format = admin ? kGridFormat + kSalesPersonColumn : kGridFormat;

    // The enquiry of the current row, to keep it current.
    const int current = grdDue->row();
    // Row 0 is the heading, so only a row above 0 has an enquiry.
    const QString currentCode = current > 0 ? grdDue->textMatrix(current, 0) : QString();

    QStringList rows;
    int dueToday = 0;
    int overdue = 0;
    {
        data::Recordset rs(Statement(admin, modAdmin::CurrentExeCode, day), modAdmin::DbConnection);
        GridRowText row(rs);
        rows.reserve(grdDue->rows());
        for (; !rs.eof(); rs.moveNext()) {
            // For example, a follow-up date three days before the day gives 3, which counts as
            // overdue. A date on the day itself gives 0, which counts as due today.
            const qint64 late = StoredDate(rs, Follow).daysTo(day);
            ++(late > 0 ? overdue : dueToday);
            // The number goes into the Days Overdue column, between Follow Date and Client. The
            // cells must follow the order of the headings.
            row.cell(Code).cell(Follow).number(late).cell(Name).cell(Type).cell(Service);
            row.cell(Percent).cell(Amount);
            if (admin)
                row.cell(SalesPerson);
            rows << row.take();
        }
        rs.close();
    }

    // The format is set only when it changes, and the code column is hidden again each time it is.
    if (grdDue->formatString() != format) {
        grdDue->setFormatString(format);
        grdDue->setColWidth(0, 0);
    }
    // Only the heading row is left before the new rows are added.
    grdDue->setRows(1);
    grdDue->addItems(rows);
    m_dueToday = dueToday;
    m_overdue = overdue;
    ShowCounts();
    grdDue->setVisible(!rows.isEmpty());
    if (rows.isEmpty())
        return;

    int again = 0;
    if (!currentCode.isEmpty())
        for (int r = 1; r < grdDue->rows() && again == 0; ++r)
            if (grdDue->textMatrix(r, 0) == currentCode)
                again = r;
    if (again == 0) // gone: the row that took its place
        again = qBound(1, current, grdDue->rows() - 1);
    grdDue->setRow(again);
}

void DueFollowUps::ShowCounts()
{
    if (m_dueToday + m_overdue == 0)
        lblDue->setText(QStringLiteral("No follow-ups due today."));
    else
        lblDue->setText(
            QStringLiteral("Follow-ups due: %1 today, %2 overdue").arg(m_dueToday).arg(m_overdue));
}

QPointer<frmViewHistory> DueFollowUps::grdDue_RowChosen()
{
    QPointer<frmViewHistory> shown;
    ErrorReport(this, [this, &shown] {
        const int current = grdDue->row();
        // The heading or an empty row gives a code of 0, and nothing opens.
        const QString code = data::NumericText(grdDue->textMatrix(current, 0));
        if (data::NumericValue(code) == 0)
            return;
        qint32 client = 0;
        {
            data::Recordset rs(
                QStringLiteral("SELECT enqCltCode FROM trnEnquiryRegister WHERE enqCode=") + code,
                modAdmin::DbConnection);
            // With no register row, the client stays 0.
            if (!rs.eof())
                client = ui::ToLong(rs.field(0));
        }
        // Recorded follow-ups leave the list as soon as the window closes.
        shown = frmViewHistory::ShowForFollowUp(this, ui::ToLong(code), client,
                                                [this] { ShowDueFollowUps(); });
    });
    return shown;
}
