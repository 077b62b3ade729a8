/*
 * Builds a monthly bar chart of one sales person's enquiry statuses. Form_Load fills the
 * sales-person list, and cmdOK_Click checks that one is chosen, then runs FillExecutiveGraph and
 * DrawExecutiveGraph inside RefillAndDraw. The fill step empties rptGraph and writes one row per
 * month that has a Pending count. The draw step reads those rows back into a twelve-row,
 * three-column chart. The two steps share only the rptGraph table, so the draw must follow the
 * fill of the same run.
 */
#include "screens/analysis/frmGraphExecutive.h"

#include "app/ModAdmin.h"
#include "data/Recordset.h"
#include "data/SqlText.h"
#include "screens/analysis/ChartRefill.h"
#include "ui/Chart.h"
#include "ui/ComboBox.h"
#include "ui/ErrorReport.h"
#include "ui/MonthNames.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmGraphExecutive::frmGraphExecutive(QWidget* parent)
    : ui::Window(parent, "frmGraphExecutive", QStringLiteral("Executive Wise Analysis"))
{
    CreateControls();
}

void frmGraphExecutive::CreateControls()
{
    shpExe = make<QFrame>(this, "shpExe");
    shpExe->setFrameShape(QFrame::StyledPanel);
    shpExe->setFrameShadow(QFrame::Raised);
    cboExecutive = make<ComboBox>(shpExe, "cboExecutive");
    cboExecutive->setMinimumWidth(220);
    cmdOK = make<QPushButton>(shpExe, "cmdOK", QStringLiteral("&OK"));
    cmdClose = make<QPushButton>(shpExe, "cmdClose", QStringLiteral("&Close"));
    lblExecutive = make<QLabel>(shpExe, "lblExecutive", QStringLiteral("&Executive"));
    lblExecutive->setBuddy(cboExecutive);
    auto* bar = new QHBoxLayout(shpExe);
    bar->addWidget(lblExecutive);
    bar->addWidget(cboExecutive, 1);
    bar->addSpacing(12);
    bar->addLayout(ui::ButtonRow({cmdOK, cmdClose}));

    chtExecutive = make<Chart>(this, "chtExecutive");
    chtExecutive->setChartType(Chart::Bar2d);
    // Three columns and twelve rows match the table that DrawExecutiveGraph hands over: one row
    // per month and one column per status.
    chtExecutive->setColumnCount(3);
    chtExecutive->setRowCount(12);
    chtExecutive->setAxisTitles(QStringLiteral("Month"), QStringLiteral("Enquiry"));

    auto* main = new QVBoxLayout(this);
    main->addWidget(shpExe);
    main->addWidget(chtExecutive, 1);
    resize(860, 560);

    ui::TabOrder({cboExecutive, cmdOK, cmdClose});
    connect(cmdOK, &QPushButton::clicked, this, &frmGraphExecutive::cmdOK_Click);
    setCloseButton(cmdClose);
}

void frmGraphExecutive::Form_Load()
{
    ErrorReport(this, [this] {
        modAdmin::FillCombo(cboExecutive,
                            QStringLiteral("SELECT exeCode,exeName FROM mstExecutive WHERE exeRole "
                                           "<>'A'"));
        // With the first sales person selected, OK can be pressed at once. With no rows nothing is
        // selected, and cmdOK_Click refuses.
        if (cboExecutive->listCount() > 0)
            cboExecutive->setListIndex(0);
    });
    cboExecutive->setFocus(Qt::OtherFocusReason);
}

void frmGraphExecutive::cmdOK_Click()
{
    // A negative index means no sales person is chosen, so nothing is queried.
    if (cboExecutive->listIndex() < 0) {
        refuse(QStringLiteral("Please Select Executive!"), cboExecutive);
        return;
    }
    RefillAndDraw(this, [this] {
        FillExecutiveGraph();
        DrawExecutiveGraph();
    });
}

