/*
 * Keeps a grid of values with row and column labels and draws it as a Qt Charts bar chart: each
 * column becomes a coloured bar set, each row a category along the bottom. Cells are set through a
 * current row and column (both 1-based), or all at once by setChartData; most setters then call
 * changed, which posts a single rebuild that throws the series and axes away and makes them again
 * from the grid. Title, legend and footnote setters apply to the view directly. paintChart lays
 * the chart out about 1000 pixels wide and scales it onto any painter, so the PNG, PDF, clipboard
 * image and print preview share one drawing.
 */
#include "ui/Chart.h"

#include "ui/Modal.h"
#include "ui/MsgBox.h"
#include "ui/SaveFileName.h"

#include <QAction>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLegend>
#include <QMenu>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>
#include <cmath>
#include <stdexcept>

namespace {

// Holds the asker given to setTestFileNameAsker; while it is empty askFileName shows the real save
// dialog.
Chart::FileNameAsker& TestAsker()
{
    static Chart::FileNameAsker asker;
    return asker;
}

// Colours of columns that are not statuses, in order; none of them is
// close to a status colour.
const QList<QColor>& Palette()
{
    static const QList<QColor> colours{
        QColor(47, 111, 176),  QColor(128, 90, 170), QColor(32, 150, 160), QColor(150, 110, 70),
        QColor(110, 120, 135), QColor(200, 90, 160), QColor(90, 160, 220), QColor(170, 170, 60),
        QColor(70, 70, 150),   QColor(160, 60, 100),
    };
    return colours;
}

// Beyond this many bars the values written on them would overlap.
constexpr int kMostLabelledBars = 48;

// True only for finite values without a fraction and below 1e15 in size, so valueText can cast
// them to qint64; NaN and infinity are never whole.
bool IsWhole(double v)
{
    return std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15;
}

// A step of 1, 2 or 5 times a power of ten that divides 0..top into at
// most ten parts; whole numbers when wholeSteps.
double NiceStep(double top, bool wholeSteps)
{
    // top must be positive, as rebuild ensures. E.g. top 4.4 gives rough 0.44 and power 0.1, so
    // step 0.5; with wholeSteps the power is lifted to 1 and the step is 1.
    const double rough = top / 10.0;
    double power = std::pow(10.0, std::floor(std::log10(rough)));
    if (wholeSteps && power < 1)
        power = 1;
    for (const double f : {1.0, 2.0, 5.0, 10.0})
        if (f * power >= rough)
            return f * power;
    return 10 * power;
}

} // namespace

Chart::Chart(QWidget* parent) : QWidget(parent)
{
    auto* chart = new QChart; // owned by the view
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    chart->setDropShadowEnabled(false);
    // The legend starts hidden; setShowLegend and each rebuild set it from m_showLegend.
    chart->legend()->setVisible(false);
    chart->legend()->setAlignment(Qt::AlignRight);
    m_view = new QChartView(chart, this);
    m_view->setObjectName(QStringLiteral("chartView"));
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setMinimumSize(320, 220);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setBackgroundBrush(Qt::white);
    m_view->setContextMenuPolicy(Qt::NoContextMenu); // the chart's own menu
    // The footnote sits below the view and shows only when it has text, black on white like the
    // footnote paintChart draws.
    m_footnoteLabel = new QLabel(this);
    m_footnoteLabel->setObjectName(QStringLiteral("lblFootnote"));
    m_footnoteLabel->setAlignment(Qt::AlignCenter);
    m_footnoteLabel->setVisible(false);
    m_footnoteLabel->setAutoFillBackground(true);
    QPalette pal = m_footnoteLabel->palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    m_footnoteLabel->setPalette(pal);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Stretch 1 gives all spare height to the chart; the footnote keeps its own height.
    layout->addWidget(m_view, 1);
    layout->addWidget(m_footnoteLabel);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    m_copy = new QAction(QStringLiteral("Copy"), this);
    m_copy->setObjectName(QStringLiteral("mnuChartCopy"));
    m_savePng = new QAction(QStringLiteral("Save as PNG..."), this);
    m_savePng->setObjectName(QStringLiteral("mnuChartSavePng"));
    m_savePdf = new QAction(QStringLiteral("Save as PDF..."), this);
    m_savePdf->setObjectName(QStringLiteral("mnuChartSavePdf"));
    m_print = new QAction(QStringLiteral("Print..."), this);
    m_print->setObjectName(QStringLiteral("mnuChartPrint"));
    connect(m_copy, &QAction::triggered, this, &Chart::copyImage);
    connect(m_savePng, &QAction::triggered, this, &Chart::savePngAsked);
    connect(m_savePdf, &QAction::triggered, this, &Chart::savePdfAsked);
    connect(m_print, &QAction::triggered, this, &Chart::printPreview);

    // Starts as a 1 by 1 grid; the direct rebuild draws it at once and clears the flag set by the
    // calls above, so their posted rebuild does nothing.
    setRowCount(1);
    setColumnCount(1);
    rebuild();
}

