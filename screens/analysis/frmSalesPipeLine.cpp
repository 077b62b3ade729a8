/*
 * Charts one month's open business in four probability bands, for the chosen sales person or for
 * the whole firm, as strPipeLineMode selects. cmdOK_Click checks both lists and, inside
 * RefillAndDraw, calls the fill and draw pair for the mode. The fill empties rptSalesPipeLine and
 * writes one row per band with its count and amount text, and the draw sets one bar per row read
 * back. ShowForecast then queries the status tables directly for the month's open amount and its
 * weighted value. Fill and draw share only rptSalesPipeLine, so the draw must follow the fill of
 * the same run.
 */
#include "screens/analysis/frmSalesPipeLine.h"

#include "app/ModAdmin.h"
#include "app/Modes.h"
#include "data/Recordset.h"
#include "data/SqlText.h"
#include "screens/analysis/ChartRefill.h"
#include "ui/Chart.h"
#include "ui/ComboBox.h"
#include "ui/ErrorReport.h"
#include "ui/KeyFilters.h"
#include "ui/MonthNames.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>

namespace {

// Only the current status record of an enquiry counts: each open enquiry
// once, with its latest probability and amount; enquiries closed or
// dropped since are not open business.
const QString kCount1 = QStringLiteral(
    "SELECT COUNT(ES.enqPercentage) AS Probables FROM trnEnquiryStatus ES,trnEnquiryRegister ER  "
    "WHERE ES.enqCode=ER.enqCode AND ES.enqStatus='Pending' AND ES.enqKey='F' AND enqExeCode=");
// kCount2 and kCount3 end in the month condition, for the firm mode, where the scope appended is
// only the month number.
const QString kCount2 = QStringLiteral(
    "SELECT COUNT(ES.enqPercentage) AS Probables FROM trnEnquiryStatus ES,trnEnquiryRegister ER  "
    "WHERE ES.enqCode=ER.enqCode AND ES.enqStatus='Pending' AND ES.enqKey='F' AND "
    "MONTH(ER.enqDate)=");
const QString kCount3 = QStringLiteral(
    "SELECT COUNT(ES.enqPercentage) AS Probables FROM trnEnquiryStatus ES,trnEnquiryRegister ER  "
    "WHERE ES.enqCode=ER.enqCode AND ES.enqStatus='Pending' AND ES.enqKey='F'  AND "
    "MONTH(ER.enqDate)=");
// kSum1 to kSum3 end in enqExeCode= for the sales-person mode, and kSum4 to kSum6 end in the month
// condition for the firm mode.
const QString kSum1 = QStringLiteral(
    "SELECT SUM(ES.enqAmount) AS Amount FROM trnEnquiryStatus ES,trnEnquiryRegister ER  WHERE "
    "ES.enqCode=ER.enqCode AND ES.enqStatus='Pending' AND ES.enqKey='F' AND enqExeCode=");
const QString kSum2 = QStringLiteral(
    "SELECT sum(ES.enqAmount) AS Amount FROM trnEnquiryStatus ES,trnEnquiryRegister ER  WHERE "
    "ES.enqCode=ER.enqCode AND ES.enqStatus='Pending' AND ES.enqKey='F' AND enqExeCode=");
const QString kSum3 = QStringLiteral(
    "SELECT sum(ES.enqamount) AS Amount FROM trnEnquiryStatus ES,trnEnquiryRegister ER  WHERE "
    "ES.enqCode=ER.enqCode AND ES.enqStatus='Pending' AND ES.enqKey='F' AND enqExeCode=");
const QString kSum4 = QStringLiteral(
    "SELECT sum(ES.enqamount) AS amount FROM trnEnquiryStatus ES,trnEnquiryRegister ER  WHERE "
    "ES.enqCode=ER.enqCode AND ES.enqStatus='Pending' AND ES.enqKey='F' AND MONTH(ER.enqDate)=");
const QString kSum5 = QStringLiteral(
    "SELECT sum(ES.enqamount) AS Amount FROM trnEnquiryStatus ES,trnEnquiryRegister ER  WHERE "
    "ES.enqCode=ER.enqCode AND ES.enqStatus='Pending' AND ES.enqKey='F'  AND "
    "MONTH(ER.enqDate)=");
const QString kSum6 = QStringLiteral(
    "SELECT sum(ES.enqamount) AS Amount FROM trnEnquiryStatus ES,trnEnquiryRegister ER  WHERE "
    "ES.enqCode=ER.enqCode AND ES.enqStatus='Pending' AND ES.enqKey='F' AND MONTH(ER.enqDate)=");

// A probability band: its condition, the start of its Range text, and the
// count and sum statements of each mode.
struct Band {
    // The condition is appended after the scope and limits ES.enqPercentage to the band.
    const char* condition;
    // The label opens the quoted Range value with a comma and a quote, and FillPipeLine closes it
    // after the amount with ]', so a band reads like 80-60 [amount].
    const char* label;
    const QString& executiveCount;
    const QString& executiveSum;
    const QString& firmCount;
    const QString& firmSum;
};

// Band order sets both the order of the rows inserted into rptSalesPipeLine and, through b == 0,
// the point at which the table is emptied.
const std::array<Band, 4> kBands{{
    {" AND ES.enqPercentage BETWEEN 100 AND 80", ",'100-80  [", kCount1, kSum1, kCount2, kSum4},
    {" AND ES.enqPercentage BETWEEN 79 AND 60", ",'80-60   [", kCount1, kSum2, kCount3, kSum5},
    {" AND ES.enqPercentage BETWEEN 59 AND 30", ",'60-30   [", kCount1, kSum2, kCount2, kSum6},
    {" AND ES.enqPercentage BETWEEN 29 AND 0", ",'30-0    [", kCount1, kSum3, kCount2, kSum4},
}};

QString Money(const QVariant& value)
{
    // English locale with two decimals and group separators, e.g. 1234.5 gives "1,234.50". A null
    // value reads as 0 and gives "0.00".
    return QLocale(QLocale::English).toString(value.toDouble(), 'f', 2);
}

} // namespace

