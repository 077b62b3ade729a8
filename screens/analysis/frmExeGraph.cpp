/*
 * Builds a yearly chart of each sales person's enquiries counted by status. OK empties the
 * rptgraph table and, for every executive whose role is not 'A', inserts a row with the pending
 * count and then updates that row's closed and dropped counts. It then reads the table back and
 * draws one bar per row for the status the radio buttons select. Filling and drawing run inside
 * one RefillAndDraw transaction, so the read-back sees the refill and a failure undoes it. Both
 * the Close button and the Close menu item close the window.
 */
#include "screens/analysis/frmExeGraph.h"

#include "app/ModAdmin.h"
#include "data/Recordset.h"
#include "data/SqlText.h"
#include "screens/analysis/ChartRefill.h"
#include "ui/Chart.h"

#include <QAction>
#include <QButtonGroup>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The number of status records with the status among a sales person's
// enquiries.
QString StatusCount(const char* status, const QString& code)
{
    // The code is put into the SQL unquoted, so it must be text that SQL reads as a value. A count
    // without grouping yields one row, holding 0 when nothing matches.
    data::Recordset rs(QStringLiteral("SELECT count(enqStatus) as status FROM trnEnquiryRegister "
                                      "ER,trnEnquiryStatus ES WHERE ER.enqCode=ES.enqCode and "
                                      "enqStatus='") +
                           QLatin1String(status) + QStringLiteral("' and er.enqexecode=") + code,
                       modAdmin::DbConnection);
    // A null QString is returned only when no row comes back, and callers then skip their write.
    return rs.eof() ? QString() : data::FieldText(rs.field(QStringLiteral("status")));
}

} // namespace

frmExeGraph::frmExeGraph(QWidget* parent)
    : ui::Window(parent, "frmExeGraph", QStringLiteral("EXECUTIVE WISE ANALYSIS [YEARLY]"))
{
    CreateControls();
}

void frmExeGraph::CreateControls()
{
    menuBar = make<QMenuBar>(this, "menuBar");
    menuBar->setNativeMenuBar(false);
    mnuAction = menuBar->addMenu(QStringLiteral("Action"));
    mnuAction->setObjectName(QStringLiteral("mnuAction"));
    mnuClose = mnuAction->addAction(QStringLiteral("&Close"));
    mnuClose->setObjectName(QStringLiteral("mnuClose"));

    Shape1 = make<QFrame>(this, "Shape1");
    Shape1->setFrameShape(QFrame::StyledPanel);
    Shape1->setFrameShadow(QFrame::Raised);
    fraStatus = make<QGroupBox>(Shape1, "fraStatus", QStringLiteral("&Status"));
    optPending = make<QRadioButton>(fraStatus, "optPending", QStringLiteral("Pending"));
    optClosed = make<QRadioButton>(fraStatus, "optClosed", QStringLiteral("Closed"));
    optDropped = make<QRadioButton>(fraStatus, "optDropped", QStringLiteral("Dropped"));
    auto* group = new QButtonGroup(fraStatus); // one of the three is selected
    for (QRadioButton* option : {optPending, optClosed, optDropped}) {
        group->addButton(option);
    }
    // Pending is checked at the start, so an OK before any choice charts pending counts.
    optPending->setChecked(true);
    auto* options = new QHBoxLayout(fraStatus);
    options->addWidget(optPending);
    options->addWidget(optClosed);
    options->addWidget(optDropped);
    options->addStretch(1);

    cmdOK = make<QPushButton>(Shape1, "cmdOK", QStringLiteral("&OK"));
    cmdClose = make<QPushButton>(Shape1, "cmdClose", QStringLiteral("&Close"));
    auto* bar = new QHBoxLayout(Shape1);
    bar->addWidget(fraStatus, 1);
    bar->addSpacing(12);
    auto* buttons = new QVBoxLayout;
    buttons->addStretch(1);
    buttons->addLayout(ui::ButtonRow({cmdOK, cmdClose}));
    bar->addLayout(buttons);

    chtExecutive = make<Chart>(this, "chtExecutive");
    chtExecutive->setAxisTitles(QStringLiteral("Executive"), QStringLiteral("Enquiry"));

    auto* main = new QVBoxLayout(this);
    main->setMenuBar(menuBar);
    main->addWidget(Shape1);
    main->addWidget(chtExecutive, 1);
    resize(900, 580);

    ui::TabOrder({optPending, optClosed, optDropped, cmdOK, cmdClose});
    connect(cmdOK, &QPushButton::clicked, this, &frmExeGraph::cmdOK_Click);
    setCloseButton(cmdClose);
    addCloseItem(mnuClose);
}

