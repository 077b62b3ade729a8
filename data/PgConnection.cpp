/*
 * Connects to a PostgreSQL server through libpq and gives the data layer the operations it also
 * has on the file engine: opening a database after checking its tables and schema version,
 * creating or dropping the schema, running the windows' statements, and transactions. Every
 * statement goes through run() or runOne(), which trace it and pass the result to check(). Any
 * status other than a command or rows result goes to raise(), which frees the result and throws,
 * closing the connection if it was lost. The windows' statements are translated and screened by
 * serverStatement() first. Result and PgResult own the results and free them with PQclear.
 */
#include "data/PgConnection.h"

#include "data/Connection.h"
#include "data/Schema.h"
#include "data/ServerSettings.h"
#include "data/SqlDialect.h"
#include "data/SqlText.h"

#include <QDate>
#include <QRegularExpression>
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
constexpr Oid NameOid = 19;
constexpr Oid TextOid = 25;
constexpr Oid BpcharOid = 1042;
constexpr Oid VarcharOid = 1043;

// The server's SQLSTATE for a unique-constraint violation, compared with the error field of a
// failed result.
const char* const UniqueViolation = "23505";
// The code of a duplicate unique value in the file engine: DbError's
// isDuplicateKey() answers the same for both engines.
constexpr int DuplicateKeyCode = 2067;

// Lets unique_ptr free a result with PQclear, so a throw between receiving and using a result does
// not leak it.
struct ResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

QString errorField(const PGresult* r, int field)
{
    // A null result gives empty fields; raise() then uses the connection's message instead.
    const char* value = r ? PQresultErrorField(r, field) : nullptr;
    return value ? QString::fromUtf8(value) : QString();
}

// libpq's own message (connection failures) on one line.
QString clientMessage(const PGconn* conn)
{
    return QString::fromUtf8(PQerrorMessage(conn)).simplified();
}

// Converts one field from libpq's text format: integers to qlonglong, float and numeric types to
// double, booleans from "t", dates from ISO text; a value that does not parse, and any other type,
// stays text.
QVariant fieldValue(const PGresult* r, int row, int column)
{
    if (PQgetisnull(r, row, column))
        return {};
    const char* text = PQgetvalue(r, row, column);
    const int size = PQgetlength(r, row, column);
    // fromRawData wraps libpq's buffer without copying, so these bytes are valid only while the
    // result lives.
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

// "database server 'host' (database 'name')" from the connection
// parameters, for a connection that failed; never the password.
QString describeTarget(const QString& conninfo)
{
    // A host is preferred over hostaddr, and no host means a local connection: host db1, port
    // 5433, dbname office gives "database server 'db1' port 5433 (database 'office')".
    const QHash<QByteArray, QString> given =
        ServerSettings::parameters(conninfo, QStringLiteral("The database server settings"));
    const QString host = given.value("host", given.value("hostaddr"));
    const QString port = given.value("port"), database = given.value("dbname");
    QString text = host.isEmpty() ? QStringLiteral("database server on this machine")
                                  : QStringLiteral("database server '%1'").arg(host);
    if (!port.isEmpty())
        text += QStringLiteral(" port %1").arg(port);
    if (!database.isEmpty())
        text += QStringLiteral(" (database '%1')").arg(database);
    return text;
}

} // namespace

