/*
 * Shows tab-separated text lines as a read-only table that selects whole rows, with the heading
 * row as row 0 and data rows counting from 1. GridModel keeps each data row as one line cut to the
 * column count by fitted(), and it splits out a cell only when the cell is asked for. Grid tracks,
 * per shown column, whether every value seen so far is a number and which is the longest; it
 * widens such a column to fit that number and gives the viewport's spare width to one text column.
 * Each change runs noteValues(), fitNumbers() and layoutColumns() in that order. Model changes run
 * with m_layingOut set, so the resizes they cause are not taken as drags by hand.
 */
#include "ui/Grid.h"

#include "ui/GridExport.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace {

// fitNumbers() also uses it as the least padding of a number column.
constexpr int CellPadding = 8; // pixels of margin around a heading's text

bool LooksNumeric(QStringView text)
{
    // Empty text is never numeric; whitespace-only text trims to empty and fails to parse, so it
    // counts as text.
    if (text.isEmpty())
        return false;
    bool ok = false;
    static_cast<void>(text.trimmed().toDouble(&ok));
    return ok;
}

Qt::Alignment AlignmentOf(GridModel::Align align, const QString& text)
{
    switch (align) {
    case GridModel::Align::Left:
        return Qt::AlignLeft | Qt::AlignVCenter;
    case GridModel::Align::Center:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case GridModel::Align::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    case GridModel::Align::General:
        break;
    }
    // General alignment follows the cell's own text: "42" is right-aligned, "abc" left-aligned.
    return (LooksNumeric(text) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

// The col-th tab-separated cell of a line; empty past its last cell.
QStringView CellOf(const QString& line, int col)
{
    // Skips col tabs: in "a\tb\tc", col 1 starts at 2 and ends at the tab at 3, giving "b"; col 3
    // runs out of tabs and gives empty.
    qsizetype start = 0;
    for (int c = 0; c < col; ++c) {
        const qsizetype tab = line.indexOf(QLatin1Char('\t'), start);
        if (tab < 0)
            return {};
        start = tab + 1;
    }
    const qsizetype end = line.indexOf(QLatin1Char('\t'), start);
    return QStringView(line).mid(start, end < 0 ? -1 : end - start);
}

} // namespace

int GridModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: no item has children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_cols;
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const QString text = CellOf(m_rows.at(index.row()), index.column()).toString();
    if (role == Qt::DisplayRole)
        return text;
    if (role == Qt::TextAlignmentRole)
        return int(AlignmentOf(m_aligns[size_t(index.column())], text));
    return {};
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_cols)
        return {};
    // Headings are shown trimmed, so padding spaces widen a column through widthForHeading()
    // without showing.
    if (role == Qt::DisplayRole)
        return m_headings.at(section).trimmed();
    if (role == Qt::TextAlignmentRole) {
        const Align a = m_aligns[size_t(section)];
        // A heading with General alignment is laid out as Left, because its alignment is never
        // judged by its text.
        return int(AlignmentOf(a == Align::General ? Align::Left : a, {}));
    }
    return {};
}

// The begin/end insert or remove calls let the view keep its state for the columns that stay.
// Refitting cuts cells off for good: "a\tb\tc" cut to 2 columns becomes "a\tb", and growing again
// brings back only empty cells.
void GridModel::setCols(int cols)
{
    cols = qMax(0, cols);
    if (cols > m_cols) {
        beginInsertColumns({}, m_cols, cols - 1);
    } else if (cols < m_cols) {
        beginRemoveColumns({}, cols, m_cols - 1);
    } else {
        return;
    }
    const bool adding = cols > m_cols;
    m_cols = cols;
    m_headings.resize(cols);
    m_aligns.resize(size_t(cols), Align::General);
    for (QString& row : m_rows)
        row = fitted(std::move(row));
    if (adding)
        endInsertColumns();
    else
        endRemoveColumns();
}

void GridModel::setDataRows(int rows)
{
    rows = qMax(0, rows);
    const int now = dataRows();
    if (rows < now) {
        beginRemoveRows({}, rows, now - 1);
        // Rows past the new count are dropped with their text.
        m_rows.resize(rows);
        endRemoveRows();
    } else if (rows > now) {
        beginInsertRows({}, now, rows - 1);
        m_rows.resize(rows); // empty lines: every cell empty
        endInsertRows();
    }
}

