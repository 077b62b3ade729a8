/*
 * Gives a simple single-table SELECT without ORDER BY an explicit order: the order in which SQLite
 * would walk its rows. An in-memory database built from Schema's statements, one per thread, is
 * asked for the query plan of the statement as translateSql renders it. When the plan is one scan
 * or search, the index it uses and the table's INTEGER PRIMARY KEY become the ORDER BY terms, with
 * text columns compared in lower case. Any statement that does not fit, or any step that fails, is
 * returned unchanged.
 */
#include "data/ImplicitOrder.h"

#include "data/Schema.h"
#include "data/SqlDialect.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <sqlite3.h>

namespace data {

namespace {

// The schema in memory, with the functions the dialect's texts call (their
// results do not matter: only plans are made here).
struct PlanDb {
    // Stays null when opening fails, and WithImplicitOrder then leaves every statement as it is.
    sqlite3* db = nullptr;
    QHash<QString, QStringList> indexColumns; // lower-case index name
    QHash<QString, QString> rowKey;           // lower-case table -> INTEGER PRIMARY KEY column
    QHash<QString, bool> textColumn;          // "table.column", lower case

    PlanDb()
    {
        if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK)
            return;
        // These stubs only let statements that name UNOCASE or year, month and day prepare. The
        // collation calls every pair equal, and the functions return NULL.
        const auto none = [](sqlite3_context* ctx, int, sqlite3_value**) {
            sqlite3_result_null(ctx);
        };
        sqlite3_create_collation_v2(
            db, "UNOCASE", SQLITE_UTF8, nullptr,
            [](void*, int, const void*, int, const void*) { return 0; }, nullptr);
        for (const char* name : {"year", "month", "day"})
            sqlite3_create_function_v2(db, name, 1, SQLITE_UTF8, nullptr, none, nullptr, nullptr,
                                       nullptr);
        // Errors in single statements are ignored; a table that fails to build simply gives no
        // usable plan later.
        for (const QString& statement : Schema::statements())
            sqlite3_exec(db, statement.toUtf8().constData(), nullptr, nullptr, nullptr);
        readSchema();
    }
    ~PlanDb() { sqlite3_close_v2(db); }

    // Returns the text of one column for every result row. A statement that fails to prepare gives
    // an empty list, and a NULL value gives a null string.
    QStringList rows(const QString& sql, int column)
    {
        QStringList out;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) == SQLITE_OK)
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                const auto* text = sqlite3_column_text(stmt, column);
                out << (text ? QString::fromUtf8(reinterpret_cast<const char*>(text)) : QString());
            }
        sqlite3_finalize(stmt);
        return out;
    }

    void readSchema()
    {
        for (const QString& table : rows(QStringLiteral("SELECT name FROM sqlite_master WHERE "
                                                        "type='table'"),
                                         0)) {
            const QString t = table.toLower();
            const QStringList names = rows(QStringLiteral("PRAGMA table_info(%1)").arg(table), 1);
            const QStringList types = rows(QStringLiteral("PRAGMA table_info(%1)").arg(table), 2);
            const QStringList keys = rows(QStringLiteral("PRAGMA table_info(%1)").arg(table), 5);
            for (int i = 0; i < names.size(); ++i) {
                textColumn.insert(t + QLatin1Char('.') + names[i].toLower(),
                                  types[i].startsWith(QLatin1String("TEXT"), Qt::CaseInsensitive));
                // Only a column declared exactly INTEGER and first in the key is taken as the row
                // key, as in Id INTEGER PRIMARY KEY.
                if (keys[i] == QLatin1String("1") &&
                    types[i].compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
                    rowKey.insert(t, names[i]);
            }
            // index_list gives index names in column 1; index_info gives the indexed column names,
            // in order, in column 2.
            for (const QString& index : rows(QStringLiteral("PRAGMA index_list(%1)").arg(table), 1))
                indexColumns.insert(index.toLower(),
                                    rows(QStringLiteral("PRAGMA index_info(%1)").arg(index), 2));
        }
    }
};

PlanDb& planDb()
{
    // Declared thread_local because the connection is opened without a mutex, so each thread gets
    // its own and never shares it.
    thread_local PlanDb instance;
    return instance;
}

QString orderTerm(const PlanDb& p, const QString& table, const QString& qualifier,
                  const QString& column)
{
    // A text column orders as lower of the qualified column, e.g. lower(c.Name); other columns
    // order as they stand.
    return p.textColumn.value(table + QLatin1Char('.') + column.toLower())
               ? QStringLiteral("lower(%1%2)").arg(qualifier, column)
               : qualifier + column;
}

} // namespace