// Only the unique-violation state gets the duplicate-key code; every other state gets 0, and the
// SQLSTATE itself is kept.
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
    // Closing first means every attempt starts with no connection and a schema version of 0.
    close();
    // The caller's parameters come after the defaults and before the
    // encoding, which the program's texts need.
    const QByteArray info = conninfo.toUtf8();
    const char* const keys[] = {"connect_timeout", "application_name", "dbname", "client_encoding",
                                nullptr};
    const char* const values[] = {"10", "Korvane", info.constData(), "UTF8", nullptr};
    const QString target = describeTarget(conninfo);
    // The final 1 (expand_dbname) makes libpq read the dbname value as a full connection string;
    // later keywords override earlier ones, which gives the order above.
    PGconn* conn = PQconnectdbParams(keys, values, 1);
    if (!conn)
        throw DbError(QStringLiteral("Cannot connect to the %1: out of memory.").arg(target));
    if (PQstatus(conn) != CONNECTION_OK) {
        const QString message = clientMessage(conn);
        // Asked before PQfinish, which frees the connection the question is about.
        const bool needsPassword = PQconnectionNeedsPassword(conn);
        PQfinish(conn);
        if (needsPassword)
            throw DbError(QStringLiteral("Cannot connect to the %1: the server asks for the "
                                         "role's password, and the password file (~/.pgpass, or "
                                         "the file PGPASSFILE names) holds none for it (%2).")
                              .arg(target, message));
        throw DbError(QStringLiteral("Cannot connect to the %1: %2").arg(target, message));
    }
    // Set before the session settings run, because executeNative() requires an open connection; a
    // failure there closes it again.
    m_conn = conn;
    m_displayName = QStringLiteral("database '%1' on server '%2' port %3")
                        .arg(QString::fromUtf8(PQdb(conn)), QString::fromUtf8(PQhost(conn)),
                             QString::fromUtf8(PQport(conn)));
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

// Ordinary and partitioned tables visible on the search path only, so same-named tables in other
// schemas do not count.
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
        // Exactly one non-null version row is required; an empty or duplicated meta table counts
        // as recording none.
        if (version.size() != 1 || version.value(0, 0).isNull())
            throw DbError(
                QStringLiteral("The database '%1' records no schema version.").arg(database));
        m_openedVersion = version.value(0, 0).toInt();
        // Both a newer and an older version are refused before anything is changed, and the catch
        // below closes the connection.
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
        // Any one table already present stops creation before the transaction begins.
        if (!found.isEmpty())
            throw DbError(
                QStringLiteral("The database '%1' already holds the table(s) %2; "
                               "nothing was created.")
                    .arg(QString::fromUtf8(PQdb(m_conn)), found.join(QStringLiteral(", "))));
        // The tables, the meta row and the setting are made in one transaction; if any statement
        // throws, tx's destructor rolls back and the database stays as it was.
        PgTransaction tx(*this);
        for (const QString& statement : Schema::postgresStatements())
            executeNative(statement);
        executeNative(QStringLiteral("CREATE TABLE korvane_meta (version integer NOT NULL)"));
        executeNative(
            QStringLiteral("INSERT INTO korvane_meta (version) VALUES (%1)").arg(Schema::Version));
        // The office's data stays in the server's memory: reading a row
        // through an index costs about what reading it in sequence does, and
        // the planner should know it (its default assumes spinning disks).
        // Sessions started from now on take it.
        // Only the database's owner may; anyone else leaves the default.
        executeNative(QStringLiteral("DO $k$BEGIN EXECUTE format('ALTER DATABASE %I SET "
                                     "random_page_cost = 1.1', current_database()); EXCEPTION "
                                     "WHEN insufficient_privilege THEN NULL; END$k$"));
        tx.commit();
        // Set only after the commit succeeded.
        m_openedVersion = Schema::Version;
    } catch (...) {
        close();
        throw;
    }
}

void PgConnection::dropSchema()
{
    // This session's own scratch tables first, so that the names below
    // are the shared tables.
    executeNative(QStringLiteral("DISCARD TEMP"));
    // The drops share one transaction; IF EXISTS lets a partly present schema be dropped too.
    PgTransaction tx(*this);
    for (const QString& table : Connection::requiredTables() + QStringList{metaTable()})
        executeNative(QStringLiteral("DROP TABLE IF EXISTS %1").arg(table));
    tx.commit();
}