void GridModel::setHeadings(const QStringList& headings, const std::vector<Align>& aligns)
{
    // A reset, since the column count and every heading may change at once.
    beginResetModel();
    m_cols = int(headings.size());
    m_headings = headings;
    m_aligns = aligns;
    for (QString& row : m_rows)
        row = fitted(std::move(row));
    endResetModel();
}

// With m_cols 2, "a\tb\tc" finds its tabs at 1 and 3 and is cut at 3 to "a\tb". A line with fewer
// tabs is kept whole, and m_cols 0 cuts every line to empty.
QString GridModel::fitted(QString line) const
{
    // Keep at most m_cols cells (the text before the m_cols-th tab).
    qsizetype pos = -1;
    for (int c = 0; c < m_cols; ++c) {
        pos = line.indexOf(QLatin1Char('\t'), pos + 1);
        if (pos < 0)
            return line;
    }
    line.truncate(m_cols == 0 ? 0 : pos);
    return line;
}

void GridModel::appendRows(QStringList lines, int at)
{
    if (lines.isEmpty())
        return;
    // A position outside the rows appends.
    if (at < 0 || at > dataRows())
        at = dataRows();
    // Lines are cut before the insertion is announced, so the view never sees extra cells.
    for (QString& line : lines)
        line = fitted(std::move(line));
    beginInsertRows({}, at, at + int(lines.size()) - 1);
    if (at == dataRows())
        m_rows.append(std::move(lines));
    else
        for (qsizetype k = 0; k < lines.size(); ++k)
            m_rows.insert(at + k, std::move(lines[k]));
    endInsertRows();
}

QString GridModel::cell(int dataRow, int col) const
{
    if (dataRow < 0 || dataRow >= dataRows() || col < 0 || col >= m_cols)
        return {};
    return CellOf(m_rows.at(dataRow), col).toString();
}

void GridModel::setCell(int dataRow, int col, const QString& text)
{
    if (dataRow < 0 || dataRow >= dataRows() || col < 0 || col >= m_cols)
        return;
    // Missing cells are padded: setting column 2 of "a" to "x" gives "a\t\tx".
    QStringList cells = m_rows.at(dataRow).split(QLatin1Char('\t'));
    while (cells.size() <= col)
        cells << QString();
    QString clean = text;
    clean.replace(QLatin1Char('\t'), QLatin1Char(' ')); // a tab would split the cell
    cells[col] = clean;
    m_rows[dataRow] = cells.join(QLatin1Char('\t'));
    const QModelIndex i = index(dataRow, col);
    // Alignment is announced as changed too, because a General cell's alignment depends on its
    // text.
    emit dataChanged(i, i, {Qt::DisplayRole, Qt::TextAlignmentRole});
}

QString GridModel::heading(int col) const
{
    return col >= 0 && col < m_cols ? m_headings.at(col) : QString();
}

void GridModel::setHeading(int col, const QString& text)
{
    if (col < 0 || col >= m_cols)
        return;
    m_headings[col] = text;
    emit headerDataChanged(Qt::Horizontal, col, col);
}

Grid::Grid(QWidget* parent) : QTableView(parent), m_model(new GridModel(this))
{
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Every row is one line high plus 6 pixels and cannot be resized.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    // A zero minimum lets the view draw any width layoutColumns() asks for.
    horizontalHeader()->setMinimumSectionSize(0);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int col, int, int newWidth) { sectionResizedByHand(col, newWidth); });
    // A new grid has the heading row and one empty row.
    setCols(2);
    setRows(2);
    // Copy and export to CSV from the context menu; copy also by its keys.
    GridExport::AddActions(*this);
}

int Grid::widthForHeading(const QString& heading) const
{
    const QFontMetrics fm = horizontalHeader()->fontMetrics();
    // Spaces are narrow, so the average-character estimate keeps a heading of spaces, such as the
    // 8 that setCols() uses, from getting too narrow a column.
    const int byLength = fm.averageCharWidth() * int(heading.size());
    return qMax(byLength, fm.horizontalAdvance(heading)) + CellPadding;
}

