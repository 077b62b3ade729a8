/*
 * Compares a sales person's monthly targets with the amounts closed on their enquiries as a
 * two-column bar chart, either for every month of the current year or for one month. A click on OK
 * checks that a month and a sales person are chosen. FillTargetVsActuals then empties the scratch
 * table rptTarget and writes one row per month, and DrawTargetVsActuals reads that table back into
 * the chart. The fill must run first, because the draw shows only what the table holds. The year
 * comes from the hidden year field, which is set to today's year on load.
 */
#include "screens/analysis/frmTargetVSAcheived.h"

#include "app/CurrentDate.h"
#include "app/ModAdmin.h"
#include "data/Connection.h"
#include "data/Recordset.h"
#include "data/SqlText.h"
#include "screens/analysis/ChartRefill.h"
#include "ui/Chart.h"
#include "ui/ComboBox.h"
#include "ui/ErrorReport.h"
#include "ui/MonthNames.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The labels of the months under their bars in the all-months chart.
const QString Title = QStringLiteral("Target V/S Actuals for ");

// A sum or a target as a plain decimal number; none is 0.
QString NumberOrZero(const QVariant& value)
{
    // A null comes from SUM over no matching rows or from an empty target field; writing it as 0
    // keeps a number in its place in the INSERT built from this text.
    return value.isNull() ? QStringLiteral("0") : data::FieldText(value);
}

} // namespace

frmTargetVSAcheived::frmTargetVSAcheived(QWidget* parent)
    : ui::Window(parent, "frmTargetVSAcheived", QStringLiteral("TARGET V/S ACHEIVED"))
{
    CreateControls();
}

void frmTargetVSAcheived::CreateControls()
{
    cboExecutive = make<ComboBox>(this, "cboExecutive");
    cboExecutive->setMinimumWidth(220);
    cboMonth = make<ComboBox>(this, "cboMonth");
    cboMonth->addItem(QStringLiteral("<ALL>"));
    // The <ALL> entry carries 0 and each month carries its number, 1 to 12; AllMonths and the fill
    // read these values, not the list positions.
    cboMonth->setItemData(cboMonth->newIndex(), 0);
    for (int m = 1; m <= 12; ++m) {
        cboMonth->addItem(ui::MonthNames().at(m - 1));
        cboMonth->setItemData(cboMonth->newIndex(), m);
    }
    cboMonth->setFixedWidth(cboMonth->sizeHint().width());
    // The year compared is always the current one: kept, but not shown.
    txtYear = textField(this, "txtYear", 4);
    cmdOK = make<QPushButton>(this, "cmdOK", QStringLiteral("&OK"));
    cmdClose = make<QPushButton>(this, "cmdClose", QStringLiteral("&Close"));

    chtTarget = make<Chart>(this, "chtTarget");
    // Two data columns, target and actual, so each row is one pair of bars.
    chtTarget->setChartType(Chart::Bar2d);
    chtTarget->setColumnCount(2);
    chtTarget->setRowCount(1);
    chtTarget->setMinimumSize(780, 420);

    auto* choice = new QWidget(this);
    ui::Form form(choice);
    lblExecutive = form.row("lblExecutive", QStringLiteral("Executive"), cboExecutive);
    lblMonth = form.row("lblMonth", QStringLiteral("Month"), cboMonth);
    Label1 = form.row("Label1", QStringLiteral("Year"), txtYear);
    // The year row is built like the others so that its label and field exist, then both are
    // hidden; the fill still reads the year from the field.
    Label1->hide();
    txtYear->hide();
    form.grid()->setContentsMargins(0, 0, 0, 0);

    auto* top = new QHBoxLayout;
    top->addWidget(choice, 0, Qt::AlignTop);
    top->addStretch(1);
    auto* buttons = new QVBoxLayout;
    buttons->addLayout(ui::ButtonRow({cmdOK, cmdClose}));
    buttons->addStretch(1);
    top->addLayout(buttons);

    auto* window = new QVBoxLayout(this);
    window->setContentsMargins(10, 10, 10, 10);
    window->addLayout(top);
    window->addWidget(chtTarget, 1);

    ui::TabOrder({cboExecutive, cboMonth, cmdOK, cmdClose});

    connect(cmdOK, &QPushButton::clicked, this, &frmTargetVSAcheived::cmdOK_Click);
    setCloseButton(cmdClose);
}

void frmTargetVSAcheived::Form_Load()
{
    ErrorReport(this, [this] {
        // Index 0 is <ALL>, so the chart covers the whole year until a single month is picked.
        cboMonth->setListIndex(0);
        // Sales persons with role A are left out of the choice.
        modAdmin::FillCombo(
            cboExecutive,
            QStringLiteral("SELECT exeCode,exeName FROM mstExecutive WHERE exeRole <>'A'"));
        // The four-digit year, which the fill puts into both statements as it stands.
        txtYear->setText(modAdmin::Today().toString(QStringLiteral("yyyy")));
    });
    cboExecutive->setFocus(Qt::OtherFocusReason);
}

bool frmTargetVSAcheived::AllMonths() const
{
    // True only for the <ALL> entry, whose item data is 0.
    return cboMonth->itemData(cboMonth->listIndex()) == 0;
}

