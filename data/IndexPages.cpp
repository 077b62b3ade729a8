/*
 * Decides whether a single-table query can be read in pages, each found by a seek in an index, and
 * if so reads it page by page. The constructor parses the query and refuses any ordering,
 * grouping, sub-query or parenthesis. It then proves the row order. On the file engine, the plan
 * must be one scan of an index led by the column. On a server, the schema must hold an index on
 * lower(column) and the row key, and WithImplicitOrder must add exactly that order. It fills
 * m_select, m_where, m_key and m_rowid, which seek() and next() join into one bounded query per
 * page that resumes after the last (text, row) pair read.
 */
#include "data/IndexPages.h"

#include "data/Connection.h"
#include "data/ImplicitOrder.h"
#include "data/Recordset.h"
#include "data/Schema.h"
#include "data/SqlDialect.h"
#include "data/SqlText.h"

#include <QRegularExpression>
#include <sqlite3.h>

namespace data {

namespace {

// Alias under which each page carries the row number, so next() can read it back by name whatever
// the query's own columns are called.
const QString RowName = QStringLiteral("korvane_row");

// The details of the engine's plan for a native statement, one a step.
QStringList planOf(sqlite3* db, const QString& nativeSql)
{
    QStringList steps;
    sqlite3_stmt* stmt = nullptr;
    // With EXPLAIN QUERY PLAN in front, the engine reports its plan instead of running the
    // statement; a statement that fails to prepare yields an empty list, which the constructor
    // treats as no usable plan.
    const QByteArray text = QByteArray("EXPLAIN QUERY PLAN ") + nativeSql.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return {};
    }
    // Column 3 of each plan row is its detail text, such as "SCAN t USING INDEX i".
    while (sqlite3_step(stmt) == SQLITE_ROW)
        steps << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3)));
    sqlite3_finalize(stmt);
    return steps;
}

// True when the index's first column is the column.
bool indexLedBy(sqlite3* db, const QString& index, const QString& column)
{
    sqlite3_stmt* stmt = nullptr;
    bool led = false;
    if (sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE type='index' AND name=?1", -1,
                           &stmt, nullptr) == SQLITE_OK) {
        const QByteArray name = index.toUtf8();
        sqlite3_bind_text(stmt, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0)) {
            const QString def =
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
            // The column must follow the opening parenthesis of the index's CREATE text and be
            // followed by a comma or closing parenthesis: for "CREATE INDEX i ON t (name, code)"
            // column name matches, while code or namex does not.
            const QRegularExpression leads(QStringLiteral("\\(\\s*") +
                                               QRegularExpression::escape(column) +
                                               QStringLiteral("\\s*[,)]"),
                                           QRegularExpression::CaseInsensitiveOption);
            led = leads.match(def).hasMatch();
        }
    }
    sqlite3_finalize(stmt);
    return led;
}

} // namespace