Chart::~Chart() = default;

QChart* Chart::chart() const
{
    return m_view->chart();
}

void Chart::setChartType(int type)
{
    m_type = type;
    changed();
}

// Never fewer than one column. New columns are named by position, e.g. growing from 2 to 4 adds C3
// and C4; shrinking drops the last labels and values, and the current column is clamped to the new
// count.
void Chart::setColumnCount(int count)
{
    count = std::max(count, 1);
    const int old = columnCount();
    m_columnLabels.resize(count);
    for (int c = old; c < count; ++c)
        m_columnLabels[c] = QStringLiteral("C%1").arg(c + 1);
    resizeValues();
    m_column = std::min(m_column, count);
    changed();
}

void Chart::setRowCount(int count)
{
    count = std::max(count, 1);
    m_rowLabels.resize(count);
    resizeValues();
    m_row = std::min(m_row, count);
    changed();
}

// Brings the value grid to rowCount by columnCount; new cells start at 0, existing ones keep their
// values.
void Chart::resizeValues()
{
    m_values.resize(size_t(rowCount()));
    for (auto& row : m_values)
        row.resize(size_t(columnCount()), 0.0);
}

// Only checks and stores the column, throwing std::out_of_range for e.g. column 4 of 3; nothing is
// redrawn until a label or value is set.
void Chart::setColumn(int column)
{
    if (column < 1 || column > columnCount())
        throw std::out_of_range("Chart: column " + std::to_string(column) + " outside 1.." +
                                std::to_string(columnCount()));
    m_column = column;
}

void Chart::setRow(int row)
{
    if (row < 1 || row > rowCount())
        throw std::out_of_range("Chart: row " + std::to_string(row) + " outside 1.." +
                                std::to_string(rowCount()));
    m_row = row;
}

void Chart::setColumnLabel(const QString& label)
{
    m_columnLabels[m_column - 1] = label;
    changed();
}

QString Chart::columnLabel() const
{
    return columnLabel(m_column);
}

void Chart::setRowLabel(const QString& label)
{
    m_rowLabels[m_row - 1] = label;
    changed();
}

QString Chart::rowLabel() const
{
    return rowLabel(m_row);
}

// Writes the cell at the current row and column and schedules a redraw.
void Chart::setData(double value)
{
    m_values[size_t(m_row - 1)][size_t(m_column - 1)] = value;
    changed();
}

double Chart::data() const
{
    return value(m_row, m_column);
}