void frmTargetVSAcheived::cmdOK_Click()
{
    // Both lists are checked before anything is deleted, so a refused click leaves the scratch
    // table and the chart as they were.
    if (cboMonth->listIndex() < 0) {
        refuse(QStringLiteral("Select a Month!"), cboMonth);
        return;
    }
    if (cboExecutive->listIndex() < 0) {
        refuse(QStringLiteral("Select Executive!"), cboExecutive);
        return;
    }
    // The fill runs before the draw because the draw only reads the rows the fill has just
    // written.
    RefillAndDraw(this, [this] {
        FillTargetVsActuals();
        DrawTargetVsActuals();
    });
}

void frmTargetVSAcheived::FillTargetVsActuals()
{
    const QString exeCode = QString::number(cboExecutive->itemData(cboExecutive->listIndex()));
    const QString year = data::NumericText(txtYear->text());
    // Emptied first, so the draw sees only the rows of this run.
    modAdmin::DbConnection.execute(QStringLiteral("DELETE FROM rptTarget"));
    // Example: <ALL> gives months 1 to 12 and twelve inserted rows; March, with item data 3, gives
    // first = last = 3 and one row.
    const int first = AllMonths() ? 1 : cboMonth->itemData(cboMonth->listIndex());
    const int last = AllMonths() ? 12 : first;
    for (int i = first; i <= last; ++i) {
        const QString month = QString::number(i);
        // The target of the month in the year compared.
        data::Recordset target(QStringLiteral("SELECT trTarget FROM trnTarget WHERE exeCode=") +
                                   exeCode + QStringLiteral(" AND trMonth=") + month +
                                   QStringLiteral(" AND trYear=") + year,
                               modAdmin::DbConnection);
        // A month without a target row counts as a target of 0.
        const QString targetAmount =
            target.eof() ? QStringLiteral("0") : NumberOrZero(target.field(0));
        // Closed on the enquiries registered in that month of that year.
        data::Recordset closed(
            QStringLiteral("SELECT SUM(ES.enqAmount)AS Amount FROM trnEnquiryRegister "
                           "ER,trnEnquiryStatus ES WHERE ER.enqCode=ES.enqCode AND "
                           "ER.enqExeCode=") +
                exeCode + QStringLiteral(" AND enqStatus='Closed' AND MONTH(ER.enqDate)=") + month +
                QStringLiteral(" AND YEAR(ER.enqDate)=") + year,
            modAdmin::DbConnection);
        // The actual is the sum over enquiries of this sales person in the Closed status whose
        // registration date falls in the month and year.
        const QString closedAmount =
            closed.eof() ? QStringLiteral("0") : NumberOrZero(closed.field(0));
        modAdmin::DbConnection.execute(
            QStringLiteral("INSERT INTO rptTarget(Month,ExeCode,Traget,Actuals)VALUES(") + month +
            QLatin1Char(',') + exeCode + QLatin1Char(',') + targetAmount + QLatin1Char(',') +
            closedAmount + QLatin1Char(')'));
        target.close();
        closed.close();
    }
}

void frmTargetVSAcheived::DrawTargetVsActuals()
{
    const QString name = cboExecutive->list(cboExecutive->listIndex());
    data::Recordset rs(QStringLiteral("SELECT * FROM rptTarget "), modAdmin::DbConnection);
    if (AllMonths()) {
        // Twelve rows, one per month, start with an empty label and no values, so a month missing
        // from the table stays blank in its place.
        QList<QVariantList> rows(12, QVariantList{QString(), QVariant(), QVariant()});
        for (; !rs.eof(); rs.moveNext()) {
            const int m = int(rs.field(QStringLiteral("Month")).toLongLong());
            // A month number outside 1 to 12 would index past the list, so that row is passed
            // over.
            if (m < 1 || m > 12)
                continue;
            // Month m goes to position m - 1, so the bars keep calendar order whatever order the
            // table returns.
            rows[m - 1] = {ui::ChartMonthLabels().at(m - 1),
                           rs.field(QStringLiteral("Traget")).toDouble(),
                           rs.field(QStringLiteral("Actuals")).toDouble()};
        }
        chtTarget->setChartData(rows);
        chtTarget->setColumn(1);
        chtTarget->setColumnLabel(QStringLiteral("Target"));
        chtTarget->setColumn(2);
        chtTarget->setColumnLabel(QStringLiteral("Actuals"));
        chtTarget->setTitleText(Title + name);
        chtTarget->refresh();
        chtTarget->setShowLegend(true);
    } else if (!rs.eof()) {
        chtTarget->refresh();
        chtTarget->setRowCount(1);
        chtTarget->setRow(1);
        chtTarget->setRowLabel(cboMonth->list(cboMonth->listIndex()));
        chtTarget->setColumn(1);
        chtTarget->setColumnLabel(QStringLiteral("Target"));
        chtTarget->setData(rs.field(QStringLiteral("Traget")).toDouble());
        chtTarget->setColumn(2);
        chtTarget->setColumnLabel(QStringLiteral("Acheived"));
        chtTarget->setData(rs.field(QStringLiteral("Actuals")).toDouble());
        chtTarget->setTitleText(Title + name);
        chtTarget->setShowLegend(true);
    }
    rs.close();
}
