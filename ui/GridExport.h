#pragma once

#include <QList>
#include <QString>
#include <functional>

class Grid;
class QWidget;

// Copying and exporting a grid as the user sees it: the visible columns
// (width above 0) in their order, headings trimmed, cells as shown. The
// lone empty row of an emptied grid is not a data row.
namespace GridExport {

// Caption of the context-menu items.
inline const QString CopyCaption = QStringLiteral("Copy");
inline const QString ExportCaption = QStringLiteral("Export to CSV...");

// Adds the two context-menu items to the grid (Copy with the copy keys).
void AddActions(Grid& grid);

// The visible columns, left to right.
QList<int> VisibleColumns(const Grid& grid);

// The selected data rows (grid row numbers, 1 the first data row), in order.
QList<int> SelectedRows(const Grid& grid);

// The given rows as tab-separated lines, each ending in a line feed. A line
// break inside a cell becomes a blank, so that one row stays one line.
QString RowsAsText(const Grid& grid, const QList<int>& rows);

// Puts the selected rows on the clipboard; nothing selected leaves the
// clipboard as it was. Returns the number of rows copied.
int CopySelection(const Grid& grid);

// The whole grid as CSV text: a heading line, then every data row; fields
// holding a comma, a quote, CR or LF are quoted with inner quotes doubled;
// every line ends in CRLF.
QString CsvText(const Grid& grid);

// Writes CsvText as UTF-8 to path, replacing the file only when all of it
// was written. On failure returns false and says why in error.
bool ExportCsv(const Grid& grid, const QString& path, QString* error = nullptr);

// Asks the file name and exports to it; cancelling does nothing, a failure
// is shown by the error report (an information message).
void ExportCsvAsked(Grid& grid);

// Asks for the name of the file to save; an empty answer means cancelled.
// Tests replace the file dialog with a handler of their own.
using FileNameAsker = std::function<QString(QWidget* parent, const QString& suggested)>;
void setTestFileNameAsker(FileNameAsker asker);

} // namespace GridExport