// Each row is a label then values: the widest row sets the column count (at least 1), shorter rows
// get 0, and a cell that is not a finite number becomes 0. E.g. {"Jan", 2, "x"} and {"Feb", 1.5,
// 3, 4} give three columns: Jan 2, 0, 0 and Feb 1.5, 3, 4. Column labels are left as they were.
void Chart::setChartData(const QList<QVariantList>& rows)
{
    int columns = 1;
    for (const QVariantList& r : rows)
        columns = std::max(columns, int(r.size()) - 1);
    setRowCount(int(rows.size()));
    setColumnCount(columns);
    for (int r = 0; r < int(rows.size()); ++r) {
        const QVariantList& cells = rows[r];
        m_rowLabels[r] = cells.isEmpty() ? QString() : cells.first().toString();
        for (int c = 0; c < columns; ++c) {
            bool ok = false;
            const double v = c + 1 < cells.size() ? cells[c + 1].toDouble(&ok) : 0.0;
            m_values[size_t(r)][size_t(c)] = ok && std::isfinite(v) ? v : 0.0;
        }
    }
    // Keeps the current cell inside a grid that may have shrunk.
    m_row = std::min(m_row, rowCount());
    m_column = std::min(m_column, columnCount());
    changed();
}

// Applied to the label at once and stored for rebuild and paintChart; the footnote is no part of
// the chart, so no rebuild is needed.
void Chart::setFootnoteText(const QString& text)
{
    m_footnote = text;
    m_footnoteLabel->setText(text);
    m_footnoteLabel->setVisible(!text.isEmpty());
}

void Chart::setTitleText(const QString& text)
{
    m_title = text;
    m_view->chart()->setTitle(text);
}

void Chart::setShowLegend(bool on)
{
    m_showLegend = on;
    m_view->chart()->legend()->setVisible(on);
}

void Chart::setAxisTitles(const QString& rows, const QString& values)
{
    m_rowAxisTitle = rows;
    m_valueAxisTitle = values;
    changed();
}

double Chart::value(int row, int column) const
{
    if (row < 1 || row > rowCount() || column < 1 || column > columnCount())
        return 0.0;
    return m_values[size_t(row - 1)][size_t(column - 1)];
}

QString Chart::rowLabel(int row) const
{
    return row >= 1 && row <= rowCount() ? m_rowLabels[row - 1] : QString();
}

QString Chart::columnLabel(int column) const
{
    return column >= 1 && column <= columnCount() ? m_columnLabels[column - 1] : QString();
}

// Whole values print without decimals, others with two, e.g. 3.0 gives "3" and 2.456 gives "2.46";
// a cell outside the grid reads as 0.
QString Chart::valueText(int row, int column) const
{
    const double v = value(row, column);
    if (IsWhole(v))
        return QString::number(qint64(v));
    return QString::number(v, 'f', 2);
}

QString Chart::toolTipText(int row, int column) const
{
    // Gives "Row, Column: value", e.g. "Mar, Closed: 4", or just "Column: value" when the row has
    // no name once trimmed.
    const QString rowName = rowLabel(row).trimmed();
    if (rowName.isEmpty()) // a chart of one unnamed row
        return QStringLiteral("%1: %2").arg(columnLabel(column), valueText(row, column));
    return QStringLiteral("%1, %2: %3").arg(rowName, columnLabel(column), valueText(row, column));
}

// Matches the three status names in any case and with surrounding blanks; any other name gives an
// invalid colour, which columnColour takes as no status.
QColor Chart::StatusColour(const QString& status)
{
    const QString s = status.trimmed().toLower();
    if (s == QLatin1String("pending"))
        return QColor(232, 160, 32);
    if (s == QLatin1String("closed"))
        return QColor(46, 150, 70);
    if (s == QLatin1String("dropped"))
        return QColor(205, 55, 50);
    return {};
}

QColor Chart::columnColour(int column) const
{
    const QColor status = StatusColour(columnLabel(column));
    if (status.isValid())
        return status;
    // Other columns cycle through the ten palette colours by position, so column 11 gets column
    // 1's colour.
    return Palette()[(column - 1) % Palette().size()];
}