frmSalesPipeLine::frmSalesPipeLine(QWidget* parent)
    : ui::Window(parent, "frmSalesPipeLine", QStringLiteral("Sales Pipeline"))
{
    CreateControls();
}

void frmSalesPipeLine::CreateControls()
{
    fraCbo = make<QGroupBox>(this, "fraCbo");
    cboMonth = make<ComboBox>(fraCbo, "cboMonth");
    for (int m = 0; m < 12; ++m) {
        cboMonth->addItem(ui::MonthNames().at(m));
        // Item data is the month number, 1 for the first name up to 12, and monthNumber puts it
        // into the SQL.
        cboMonth->setItemData(cboMonth->newIndex(), m + 1);
    }
    cboExecutive = make<ComboBox>(fraCbo, "cboExecutive");
    cboExecutive->setMinimumWidth(220);
    ui::Form form(fraCbo);
    lblMonth = form.row("lblMonth", QStringLiteral("&Month"), cboMonth);
    lblExecutive = form.row("lblExecutive", QStringLiteral("Sales Person"), cboExecutive);
    form.keepRowsTogether();

    cmdOK = make<QPushButton>(this, "cmdOK", QStringLiteral("&OK"));
    cmdClose = make<QPushButton>(this, "cmdClose", QStringLiteral("&Close"));

    chtSales = make<Chart>(this, "chtSales");
    chtSales->setChartType(Chart::Bar2d);
    chtSales->setColumnCount(1);
    chtSales->setColumnLabel(QStringLiteral("Enquiries"));
    chtSales->setRowCount(4);
    chtSales->setAxisTitles(QStringLiteral("Probability % [Amount]"), QStringLiteral("Enquiry"));

    lblForecast = make<QLabel>(this, "lblForecast");
    lblForecast->setAlignment(Qt::AlignCenter);
    lblForecast->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = lblForecast->font();
    bold.setBold(true);
    lblForecast->setFont(bold);

    auto* top = new QHBoxLayout;
    top->addWidget(fraCbo, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addStretch(1);
    buttons->addLayout(ui::ButtonRow({cmdOK, cmdClose}));
    top->addLayout(buttons);

    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(chtSales, 1);
    main->addWidget(lblForecast);
    resize(760, 560);

    ui::TabOrder({cboMonth, cboExecutive, cmdOK, cmdClose});
    AttachEnterAdvance(cboMonth, cboExecutive);
    AttachEnterAdvance(cboExecutive, cmdOK);
    connect(cmdOK, &QPushButton::clicked, this, &frmSalesPipeLine::cmdOK_Click);
    setCloseButton(cmdClose);
}

void frmSalesPipeLine::Form_Load()
{
    ErrorReport(this, [this] {
        modAdmin::FillCombo(cboExecutive,
                            QStringLiteral("SELECT exeCode,exeName FROM mstExecutive WHERE exeRole "
                                           "<>'A'"));
        // In firm mode the sales-person row is hidden, but the list is still filled and set,
        // because cmdOK_Click checks its index in both modes.
        if (strPipeLineMode == Mode::Firm) {
            cboExecutive->hide();
            lblExecutive->hide();
        }
        cboMonth->setListIndex(0);
        if (cboExecutive->listCount() > 0)
            cboExecutive->setListIndex(0);
    });
    cboMonth->setFocus(Qt::OtherFocusReason);
}

QString frmSalesPipeLine::monthNumber() const
{
    return QString::number(cboMonth->itemData(cboMonth->listIndex()));
}

QString frmSalesPipeLine::executiveCode() const
{
    return QString::number(cboExecutive->itemData(cboExecutive->listIndex()));
}

void frmSalesPipeLine::cmdOK_Click()
{
    if (cboMonth->listIndex() < 0) {
        refuse(QStringLiteral("Please Select Month!"), cboMonth);
        return;
    }
    if (cboExecutive->listIndex() < 0) {
        refuse(QStringLiteral("Please Select Executive!"), cboExecutive);
        return;
    }
    RefillAndDraw(this, [this] {
        // Any other mode fills and draws nothing.
        if (strPipeLineMode == Mode::ExecutiveWise) {
            FillExecutivePipeLine();
            DrawExecutivePipeLine();
        } else if (strPipeLineMode == Mode::Firm) {
            FillFirmPipeLine();
            DrawFirmPipeLine();
        }
    });
}

void frmSalesPipeLine::FillExecutivePipeLine()
{
    FillPipeLine(true);
}

void frmSalesPipeLine::FillFirmPipeLine()
{
    FillPipeLine(false);
}

void frmSalesPipeLine::FillPipeLine(bool executiveWise)
{
    const QString month = monthNumber();
    // Sales-person statements end in enqExeCode=, so the scope carries the code and then the
    // month; e.g. code 7 and month 3 give "7 AND MONTH(ER.enqDate)=3". Firm statements end in the
    // month condition, so the scope there is just "3".
    const QString scope =
        executiveWise ? executiveCode() + QStringLiteral(" AND MONTH(ER.enqDate)=") + month : month;
    // The No column holds the sales-person code in one mode and the month number in the other.
    const QString no = executiveWise ? executiveCode() : month;
    for (size_t b = 0; b < kBands.size(); ++b) {
        const Band& band = kBands[b];
        const QString condition = QLatin1String(band.condition);
        data::Recordset count((executiveWise ? band.executiveCount : band.firmCount) + scope +
                                  condition,
                              modAdmin::DbConnection);
        data::Recordset sum((executiveWise ? band.executiveSum : band.firmSum) + scope + condition,
                            modAdmin::DbConnection);
        // The old rows are deleted during the first band, before any insert, so the table holds
        // only this run's bands.
        if (b == 0)
            modAdmin::DbConnection.execute(QStringLiteral("DELETE FROM rptSalesPipeLine"));
        // E.g. code 7, month 3, an amount of 1500 and a count of 4 give VALUES(7,3,'80-60
        // [1500]',4 ). The amount goes in as the field's text.
        if (!count.eof())
            modAdmin::DbConnection.execute(
                QStringLiteral("INSERT INTO rptSalesPipeLine(No,Month,Range,Total)VALUES(") + no +
                QStringLiteral(",") + month + QLatin1String(band.label) +
                sum.text(QStringLiteral("Amount")) + QStringLiteral("]',") +
                data::FieldText(count.field(QStringLiteral("Probables"))) + QStringLiteral(" )"));
    }
}

void frmSalesPipeLine::DrawExecutivePipeLine()
{
    DrawPipeLine(QStringLiteral("Sales PipeLine of ") + cboExecutive->currentText() +
                 QStringLiteral(" for the Month - ") + cboMonth->currentText());
    ShowForecast(true);
}

void frmSalesPipeLine::DrawFirmPipeLine()
{
    DrawPipeLine(QStringLiteral("Sales PipeLine for the Month of - ") + cboMonth->currentText());
    ShowForecast(false);
}

void frmSalesPipeLine::DrawPipeLine(const QString& title)
{
    data::Recordset rows(QStringLiteral("SELECT COUNT(No) AS RowCount FROM rptSalesPipeLine"),
                         modAdmin::DbConnection);
    data::Recordset bands(QStringLiteral("SELECT * FROM rptSalesPipeLine"), modAdmin::DbConnection);
    // The row count comes from the table, so the chart has one bar for each band row written, up
    // to four.
    chtSales->setRowCount(rows.field(QStringLiteral("RowCount")).toInt());
    // Chart rows are numbered from 1, in the order the rows are read.
    for (int row = 1; !bands.eof(); bands.moveNext(), ++row) {
        chtSales->setRow(row);
        chtSales->setRowLabel(bands.text(QStringLiteral("Range")));
        const double total = bands.field(QStringLiteral("Total")).toDouble();
        // A negative total is drawn as zero.
        chtSales->setData(total > 0 ? total : 0);
    }
    chtSales->setTitleText(title);
}

void frmSalesPipeLine::ShowForecast(bool executiveWise)
{
    // Every open enquiry of the month in the scope, once, with its current
    // amount and probability.
    QString sql = QStringLiteral(
        "SELECT SUM(ES.enqAmount) AS Amount, SUM(ES.enqAmount*ES.enqPercentage/100.0) AS Weighted "
        "FROM trnEnquiryStatus ES,trnEnquiryRegister ER WHERE ES.enqCode=ER.enqCode AND "
        "ES.enqStatus='Pending' AND ES.enqKey='F' AND MONTH(ER.enqDate)=");
    sql += monthNumber();
    // Firm mode leaves out the sales-person condition, so the month covers every sales person.
    if (executiveWise)
        sql += QStringLiteral(" AND enqExeCode=") + executiveCode();
    data::Recordset rs(sql, modAdmin::DbConnection);
    // Weighted is each amount times its probability, e.g. 1000 at 60 and 500 at 20 give Amount
    // 1500 and Weighted 700. Dividing by 100.0 keeps the percentage from being cut by whole-number
    // division.
    lblForecast->setText(QStringLiteral("Open amount: %1      Weighted value: %2")
                             .arg(Money(rs.field(QStringLiteral("Amount"))),
                                  Money(rs.field(QStringLiteral("Weighted")))));
}
