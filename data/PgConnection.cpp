#include "data/PgConnection.h"

#include "data/Connection.h"
#include "data/Schema.h"
#include "data/SqlDialect.h"
#include "data/SqlText.h"

#include <QDate>
#include <libpq-fe.h>
#include <memory>

namespace data {

namespace {

// Type numbers of the server's built-in types (pg_type.oid).
constexpr Oid BoolOid = 16;
constexpr Oid Int8Oid = 20;
constexpr Oid Int2Oid = 21;
constexpr Oid Int4Oid = 23;
constexpr Oid OidOid = 26;
constexpr Oid Float4Oid = 700;
constexpr Oid Float8Oid = 701;
constexpr Oid NumericOid = 1700;
constexpr Oid DateOid = 1082;

const char* const UniqueViolation = "23505";
// The code of a duplicate unique value in the file engine: DbError's
// isDuplicateKey() answers the same for both engines.
constexpr int DuplicateKeyCode = 2067;

struct ResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

QString errorField(const PGresult* r, int field)
{
    const char* value = r ? PQresultErrorField(r, field) : nullptr;
    return value ? QString::fromUtf8(value) : QString();
}

// libpq's own message (connection failures) on one line.
QString clientMessage(const PGconn* conn)
{
    return QString::fromUtf8(PQerrorMessage(conn)).simplified();
}

QVariant fieldValue(const PGresult* r, int row, int column)
{
    if (PQgetisnull(r, row, column))
        return {};
    const char* text = PQgetvalue(r, row, column);
    const int size = PQgetlength(r, row, column);
    const QByteArray bytes = QByteArray::fromRawData(text, size);
    bool ok = false;
    switch (PQftype(r, column)) {
    case Int2Oid:
    case Int4Oid:
    case Int8Oid:
    case OidOid: {
        const qlonglong v = bytes.toLongLong(&ok);
        if (ok)
            return v;
        break;
    }
    case Float4Oid:
    case Float8Oid:
    case NumericOid: {
        const double v = bytes.toDouble(&ok);
        if (ok)
            return v;
        break;
    }
    case BoolOid:
        return bytes == "t";
    case DateOid: {
        // ISO output: yyyy-mm-dd (infinity and dates BC stay text).
        const QDate d = QDate::fromString(QString::fromLatin1(bytes), Qt::ISODate);
        if (d.isValid())
            return d;
        break;
    }
    default:
        break;
    }
    return TextFromUtf8(text, size);
}

} // namespace

PgError::PgError(const QString& description, const QString& sqlState)
    : DbError(description, sqlState == QLatin1String(UniqueViolation) ? DuplicateKeyCode : 0),
      m_sqlState(sqlState)
{
}

PgConnection::~PgConnection()
{
    close();
}

void PgConnection::connect(const QString& conninfo)
{
    close();
    // The caller's parameters come after the defaults and before the
    // encoding, which the program's texts need.
    const QByteArray info = conninfo.toUtf8();
    const char* const keys[] = {"connect_timeout", "application_name", "dbname", "client_encoding",
                                nullptr};
    const char* const values[] = {"10", "Korvane", info.constData(), "UTF8", nullptr};
    PGconn* conn = PQconnectdbParams(keys, values, 1);
    if (!conn)
        throw DbError(QStringLiteral("Cannot connect to the database server: out of memory."));
    if (PQstatus(conn) != CONNECTION_OK) {
        const QString message = clientMessage(conn);
        const bool needsPassword = PQconnectionNeedsPassword(conn);
        PQfinish(conn);
        if (needsPassword)
            throw DbError(QStringLiteral("The database server asks for a password and none was "
                                         "given (%1).")
                              .arg(message));
        throw DbError(QStringLiteral("Cannot connect to the database server: %1").arg(message));
    }
    m_conn = conn;
    try {
        // Strings as written (a backslash is a character), dates read day
        // first and shown as yyyy-mm-dd.
        executeNative(QStringLiteral("SET standard_conforming_strings = on; "
                                     "SET DateStyle = 'ISO, DMY'"));
    } catch (...) {
        close();
        throw;
    }
}

QStringList PgConnection::presentTables()
{
    const Result r(run(QStringLiteral(
        "SELECT c.relname FROM pg_catalog.pg_class c WHERE c.relkind IN ('r', 'p') AND "
        "pg_catalog.pg_table_is_visible(c.oid)")));
    QStringList names;
    for (int row = 0; row < PQntuples(r.get()); ++row)
        names << QString::fromUtf8(PQgetvalue(r.get(), row, 0));
    return names;
}

void PgConnection::open(const QString& conninfo)
{
    connect(conninfo);
    try {
        const QString database = QString::fromUtf8(PQdb(m_conn));
        const QStringList present = presentTables();
        QStringList missing;
        for (const QString& table : Connection::requiredTables() + QStringList{metaTable()}) {
            if (!present.contains(table, Qt::CaseInsensitive))
                missing << table;
        }
        if (!missing.isEmpty())
            throw DbError(QStringLiteral("The database '%1' is not a Korvane database: the "
                                         "table(s) %2 are missing.")
                              .arg(database, missing.join(QStringLiteral(", "))));
        const PgRows version = query(QStringLiteral("SELECT version FROM korvane_meta"));
        if (version.size() != 1 || version.value(0, 0).isNull())
            throw DbError(
                QStringLiteral("The database '%1' records no schema version.").arg(database));
        m_openedVersion = version.value(0, 0).toInt();
        if (m_openedVersion > Schema::Version)
            throw DbError(QStringLiteral("The database '%1' has schema version %2; this program "
                                         "reads version %3. Use a newer Korvane program; the "
                                         "database was not changed.")
                              .arg(database)
                              .arg(m_openedVersion)
                              .arg(Schema::Version));
        if (m_openedVersion < Schema::Version)
            throw DbError(QStringLiteral("The database '%1' has schema version %2, which this "
                                         "program cannot upgrade on a database server.")
                              .arg(database)
                              .arg(m_openedVersion));
    } catch (...) {
        close();
        throw;
    }
}

void PgConnection::createSchema(const QString& conninfo)
{
    connect(conninfo);
    try {
        const QStringList present = presentTables();
        QStringList found;
        for (const QString& table : Connection::requiredTables() + QStringList{metaTable()}) {
            if (present.contains(table, Qt::CaseInsensitive))
                found << table;
        }
        if (!found.isEmpty())
            throw DbError(
                QStringLiteral("The database '%1' already holds the table(s) %2; "
                               "nothing was created.")
                    .arg(QString::fromUtf8(PQdb(m_conn)), found.join(QStringLiteral(", "))));
        PgTransaction tx(*this);
        for (const QString& statement : Schema::postgresStatements())
            executeNative(statement);
        executeNative(QStringLiteral("CREATE TABLE korvane_meta (version integer NOT NULL)"));
        executeNative(
            QStringLiteral("INSERT INTO korvane_meta (version) VALUES (%1)").arg(Schema::Version));
        tx.commit();
        m_openedVersion = Schema::Version;
    } catch (...) {
        close();
        throw;
    }
}

void PgConnection::close()
{
    if (m_conn) {
        PQfinish(m_conn);
        m_conn = nullptr;
    }
    m_openedVersion = 0;
}

void PgConnection::requireOpen() const
{
    if (!m_conn)
        throw DbError(QStringLiteral("The database is not open."));
}

PGresult* PgConnection::run(const QString& sql)
{
    requireOpen();
    PGresult* r = PQexec(m_conn, sql.toUtf8().constData());
    const ExecStatusType status = PQresultStatus(r);
    if (r && (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK))
        return r;
    raise(r);
}

void PgConnection::raise(PGresult* result)
{
    const Result r(result);
    const ExecStatusType status = PQresultStatus(r.get());
    if (status == PGRES_COPY_IN || status == PGRES_COPY_OUT || status == PGRES_COPY_BOTH) {
        // A copy is no statement of the program: end it and refuse it.
        if (status != PGRES_COPY_OUT)
            PQputCopyEnd(m_conn, "not supported");
        char* buffer = nullptr;
        while (status != PGRES_COPY_IN && PQgetCopyData(m_conn, &buffer, 0) > 0)
            PQfreemem(buffer);
        while (PGresult* rest = PQgetResult(m_conn))
            PQclear(rest);
        throw DbError(QStringLiteral("COPY statements are not supported."));
    }
    const QString state = errorField(r.get(), PG_DIAG_SQLSTATE);
    QString message = errorField(r.get(), PG_DIAG_MESSAGE_PRIMARY);
    if (message.isEmpty())
        message = clientMessage(m_conn);
    if (PQstatus(m_conn) == CONNECTION_BAD) {
        close();
        throw PgError(QStringLiteral("The connection to the database server was lost (%1). "
                                     "Open the database again.")
                          .arg(message),
                      state);
    }
    // The key that exists already is worth showing; other details only
    // repeat the row.
    const QString detail = errorField(r.get(), PG_DIAG_MESSAGE_DETAIL);
    if (state == QLatin1String(UniqueViolation) && !detail.isEmpty())
        message += QStringLiteral(" (%1)").arg(detail);
    throw PgError(message, state);
}

int PgConnection::execute(const QString& sql)
{
    requireOpen();
    const Result r(run(translateSql(sql, QDate::currentDate(), Engine::PostgreSQL)));
    return QByteArray(PQcmdTuples(r.get())).toInt();
}

PgRows PgConnection::query(const QString& sql)
{
    requireOpen();
    const Result r(run(translateSql(sql, QDate::currentDate(), Engine::PostgreSQL)));
    PgRows rows;
    const int columns = PQnfields(r.get());
    for (int c = 0; c < columns; ++c)
        rows.columns << QString::fromUtf8(PQfname(r.get(), c));
    const int count = PQntuples(r.get());
    rows.rows.reserve(count);
    for (int row = 0; row < count; ++row) {
        QVariantList values;
        values.reserve(columns);
        for (int c = 0; c < columns; ++c)
            values << fieldValue(r.get(), row, c);
        rows.rows << values;
    }
    return rows;
}

void PgConnection::executeNative(const QString& sql)
{
    const Result r(run(sql));
}

void PgConnection::beginTrans()
{
    executeNative(QStringLiteral("BEGIN"));
}

void PgConnection::commitTrans()
{
    // The server ends a transaction that met an error with a rollback and
    // answers COMMIT with "ROLLBACK".
    const Result r(run(QStringLiteral("COMMIT")));
    if (qstrcmp(PQcmdStatus(r.get()), "ROLLBACK") == 0)
        throw DbError(QStringLiteral("The transaction was rolled back after an error in it; "
                                     "none of its changes were saved."));
}

void PgConnection::rollbackTrans()
{
    if (inTransaction())
        executeNative(QStringLiteral("ROLLBACK"));
}

bool PgConnection::inTransaction() const
{
    if (!m_conn)
        return false;
    const PGTransactionStatusType status = PQtransactionStatus(m_conn);
    return status == PQTRANS_INTRANS || status == PQTRANS_INERROR || status == PQTRANS_ACTIVE;
}

PgTransaction::~PgTransaction()
{
    if (m_open) {
        try {
            m_db.rollbackTrans();
        } catch (...) {
            // A lost connection: the server has rolled back already.
        }
    }
}

void PgTransaction::commit()
{
    m_open = false;
    m_db.commitTrans();
}

} // namespace data