// Folds any number of changes in one event-loop turn into a single rebuild: the first call posts a
// zero-delay timer, later ones see the flag and return. The lambda checks the flag again because a
// direct rebuild (refresh, paintChart, the constructor) clears it and makes the posted call a
// no-op.
void Chart::changed()
{
    if (m_rebuildPosted)
        return;
    m_rebuildPosted = true;
    QTimer::singleShot(0, this, [this] {
        if (m_rebuildPosted)
            rebuild();
    });
}

// Rebuilds at once instead of waiting for the event loop.
void Chart::refresh()
{
    rebuild();
}

void Chart::rebuild()
{
    m_rebuildPosted = false;
    QChart* chart = m_view->chart();
    chart->removeAllSeries(); // deletes the old series and its sets
    // Removing an axis hands its ownership back, so each is deleted here by hand.
    for (QAbstractAxis* axis : chart->axes())
        chart->removeAxis(axis), delete axis;
    // Both pointed into the old chart contents, now deleted.
    m_series = nullptr;
    m_valueAxis = nullptr;

    chart->setTitle(m_title);
    QFont titleFont = chart->titleFont();
    titleFont.setBold(true);
    // Bold and at least 11 points, whatever the chart's default title size.
    titleFont.setPointSizeF(std::max(titleFont.pointSizeF(), 11.0));
    chart->setTitleFont(titleFont);

    auto* series = new QBarSeries; // owned by the chart once added
    series->setObjectName(QStringLiteral("bars"));
    // top follows the largest value for the axis range, so negative values never raise it above 0;
    // whole stays true only while every cell is whole.
    double top = 0;
    bool whole = true;
    for (int c = 1; c <= columnCount(); ++c) {
        auto* set = new QBarSet(columnLabel(c)); // owned by the series
        set->setColor(columnColour(c));
        set->setBorderColor(columnColour(c).darker(130));
        set->setLabelColor(Qt::black);
        for (int r = 1; r <= rowCount(); ++r) {
            const double v = value(r, c);
            *set << v;
            top = std::max(top, v);
            whole = whole && IsWhole(v);
        }
        series->append(set);
    }
    // Each bar's value above it, where the bars are wide enough to carry
    // one; a crowded chart leaves the values to the tooltips.
    series->setLabelsVisible(rowCount() * columnCount() <= kMostLabelledBars);
    series->setBarWidth(0.8);
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    // A high precision keeps @value from rounding the values written on the bars.
    series->setLabelsPrecision(12);
    series->setLabelsFormat(QStringLiteral("@value"));
    chart->addSeries(series);
    m_series = series;
    connect(series, &QBarSeries::hovered, this, &Chart::barHovered);

    auto* rows = new QBarCategoryAxis; // owned by the chart once added
    QStringList categories;
    for (int r = 1; r <= rowCount(); ++r) {
        // Categories must be unique and not empty; an empty or repeated
        // label is made so with blanks, which do not show.
        QString label = rowLabel(r);
        if (label.isEmpty())
            label = QStringLiteral(" ");
        // E.g. labels "A", "", "A", "" become "A", " ", "A " and "  ".
        while (categories.contains(label))
            label += QLatin1Char(' ');
        categories << label;
    }
    rows->append(categories);
    rows->setTruncateLabels(false); // band labels carry their amounts in full
    rows->setTitleText(m_rowAxisTitle);
    chart->addAxis(rows, Qt::AlignBottom);
    series->attachAxis(rows);

    // Room above the highest bar for its value, ticks at whole numbers when
    // every value is one.
    auto* values = new QValueAxis; // owned by the chart once added
    values->setObjectName(QStringLiteral("valueAxis"));
    values->setTitleText(m_valueAxisTitle);
    // 10% room above the top bar; with no positive value the axis runs 0..1. E.g. a top of 4 in
    // whole values gives wanted 4.4, step 1, axisTop 5 and six ticks 0..5.
    const double wanted = top > 0 ? top * 1.1 : 1.0;
    const double step = NiceStep(wanted, whole);
    const double axisTop = std::ceil(wanted / step) * step;
    values->setRange(0, axisTop);
    // lround keeps a quotient just below a whole number from losing a tick.
    values->setTickCount(int(std::lround(axisTop / step)) + 1);
    values->setMinorTickCount(0);
    // Decimals show only when the step has a fraction, e.g. step 0.5 labels 0.00, 0.50, 1.00.
    values->setLabelFormat(IsWhole(step) ? QStringLiteral("%.0f") : QStringLiteral("%.2f"));
    chart->addAxis(values, Qt::AlignLeft);
    series->attachAxis(values);
    m_valueAxis = values;

    // Legend and footnote are set again from the stored state so a rebuild matches the setters.
    chart->legend()->setVisible(m_showLegend);
    m_footnoteLabel->setText(m_footnote);
    m_footnoteLabel->setVisible(!m_footnote.isEmpty());
}