void PgConnection::close()
{
    if (m_conn) {
        PQfinish(m_conn);
        m_conn = nullptr;
    }
    m_openedVersion = 0;
    m_displayName.clear();
}

void PgConnection::requireOpen() const
{
    if (!m_conn)
        throw DbError(QStringLiteral("The database is not open."));
}

// The simple protocol allows several statements separated by semicolons, as the session settings
// in connect() use.
PGresult* PgConnection::run(const QString& sql)
{
    requireOpen();
    if (m_trace)
        m_trace(sql);
    return check(PQexec(m_conn, sql.toUtf8().constData()));
}

PGresult* PgConnection::runOne(const QString& sql)
{
    requireOpen();
    if (m_trace)
        m_trace(sql);
    // The extended protocol takes one statement only, whatever the text.
    return check(
        PQexecParams(m_conn, sql.toUtf8().constData(), 0, nullptr, nullptr, nullptr, nullptr, 0));
}

// A null result also goes to raise(); raise() throws on every path, so check() returns only a good
// result.
PGresult* PgConnection::check(PGresult* r)
{
    const ExecStatusType status = PQresultStatus(r);
    if (r && (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK))
        return r;
    raise(r);
}

void PgConnection::raise(PGresult* result)
{
    const Result r(result);
    const ExecStatusType status = PQresultStatus(r.get());
    // A COPY leaves the connection in copy mode: incoming copies are ended with an error, outgoing
    // data is drained, and the remaining results are cleared so the connection can take the next
    // statement.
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
    // The lost connection is closed here, so later calls fail with "not open" instead of using a
    // dead handle.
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

namespace {

// The statements of the windows read and change rows, nothing else: no
// schema change, setting, copy or transaction control, and none of the
// server's functions that read files, change settings or reach other
// servers. (The role the program logs in with has no rights to most of
// these either.)
QString serverStatement(const QString& sql)
{
    // Translated into the server's dialect first, so the checks below see the text that is
    // actually sent.
    const QString text = translateSql(sql, QDate::currentDate(), Engine::PostgreSQL);
    // Literals and quoted names are blanked before the words are looked at.
    static const QRegularExpression quoted(QStringLiteral("'(?:[^']|'')*'|\"(?:[^\"]|\"\")*\""));
    QString words = text;
    // SELECT 'pg_read_file(' FROM t becomes SELECT '' FROM t, so words inside literals and quoted
    // names neither pass nor fail the check.
    words.replace(quoted, QStringLiteral("''"));
    // Leading parentheses are skipped, so (SELECT ...) UNION (SELECT ...) is judged by its first
    // verb.
    static const QRegularExpression first(QStringLiteral("^\\s*\\(*\\s*(\\w+)"));
    const QString verb = first.match(words).captured(1).toLower();
    static const QStringList allowed{QStringLiteral("select"), QStringLiteral("insert"),
                                     QStringLiteral("update"), QStringLiteral("delete")};
    if (!allowed.contains(verb))
        throw DbError(QStringLiteral("Invalid SQL statement; expected 'DELETE', 'INSERT', "
                                     "'SELECT', or 'UPDATE'."));
    // A name is refused only when followed by an opening parenthesis, so a column named like pg_x
    // that is not called passes.
    static const QRegularExpression refused(
        QStringLiteral("\\b(pg_\\w+|lo_\\w+|dblink\\w*|set_config|\\w+_to_xml\\w*|"
                       "txid_\\w+)\\s*\\("),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = refused.match(words);
    if (m.hasMatch())
        throw DbError(QStringLiteral("The function %1 is not available to the program's "
                                     "statements.")
                          .arg(m.captured(1)));
    return text;
}

} // namespace

// PQcmdTuples gives the count of affected rows as text, empty for a statement without one, which
// toInt() turns into 0.
int PgConnection::execute(const QString& sql)
{
    requireOpen();
    const Result r(runOne(serverStatement(sql)));
    return QByteArray(PQcmdTuples(r.get())).toInt();
}

std::unique_ptr<PgResult> PgConnection::select(const QString& sql)
{
    requireOpen();
    return std::make_unique<PgResult>(runOne(serverStatement(sql)));
}

PgRows PgConnection::query(const QString& sql)
{
    const std::unique_ptr<PgResult> result = select(sql);
    PgRows rows;
    for (int c = 0; c < result->columns(); ++c)
        rows.columns << result->columnName(c);
    rows.rows.reserve(result->rows());
    for (int row = 0; row < result->rows(); ++row) {
        QVariantList values;
        values.reserve(result->columns());
        for (int c = 0; c < result->columns(); ++c)
            values << result->value(row, c);
        rows.rows << values;
    }
    return rows;
}

// Flags are computed once per column: date for DATE, text for the string types, and textIsValue
// for types whose text output is usable as the value itself: strings, dates and integers.
PgResult::PgResult(pg_result* result) : m_result(result), m_rows(PQntuples(result))
{
    m_columns.resize(size_t(PQnfields(result)));
    for (size_t c = 0; c < m_columns.size(); ++c) {
        const Oid type = PQftype(result, int(c));
        m_columns[c].date = type == DateOid;
        m_columns[c].text =
            type == TextOid || type == VarcharOid || type == BpcharOid || type == NameOid;
        m_columns[c].textIsValue = type == TextOid || type == VarcharOid || type == BpcharOid ||
                                   type == NameOid || type == DateOid || type == Int2Oid ||
                                   type == Int4Oid || type == Int8Oid;
    }
}

PgResult::~PgResult()
{
    PQclear(m_result);
}

QString PgResult::columnName(int column) const
{
    return QString::fromUtf8(PQfname(m_result, column));
}

bool PgResult::isNull(int row, int column) const
{
    return PQgetisnull(m_result, row, column) != 0;
}

// A view into libpq's buffer, valid only while this PgResult lives.
QByteArrayView PgResult::bytes(int row, int column) const
{
    return QByteArrayView(PQgetvalue(m_result, row, column), PQgetlength(m_result, row, column));
}

QVariant PgResult::value(int row, int column) const
{
    return fieldValue(m_result, row, column);
}

void PgConnection::executeNative(const QString& sql)
{
    // The result is freed at once; only the throw on failure matters.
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
    // With no transaction open, for example after a lost connection, nothing is sent.
    if (inTransaction())
        executeNative(QStringLiteral("ROLLBACK"));
}

void PgConnection::beginWrite()
{
    // The lock is taken inside the transaction so that it is held until the transaction ends; if
    // locking fails, the transaction is rolled back and the lock's error, not any rollback error,
    // is rethrown.
    executeNative(QStringLiteral("BEGIN"));
    try {
        lockWrites();
    } catch (...) {
        try {
            rollbackTrans();
        } catch (...) {
        }
        throw;
    }
}

void PgConnection::lockWrites()
{
    // A transaction-level advisory lock: released by COMMIT or ROLLBACK,
    // and by the server when the connection is lost.
    executeNative(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(WriteLockKey));
}

QString PgConnection::displayName() const
{
    return m_displayName;
}

bool PgConnection::inTransaction() const
{
    if (!m_conn)
        return false;
    const PGTransactionStatusType status = PQtransactionStatus(m_conn);
    // A failed statement (INERROR) or a command in progress (ACTIVE) still counts, so
    // rollbackTrans() ends those too.
    return status == PQTRANS_INTRANS || status == PQTRANS_INERROR || status == PQTRANS_ACTIVE;
}

PgTransaction::~PgTransaction()
{
    // A guard that was never committed rolls back when it goes out of scope; errors are swallowed
    // because a destructor must not throw.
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
    // Cleared before committing, so the destructor does not roll back after a commit that throws.
    m_open = false;
    m_db.commitTrans();
}

} // namespace data
