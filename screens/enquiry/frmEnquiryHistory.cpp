/*
 * Lists the enquiries with enqKey 'F' that match a division, a sales person, a segment, a service
 * and a range of registration dates, and opens the chosen one for viewing. Form_Load fills the
 * division, segment and service lists, and choosing a division refills the sales person list with
 * each person's code as item data. Search validates every filter, builds the statement in
 * SearchStatement and writes the result into the grid through GridRowText. The enquiry number and
 * client code are kept in hidden columns, and a double-click reads those two cells back to load
 * frmViewHistory in view-only mode.
 */
#include "screens/enquiry/frmEnquiryHistory.h"

#include "app/ModAdmin.h"
#include "data/Recordset.h"
#include "data/SqlText.h"
#include "screens/enquiry/GridCell.h"
#include "screens/enquiry/frmViewHistory.h"
#include "ui/BusyCursor.h"
#include "ui/ComboBox.h"
#include "ui/Convert.h"
#include "ui/DateCheck.h"
#include "ui/ErrorReport.h"
#include "ui/Grid.h"
#include "ui/KeyFilters.h"
#include "ui/MaskEdBox.h"
#include "ui/Modal.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>
#include <vector>

namespace {

// Added as the last entry of a list, with item data 0.
const QString All = QStringLiteral("<ALL>");

// The grid before any search, after a search over every sales person, and
// after a search for one sales person.
const QString LoadLayout = QStringLiteral(
    "No |Type                      |Client                                                      "
    "|Enq Date  |Date of Last FollowUp|Status                 |%  ");
// Nine columns: the enquiry number and client code come first and are both given zero width, and
// the sales person's name follows the type.
const QString EveryoneLayout =
    QStringLiteral("No|cltcode |Type             |Executive                  |Client           "
                   "                |Enquiry Date|Last FollowUp|Status      |% ");
// The same columns without Executive, since every row belongs to the chosen sales person.
const QString OneSalesPersonLayout =
    QStringLiteral("No|cltcode |Type                           |Client                         "
                   "             |Enquiry Date |Last FollowUp  |Status                |% ");

// The columns of the list statement, in the order selected.
enum ListColumn {
    // Positions match the SELECT lists of SearchStatement; ExecutiveName, the last, exists only in
    // the statement for every sales person.
    Code,
    Percentage,
    Type,
    Client,
    ClientName,
    EnquiryDate,
    FollowDate,
    Status,
    ExecutiveName
};

// A masked date as the list statement's date literal.
QString DateLiteral(const QString& maskedText)
{
    // The masked text is parsed into a date and written back in the mask's form between # signs
    // for the statement's BETWEEN.
    return QStringLiteral("#") + MaskedDateText(DateOf(maskedText)) + QStringLiteral("#");
}

} // namespace

frmEnquiryHistory::frmEnquiryHistory(QWidget* parent)
    : ui::Window(parent, "frmEnquiryHistory", QStringLiteral("Enquiry History"))
{
    CreateControls();
}

