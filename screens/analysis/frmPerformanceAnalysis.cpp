/*
 * Lists and counts one sales person's enquiries within a period of enquiry dates. Form_Load fills
 * the sales-person list. cmdSearch_Click empties the grid, checks the inputs with ValidateSearch
 * and runs RunAnalysis, which builds one code and one date condition and reuses them for the list
 * query and four count queries. The list goes into grdAnalysis as tab-separated lines. Each count
 * goes into its read-only field, with zero when no row comes back. The helpers in the anonymous
 * namespace only build SQL text.
 */
#include "screens/analysis/frmPerformanceAnalysis.h"

#include "app/ModAdmin.h"
#include "data/Recordset.h"
#include "screens/enquiry/GridCell.h"
#include "ui/BusyCursor.h"
#include "ui/ComboBox.h"
#include "ui/DateCheck.h"
#include "ui/ErrorReport.h"
#include "ui/Grid.h"
#include "ui/KeyFilters.h"
#include "ui/MaskEdBox.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Six columns with the code first. Form_Load sets the code column's width to zero, so the code is
// kept in each row but not seen.
const QString kGridFormat = QStringLiteral(
    "code|Enq Date    | Service             |Client                                             "
    "         |Status      |Enq Type         ");

const QString kStatisticsCaption = QStringLiteral("Enquiry Statistics ");

// Enquiry dates from one day to another, both included, written day first
// as the engine reads a date between '#' signs.
QString DateCondition(const QDate& from, const QDate& to)
{
    // The text starts with " AND" so it can follow any other condition, as ListStatement,
    // StatusCount and the attended count append it.
    return QStringLiteral(" AND enqDate BETWEEN #") + MaskedDateText(from) +
           QStringLiteral("# AND #") + MaskedDateText(to) + QStringLiteral("#");
}

// The enquiries of a sales person in the period whose current status
// record has that status, oldest first; enquiries of one day by code, so
// that the list reads the same on every run.
QString ListStatement(const QString& exeCode, const QString& status, const QString& period)
{
    // FillAnalysisGrid reads these columns by position, so changing the selected columns means
    // changing its order array too.
    return QStringLiteral("SELECT ER.enqCode,enqService,enqDate,cltName,enqStatus,enqType FROM "
                          "trnEnquiryRegister ER") +
           QStringLiteral(",trnEnquiryStatus ES,mstClient WHERE ER.enqCode=ES.enqCode AND ") +
           QStringLiteral("enqCltCode=cltCode AND enqExeCode=") + exeCode +
           QStringLiteral(" AND enqStatus='") + status + QStringLiteral("' AND enqKey='F'") +
           period + QStringLiteral(" ORDER BY ER.enqDate,ER.enqCode");
}

// How many of the sales person's enquiries of the period now stand at a
// status: only their current status records are counted.
QString StatusCount(const QString& first, const QString& exeCode, const QString& status,
                    const QString& period)
{
    // first must supply the SELECT and the register table aliased er, ending in a comma, because
    // this text goes on with the status table. E.g. "SELECT count(es.enqcode) as PCalls from
    // trnenquiryregister er," becomes "... er, trnenquirystatus es Where er.enqcode = es.enqcode
    // ...".
    return first +
           QStringLiteral(" trnenquirystatus es Where er.enqcode = es.enqcode And "
                          "enqexecode =") +
           exeCode + QStringLiteral(" and enqstatus='") + status +
           QStringLiteral("' and enqkey='F'") + period;
}

} // namespace

frmPerformanceAnalysis::frmPerformanceAnalysis(QWidget* parent)
    : ui::Window(parent, "frmPerformanceAnalysis", QStringLiteral("Performance Analysis"))
{
    CreateControls();
}