IndexPages::IndexPages(Connection& db, const QString& sql, const QString& column)
    : m_db(&db), m_column(column)
{
    // Captures the column list, the one table name and the optional condition; the lazy groups and
    // the anchored end keep a trailing semicolon out of the condition.
    static const QRegularExpression form(
        QStringLiteral(
            "^\\s*select\\s+(.+?)\\s+from\\s+([A-Za-z_]\\w*)\\s*(?:where\\s+(.+?))?\\s*;?"
            "\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // The column is pasted into SQL text and into patterns, so only a plain identifier is
    // accepted.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_]\\w*$"));
    // Any of these words in the columns or condition means a sub-query, join, grouping, limit or
    // explicit order whose rows the pages could not reproduce.
    static const QRegularExpression other(
        QStringLiteral("\\b(?:distinct|order|group|having|limit|union|join|from|select)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    if (!db.isOpen() || !plain.match(column).hasMatch())
        return;
    const QRegularExpressionMatch m = form.match(sql);
    if (!m.hasMatch())
        return;
    const QString columns = m.captured(1), table = m.captured(2), where = m.captured(3);
    // One table, no sub-query, nothing that orders or groups the rows.
    if (other.match(columns).hasMatch() || other.match(where).hasMatch() ||
        columns.contains(QLatin1Char('(')) || where.contains(QLatin1Char('(')))
        return;
    if (db.server()) {
        // The server's index on the lower-case column and the row key.
        const QString key = Schema::rowKey(table);
        // Matches the server schema's CREATE INDEX text as written, e.g. "ON clients (lower(name),
        // id)" for table clients, column name and row key id.
        const QRegularExpression index(QStringLiteral("\\bON %1 \\(lower\\(%2\\), %3\\)")
                                           .arg(QRegularExpression::escape(table),
                                                QRegularExpression::escape(column),
                                                QRegularExpression::escape(key)),
                                       QRegularExpression::CaseInsensitiveOption);
        bool indexed = false;
        for (const QString& statement : Schema::postgresStatements())
            indexed = indexed || (!key.isEmpty() && index.match(statement).hasMatch());
        // And the whole query's rows come in that order (as the file gives
        // them): the pages are then exactly its rows.
        QString whole = sql.trimmed();
        while (whole.endsWith(QLatin1Char(';')))
            whole.chop(1);
        const QString order = QStringLiteral(" ORDER BY lower(%1), %2").arg(column, key);
        // Paged only when the order the server would add is exactly lower(column) then the row
        // key; under any other order the pages would differ from the whole query's rows.
        if (!indexed || WithImplicitOrder(whole).compare(whole + order, Qt::CaseInsensitive) != 0)
            return;
        m_select = QStringLiteral("SELECT %1, %2 AS %3 FROM %4").arg(columns, key, RowName, table);
        m_where = where;
        m_key = QStringLiteral("lower(%1)").arg(column);
        m_rowid = key;
        m_valid = true;
        return;
    }
    // On the file engine, the native form of the query must be planned as exactly one step.
    const QStringList plan = planOf(db.handle(), translateSql(sql));
    static const QRegularExpression scan(
        QStringLiteral("^SCAN (?:TABLE )?(\\w+)(?: AS \\w+)? USING (?:COVERING )?INDEX (\\w+)$"));
    if (plan.size() != 1)
        return;
    const QRegularExpressionMatch s = scan.match(plan.first());
    // The scanned table must be the query's own and its index must begin with the column; the rows
    // then come by column, ties by rowid, which each page's ORDER BY repeats.
    if (!s.hasMatch() || s.captured(1).compare(table, Qt::CaseInsensitive) != 0 ||
        !indexLedBy(db.handle(), s.captured(2), column))
        return;
    m_select = QStringLiteral("SELECT %1, %2.rowid AS %3 FROM %2").arg(columns, table, RowName);
    m_where = where;
    m_rowid = QStringLiteral("%1.rowid").arg(table);
    // The key is the bare column, so seeks compare with the column's own comparison, as the index
    // does.
    m_key = column;
    m_valid = true;
}

void IndexPages::seek(const QString& from)
{
    m_from = from;
    m_started = false;
    // A reader that is not valid is at its end at once, so next() returns 0 without a query.
    m_atEnd = !m_valid;
}

int IndexPages::next(int count, const std::function<void(const Recordset&)>& row)
{
    if (m_atEnd || count <= 0)
        return 0;
    // The seek, then from the last row read: its text and, among equal
    // texts, its row number.
    // On a server the texts are compared in lower case, as its index is.
    const auto text = [this](const QString& value) {
        // On a server both sides are lowered: a seek from "Ma" finds "mark" and "MARY" alike.
        return m_key == m_column ? Quote(value) : QStringLiteral("lower(%1)").arg(Quote(value));
    };
    // After a page, for last text "Berg" and row 57, rows qualify with a greater key, or the same
    // key and a row number above 57; the leading >= lets the seek start in the index. Before any
    // row is read, it starts at the seek text.
    QString at = m_started ? QStringLiteral("%1 >= %2 AND (%1 > %2 OR %3 > %4)")
                                 .arg(m_key, text(m_lastText), m_rowid)
                                 .arg(m_lastRow)
                           : QStringLiteral("%1 >= %2").arg(m_key, text(m_from));
    // The query's own condition is parenthesized so that an OR in it cannot bind to the seek
    // condition.
    const QString sql = m_select + QStringLiteral(" WHERE ") +
                        (m_where.isEmpty() ? at : QStringLiteral("(%1) AND %2").arg(m_where, at)) +
                        QStringLiteral(" ORDER BY %1, %2 LIMIT %3").arg(m_key, m_rowid).arg(count);
    Recordset rs(sql, *m_db);
    int read = 0;
    for (; !rs.eof(); rs.moveNext()) {
        row(rs);
        // Stored from the column, not the key; on a server text() lowers it again for the next
        // page.
        m_lastText = rs.text(m_column);
        m_lastRow = rs.field(RowName).toLongLong();
        ++read;
    }
    m_started = m_started || read > 0;
    // A short page marks the end; a page that is exactly full leaves one more call, which returns
    // 0.
    m_atEnd = read < count;
    return read;
}

} // namespace data