void frmEnquiryHistory::CreateControls()
{
    shpControls = make<QFrame>(this, "shpControls");
    shpControls->setFrameShape(QFrame::StyledPanel);
    shpBack = make<QFrame>(this, "shpBack");
    shpBack->setFrameShape(QFrame::StyledPanel);

    cboDivision = make<ComboBox>(shpControls, "cboDivision");
    cboExecutive = make<ComboBox>(shpControls, "cboExecutive");
    cboSegment = make<ComboBox>(shpControls, "cboSegment");
    cboService = make<ComboBox>(shpControls, "cboService");
    // The services the office started with, until the load step finds its own.
    for (const char* service : {"<ALL>", "Product", "Networking", "AMC", "AMLC"})
        cboService->addItem(QString::fromLatin1(service));
    // Each list is sized by content length rather than by its current text, and the sales person
    // list is wider because it holds names.
    for (ComboBox* list : {cboDivision, cboExecutive, cboSegment, cboService}) {
        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        list->setMinimumContentsLength(list == cboExecutive ? 24 : 18);
    }
    mskFrom = make<MaskEdBox>(shpControls, "mskFrom");
    mskTo = make<MaskEdBox>(shpControls, "mskTo");
    mskFrom->setFixedWidth(95);
    mskTo->setFixedWidth(95);
    cmdSearch = make<QPushButton>(shpControls, "cmdSearch", QStringLiteral("Search"));
    cmdClose = make<QPushButton>(shpControls, "cmdClose", QStringLiteral("Close"));

    auto label = [this](const char* name, const QString& caption, QWidget* field) {
        auto* l = make<QLabel>(shpControls, name, caption);
        l->setBuddy(field);
        return l;
    };
    // Three pairs of filters side by side, the buttons at the right.
    auto* filters = new QGridLayout(shpControls);
    filters->addWidget(label("lblDivision", QStringLiteral("Division"), cboDivision), 0, 0);
    filters->addWidget(cboDivision, 0, 1);
    filters->addWidget(label("lblExecutive", QStringLiteral("Executive"), cboExecutive), 1, 0);
    filters->addWidget(cboExecutive, 1, 1);
    filters->addWidget(label("lblSegment", QStringLiteral("Segment"), cboSegment), 0, 3);
    filters->addWidget(cboSegment, 0, 4);
    filters->addWidget(label("lblService", QStringLiteral("Service"), cboService), 1, 3);
    filters->addWidget(cboService, 1, 4);
    filters->addWidget(label("lblFrom", QStringLiteral("From"), mskFrom), 0, 6);
    filters->addWidget(mskFrom, 0, 7);
    filters->addWidget(label("lblTo", QStringLiteral("To"), mskTo), 1, 6);
    filters->addWidget(mskTo, 1, 7);
    filters->addWidget(cmdSearch, 0, 9);
    filters->addWidget(cmdClose, 1, 9);
    // Columns 2, 5 and 8 are empty spacers between the three pairs and the buttons; the two list
    // columns share the spare width 3 to 2.
    filters->setColumnMinimumWidth(2, 12);
    filters->setColumnMinimumWidth(5, 12);
    filters->setColumnMinimumWidth(8, 12);
    filters->setColumnStretch(1, 3);
    filters->setColumnStretch(4, 2);

    grdEnquiry = make<Grid>(shpBack, "grdEnquiry");
    grdEnquiry->setMinimumHeight(200);
    auto* back = new QVBoxLayout(shpBack);
    back->addWidget(grdEnquiry);

    auto* main = new QVBoxLayout(this);
    main->addWidget(shpControls);
    main->addWidget(shpBack, 1);
    resize(960, 600);

    ui::TabOrder({cboDivision, cboExecutive, cboSegment, cboService, mskFrom, mskTo, cmdSearch,
                  grdEnquiry, cmdClose});
    // Enter moves through the filters in the same order as Tab and ends on Search.
    AttachEnterAdvance(cboDivision, cboExecutive);
    AttachEnterAdvance(cboExecutive, cboSegment);
    AttachEnterAdvance(cboSegment, cboService);
    AttachEnterAdvance(cboService, mskFrom);
    AttachEnterAdvance(mskFrom, mskTo);
    AttachEnterAdvance(mskTo, cmdSearch);

    connect(cboDivision, &ComboBox::click, this, &frmEnquiryHistory::cboDivision_Click);
    connect(cmdSearch, &QPushButton::clicked, this, &frmEnquiryHistory::cmdSearch_Click);
    // A double-click or Enter on a row opens its enquiry.
    connect(grdEnquiry, &Grid::rowChosen, this, &frmEnquiryHistory::grdEnquiry_DblClick);
    setCloseButton(cmdClose);
    cboDivision->setFocus();
}

void frmEnquiryHistory::Form_Load()
{
    ErrorReport(this, [this] {
        // Before any search the grid shows the seven-column layout, with the number column hidden.
        grdEnquiry->setFormatString(LoadLayout);
        grdEnquiry->setColWidth(0, 0);

        // Divisions of the sales persons; none is chosen yet.
        data::Recordset rs(
            QStringLiteral("SELECT DISTINCT exeDivision FROM mstExecutive where exeRole <> 'A'"),
            modAdmin::DbConnection);
        // The list is cleared and refilled only when divisions exist; <ALL> then goes last, with
        // item data 0.
        if (!rs.eof()) {
            cboDivision->clear();
            for (; !rs.eof(); rs.moveNext())
                cboDivision->addItem(rs.text(0));
            cboDivision->addItem(All, 0);
        }
        rs.close();

        rs.open(QStringLiteral("SELECT DISTINCT enqSegment FROM trnEnquiryRegister "),
                modAdmin::DbConnection);
        if (!rs.eof()) {
            cboSegment->clear();
            for (; !rs.eof(); rs.moveNext())
                cboSegment->addItem(rs.text(0));
        }
        // Unlike the division list, <ALL> is added even when no segment is found, and the first
        // entry is selected.
        cboSegment->addItem(All, 0);
        cboSegment->setListIndex(0);
        rs.close();

        // Without services of its own the list keeps the ones it started with.
        rs.open(QStringLiteral("SELECT Name FROM mstService WHERE Type='SR'"));
        if (!rs.eof()) {
            cboService->clear();
            for (; !rs.eof(); rs.moveNext())
                cboService->addItem(rs.text(0));
        }
        cboService->addItem(All, 0);
        cboService->setListIndex(0);
        rs.close();
    });
}