void frmPerformanceAnalysis::CreateControls()
{
    menuBar = make<QMenuBar>(this, "menuBar");
    menuBar->setNativeMenuBar(false);
    mnuAction = menuBar->addMenu(QStringLiteral("&Action"));
    mnuAction->setObjectName(QStringLiteral("mnuAction"));
    mnuClose = mnuAction->addAction(QStringLiteral(" &Close"));
    mnuClose->setObjectName(QStringLiteral("mnuClose"));

    // The search: period, sales person and status, with its buttons.
    mskFrom = make<MaskEdBox>(this, "mskFrom");
    mskTo = make<MaskEdBox>(this, "mskTo");
    // Both date boxes get the same fixed width, measured on the text 00/00/00000 plus 16 pixels,
    // whatever the font.
    for (MaskEdBox* date : {mskFrom, mskTo})
        date->setFixedWidth(date->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) +
                            16);
    auto* lblTo = make<QLabel>(this, "lblTo", QStringLiteral("To"));
    lblTo->setBuddy(mskTo);
    cboExecutive = make<ComboBox>(this, "cboExecutive");
    cboExecutive->setMinimumWidth(220);
    cboOrder = make<ComboBox>(this, "cboOrder");
    // The item text itself goes into the SQL as the status, so it must match the stored enqStatus
    // values.
    for (const char* status : {"Closed", "Pending", "Dropped"})
        cboOrder->addItem(QLatin1String(status));
    cmdSearch = make<QPushButton>(this, "cmdSearch", QStringLiteral("Search"));
    cmdClose = make<QPushButton>(this, "cmdClose", QStringLiteral("Close"));

    auto* search = new QWidget(this);
    ui::Form form(search);
    auto* period = new QHBoxLayout;
    period->addWidget(mskFrom);
    period->addSpacing(8);
    period->addWidget(lblTo);
    period->addWidget(mskTo);
    period->addStretch(1);
    form.row("lblFrom", QStringLiteral("From"), period);
    form.row("lblExecutive", QStringLiteral("Sales Person"), cboExecutive);
    form.row("lblOrderStatus", QStringLiteral("Order Status"), cboOrder);
    form.keepRowsTogether();
    form.grid()->setContentsMargins(0, 0, 0, 0);

    // The four counts, in a frame whose caption names the period searched.
    fraStatistics = make<QGroupBox>(this, "fraStatistics", kStatisticsCaption);
    ui::Form counts(fraStatistics);
    const auto countField = [this](const char* name) {
        QLineEdit* field = make<QLineEdit>(fraStatistics, name);
        field->setReadOnly(true);
        // Click focus keeps the read-only counts out of the Tab order, which also leaves them out
        // of the TabOrder list below.
        field->setFocusPolicy(Qt::ClickFocus);
        field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        field->setFixedWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) +
                             16);
        return field;
    };
    txtCalls = countField("txtCalls");
    txtPCalls = countField("txtPCalls");
    txtCCalls = countField("txtCCalls");
    txtDCalls = countField("txtDCalls");
    counts.row("lblCalls", QStringLiteral("Attended"), txtCalls);
    counts.row("lblPCall", QStringLiteral("Pending"), txtPCalls);
    counts.row("lblCCalls", QStringLiteral("Completed"), txtCCalls);
    counts.row("lblDCalls", QStringLiteral("Dropped"), txtDCalls);
    // Wide enough for the caption with a period, so that a search does not
    // move the controls beside it.
    fraStatistics->setMinimumWidth(fraStatistics->fontMetrics().horizontalAdvance(QStringLiteral(
                                       "Enquiry Statistics-00/00/0000 To 00/00/0000")) +
                                   24);

    grdAnalysis = make<Grid>(this, "grdAnalysis");
    grdAnalysis->setFormatString(kGridFormat);

    auto* left = new QVBoxLayout;
    left->addWidget(search);
    left->addStretch(1);
    left->addLayout(ui::ButtonRow({cmdSearch, cmdClose}));
    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addSpacing(12);
    top->addWidget(fraStatistics);

    auto* main = new QVBoxLayout(this);
    main->setMenuBar(menuBar);
    main->addLayout(top);
    main->addWidget(grdAnalysis, 1);
    resize(860, 520);

    ui::TabOrder({mskFrom, mskTo, cboExecutive, cboOrder, cmdSearch, grdAnalysis, cmdClose});
    // Enter moves from each search control to the next, and from the status list to the Search
    // button.
    AttachEnterAdvance(mskFrom, mskTo);
    AttachEnterAdvance(mskTo, cboExecutive);
    AttachEnterAdvance(cboExecutive, cboOrder);
    AttachEnterAdvance(cboOrder, cmdSearch);

    connect(cmdSearch, &QPushButton::clicked, this, &frmPerformanceAnalysis::cmdSearch_Click);
    setCloseButton(cmdClose);
    addCloseItem(mnuClose);
    mskFrom->setFocus();
}

void frmPerformanceAnalysis::Form_Load()
{
    ErrorReport(this, [this] {
        modAdmin::FillCombo(
            cboExecutive,
            QStringLiteral("SELECT exeCode,exeName FROM mstExecutive where exeRole <>'A'"));
    });
    // A width of zero hides the code column while its text stays in each row.
    grdAnalysis->setColWidth(0, 0);
    // Focus is set only when the window is already shown.
    if (isVisible())
        mskFrom->setFocus(Qt::OtherFocusReason);
}

