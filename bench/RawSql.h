#pragma once

// The baselines: the same statements run straight through the engine's C
// API on the program's connection handle, every column of every row read in
// its stored type, nothing converted or kept. On a database server the same
// statements, rendered for the server as the layer renders them, go through
// libpq on the program's own session, every value of every row read.

#include "data/Connection.h"
#include "data/DbError.h"
#include "data/ImplicitOrder.h"
#include "data/PgConnection.h"
#include "data/SqlDialect.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QString>
#include <libpq-fe.h>
#include <memory>
#include <sqlite3.h>

namespace bench {

// Statement handle that is finalized on every path.
class RawStatement {
public:
    RawStatement(sqlite3* db, const QByteArray& sql) : m_db(db)
    {
        if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &m_stmt, nullptr) != SQLITE_OK)
            fail(sql);
    }
    ~RawStatement() { sqlite3_finalize(m_stmt); }
    RawStatement(const RawStatement&) = delete;
    RawStatement& operator=(const RawStatement&) = delete;
    sqlite3_stmt* get() const { return m_stmt; }
    [[noreturn]] void fail(const QByteArray& sql) const
    {
        throw data::DbError(
            QStringLiteral("Baseline statement failed: %1 (%2)")
                .arg(QString::fromUtf8(sqlite3_errmsg(m_db)), QString::fromUtf8(sql)));
    }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

// Runs a query and touches every value; returns the number of rows. The
// checksum keeps the compiler from dropping the reads.
inline qint64 RawRead(sqlite3* db, const QByteArray& sql, qint64* checksum = nullptr)
{
    RawStatement s(db, sql);
    sqlite3_stmt* stmt = s.get();
    const int cols = sqlite3_column_count(stmt);
    qint64 rows = 0, sum = 0;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        ++rows;
        for (int i = 0; i < cols; ++i) {
            switch (sqlite3_column_type(stmt, i)) {
            case SQLITE_INTEGER:
                sum += sqlite3_column_int64(stmt, i);
                break;
            case SQLITE_FLOAT:
                sum += qint64(sqlite3_column_double(stmt, i));
                break;
            case SQLITE_TEXT: {
                const unsigned char* t = sqlite3_column_text(stmt, i);
                sum += sqlite3_column_bytes(stmt, i) + (t ? t[0] : 0);
                break;
            }
            default:
                break;
            }
        }
    }
    if (rc != SQLITE_DONE)
        s.fail(sql);
    if (checksum)
        *checksum += sum;
    return rows;
}

// Runs a statement that returns no rows (INSERT, UPDATE, DELETE, BEGIN...).
inline void RawExec(sqlite3* db, const QByteArray& sql)
{
    char* err = nullptr;
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(err ? err : "error");
        sqlite3_free(err);
        throw data::DbError(
            QStringLiteral("Baseline statement failed: %1 (%2)").arg(msg, QString::fromUtf8(sql)));
    }
}

// Value of the first column of the first row as a whole number (0 when none).
inline qint64 RawScalar(sqlite3* db, const QByteArray& sql)
{
    RawStatement s(db, sql);
    const int rc = sqlite3_step(s.get());
    if (rc == SQLITE_ROW)
        return sqlite3_column_int64(s.get(), 0);
    if (rc != SQLITE_DONE)
        s.fail(sql);
    return 0;
}

// The program's connection as the baselines reach it: the file's handle,
// or the server session. Converts to the file's handle where only a file
// makes sense (backup, statement tracing).
struct RawDb {
    sqlite3* file = nullptr;
    PGconn* server = nullptr;
    operator sqlite3*() const { return file; }
};

// The baselines' way to a connection of the program.
inline RawDb RawOf(const data::Connection& db)
{
    return RawDb{db.handle(), db.server() ? db.server()->nativeHandle() : nullptr};
}