void frmExeGraph::cmdOK_Click()
{
    RefillAndDraw(this, [this] {
        FillYearlyExecutiveGraph();
        DrawYearlyExecutiveGraph();
    });
}

void frmExeGraph::FillYearlyExecutiveGraph()
{
    data::Connection& db = modAdmin::DbConnection;
    // Emptying first keeps rows from an earlier OK out of this chart.
    db.execute(QStringLiteral("delete from rptgraph"));
    data::Recordset persons(
        QStringLiteral("select execode,exename from mstexecutive where exeRole<>'A'"), db);
    for (; !persons.eof(); persons.moveNext()) {
        const QString code = data::FieldText(persons.field(0));
        const QString name = persons.text(1);
        const QString pending = StatusCount("Pending", code);
        // Only the pending count inserts the row; the closed and dropped counts update it by
        // execode, so without the insert they would change nothing. For example, executive 7 with
        // 3 pending and 1 closed gets (name,7,3), then closed=1 where execode=7.
        if (!pending.isNull())
            db.execute(QStringLiteral("insert into rptgraph  (name,execode,pending)values(") +
                       data::Quote(name) + QStringLiteral(",") + code + QStringLiteral(",") +
                       pending + QStringLiteral(" )"));
        const QString closed = StatusCount("Closed", code);
        if (!closed.isNull())
            db.execute(QStringLiteral("update rptgraph set closed =") + closed +
                       QStringLiteral(" where execode=") + code);
        const QString dropped = StatusCount("Dropped", code);
        if (!dropped.isNull())
            db.execute(QStringLiteral("update rptgraph set dropped =") + dropped +
                       QStringLiteral(" where execode=") + code);
    }
}

void frmExeGraph::DrawYearlyExecutiveGraph()
{
    data::Recordset rs(
        QStringLiteral("SELECT exeCode,name, Pending ,Closed, Dropped FROM rptGraph "),
        modAdmin::DbConnection, data::CursorType::Dynamic, data::LockType::Optimistic);
    // The row count is read by a separate query and sets how many columns the chart has.
    data::Recordset count(QStringLiteral("SELECT count(exeCode) as rowcount FROM rptGraph "),
                          modAdmin::DbConnection);
    // An empty table draws nothing, so the chart keeps what it showed before.
    if (rs.eof())
        return;
    const int n = count.field(QStringLiteral("RowCount")).toInt();
    rs.moveFirst();
    chtExecutive->setChartType(Chart::Bar2d);
    chtExecutive->setColumnCount(n);
    chtExecutive->setRowCount(1);
    // The status charted and the column it is read from.
    const char* status = optClosed->isChecked()    ? "Closed"
                         : optDropped->isChecked() ? "Dropped"
                                                   : "Pending";
    // Columns are numbered from 1, and the loop stops when either the rows or the n columns run
    // out.
    for (int column = 1; !rs.eof() && column <= n; rs.moveNext(), ++column) {
        chtExecutive->setColumn(column);
        chtExecutive->setColumnLabel(rs.text(QStringLiteral("name")));
        chtExecutive->setFootnoteText(QLatin1String(status));
        // The value is read from the column named like the status, and a negative value is charted
        // as 0.
        const double value = rs.field(QLatin1String(status)).toDouble();
        chtExecutive->setData(value > 0 ? value : 0);
    }
    rs.close();
    count.close();
    chtExecutive->setShowLegend(true);
}
