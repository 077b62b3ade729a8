#include "screens/masters/frmView.h"

#include "app/ModAdmin.h"
#include "app/Modes.h"
#include "data/DbError.h"
#include "data/Recordset.h"
#include "data/SqlText.h"
#include "screens/enquiry/GridCell.h"
#include "screens/masters/frmClient.h"
#include "screens/masters/frmMstMarketingExecutive.h"
#include "ui/BusyCursor.h"
#include "ui/Convert.h"
#include "ui/ErrorReport.h"
#include "ui/Grid.h"
#include "ui/KeyFilters.h"
#include "ui/Modal.h"

#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <memory>

namespace {

// A heading padded with blanks to the width of its column, in characters.
QString Heading(const char* text, int width)
{
    return QString::fromLatin1(text).leftJustified(width);
}

QString Format(std::initializer_list<std::pair<const char*, int>> columns)
{
    QStringList headings;
    for (const auto& [text, width] : columns)
        headings << Heading(text, width);
    return headings.join(QLatin1Char('|'));
}

} // namespace

frmView::frmView(QWidget* parent)
    : ui::Window(parent, "frmView", QStringLiteral("View"), ui::Backdrop::Master)
{
    grdView = make<Grid>(this, "grdView");
    grdView->setRows(2); // the heading and one empty row, as laid out
    cmdClose = make<QPushButton>(this, "cmdClose", QStringLiteral("&Close"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grdView, 1);
    layout->addLayout(ui::ButtonRow({cmdClose}));
    resize(820, 520);
    ui::TabOrder({grdView, cmdClose});

    // A double-click or Enter on a row opens its record.
    connect(grdView, &Grid::rowChosen, this, &frmView::grdView_DblClick);
    setCloseButton(cmdClose);
}

void frmView::Form_Load()
{
    ErrorReport(this, [this] { FillRecordList(); });
    FitToColumns();
    grdView->setFocus(Qt::OtherFocusReason);
}

void frmView::FitToColumns()
{
    // Wide enough to show every column, as far as the screen allows.
    int columns = 0;
    for (int c = 0; c < grdView->cols(); ++c)
        columns += grdView->colWidth(c);
    const int frame = width() - grdView->viewport()->width();
    int wanted = columns + frame + grdView->verticalScrollBar()->sizeHint().width();
    if (const QScreen* s = screen())
        wanted = qMin(wanted, s->availableGeometry().width() - 40);
    if (wanted > width())
        resize(wanted, height());
}

void frmView::FillRecordList()
{
    setWindowTitle(QStringLiteral("View") + ProperCase(strViewMode));
    if (strViewMode == Mode::Client)
        FillClients();
    else if (strViewMode == Mode::MarketingExecutive)
        FillExecutives();
    grdView->setColWidth(0, 0); // the code travels hidden with the row
}

void frmView::SetLayout(const QString& format)
{
    // A refill keeps the layout it has (and the widths the user gave the
    // columns).
    if (grdView->formatString() != format)
        grdView->setFormatString(format);
    grdView->setColWidth(0, 0);
}

void frmView::FillClients()
{
    SetLayout(Format({{"Code", 4}, {"Name", 55}, {"Address", 113}, {"<Phone", 27}}));
    BusyCursor busy;
    data::Recordset rs(QStringLiteral("SELECT * FROM mstClient ORDER BY cltName"),
                       modAdmin::DbConnection);
    if (rs.eof())
        return; // the grid keeps its rows
    const int code = rs.indexOf(QStringLiteral("cltCode")),
              name = rs.indexOf(QStringLiteral("cltName")),
              address = rs.indexOf(QStringLiteral("cltAddress")),
              city = rs.indexOf(QStringLiteral("cltCity")),
              phone = rs.indexOf(QStringLiteral("cltPhone"));
    GridRowText row(rs);
    QStringList rows;
    for (; !rs.eof(); rs.moveNext()) {
        row.cell(code).cell(name).cell(address).append(QLatin1Char(',')).append(city).cell(phone);
        rows << row.take();
    }
    rs.close();
    grdView->setRows(1);
    grdView->addItems(rows);
}

void frmView::FillExecutives()
{
    grdView->setFormatString(
        Format({{"Code", 4}, {"Name", 55}, {"Post", 40}, {"Division", 30}, {"User ID", 16}}));
    data::Recordset rs(QStringLiteral("SELECT exeCode,exeName,exePost,exeDivision,exeUID FROM "
                                      "mstExecutive WHERE exeRole<>'A' ORDER BY exeName"),
                       modAdmin::DbConnection);
    if (rs.eof())
        return;
    GridRowText row(rs);
    QStringList rows;
    for (; !rs.eof(); rs.moveNext()) {
        row.cell(0).cell(1).cell(2).cell(3).cell(4);
        rows << row.take();
    }
    rs.close();
    grdView->setRows(1);
    grdView->addItems(rows);
}

QPointer<QDialog> frmView::grdView_DblClick()
{
    QPointer<QDialog> shown;
    ErrorReport(this, [this, &shown] {
        // The empty row of an empty list holds no record.
        const QString code = grdView->textMatrix(grdView->row(), 0).trimmed();
        if (grdView->row() < 1 || code.isEmpty())
            return;
        const qint32 value = ui::ToLong(code);
        QDialog* window = nullptr;
        if (strViewMode == Mode::Client)
            window = OpenClient(value);
        else if (strViewMode == Mode::MarketingExecutive)
            window = OpenExecutive(value);
        if (!window)
            return;
        // The list is built again when the window closes, saved or not.
        connect(window, &QDialog::finished, this, [this, code] {
            ErrorReport(this, [this] { FillRecordList(); });
            SelectCode(code);
        });
        shown = window;
        ShowModal(window);
    });
    return shown;
}

QDialog* frmView::OpenClient(qint32 code)
{
    // Owned here until it is shown, so that a failure while loading leaves
    // no hidden window behind.
    auto window = std::make_unique<frmClient>(this);
    window->strCltFormMode = Mode::Modify;
    window->ShowClient(code);
    return window.release();
}

QDialog* frmView::OpenExecutive(qint32 code)
{
    auto window = std::make_unique<frmMstMarketingExecutive>(this);
    window->strFormMode = Mode::Modify;
    window->ShowExecutive(code);
    return window.release();
}

void frmView::SelectCode(const QString& code)
{
    // The rows are held as lines that begin with the hidden code.
    const auto* model = qobject_cast<const GridModel*>(grdView->model());
    if (!model)
        return;
    const QString prefix = code + QLatin1Char('\t');
    const QStringList& lines = model->lines();
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].startsWith(prefix)) {
            grdView->setRow(int(i) + 1);
            grdView->scrollTo(grdView->currentIndex());
            return;
        }
}