bool frmPerformanceAnalysis::ValidateSearch()
{
    // From is checked before To. The first bad date stops the check, and refuse's result is
    // returned with that box.
    for (MaskEdBox* date : {mskFrom, mskTo})
        if (!IsValidDate(date->text()))
            return refuse(QStringLiteral("Please insert a valid date"), date);
    // The sales person is checked only after both dates pass, and the status only after that.
    if (cboExecutive->listIndex() < 0)
        return refuse(QStringLiteral("Please Select Executive"), cboExecutive);
    if (cboOrder->listIndex() < 0)
        return refuse(QStringLiteral("Please Select Order"), cboOrder);
    return true;
}

void frmPerformanceAnalysis::cmdSearch_Click()
{
    // The last list goes even when the search is refused; the counts stay.
    grdAnalysis->setRows(1);
    grdAnalysis->setRows(2);
    if (!ValidateSearch())
        return;
    ErrorReport(this, [this] { RunAnalysis(); });
}

void frmPerformanceAnalysis::RunAnalysis()
{
    // The caption is set before any query runs, so it names the searched period even if a query
    // then fails.
    fraStatistics->setTitle(QStringLiteral("Enquiry Statistics-") + mskFrom->text() +
                            QStringLiteral(" To ") + mskTo->text());

    const BusyCursor busy;
    const QString exeCode = QString::number(cboExecutive->itemData(cboExecutive->listIndex()));
    // The status is the text of the chosen item, e.g. "Closed", and is used as it stands in the
    // list query.
    const QString status = cboOrder->list(cboOrder->listIndex());
    const QString period = DateCondition(DateOf(mskFrom->text()), DateOf(mskTo->text()));

    FillAnalysisGrid(ListStatement(exeCode, status, period));

    // The attended count takes every enquiry the sales person registered in the period, with no
    // status table joined. The other three count only current status records with the named
    // status.
    FillCount(txtCalls,
              QStringLiteral("SELECT COUNT(enqCode) AS NoOfCalls FROM trnEnquiryRegister WHERE "
                             "enqExeCode=") +
                  exeCode + period,
              QStringLiteral("NoofCalls"));
    FillCount(txtPCalls,
              StatusCount(QStringLiteral("SELECT count(es.enqcode) as PCalls  from "
                                         "trnenquiryregister er,"),
                          exeCode, QStringLiteral("Pending"), period),
              QStringLiteral("PCalls"));
    FillCount(txtCCalls,
              StatusCount(QStringLiteral("SELECT count(es.enqcode) as CCalls  from "
                                         "trnenquiryregister er,"),
                          exeCode, QStringLiteral("Closed"), period),
              QStringLiteral("CCalls"));
    FillCount(txtDCalls,
              StatusCount(QStringLiteral("SELECT count(es.enqcode) as DCalls  from "
                                         "trnenquiryregister er,"),
                          exeCode, QStringLiteral("Dropped"), period),
              QStringLiteral("DCalls"));
}

void frmPerformanceAnalysis::FillAnalysisGrid(const QString& sql)
{
    data::Recordset rs(sql, modAdmin::DbConnection);
    if (!rs.eof()) {
        // Result columns: code, service, date, client, status, type; the
        // grid shows the date before the service.
        constexpr int order[] = {0, 2, 1, 3, 4, 5};
        QStringList rows;
        for (; !rs.eof(); rs.moveNext()) {
            QString line;
            line.reserve(120);
            for (const int index : order) {
                // A tab goes before every value but the first. Index 0 appears only at the head of
                // order, so index != order[0] is false just for the first cell.
                if (index != order[0])
                    line += QLatin1Char('\t');
                line += GridCellText(rs.text(index));
            }
            rows << line;
        }
        // On a non-empty result the grid is cut back to one row before the lines are added, which
        // drops the empty row left by cmdSearch_Click. When nothing is found, that empty row
        // stays.
        grdAnalysis->setRows(1);
        grdAnalysis->addItems(rows);
    }
    rs.close();
}

void frmPerformanceAnalysis::FillCount(QLineEdit* field, const QString& sql, const QString& column)
{
    data::Recordset rs(sql, modAdmin::DbConnection);
    // No row gives "0"; otherwise the text of the named column is shown.
    field->setText(rs.eof() ? QStringLiteral("0") : rs.text(column));
    rs.close();
}