QString WithImplicitOrder(const QString& sql)
{
    // The captures are: 1 the whole DISTINCT part, 2 its column, 3 its alias, 4 the FROM clause to
    // the end, 5 the table and 6 the table's alias.
    static const QRegularExpression candidate(
        QStringLiteral("^\\s*select\\s+(distinct\\b\\s*\\(?\\s*([A-Za-z_]\\w*)\\s*\\)?(?:\\s+as\\s+"
                       "(\\w+))?\\s+)?.*?(\\bfrom\\s+([A-Za-z_]\\w*)(?:\\s+(?:as\\s+)?"
                       "(?!where\\b)([A-Za-z_]\\w*))?\\s*(?:where\\b.*)?)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // Anything that orders, groups, combines, joins, aggregates or limits is left alone, as is a
    // second table listed after a comma.
    static const QRegularExpression excluded(
        QStringLiteral("\\b(?:order\\s+by|group\\s+by|union|intersect|except|join|"
                       "count|sum|max|min|avg|limit)\\b|,\\s*[A-Za-z_]\\w*\\s*(?:where\\b|$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = candidate.match(sql);
    if (!m.hasMatch() || excluded.match(sql).hasMatch())
        return sql;
    // DISTINCT of one column: ordered when the engine walks an index led by it.
    const QString distinct = m.captured(2);
    // More than one DISTINCT, as in a subquery, also leaves the statement alone.
    if (m.captured(1).isEmpty() != distinct.isEmpty() ||
        sql.count(QStringLiteral("distinct"), Qt::CaseInsensitive) > 1)
        return sql;
    PlanDb& p = planDb();
    if (!p.db)
        return sql;
    QString native;
    try {
        native = translateSql(sql);
    } catch (...) {
        return sql;
    }
    // Column 3 of the plan holds each step's text. A DISTINCT may add a temporary B-tree step,
    // which is dropped before the single-step test.
    QStringList plan = p.rows(QStringLiteral("EXPLAIN QUERY PLAN ") + native, 3);
    if (!distinct.isEmpty())
        plan.removeAll(QStringLiteral("USE TEMP B-TREE FOR DISTINCT"));
    if (plan.size() != 1)
        return sql;
    static const QRegularExpression step(
        QStringLiteral("^(?:SCAN|SEARCH) (?:TABLE )?(\\w+)(?: AS (\\w+))?(?: USING (?:COVERING "
                       ")?INDEX (\\w+)| USING "
                       "INTEGER PRIMARY KEY.*)?(?: \\(.*\\))?$"));
    // The captures are: 1 the table, 2 the alias used and 3 the index walked. A scan by INTEGER
    // PRIMARY KEY or a full scan leaves 3 empty.
    const QRegularExpressionMatch s = step.match(plan.first());
    if (!s.hasMatch())
        return sql;
    const QString table = s.captured(1).toLower();
    if (!distinct.isEmpty()) {
        // The file engine gives each value once without regard to case: an
        // index led by the column walks them in its order; otherwise the
        // first row of each comes first, in row-number order.
        if (!p.textColumn.value(table + QLatin1Char('.') + distinct.toLower()) ||
            !s.captured(2).isEmpty())
            return sql;
        // The column counts as indexed only when the index the plan walks has the DISTINCT column
        // first. Otherwise the row key must exist, so that values can be ordered by their first
        // appearance.
        const QStringList columns = p.indexColumns.value(s.captured(3).toLower());
        const bool indexed =
            !columns.isEmpty() && columns.first().compare(distinct, Qt::CaseInsensitive) == 0;
        const QString key = p.rowKey.value(table);
        if (!indexed && key.isEmpty())
            return sql;
        const QString name = m.captured(3).isEmpty() ? distinct : m.captured(3);
        // SELECT DISTINCT Name FROM t, with no index led by Name and row key Id, becomes SELECT
        // Name FROM (SELECT MIN(Name) AS Name, MIN(Id) AS korvane_k FROM t GROUP BY lower(Name))
        // korvane_distinct ORDER BY korvane_k.
        return QStringLiteral("SELECT %1 FROM (SELECT MIN(%2) AS %1, MIN(%3) AS korvane_k %4 "
                              "GROUP BY lower(%2)) korvane_distinct ORDER BY %5")
            .arg(name, distinct, indexed ? QStringLiteral("0") : key, m.captured(4),
                 indexed ? QStringLiteral("lower(%1) NULLS FIRST").arg(name)
                         : QStringLiteral("korvane_k"));
    }
    // The alias the plan reports prefixes every term.
    const QString qualifier = s.captured(2).isEmpty() ? QString() : s.captured(2) + u'.';
    QStringList terms;
    if (!s.captured(3).isEmpty())
        for (const QString& column : p.indexColumns.value(s.captured(3).toLower()))
            terms << orderTerm(p, table, qualifier, column);
    // The index columns come first, then the row key as a tie-break. An index on the text column
    // Name of t with key Id gives ORDER BY lower(Name), Id, and a plain scan gives ORDER BY Id.
    const QString key = p.rowKey.value(table);
    if (!key.isEmpty())
        terms << qualifier + key;
    // With no index and no row key, no order can be named.
    if (terms.isEmpty())
        return sql;
    return sql + QStringLiteral(" ORDER BY ") + terms.join(QStringLiteral(", "));
}

} // namespace data