void frmGraphExecutive::FillExecutiveGraph()
{
    // The item data is the code the list was filled with, and it goes into every statement below
    // as a bare number.
    const QString code = QString::number(cboExecutive->itemData(cboExecutive->listIndex()));
    const QString name = cboExecutive->currentText();
    data::Connection& db = modAdmin::DbConnection;
    // The scratch table is emptied first, so only this run's months are left for
    // DrawExecutiveGraph.
    db.execute(QStringLiteral("DELETE FROM rptGraph"));
    // Counts the status records with the given status whose enquiry was registered in that
    // calendar month, of any year, and belongs to this sales person. Every status record counts,
    // not only the current one. No row gives a null string, which the loop reads as no value.
    const auto count = [&](int month, const char* status) {
        data::Recordset rs(
            QStringLiteral("SELECT COUNT(ES.enqStatus) AS StatusNo FROM trnEnquiryStatus "
                           "ES,trnEnquiryRegister ER ") +
                QStringLiteral("WHERE MONTH(enqDate)=") + QString::number(month) +
                QStringLiteral(" AND ES.enqCode=ER.enqCode") + QStringLiteral(" AND enqStatus='") +
                QLatin1String(status) + QStringLiteral("' AND ER.enqExeCode=") + code,
            db);
        return rs.eof() ? QString() : data::FieldText(rs.field(QStringLiteral("StatusNo")));
    };
    // Months are stored as text, e.g. month 3 is written as Month '3', which DrawExecutiveGraph
    // turns back into row index 2.
    for (int i = 1; i <= 12; ++i) {
        const QString month = QString::number(i);
        const QString pending = count(i, "Pending");
        // Only the Pending count inserts a month's row. The Dropped and Closed counts then update
        // that row by its Month, so a month without a Pending row gets no Dropped or Closed value
        // either.
        if (!pending.isNull())
            db.execute(QStringLiteral("INSERT INTO rptGraph(Name,exeCode,Pending,Month)VALUES(") +
                       data::Quote(name) + QStringLiteral(",") + code + QStringLiteral(",") +
                       pending + QStringLiteral(",'") + month + QStringLiteral("')"));
        const QString dropped = count(i, "Dropped");
        if (!dropped.isNull())
            db.execute(QStringLiteral("UPDATE rptGraph SET Dropped=") + dropped +
                       QStringLiteral(" WHERE Month='") + month + QStringLiteral("'"));
        const QString closed = count(i, "Closed");
        if (!closed.isNull())
            db.execute(QStringLiteral("UPDATE rptGraph SET Closed=") + closed +
                       QStringLiteral(" WHERE Month='") + month + QStringLiteral("'"));
    }
}

void frmGraphExecutive::DrawExecutiveGraph()
{
    // Twelve rows of a label and three counts, Pending, Closed, Dropped.
    QList<QVariantList> table(12, QVariantList{QString(), QVariant(), QVariant(), QVariant()});
    data::Recordset rs(QStringLiteral("SELECT * FROM rptGraph "), modAdmin::DbConnection,
                       data::CursorType::Dynamic, data::LockType::Optimistic);
    // Rows whose Month is outside 1 to 12 are skipped, and a month with no row keeps its empty
    // label and empty counts.
    for (; !rs.eof(); rs.moveNext()) {
        const int m = int(data::NumericValue(rs.text(QStringLiteral("Month"))));
        if (m < 1 || m > 12)
            continue;
        // The values go in the order of the column labels set below (Pending, Closed, Dropped),
        // although the fill writes them as Pending, Dropped, Closed.
        table[m - 1] = {ui::ChartMonthLabels()[m - 1], rs.field(QStringLiteral("Pending")),
                        rs.field(QStringLiteral("Closed")), rs.field(QStringLiteral("Dropped"))};
    }
    rs.close();
    chtExecutive->setChartData(table);
    const QStringList columns{QStringLiteral("Pending"), QStringLiteral("Closed"),
                              QStringLiteral("Dropped")};
    // Chart columns are numbered from 1, so column c takes columns[c - 1].
    for (int c = 1; c <= 3; ++c) {
        chtExecutive->setColumn(c);
        chtExecutive->setColumnLabel(columns[c - 1]);
    }
    chtExecutive->setTitleText(QStringLiteral("Enquiry Analysis for ") +
                               cboExecutive->currentText());
    chtExecutive->refresh();
    chtExecutive->setShowLegend(true);
}
