/*
 * Copies the selected rows to the clipboard as tab-separated lines and writes the whole grid to a
 * CSV file, both built from VisibleColumns so the text matches what is on screen. AddActions puts
 * both on the grid's context menu. Export asks for a file name through AskFileName, which uses the
 * test asker when one is set and the save dialog otherwise. It then writes through QSaveFile. Two
 * function-local statics hold the test asker and the last export folder, shared by every grid in
 * the process.
 */
#include "ui/GridExport.h"

#include "data/Csv.h"
#include "data/Error.h"
#include "ui/BusyCursor.h"
#include "ui/ErrorReport.h"
#include "ui/Grid.h"
#include "ui/SaveFileName.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace GridExport {
namespace {

// Empty until setTestFileNameAsker is given a handler; while empty, AskFileName falls through to
// the save dialog.
FileNameAsker& TestAsker()
{
    static FileNameAsker asker;
    return asker;
}

// Where the last export went; the next one is suggested there.
QString& LastFolder()
{
    static QString folder;
    return folder;
}

// An emptied grid keeps one empty row below its headings; it holds no data.
bool OnlyTheEmptyRow(const Grid& grid)
{
    // Two grid rows means the heading plus exactly one data row; a grid of 3 rows returns false
    // here without looking at any cell.
    if (grid.rows() != 2)
        return false;
    for (int c = 0; c < grid.cols(); ++c)
        if (!grid.textMatrix(1, c).isEmpty())
            return false;
    return true;
}

QString OneLine(QString cell)
{
    // CRLF is replaced first so that one Windows line break becomes a single blank, not two.
    cell.replace(QLatin1String("\r\n"), QLatin1String(" "));
    cell.replace(QLatin1Char('\r'), QLatin1Char(' '));
    cell.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return cell;
}

QString AskFileName(QWidget* parent, const QString& suggested)
{
    if (const FileNameAsker& asker = TestAsker())
        return asker(parent, suggested);
    return ui::AskSaveFileName(parent, QStringLiteral("Export to CSV"), suggested,
                               QStringLiteral("CSV files (*.csv);;All files (*)"),
                               QStringLiteral("csv"));
}

QString SuggestedName(const Grid& grid)
{
    QString folder = LastFolder();
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString name = grid.window() ? grid.window()->windowTitle().trimmed() : QString();
    // Characters that are not allowed in a file name on some systems.
    static const QString unsafe = QStringLiteral("\\/:*?\"<>|");
    // Control characters are replaced as well; a title "Sales: Q1/Q2" gives "Sales_ Q1_Q2.csv".
    for (QChar& ch : name)
        if (unsafe.contains(ch) || ch.unicode() < 0x20)
            ch = QLatin1Char('_');
    if (name.isEmpty())
        name = QStringLiteral("Export");
    return QDir(folder).filePath(name + QStringLiteral(".csv"));
}

} // namespace

void AddActions(Grid& grid)
{
    auto* copy = new QAction(CopyCaption, &grid);
    copy->setShortcuts(QKeySequence::Copy);
    // Limited to the widget so the copy keys copy rows only while the grid itself has the focus.
    copy->setShortcutContext(Qt::WidgetShortcut);
    QObject::connect(copy, &QAction::triggered, &grid, [&grid] { CopySelection(grid); });

    auto* exportCsv = new QAction(ExportCaption, &grid);
    QObject::connect(exportCsv, &QAction::triggered, &grid, [&grid] { ExportCsvAsked(grid); });

    grid.addAction(copy);
    grid.addAction(exportCsv);
    // Makes the grid's actions, in the order added, the whole context menu.
    grid.setContextMenuPolicy(Qt::ActionsContextMenu);
}

QList<int> VisibleColumns(const Grid& grid)
{
    QList<int> cols;
    for (int c = 0; c < grid.cols(); ++c)
        if (grid.colWidth(c) > 0)
            cols.append(c);
    return cols;
}

QList<int> SelectedRows(const Grid& grid)
{
    QList<int> rows;
    if (!grid.selectionModel() || OnlyTheEmptyRow(grid))
        return rows;
    for (const QItemSelectionRange& range : grid.selectionModel()->selection())
        for (int r = range.top(); r <= range.bottom(); ++r)
            rows.append(r + 1); // model row 0 is the grid's first data row
    // Ranges can overlap and come in click order; ranges 2..3 and 0..1 give 3, 4, 1, 2, sorted to
    // 1, 2, 3, 4.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

QString RowsAsText(const Grid& grid, const QList<int>& rows)
{
    const QList<int> cols = VisibleColumns(grid);
    QString out;
    for (int r : rows) {
        // An index instead of a range loop so a tab goes only between cells, never after the last.
        for (qsizetype i = 0; i < cols.size(); ++i) {
            if (i > 0)
                out += QLatin1Char('\t');
            out += OneLine(grid.textMatrix(r, cols.at(i)));
        }
        out += QLatin1Char('\n');
    }
    return out;
}

int CopySelection(const Grid& grid)
{
    const QList<int> rows = SelectedRows(grid);
    if (rows.isEmpty())
        return 0;
    QGuiApplication::clipboard()->setText(RowsAsText(grid, rows));
    return int(rows.size());
}

QString CsvText(const Grid& grid)
{
    const QList<int> cols = VisibleColumns(grid);
    QString out;
    QStringList fields;
    fields.reserve(cols.size());
    for (int c : cols)
        fields.append(grid.textMatrix(0, c).trimmed()); // headings are shown trimmed
    out += data::CsvRecord(fields);
    // An emptied grid exports the heading line alone.
    if (OnlyTheEmptyRow(grid))
        return out;
    // Data cells are written untrimmed and with their line breaks, which CsvRecord quotes.
    for (int r = 1; r < grid.rows(); ++r) {
        fields.clear();
        for (int c : cols)
            fields.append(grid.textMatrix(r, c));
        out += data::CsvRecord(fields);
    }
    return out;
}

bool ExportCsv(const Grid& grid, const QString& path, QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = QStringLiteral("The file %1 could not be written: %2")
                         .arg(QDir::toNativeSeparators(path), why);
        return false;
    };
    if (path.isEmpty())
        return fail(QStringLiteral("no file name was given"));
    const QByteArray bytes = CsvText(grid).toUtf8();
    // Written beside the target and renamed over it at the end, so that a
    // failure leaves any earlier file as it was and no half-written one.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    // A short write is a failure too; cancelWriting keeps the partial data from ever replacing the
    // target.
    if (file.write(bytes) != bytes.size()) {
        const QString why = file.errorString();
        file.cancelWriting();
        return fail(why);
    }
    if (!file.commit())
        return fail(file.errorString());
    // Cleared so a reused error string holds no message from an earlier failure.
    if (error)
        error->clear();
    return true;
}

void ExportCsvAsked(Grid& grid)
{
    // A data::Error thrown inside this function is shown by ErrorReport.
    ErrorReport(&grid, [&grid] {
        const QString path = AskFileName(&grid, SuggestedName(grid));
        if (path.isEmpty())
            return;
        QString error;
        {
            const BusyCursor busy; // normal again before the report is shown
            if (!ExportCsv(grid, path, &error))
                throw data::Error(error);
        }
        // Only a successful export moves the suggested folder; a cancel or failure keeps the
        // previous one.
        LastFolder() = QFileInfo(path).absolutePath();
    });
}

void setTestFileNameAsker(FileNameAsker asker)
{
    // Passing an empty function brings the save dialog back.
    TestAsker() = std::move(asker);
}

} // namespace GridExport