// "<Name|>Amount|Note" gives headings Name, Amount and Note aligned Left, Right and General.
void Grid::setFormatString(const QString& format)
{
    m_format = format;
    QStringList headings = format.split(QLatin1Char('|'));
    std::vector<GridModel::Align> aligns;
    aligns.reserve(size_t(headings.size()));
    for (QString& h : headings) {
        GridModel::Align a = GridModel::Align::General;
        if (h.startsWith(QLatin1Char('<')))
            a = GridModel::Align::Left;
        else if (h.startsWith(QLatin1Char('>')))
            a = GridModel::Align::Right;
        else if (h.startsWith(QLatin1Char('^')))
            a = GridModel::Align::Center;
        if (a != GridModel::Align::General)
            h.remove(0, 1);
        aligns.push_back(a);
    }
    {
        const QScopedValueRollback quiet(m_layingOut, true);
        m_model->setHeadings(headings, aligns);
    }
    // Every column starts afresh: hand widths and what was learnt about numbers are dropped, then
    // learnt again from the lines already held.
    m_columns.assign(size_t(headings.size()), Column{});
    for (int c = 0; c < int(headings.size()); ++c)
        setColumn(c, widthForHeading(headings.at(c)));
    noteValues(m_model->lines());
    fitNumbers();
    layoutColumns();
}

void Grid::setRows(int rows)
{
    {
        const QScopedValueRollback quiet(m_layingOut, true);
        // rows counts the heading row, so 1 or less leaves no data rows.
        m_model->setDataRows(qMax(1, rows) - 1);
    }
    // With no data left, number columns shrink back to their given widths.
    if (m_model->dataRows() == 0)
        forgetValues();
    layoutColumns();
}

void Grid::setCols(int cols)
{
    const int before = m_model->cols();
    {
        const QScopedValueRollback quiet(m_layingOut, true);
        m_model->setCols(cols);
    }
    m_columns.resize(size_t(m_model->cols()));
    // Only new columns get the default width; existing columns keep theirs.
    for (int c = before; c < m_model->cols(); ++c)
        setColumn(c, widthForHeading(QString(8, QLatin1Char(' '))));
    layoutColumns();
}

void Grid::setColumn(int col, int width)
{
    Column& column = m_columns[size_t(col)];
    // givenWidth keeps the set width so fillingColumn() can still choose by it after a drag has
    // changed width. Width 0 hides the column.
    column.width = column.givenWidth = qMax(0, width);
}

void Grid::setColWidth(int col, int width)
{
    if (col < 0 || col >= cols())
        return;
    // True only when a hidden column is being shown.
    const bool shows = m_columns[size_t(col)].width == 0 && width > 0;
    setColumn(col, width);
    if (shows) // its values were not looked at while it was hidden
        noteValues(m_model->lines(), col);
    // A number column still cannot get narrower than its longest number, because shownWidth()
    // takes the larger of the two widths.
    fitNumbers();
    layoutColumns();
}

int Grid::colWidth(int col) const
{
    if (col < 0 || col >= cols())
        return 0;
    // This is the width before any spare width goes to the filling column.
    return shownWidth(col);
}

bool Grid::isNumberColumn(int col) const
{
    const Column& column = m_columns[size_t(col)];
    // At least one number and no text; empty cells count as neither.
    return !column.hasText && !column.longestNumber.isEmpty();
}

int Grid::shownWidth(int col) const
{
    const Column& column = m_columns[size_t(col)];
    // Width 60 with numberWidth 75 shows 75; width 0 hides the column whatever its numbers.
    return column.width == 0 ? 0 : qMax(column.width, column.numberWidth);
}

int Grid::fillingColumn() const
{
    int filling = -1;
    for (int c = 0; c < cols(); ++c) {
        const Column& column = m_columns[size_t(c)];
        if (column.width == 0 || isNumberColumn(c))
            continue;
        // Number columns and hidden columns are skipped; on equal given widths the leftmost column
        // wins. With no such column the result is -1 and the spare width stays unused.
        if (filling < 0 || column.givenWidth > m_columns[size_t(filling)].givenWidth)
            filling = c;
    }
    return filling;
}