void frmEnquiryHistory::cboDivision_Click()
{
    const int chosen = cboDivision->listIndex();
    // A click that leaves no selection changes nothing.
    if (chosen < 0)
        return;
    ErrorReport(this, [this, chosen] {
        // Index 0 lists every sales person outside role A; any other index lists only those of the
        // chosen division.
        const QString sql =
            chosen != 0
                ? QStringLiteral("SELECT exeCode,exeName FROM mstExecutive WHERE exeDivision =") +
                      data::Quote(cboDivision->list(chosen)) + QStringLiteral(" AND exeRole<>'A'")
                : QStringLiteral("SELECT exeCode,exeName FROM mstExecutive where exeRole <> 'A' ");
        data::Recordset rs(sql, modAdmin::DbConnection);
        // A division without sales persons leaves the list as it was.
        if (rs.eof())
            return;
        // The entries are gathered and the recordset closed before the list is cleared, so the
        // list is replaced in one step; each entry keeps the sales person's code, which
        // SearchStatement later puts into the statement.
        std::vector<ListEntry> entries;
        for (; !rs.eof(); rs.moveNext())
            entries.push_back({rs.text(1), ui::ToLong(rs.field(0))});
        rs.close();
        cboExecutive->clear();
        cboExecutive->addItems(std::move(entries));
        // <ALL> goes last, with item data 0.
        cboExecutive->addItem(All, 0);
    });
}

bool frmEnquiryHistory::ValidateSearch()
{
    // The checks run in a fixed order, and the first failure ends them by naming and focusing that
    // field.
    if (cboDivision->listIndex() < 0)
        return refuse(QStringLiteral("Please Select Division"), cboDivision);
    if (cboService->listIndex() < 0)
        return refuse(QStringLiteral("Please Select Service"), cboService);
    if (cboExecutive->listIndex() < 0)
        return refuse(QStringLiteral("Please Select Executive"), cboExecutive);
    if (cboSegment->listIndex() < 0)
        return refuse(QStringLiteral("Please Select Segment"), cboSegment);
    // Both dates must be valid before SearchStatement turns either of them into a literal.
    for (MaskEdBox* field : {mskFrom, mskTo})
        if (!IsValidDate(field->text()))
            return refuse(QStringLiteral("Please Insert a valid date"), field);
    return true;
}

void frmEnquiryHistory::cmdSearch_Click()
{
    // The grid is cut back to its heading and one blank row before validation, so a refused search
    // shows none of the previous rows.
    grdEnquiry->setRows(1);
    grdEnquiry->setRows(2);
    if (!ValidateSearch())
        return;
    // An error from the query goes to ErrorReport rather than out of this slot.
    ErrorReport(this, [this] { FillEnquiryGrid(); });
}

QString frmEnquiryHistory::SearchStatement() const
{
    // BETWEEN includes both ends, so enquiries dated on the From day or the To day are listed.
    const QString period = QStringLiteral(" AND enqDate BETWEEN ") + DateLiteral(mskFrom->text()) +
                           QStringLiteral(" AND ") + DateLiteral(mskTo->text());
    QString sql;
    // Index 0 of the sales person list selects every sales person and adds exeName to the columns;
    // any other index filters on that entry's code.
    if (cboExecutive->listIndex() == 0)
        sql = QStringLiteral("SELECT ER.enqCode,ER.enqPercentage,enqType,enqcltcode,cltName,"
                             "enqDate,enqFollDate,enqStatus,exeName FROM trnEnquiryRegister ER,") +
              QStringLiteral("trnEnquiryStatus ES,mstExecutive,mstClient WHERE "
                             "ER.enqCode=ES.enqCode AND ") +
              QStringLiteral("enqCltCode=cltCode AND enqExeCode=exeCode AND enqKey='F' ") + period;
    else
        sql = QStringLiteral("SELECT ER.enqCode,ER.enqPercentage,enqType,enqcltcode,cltName,"
                             "enqDate,enqFollDate,enqStatus FROM trnEnquiryRegister ER,") +
              QStringLiteral("trnEnquiryStatus ES,mstExecutive,mstClient WHERE "
                             "ER.enqCode=ES.enqCode AND ") +
              QStringLiteral("enqCltCode=cltCode ") +
              QStringLiteral(" AND enqExeCode=exeCode AND enqExeCode=") +
              QString::number(cboExecutive->itemData(cboExecutive->listIndex())) +
              QStringLiteral(" AND enqKey='F' ") + period;
    // Values taken from the lists are quoted: a division may hold an apostrophe.
    if (cboDivision->listIndex() != 0)
        sql += QStringLiteral(" AND exeDivision=") +
               data::Quote(cboDivision->list(cboDivision->listIndex()));
    // For each of the three lists, an index of 0 adds no condition.
    if (cboService->listIndex() != 0)
        sql += QStringLiteral(" AND enqService=") +
               data::Quote(cboService->list(cboService->listIndex()));
    if (cboSegment->listIndex() != 0)
        sql += QStringLiteral(" AND enqSegment=") +
               data::Quote(cboSegment->list(cboSegment->listIndex()));
    // In time order, and the same order on every run.
    return sql + QStringLiteral(" ORDER BY ER.enqDate,ER.enqCode");
}