void Chart::barHovered(bool on, int index, QBarSet* set)
{
    if (!on || !m_series) {
        QToolTip::hideText();
        return;
    }
    // Bar sets are appended in column order, so a set's position plus one is its column and the
    // hovered index plus one its row.
    const int column = int(m_series->barSets().indexOf(set)) + 1;
    QToolTip::showText(QCursor::pos(), toolTipText(index + 1, column), m_view);
}

QImage Chart::image(QSize size) const
{
    // An invalid size means the widget's size when the view is shown, else 800 by 520, so a chart
    // never shown still gives a picture.
    if (!size.isValid())
        size = m_view->isVisible() ? this->size() : QSize(800, 520);
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    paintChart(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return picture;
}

bool Chart::savePng(const QString& path, QString* error)
{
    // QSaveFile replaces path only on commit, so a failed save leaves an existing file as it was;
    // a picture that cannot be encoded leaves no error string, hence the fixed message.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (!image().save(&file, "PNG") || !file.commit()) {
        if (error)
            *error = file.errorString().isEmpty() ? QStringLiteral("The picture was not written.")
                                                  : file.errorString();
        return false;
    }
    return true;
}

void Chart::paintChart(QPainter& painter, const QRectF& target) const
{
    // Painting needs an up-to-date chart and a borrowed geometry, both changes to the widget, so
    // const is cast away; the old geometry is put back at the end.
    auto* self = const_cast<Chart*>(this);
    if (m_rebuildPosted)
        self->rebuild();
    // Laid out at a width of about 1000 pixels, so that the fonts keep their
    // proportion to the bars, then scaled to the target.
    const qreal scale = target.width() / 1000.0;
    // E.g. a 2000 by 1000 target gives scale 2 and a 1000 by 500 layout drawn at double size.
    const QSizeF laid(1000.0, target.height() / scale);
    qreal footHeight = 0;
    if (!m_footnote.isEmpty())
        footHeight = QFontMetricsF(m_footnoteLabel->font()).height() * 1.6;
    QChart* chart = m_view->chart();
    const QRectF oldGeometry = chart->geometry();
    chart->setGeometry(QRectF(QPointF(0, 0), QSizeF(laid.width(), laid.height() - footHeight)));
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(scale, scale);
    painter.fillRect(QRectF(QPointF(0, 0), laid), Qt::white);
    chart->scene()->render(&painter, chart->geometry(), chart->geometry());
    if (footHeight > 0) {
        painter.setFont(m_footnoteLabel->font());
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, laid.height() - footHeight, laid.width(), footHeight),
                         Qt::AlignCenter, m_footnote);
    }
    painter.restore();
    chart->setGeometry(oldGeometry);
}