void Grid::noteValue(int col, QStringView value)
{
    // An empty cell says nothing about the column.
    if (value.isEmpty())
        return;
    Column& column = m_columns[size_t(col)];
    // Plain digits, the usual number in a grid, need no parsing.
    const bool digits =
        std::all_of(value.begin(), value.end(), [](QChar ch) { return ch >= u'0' && ch <= u'9'; });
    if (!digits && !LooksNumeric(value)) {
        column.hasText = true;
        // The text mark lasts until forgetValues(); fitNumbers() then drops the column's number
        // width.
        column.remeasure = column.numberWidth > 0; // no longer widened for numbers
        return;
    }
    // Longest is counted in characters, so "1.5" replaces "99".
    if (value.size() > column.longestNumber.size()) {
        column.longestNumber = value.toString();
        column.remeasure = true;
    }
}

void Grid::noteValues(const QStringList& lines, int onlyCol)
{
    // Only columns that may still turn out to hold numbers need looking at;
    // a column stops being looked at once it shows a text.
    auto watched = [&](int c) {
        const Column& column = m_columns[size_t(c)];
        return (onlyCol < 0 || c == onlyCol) && column.width > 0 && !column.hasText;
    };
    // last is the rightmost watched column; no cell right of it needs splitting out.
    int last = -1;
    for (int c = 0; c < cols(); ++c)
        if (watched(c))
            last = c;
    for (const QString& line : lines) {
        if (last < 0)
            return;
        qsizetype start = 0;
        int lastWatched = -1;
        for (int c = 0; c <= last; ++c) {
            const qsizetype tab = line.indexOf(QLatin1Char('\t'), start);
            if (watched(c)) {
                noteValue(c, QStringView(line).mid(start, tab < 0 ? -1 : tab - start));
                if (!m_columns[size_t(c)].hasText)
                    lastWatched = c;
            }
            if (tab < 0) {
                lastWatched = last; // the cells past the line's end are empty
                break;
            }
            start = tab + 1;
        }
        // After each line the scan stops at the rightmost column still watched, so columns that
        // turned to text are no longer split out; once none are left, the remaining lines are
        // skipped.
        last = lastWatched;
    }
}

void Grid::forgetValues()
{
    for (Column& column : m_columns) {
        column.numberWidth = 0;
        column.hasText = false;
        column.longestNumber.clear();
        column.remeasure = false;
    }
}

void Grid::fitNumbers()
{
    // The cell's text margins as the item delegate draws them, and the grid line.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const int padding = qMax(CellPadding, 2 * margin + (showGrid() ? 1 : 0));
    const QFontMetrics fm = fontMetrics();
    for (int c = 0; c < cols(); ++c) {
        Column& column = m_columns[size_t(c)];
        // A hidden column keeps its remeasure flag until it is shown.
        if (!column.remeasure || column.width == 0)
            continue;
        column.remeasure = false;
        if (column.hasText) {
            column.numberWidth = 0;
            continue;
        }
        // Digits are as wide as each other in most fonts, but not in all.
        const QString digits(column.longestNumber.size(), QLatin1Char('0'));
        // "1234" is measured both as itself and as "0000", and the wider is kept.
        column.numberWidth =
            qMax(fm.horizontalAdvance(column.longestNumber), fm.horizontalAdvance(digits)) +
            padding;
    }
}

void Grid::layoutColumns()
{
    // A call that arrives during a layout only asks the running layout for another pass.
    if (m_layingOut) {
        m_layoutAgain = true;
        return;
    }
    // The setColumnWidth() calls below emit sectionResized; with m_layingOut set,
    // sectionResizedByHand() ignores them.
    const QScopedValueRollback busy(m_layingOut, true);
    // Showing or hiding a scroll bar while widths change resizes the
    // viewport; the layout then runs again for the new width.
    for (int pass = 0; pass < 3; ++pass) {
        m_layoutAgain = false;
        const int filling = fillingColumn();
        int total = 0;
        for (int c = 0; c < cols(); ++c)
            total += shownWidth(c);
        const int spare = qMax(0, viewport()->width() - total);
        for (int c = 0; c < cols(); ++c) {
            const int width = shownWidth(c);
            if (width == 0) {
                if (!isColumnHidden(c))
                    setColumnHidden(c, true);
                continue;
            }
            if (isColumnHidden(c))
                setColumnHidden(c, false);
            // Viewport 500 with shown widths 100, 150 and 80 leaves 170 spare, so a filling column
            // 1 is drawn 320 wide.
            const int drawn = width + (c == filling ? spare : 0);
            if (columnWidth(c) != drawn)
                setColumnWidth(c, drawn);
        }
        if (!m_layoutAgain)
            break;
    }
}

