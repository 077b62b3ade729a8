#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace data {

class Connection;

// A table written by ExportTables.
struct ExportedTable {
    QString table;
    QString file; // full path of TABLE.csv
    qsizetype rows = 0;
};

// Writes every table of the database, as the database lists them (so that
// a table added later is written too), into the folder as TABLE.csv (see
// Csv.h): a header line with the column names, then one line per row.
// The password column of the sales persons is left out. The folder is made
// if it does not exist; a file of the same name is replaced whole, never
// left half-written. All tables are read in one transaction, so the files
// show the database at one moment. Throws Error (DbError for the database).
QList<ExportedTable> ExportTables(Connection& db, const QString& folder);

// The tables ExportTables writes, in its order (by name).
QStringList ExportableTables(Connection& db);
// The columns of a table that are exported.
QStringList ExportedColumns(Connection& db, const QString& table);

// A value as written into an exported file: NULL empty, dates yyyy-mm-dd,
// numbers in plain decimal notation (no exponent, no ".0" on a whole
// number), text as it stands.
QString ExportText(const QVariant& value);

} // namespace data