void frmEnquiryHistory::FillEnquiryGrid()
{
    // This is the same test SearchStatement uses, so the layout and the cells written always agree
    // with the statement.
    const bool everyone = cboExecutive->listIndex() == 0;
    if (everyone) {
        grdEnquiry->setFormatString(EveryoneLayout);
    } else {
        grdEnquiry->setCols(7);
        grdEnquiry->setFormatString(OneSalesPersonLayout);
    }
    // Columns 0 and 1 hold the enquiry number and the client code; zero width hides them, but the
    // double-click still reads them.
    grdEnquiry->setColWidth(0, 0);
    grdEnquiry->setColWidth(1, 0);

    // The wait cursor lasts until the method returns, which covers both the query and the grid
    // fill.
    const BusyCursor busy;
    data::Recordset rs(SearchStatement(), modAdmin::DbConnection);
    if (!rs.eof()) {
        // One builder is reused for every row; take resets it but keeps its buffer and its cache
        // of date texts.
        GridRowText row(rs);
        QStringList rows;
        for (; !rs.eof(); rs.moveNext()) {
            // Cells follow the grid layout, not the order of the statement: number, client code
            // and type, then the sales person in the layout for every sales person.
            row.cell(Code).cell(Client).cell(Type);
            if (everyone)
                row.cell(ExecutiveName);
            row.cell(ClientName).cell(EnquiryDate).cell(FollowDate).cell(Status).cell(Percentage);
            rows << row.take();
        }
        // The blank row left by cmdSearch_Click is dropped and the rows are added in one call;
        // with no result that blank row stays.
        grdEnquiry->setRows(1);
        grdEnquiry->addItems(rows);
    }
    rs.close();
}

QPointer<frmViewHistory> frmEnquiryHistory::grdEnquiry_DblClick()
{
    QPointer<frmViewHistory> shown;
    ErrorReport(this, [this, &shown] {
        const int current = grdEnquiry->row();
        const QString code = data::NumericText(grdEnquiry->textMatrix(current, 0));
        // A row without an enquiry number in its hidden first cell opens nothing.
        if (data::NumericValue(code) == 0)
            return;
        // The client code comes from the second hidden column and narrows the statement to that
        // client.
        const QString client = data::NumericText(grdEnquiry->textMatrix(current, 1));
        const QString details =
            QStringLiteral("SELECT CL.*,enqDate,enqFollowDate,enqDate,enqAction,enqRequirment "
                           "FROM ") +
            QStringLiteral(" mstClient CL,trnEnquiryRegister ER WHERE enqCode=") + code +
            QStringLiteral(" AND enqCltCode=cltCode ") + QStringLiteral(" AND enqCltCode=") +
            client + QString();
        // Owned here until it is shown, so that a failure while loading
        // leaves no hidden window behind.
        auto window = std::make_unique<frmViewHistory>(this);
        // The view's first column is hidden as well.
        window->grdView->setColWidth(0, 0);
        window->LoadEnquiryFrom(details, ui::ToLong(code));
        // Set after loading, so the window opens read-only.
        window->SetViewOnly();
        shown = window.release();
        // After release the window is held through a QPointer, which becomes null if the window is
        // deleted; the caller gets null when nothing was shown or the load failed.
        ShowModal(shown);
    });
    return shown;
}