void Grid::sectionResizedByHand(int col, int newWidth)
{
    // Only drags by the user count: resizes made by the layout or made on hidden columns are
    // ignored.
    if (m_layingOut || col < 0 || col >= cols() || isColumnHidden(col))
        return;
    Column& column = m_columns[size_t(col)];
    if (column.width == 0)
        return;
    // The dragged width becomes the column's own; the filling column still
    // takes what is left of the viewport, so it cannot be narrowed below that.
    column.width = qMax(1, newWidth);
    column.numberWidth = 0; // the hand wins over the numbers until the next longer one
    layoutColumns();
}

void Grid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    // A new viewport width changes the spare width the filling column takes.
    layoutColumns();
}

void Grid::addItem(const QString& tabSeparated, int index)
{
    const QStringList line{tabSeparated};
    {
        const QScopedValueRollback quiet(m_layingOut, true);
        // index is a grid row, with the heading as row 0: index 1 inserts before the first data
        // row, and index 0 or less appends.
        m_model->appendRows(line, index < 0 ? -1 : index - 1);
    }
    noteValues(line);
    fitNumbers();
    layoutColumns();
}

void Grid::addItems(const QStringList& tabSeparatedRows)
{
    {
        const QScopedValueRollback quiet(m_layingOut, true);
        m_model->appendRows(tabSeparatedRows);
    }
    noteValues(tabSeparatedRows);
    fitNumbers();
    layoutColumns();
}

QString Grid::textMatrix(int row, int col) const
{
    // Row 0 gives the heading as stored, without its alignment sign but untrimmed; anything out of
    // range gives empty.
    return row == 0 ? m_model->heading(col) : m_model->cell(row - 1, col);
}

void Grid::setTextMatrix(int row, int col, const QString& text)
{
    if (row == 0) {
        // A new heading does not change the column's width.
        m_model->setHeading(col, text);
        return;
    }
    if (row >= rows() || col < 0 || col >= cols())
        return;
    m_model->setCell(row - 1, col, text);
    // Only shown columns that may still hold numbers are looked at again; a replaced number never
    // narrows its column.
    if (m_columns[size_t(col)].width > 0 && !m_columns[size_t(col)].hasText) {
        noteValue(col, m_model->cell(row - 1, col));
        fitNumbers();
        layoutColumns();
    }
}

int Grid::row() const
{
    const QModelIndex current = currentIndex();
    // Gives 0 when no row is current, the same number as the heading row, which is never current.
    return current.isValid() ? current.row() + 1 : 0;
}

void Grid::setRow(int row)
{
    // The heading row or a row past the end leaves no row selected.
    if (row <= 0 || row >= rows()) {
        selectionModel()->clear();
        setCurrentIndex({});
        return;
    }
    // The current cell in a shown column, so that the arrow keys move on
    // from it.
    int column = qMax(0, col());
    // Takes the first shown column when the current one is hidden; if every column is hidden, the
    // current column stays.
    for (int c = 0; isColumnHidden(column) && c < cols(); ++c)
        if (!isColumnHidden(c))
            column = c;
    selectionModel()->setCurrentIndex(m_model->index(row - 1, column),
                                      QItemSelectionModel::ClearAndSelect |
                                          QItemSelectionModel::Rows);
}

int Grid::col() const
{
    const QModelIndex current = currentIndex();
    // Counts from 0, so "no current cell" and "column 0" both give 0.
    return current.isValid() ? current.column() : 0;
}

void Grid::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The index is taken before the view's own handler runs, and that row is made current before
    // the signals go out.
    const QModelIndex index = indexAt(event->position().toPoint());
    QTableView::mouseDoubleClickEvent(event);
    if (!index.isValid())
        return;
    if (currentIndex() != index)
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                     QItemSelectionModel::Rows);
    emit dblClick();
    emit rowChosen();
}

void Grid::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The Enter of the keypad counts too; any other modifier passes the key to the table view.
    if (enter && currentIndex().isValid() &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // Taken here, so that a dialog's default button does not act on it too.
        event->accept();
        emit rowChosen();
        return;
    }
    if (event->matches(QKeySequence::Copy)) {
        // The whole selected rows, not only the current cell as the table view would.
        event->accept();
        GridExport::CopySelection(*this);
        return;
    }
    QTableView::keyPressEvent(event);
}