bool Chart::savePdf(const QString& path, QString* error)
{
    // Written beside the file first, so that a failure leaves an older file
    // as it was.
    const QString partial = path + QStringLiteral(".part");
    {
        // The writer lives in its own block so the PDF is finished and closed before it is
        // renamed.
        QPdfWriter writer(partial);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                         QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter));
        writer.setResolution(300);
        writer.setTitle(m_title);
        writer.setCreator(QStringLiteral("Korvane"));
        QPainter painter;
        if (!painter.begin(&writer)) {
            QFile::remove(partial);
            if (error)
                *error = QStringLiteral("Cannot write %1.").arg(QDir::toNativeSeparators(path));
            return false;
        }
        // The printable rectangle at 300 dots per inch, so the chart fills landscape A4 inside its
        // 12 mm margins.
        const QRectF page = writer.pageLayout().paintRectPixels(writer.resolution());
        paintChart(painter, QRectF(QPointF(0, 0), page.size()));
        painter.end();
    }
    // QFile::rename does not overwrite, so the old file is removed just before it.
    QFile::remove(path);
    if (!QFile::rename(partial, path)) {
        QFile::remove(partial);
        if (error)
            *error = QStringLiteral("Cannot write %1.").arg(QDir::toNativeSeparators(path));
        return false;
    }
    return true;
}

void Chart::copyImage()
{
    QApplication::clipboard()->setImage(image());
}

void Chart::setTestFileNameAsker(FileNameAsker asker)
{
    // A non-empty asker answers file-name questions without a dialog; an empty one brings the
    // dialog back.
    TestAsker() = std::move(asker);
}

QString Chart::askFileName(const QString& suffix, const QString& filter) const
{
    // The suggestion is the title cut down to letters, digits, blanks, _ and -, e.g. "Open/Closed:
    // totals" gives "Open Closed totals.png" in the home folder; a title with none of them gives
    // Chart.
    QString base = m_title.trimmed();
    base.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9 _-]+")), QStringLiteral(" "));
    base = base.simplified();
    if (base.isEmpty())
        base = QStringLiteral("Chart");
    const QString suggested = QDir::home().filePath(base + QLatin1Char('.') + suffix);
    if (const FileNameAsker& asker = TestAsker())
        return asker(const_cast<Chart*>(this), suggested, filter);
    return ui::AskSaveFileName(const_cast<Chart*>(this), QStringLiteral("Save Chart"), suggested,
                               filter, suffix);
}

void Chart::savePngAsked()
{
    const QString path =
        askFileName(QStringLiteral("png"), QStringLiteral("PNG images (*.png);;All files (*)"));
    // An empty path means the question was cancelled; a save error is shown in a message box over
    // the window.
    if (path.isEmpty())
        return;
    QString error;
    if (!savePng(path, &error))
        MsgBox::information(window(), error);
}

void Chart::savePdfAsked()
{
    const QString path =
        askFileName(QStringLiteral("pdf"), QStringLiteral("PDF files (*.pdf);;All files (*)"));
    if (path.isEmpty())
        return;
    QString error;
    if (!savePdf(path, &error))
        MsgBox::information(window(), error);
}

void Chart::printPreview()
{
    auto* preview = new QPrintPreviewDialog(window()); // deleted when closed
    preview->setObjectName(QStringLiteral("dlgChartPreview"));
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->printer()->setPageOrientation(QPageLayout::Landscape);
    // The preview asks for its pages through this, and each time the chart is drawn scaled to the
    // printer's printable area.
    connect(preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* printer) {
        QPainter painter(printer);
        const QRectF page = printer->pageLayout().paintRectPixels(printer->resolution());
        paintChart(painter, QRectF(QPointF(0, 0), page.size()));
    });
    ShowModal(preview);
}

QList<QAction*> Chart::menuActions() const
{
    return {m_copy, m_savePng, m_savePdf, m_print};
}

// The view has no context menu of its own (see the constructor), so a right click on it comes here
// and shows the four actions of menuActions.
void Chart::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    menu.addActions(menuActions());
    menu.exec(event->globalPos());
}
