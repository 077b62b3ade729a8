#pragma once

#include "data/Error.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Comma-separated values in the common form: UTF-8, one record a line,
// fields separated by commas; a field holding a comma, a quote or a line
// break is put between quotes, with each quote in it doubled.
namespace data {

// A field as written: between quotes when it holds a comma, a quote, a
// carriage return or a line feed; otherwise as it stands.
QString CsvField(const QString& text);
// A record as written: the fields separated by commas, ended by CR LF.
QString CsvRecord(const QStringList& fields);

// A record read back, with the line of the file it begins on (from 1).
struct CsvRow {
    qsizetype line = 0;
    QStringList fields;
};

// A file that is not readable as CSV: the line where reading stopped is
// part of the description and kept in line().
class CsvError : public Error {
public:
    CsvError(qsizetype line, const QString& what)
        : Error(QStringLiteral("line %1: %2").arg(line).arg(what)), m_line(line)
    {
    }
    qsizetype line() const { return m_line; }

private:
    qsizetype m_line;
};

// Reads CSV text in UTF-8. A byte order mark at the start is skipped; lines
// may end in CR LF, LF or CR; a quoted field keeps its line breaks exactly
// and may span lines (the record's line is where it begins). An empty line
// is a record of one empty field; a line break at the very end makes no
// record. Throws CsvError for bytes that are not UTF-8, a quote inside an
// unquoted field, text after a closing quote and a quote left open.
QList<CsvRow> ReadCsv(const QByteArray& utf8);

} // namespace data