namespace server {

// Texts already in the server's form, and the server's form of the others
// (statements written for the file engine that the dialect reads too).
inline QHash<QByteArray, QByteArray>& Rendered()
{
    static QHash<QByteArray, QByteArray> texts;
    return texts;
}

// A statement of the dialect as the layer sends it to the server: the file
// engine's order made explicit, then translated. Kept, so that a repeated
// statement costs a lookup only, and marked as rendered.
inline QByteArray Render(const QString& dialectSql)
{
    static QHash<QString, QByteArray> done;
    const auto it = done.constFind(dialectSql);
    if (it != done.cend())
        return *it;
    QString text = dialectSql.trimmed();
    while (text.endsWith(QLatin1Char(';')))
        text.chop(1);
    const QByteArray out = data::translateSql(data::WithImplicitOrder(text), QDate::currentDate(),
                                              data::Engine::PostgreSQL)
                               .toUtf8();
    done.insert(dialectSql, out);
    Rendered().insert(out, out);
    return out;
}

// Marks a text as already in the server's form (a recorded statement).
inline void MarkRendered(const QByteArray& sql)
{
    Rendered().insert(sql, sql);
}

// The server's form of a baseline text; transaction control goes as it is.
inline QByteArray Text(const QByteArray& sql)
{
    const auto it = Rendered().constFind(sql);
    if (it != Rendered().cend())
        return *it;
    const QByteArray word = sql.trimmed().left(8).toUpper();
    if (word.startsWith("BEGIN") || word.startsWith("COMMIT") || word.startsWith("ROLLBACK"))
        return sql;
    return Render(QString::fromUtf8(sql));
}

struct ResultFree {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultFree>;

// Runs one statement as the layer does (one statement, extended protocol).
inline Result Run(PGconn* conn, const QByteArray& sql)
{
    Result r(PQexecParams(conn, sql.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0));
    const ExecStatusType status = PQresultStatus(r.get());
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
        throw data::DbError(
            QStringLiteral("Baseline statement failed: %1 (%2)")
                .arg(QString::fromUtf8(PQerrorMessage(conn)).simplified(), QString::fromUtf8(sql)));
    return r;
}

// Touches every value of every row; returns the number of rows.
inline qint64 ReadAll(const PGresult* r, qint64* checksum)
{
    const int rows = PQntuples(r), cols = PQnfields(r);
    qint64 sum = 0;
    for (int row = 0; row < rows; ++row)
        for (int c = 0; c < cols; ++c) {
            const char* v = PQgetvalue(r, row, c);
            sum += PQgetlength(r, row, c) + (v ? v[0] : 0);
        }
    if (checksum)
        *checksum += sum;
    return rows;
}

} // namespace server

// The engine's own form of a statement of the dialect, as the layer runs it
// on this connection.
inline QByteArray NativeFor(const RawDb& db, const QString& dialectSql)
{
    return db.server ? server::Render(dialectSql) : data::translateSql(dialectSql).toUtf8();
}

inline qint64 RawRead(const RawDb& db, const QByteArray& sql, qint64* checksum = nullptr)
{
    if (!db.server)
        return RawRead(db.file, sql, checksum);
    const server::Result r = server::Run(db.server, server::Text(sql));
    return server::ReadAll(r.get(), checksum);
}

// BEGIN IMMEDIATE on a server: BEGIN and the lock every write transaction
// of the program takes (see PgConnection::beginWrite).
inline void RawExec(const RawDb& db, const QByteArray& sql)
{
    if (!db.server)
        return RawExec(db.file, sql);
    if (sql.trimmed().toUpper() == "BEGIN IMMEDIATE") {
        server::Run(db.server, "BEGIN");
        server::Run(db.server, "SELECT pg_advisory_xact_lock(" +
                                   QByteArray::number(data::PgConnection::WriteLockKey) + ")");
        return;
    }
    server::Run(db.server, server::Text(sql));
}

inline qint64 RawScalar(const RawDb& db, const QByteArray& sql)
{
    if (!db.server)
        return RawScalar(db.file, sql);
    const server::Result r = server::Run(db.server, server::Text(sql));
    if (PQntuples(r.get()) == 0 || PQnfields(r.get()) == 0 || PQgetisnull(r.get(), 0, 0))
        return 0;
    // Sums of money come as numeric text ("125000.00").
    return qint64(QByteArray(PQgetvalue(r.get(), 0, 0)).toDouble());
}

} // namespace bench
