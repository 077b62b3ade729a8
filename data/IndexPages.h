#pragma once

#include <QString>
#include <functional>

namespace data {

class Connection;
class Recordset;

// Reads a query that the engine answers by walking one index of a text
// column, a page at a time, each page found by a seek in that index: a list
// of a hundred thousand names is read as far as it is shown, not whole.
//
// The query must be of the form "SELECT columns FROM table [WHERE ...]"
// and the engine must read it as one scan of an index led by the column;
// then its rows come in the column's order (ties by row number), and the
// pages give exactly those rows in that order. On a server the table must
// have an index on the lower-case column and the row key, which then orders
// the rows (as the server gives the whole query). Otherwise isValid() is
// false and the caller reads the query as it stands.
class IndexPages {
public:
    IndexPages(Connection& db, const QString& sql, const QString& column);

    bool isValid() const { return m_valid; }

    // Starts at the first row whose column sorts at or after the text (the
    // column's own comparison, without regard to case).
    void seek(const QString& from);
    // Reads up to count rows after those read since the seek, calling row
    // for each; returns how many there were (fewer than count at the end).
    int next(int count, const std::function<void(const Recordset&)>& row);
    bool atEnd() const { return m_atEnd; }

private:
    Connection* m_db;
    bool m_valid = false;
    QString m_select; // "SELECT columns, rowid FROM table"
    QString m_where;  // the query's own condition, or empty
    QString m_column;
    QString m_key;   // what the pages are ordered by: the column, or lower(column) on a server
    QString m_rowid; // the row number's result name
    // Where the next page starts: after (m_lastText, m_lastRow), or at
    // m_from when nothing was read since the seek.
    QString m_from;
    QString m_lastText;
    qint64 m_lastRow = 0;
    bool m_started = false;
    bool m_atEnd = true;
};

} // namespace data
