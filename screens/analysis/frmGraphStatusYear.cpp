/*
 * Shows one three-bar chart of how many status records carry each status, over all enquiries and
 * dates. cmdOK_Click runs FillStatusGraph and then DrawStatusGraph inside RefillAndDraw. The fill
 * empties rptGraph and writes one row per status, named after the status, with its count in the
 * column of the same name. The draw reads each row back by that name. kStatuses supplies both the
 * statuses and their bar order.
 */
#include "screens/analysis/frmGraphStatusYear.h"

#include "app/ModAdmin.h"
#include "data/Recordset.h"
#include "data/SqlText.h"
#include "screens/analysis/ChartRefill.h"
#include "ui/Chart.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Each text serves at once as the enqStatus value, the rptGraph column name and the row's Name, so
// it must match all three.
const char* const kStatuses[] = {"Pending", "Closed", "Dropped"};

} // namespace

frmGraphStatusYear::frmGraphStatusYear(QWidget* parent)
    : ui::Window(parent, "frmGraphStatusYear", QStringLiteral("STATUS WISE ANALYSIS [YEARLY]"))
{
    CreateControls();
}

void frmGraphStatusYear::CreateControls()
{
    lblInfo = make<QLabel>(this, "lblInfo", QStringLiteral("Click View to see graph"));
    cmdOK = make<QPushButton>(this, "cmdOK", QStringLiteral("&View"));
    cmdClose = make<QPushButton>(this, "cmdClose", QStringLiteral("&Close"));
    chtAnalysis = make<Chart>(this, "chtAnalysis");
    chtAnalysis->setAxisTitles(QStringLiteral("Status"), QStringLiteral("Enquiry"));

    auto* top = new QHBoxLayout;
    top->addWidget(lblInfo, 1);
    top->addLayout(ui::ButtonRow({cmdOK, cmdClose}));
    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(chtAnalysis, 1);
    resize(640, 500);

    ui::TabOrder({cmdOK, cmdClose});
    connect(cmdOK, &QPushButton::clicked, this, &frmGraphStatusYear::cmdOK_Click);
    setCloseButton(cmdClose);
}

void frmGraphStatusYear::cmdOK_Click()
{
    RefillAndDraw(this, [this] {
        FillStatusGraph();
        DrawStatusGraph();
    });
}

void frmGraphStatusYear::FillStatusGraph()
{
    data::Connection& db = modAdmin::DbConnection;
    db.execute(QStringLiteral("delete from rptgraph"));
    // Every status record counts, current or not, because the statement has no enqKey condition.
    for (const char* status : kStatuses) {
        const QString column = QLatin1String(status);
        data::Recordset rs(QStringLiteral("SELECT COUNT(enqStatus)AS ") + column +
                               QStringLiteral(" FROM trnEnquiryStatus WHERE enqStatus='") + column +
                               QStringLiteral("'"),
                           db, data::CursorType::Dynamic, data::LockType::Optimistic);
        // One row per status, e.g. five Pending records give Name 'Pending' with Pending 5.
        if (!rs.eof())
            db.execute(QStringLiteral("INSERT INTO rptGraph(Name,") + column +
                       QStringLiteral(")VALUES('") + column + QStringLiteral("',") +
                       data::FieldText(rs.field(column)) + QStringLiteral(")"));
    }
}

void frmGraphStatusYear::DrawStatusGraph()
{
    chtAnalysis->setChartType(Chart::Bar2d);
    chtAnalysis->setColumnCount(3);
    chtAnalysis->setRowCount(1);
    // Bars are numbered from 1 in kStatuses order.
    int column = 1;
    for (const char* status : kStatuses) {
        const QString name = QLatin1String(status);
        data::Recordset rs(QStringLiteral("SELECT ") + name +
                               QStringLiteral(" FROM rptGraph where Name='") + name +
                               QStringLiteral("'"),
                           modAdmin::DbConnection);
        if (!rs.eof()) {
            chtAnalysis->setColumn(column);
            chtAnalysis->setColumnLabel(name);
            const double value = rs.field(name).toDouble();
            // A negative value is drawn as zero.
            chtAnalysis->setData(value > 0 ? value : 0);
        }
        // The column advances even when no row was found, so each status keeps its own bar
        // position.
        ++column;
    }
    chtAnalysis->setShowLegend(true);
}
