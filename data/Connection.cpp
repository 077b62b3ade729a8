#include "data/Connection.h"

#include "data/DbError.h"
#include "data/PgConnection.h"
#include "data/Recordset.h"
#include "data/Schema.h"
#include "data/SqlDialect.h"
#include "data/SqlText.h"

#include <QDate>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <chrono>
#include <sqlite3.h>
#include <thread>

namespace data {

namespace {

// Total time busyWait keeps retrying a locked database before the engine gives up with
// SQLITE_BUSY.
constexpr int kBusyTimeoutMs = 5000;

// Waits for another program's lock in steps of about a millisecond, for
// kBusyTimeoutMs in all. (The engine's own handler sleeps up to 100 ms at a
// time, so that a program saving without pause could keep a waiting one
// out until its timeout.) A connection is used by one thread, and waits for
// one lock at a time; the engine calls with count 0 when a wait begins.
int busyWait(void*, int count)
{
    using Clock = std::chrono::steady_clock;
    // Start of the current wait; it is thread_local because the handler's user pointer is null, so
    // it has no per-connection state to keep it in.
    thread_local Clock::time_point since;
    if (count == 0)
        since = Clock::now();
    // Returning 0 tells the engine to stop waiting and report the lock.
    if (Clock::now() - since >= std::chrono::milliseconds(kBusyTimeoutMs))
        return 0;
    // Sleeps between 500 and 1100 microseconds depending on count: count 3 sleeps 500 + 3 * 100 =
    // 800 µs, and count 9 sleeps 500 + 2 * 100 = 700 µs.
    std::this_thread::sleep_for(std::chrono::microseconds(500 + count % 7 * 100));
    return 1;
}

// Collation of every text column: equal without regard to letter case,
// also outside ASCII.
int collateNoCase(void*, int na, const void* a, int nb, const void* b)
{
    // The engine passes byte lengths and texts that need not end in a zero byte, so both lengths
    // go to compareNoCase.
    return compareNoCase(static_cast<const char*>(a), na, static_cast<const char*>(b), nb);
}

// True when no byte has its high bit set, so the byte matcher below can fold case by itself; an
// empty text counts as ASCII.
bool asciiOnly(const unsigned char* s, int n)
{
    for (int i = 0; i < n; ++i)
        if (s[i] & 0x80)
            return false;
    return true;
}

// Folds only A to Z; other bytes are compared as they are.
unsigned char lowerAscii(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? c + 32 : c;
}

// Matches value v against pattern p, with * for any run (also empty) and ? for one byte, by
// backtracking to the last star. Example: 'a*c' against 'abxc' matches a, records the star at vi
// 1, then fails 'c' on 'b' and on 'x', moving vi to 2 and then 3, matches 'c', and returns true.
bool asciiLike(const unsigned char* v, int nv, const unsigned char* p, int np)
{
    int vi = 0, pi = 0, starP = -1, starV = 0;
    while (vi < nv) {
        if (pi < np && (p[pi] == '?' || (p[pi] != '*' && lowerAscii(p[pi]) == lowerAscii(v[vi])))) {
            ++vi;
            ++pi;
        } else if (pi < np && p[pi] == '*') {
            starP = pi++;
            starV = vi;
        } else if (starP >= 0) {
            pi = starP + 1;
            vi = ++starV;
        } else {
            return false;
        }
    }
    // Trailing stars match the empty rest of the value, so 'ab*' matches 'ab'.
    while (pi < np && p[pi] == '*')
        ++pi;
    return pi == np;
}

// LIKE of the dialect: * and ? are the wildcards, % and _ plain characters.
// SQLite calls like(pattern, value) for "value LIKE pattern".
void sqlLike(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // NULL on either side gives NULL, so such a row is matched neither by LIKE nor by NOT LIKE.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto* p = sqlite3_value_text(argv[0]);
    const int np = sqlite3_value_bytes(argv[0]);
    const auto* v = sqlite3_value_text(argv[1]);
    const int nv = sqlite3_value_bytes(argv[1]);
    bool match;
    // Pure ASCII texts are matched byte by byte; anything else is decoded and matched by
    // likeMatch, so case folding also covers letters outside ASCII.
    if (asciiOnly(p, np) && asciiOnly(v, nv))
        match = asciiLike(v, nv, p, np);
    else
        match = likeMatch(TextFromUtf8(reinterpret_cast<const char*>(v), nv),
                          TextFromUtf8(reinterpret_cast<const char*>(p), np));
    sqlite3_result_int(ctx, match ? 1 : 0);
}

// MONTH(), YEAR(), DAY() of a date stored as yyyy-mm-dd.
template <int Part> void sqlDatePart(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])));
    // Only the first ten characters are parsed, so a value with a time after its date still yields
    // its parts.
    const QDate d = QDate::fromString(text.left(10), Qt::ISODate);
    // Text that is no date fails the whole statement with the dialect's message instead of giving
    // NULL.
    if (!d.isValid()) {
        sqlite3_result_error(ctx, "Data type mismatch in criteria expression.", -1);
        return;
    }
    // Part 0 is the year, 1 the month and 2 the day, as registered in openHandle.
    sqlite3_result_int(ctx, Part == 0 ? d.year() : Part == 1 ? d.month() : d.day());
}

// Statements built by the windows may not attach files, run pragmas, load
// extensions or change the schema.
int authorize(void* self, int action, const char* arg1, const char* arg2, const char*, const char*)
{
    if (static_cast<const Connection*>(self)->trusted())
        return SQLITE_OK;
    switch (action) {
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
    case SQLITE_PRAGMA:
    case SQLITE_CREATE_INDEX:
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_TEMP_INDEX:
    case SQLITE_CREATE_TEMP_TABLE:
    case SQLITE_CREATE_TEMP_TRIGGER:
    case SQLITE_CREATE_TEMP_VIEW:
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_CREATE_VIEW:
    case SQLITE_CREATE_VTABLE:
    case SQLITE_DROP_INDEX:
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_TEMP_INDEX:
    case SQLITE_DROP_TEMP_TABLE:
    case SQLITE_DROP_TEMP_TRIGGER:
    case SQLITE_DROP_TEMP_VIEW:
    case SQLITE_DROP_TRIGGER:
    case SQLITE_DROP_VIEW:
    case SQLITE_DROP_VTABLE:
    case SQLITE_ALTER_TABLE:
        return SQLITE_DENY;
    // Other functions stay allowed; only the two named here are refused, whatever their letter
    // case.
    case SQLITE_FUNCTION:
        if (arg2 && (sqlite3_stricmp(arg2, "load_extension") == 0 ||
                     sqlite3_stricmp(arg2, "sqlcipher_export") == 0))
            return SQLITE_DENY;
        return SQLITE_OK;
    default:
        (void)arg1;
        return SQLITE_OK;
    }
}

// Reads "key=value" pairs of a connection string; the data source may hold
// any character but the sequence that starts the next key.
QString connectionValue(const QString& cs, const QString& key)
{
    // Key names match without regard to case. Example: for 'Data Source=C:\a;b.db;Jet
    // OLEDB:Database Password=k;' with key 'Data Source', the value runs up to ';Jet OLEDB:' and
    // is 'C:\a;b.db'.
    const qsizetype at = cs.indexOf(key + QLatin1Char('='), 0, Qt::CaseInsensitive);
    if (at < 0)
        return {};
    const qsizetype start = at + key.size() + 1;
    static const QStringList keys{QStringLiteral(";Jet OLEDB:"), QStringLiteral(";Provider="),
                                  QStringLiteral(";Data Source="), QStringLiteral(";User ID="),
                                  QStringLiteral(";Password=")};
    qsizetype end = cs.size();
    for (const QString& k : keys) {
        const qsizetype e = cs.indexOf(k, start, Qt::CaseInsensitive);
        if (e >= 0 && e < end)
            end = e;
    }
    // A ';' closing the last value is dropped, so the password in the example above is 'k'; a ';'
    // inside a value is kept.
    if (end == cs.size() && cs.endsWith(QLatin1Char(';')))
        --end;
    return cs.mid(start, end - start);
}

} // namespace

Connection::Connection() = default;

Connection::~Connection()
{
    close();
}

QString Connection::databasePassword()
{
    return QStringLiteral("tessiravolm208");
}

// openFile refuses a file that lacks any of these tables; the names compare without regard to
// case.
const QStringList& Connection::requiredTables()
{
    static const QStringList tables{
        QStringLiteral("mstExecutive"),     QStringLiteral("mstClient"),
        QStringLiteral("mstService"),       QStringLiteral("trnEnquiryRegister"),
        QStringLiteral("trnEnquiryStatus"), QStringLiteral("trnTarget"),
        QStringLiteral("rptEnquiryStatus"), QStringLiteral("rptGraph"),
        QStringLiteral("rptSalesPipeLine"), QStringLiteral("rptTarget")};
    return tables;
}

void Connection::open(const QString& connectionString, const QString& user, const QString& password)
{
    // A file has no user accounts, so a given user or password is refused rather than ignored.
    if (!user.isEmpty() || !password.isEmpty())
        throw DbError(QStringLiteral("The database takes no user name or password."));
    const QString path = connectionValue(connectionString, QStringLiteral("Data Source"));
    const QString key =
        connectionValue(connectionString, QStringLiteral("Jet OLEDB:Database Password"));
    // A missing Data Source is refused here; a missing password only gives an empty key, which
    // leaves the key call out.
    if (path.isEmpty())
        throw DbError(QStringLiteral("The connection string names no database file."));
    openFile(path, key);
}

void Connection::openFile(const QString& path, const QString& key)
{
    // Any earlier file or server is closed first, so a failed open leaves the connection closed.
    close();
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        throw DbError(QStringLiteral("Could not find file '%1'.").arg(path));
    openHandle(path, key, false);

    // The key only takes effect on the first read: a wrong key or a file
    // that is not a database fails here.
    QStringList present;
    {
        sqlite3_stmt* stmt = nullptr;
        // Listing the tables forces the first page read, which is where a wrong key shows.
        int rc = sqlite3_prepare_v2(m_db, "SELECT name FROM sqlite_master WHERE type='table'", -1,
                                    &stmt, nullptr);
        if (rc == SQLITE_OK) {
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
                present << QString::fromUtf8(
                    reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        }
        sqlite3_finalize(stmt);
        // Only SQLITE_DONE means every row was read; any other code, including a failed prepare,
        // closes the handle before throwing.
        if (rc != SQLITE_DONE) {
            const int code = rc;
            sqlite3_close_v2(m_db);
            m_db = nullptr;
            // A wrong key and a file that is no database both give these codes, so the message
            // names both causes.
            if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT)
                throw DbError(QStringLiteral("Cannot open the database file '%1': it is not a "
                                             "Korvane database, or its database password is "
                                             "wrong.")
                                  .arg(path),
                              code);
            throw DbError(QStringLiteral("Cannot open the database file '%1': %2.")
                              .arg(path, QString::fromUtf8(sqlite3_errstr(code))),
                          code);
        }
    }
    // Every missing table is gathered first, so one message names them all.
    QStringList missing;
    for (const QString& table : requiredTables()) {
        bool found = false;
        for (const QString& p : present)
            found = found || p.compare(table, Qt::CaseInsensitive) == 0;
        if (!found)
            missing << table;
    }
    if (!missing.isEmpty()) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw DbError(QStringLiteral("The database file '%1' is not a Korvane database: the "
                                     "table(s) %2 are missing.")
                          .arg(path, missing.join(QStringLiteral(", "))));
    }
    m_path = path;
    // Upgrade results of any earlier file are cleared; upgrade may fill them again below.
    m_upgradeBackup.clear();
    m_upgradeNotes.clear();
    // A false result means a restore holds the file, so it is closed rather than read while being
    // replaced.
    if (!m_useLock.shared(path)) {
        close();
        throw DbError(QStringLiteral("The database file '%1' is being replaced by a backup. Try "
                                     "again when the restore is done.")
                          .arg(path));
    }
    m_openedVersion = nativeInt("PRAGMA user_version");
    if (m_openedVersion > Schema::Version) {
        const int version = m_openedVersion;
        close();
        throw DbError(QStringLiteral("The database file '%1' has schema version %2; this program "
                                     "reads version %3 and older. Use a newer Korvane program; "
                                     "the file was not changed.")
                          .arg(path)
                          .arg(version)
                          .arg(Schema::Version));
    }
    if (m_openedVersion < Schema::Version) {
        // Any upgrade failure closes the connection and rethrows the same exception.
        try {
            upgrade(m_openedVersion, key);
        } catch (...) {
            close();
            throw;
        }
    }
}

QStringList Connection::columnsOf(const QString& table, bool* integerKey)
{
    m_trusted = true;
    sqlite3_stmt* stmt = nullptr;
    QStringList columns;
    const QByteArray q = QStringLiteral("PRAGMA table_info(%1)").arg(table).toUtf8();
    int rc = sqlite3_prepare_v2(m_db, q.constData(), -1, &stmt, nullptr);
    if (rc == SQLITE_OK)
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            // integerKey is only ever set to true, never to false, so the caller must start it at
            // false.
            columns << QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
            // The one INTEGER PRIMARY KEY column is the row number itself.
            if (integerKey && sqlite3_column_int(stmt, 5) == 1 &&
                sqlite3_stricmp(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2)),
                                "INTEGER") == 0)
                *integerKey = true;
        }
    sqlite3_finalize(stmt);
    // The bypass is reset before raiseError can throw, so a failure never leaves it on.
    m_trusted = false;
    if (rc != SQLITE_DONE)
        raiseError();
    return columns;
}

// Returns column 0 of the first row with the authorizer bypassed; a statement with no row gives 0.
int Connection::nativeInt(const char* sql)
{
    m_trusted = true;
    sqlite3_stmt* stmt = nullptr;
    int value = 0;
    int rc = sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        value = sqlite3_column_int(stmt, 0);
        rc = SQLITE_DONE;
    }
    sqlite3_finalize(stmt);
    m_trusted = false;
    if (rc != SQLITE_DONE)
        raiseError();
    return value;
}

void Connection::createFile(const QString& path, const QString& key)
{
    // Nothing is overwritten: an existing path is refused before the engine may create the file.
    close();
    if (QFileInfo::exists(path))
        throw DbError(
            QStringLiteral("The file '%1' already exists; it is not overwritten.").arg(path));
    openHandle(path, key, true);
    m_path = path;
    try {
        // Every schema statement and the version are written in one transaction, so a failure
        // halfway rolls them all back; any failure then closes the connection and passes the
        // exception on.
        Transaction tx(*this);
        for (const QString& statement : Schema::statements())
            executeNative(statement);
        executeNative(QStringLiteral("PRAGMA user_version = %1").arg(Schema::Version));
        tx.commit();
        m_openedVersion = Schema::Version;
        m_useLock.shared(path);
    } catch (...) {
        close();
        throw;
    }
}

void Connection::openHandle(const QString& path, const QString& key, bool create)
{
    // NOMUTEX leaves the handle unserialised by the library; a connection is used by one thread.
    const int flags =
        SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg =
            db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        throw DbError(QStringLiteral("Cannot open the database file '%1': %2.").arg(path, msg), rc);
    }
    const QByteArray k = key.toUtf8();
    // Any failure here closes the handle before throwing, and m_db is only set at the end, so a
    // throw leaves the connection without a handle.
    if (!k.isEmpty() && sqlite3_key(db, k.constData(), int(k.size())) != SQLITE_OK) {
        sqlite3_close_v2(db);
        throw DbError(QStringLiteral("Cannot apply the database key to '%1'.").arg(path));
    }
    sqlite3_busy_handler(db, busyWait, nullptr);
    sqlite3_extended_result_codes(db, 1);
    // Decrypting pages is most of the cost of a large read: keep up to 32 MB
    // of decrypted pages so that a repeated list does not decrypt them again.
    sqlite3_exec(db, "PRAGMA cache_size = -32768", nullptr, nullptr, nullptr);
    // Loading extensions through the C call is switched off; authorize refuses the SQL function
    // too.
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    sqlite3_create_collation_v2(db, "UNOCASE", SQLITE_UTF8, nullptr, collateNoCase, nullptr);
    const int fnFlags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    // These replace SQLite's own like, and so the LIKE operator, and add year, month and day;
    // DETERMINISTIC lets the engine treat equal arguments as giving equal results.
    sqlite3_create_function_v2(db, "like", 2, fnFlags, nullptr, sqlLike, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "year", 1, fnFlags, nullptr, sqlDatePart<0>, nullptr, nullptr,
                               nullptr);
    sqlite3_create_function_v2(db, "month", 1, fnFlags, nullptr, sqlDatePart<1>, nullptr, nullptr,
                               nullptr);
    sqlite3_create_function_v2(db, "day", 1, fnFlags, nullptr, sqlDatePart<2>, nullptr, nullptr,
                               nullptr);
    // The authorizer receives this connection, to read trusted().
    sqlite3_set_authorizer(db, authorize, this);
    m_db = db;
}

void Connection::openServer(const QString& conninfo)
{
    close();
    // The session is stored only after it opened, so a failed open leaves none; conninfo is kept
    // for serverSession to reconnect.
    auto server = std::make_unique<PgConnection>();
    server->open(conninfo);
    m_server = std::move(server);
    m_conninfo = conninfo;
    startServerSession();
}

namespace {

// The table an INSERT, UPDATE or DELETE writes is not a scratch table (or
// cannot be told).
bool writesSharedTable(const QString& sql)
{
    // Example: a DELETE FROM one of Schema::scratchTables() gives false, an UPDATE of any other
    // table gives true, and a write whose table the pattern cannot read also gives true; a SELECT
    // gives false.
    static const QRegularExpression target(
        QStringLiteral("^\\s*(?:insert\\s+into|update|delete\\s+from|delete)\\s+([A-Za-z_]\\w*)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression verb(QStringLiteral("^\\s*(?:insert|update|delete)\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    if (!verb.match(sql).hasMatch())
        return false;
    const QRegularExpressionMatch m = target.match(sql);
    return !m.hasMatch() || !Schema::scratchTables().contains(m.captured(1), Qt::CaseInsensitive);
}

// The server ended the session of a transaction: it has rolled it back.
[[noreturn]] void throwTransactionLost()
{
    throw DbError(QStringLiteral("The connection to the database server was lost; the server "
                                 "has undone the changes of this transaction. Try again."));
}

} // namespace

PgConnection* Connection::serverSession()
{
    // A lost session inside a transaction cannot be resumed, since the server rolled its work
    // back; outside one, a new session with fresh scratch tables is opened.
    if (m_server && !m_server->isOpen()) {
        if (m_serverTransaction)
            throwTransactionLost();
        m_server->open(m_conninfo);
        startServerSession();
    }
    return m_server.get();
}

void Connection::createServer(const QString& conninfo)
{
    close();
    auto server = std::make_unique<PgConnection>();
    server->createSchema(conninfo);
    m_server = std::move(server);
    m_conninfo = conninfo;
    startServerSession();
}

void Connection::startServerSession()
{
    // On a server the version comes from the server connection, not from user_version.
    m_openedVersion = m_server->openedVersion();
    try {
        // The printout and the charts fill these tables and read them back:
        // a temporary table of the same name, private to this connection,
        // is found before the shared one.
        for (const QString& table : Schema::scratchTables())
            m_server->executeNative(
                QStringLiteral("CREATE TEMPORARY TABLE %1 (LIKE %1 INCLUDING DEFAULTS)")
                    .arg(table));
    } catch (...) {
        close();
        throw;
    }
}

QString Connection::displayName() const
{
    return m_server ? m_server->displayName() : m_path;
}

void Connection::close()
{
    // The transaction flags are cleared too, so a later session starts with none.
    m_server.reset();
    m_conninfo.clear();
    m_serverTransaction = false;
    m_writeLocked = false;
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    m_useLock.release();
    m_path.clear();
}

namespace {

// The engine's error as the windows show it: a lock and a full disk are
// said in words a user can act on, with the engine's own text after them.
[[noreturn]] void throwEngineError(int code, const QString& message)
{
    QString text = message;
    // Extended codes hold the primary code in their low byte, so every variant of BUSY and FULL
    // gets the same wording.
    if ((code & 0xff) == SQLITE_BUSY)
        text = QStringLiteral("The database is in use by another program (%1). Try again.")
                   .arg(message);
    else if ((code & 0xff) == SQLITE_FULL)
        text = QStringLiteral("The database or disk is full; nothing was saved (%1).").arg(message);
    throw DbError(text, code);
}

} // namespace

void Connection::raiseError(const QString& what) const
{
    // With no handle the caller's text is shown, with code 0.
    const int code = m_db ? sqlite3_extended_errcode(m_db) : 0;
    throwEngineError(code, m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : what);
}

int Connection::execute(const QString& sql)
{
    if (m_server) {
        // A transaction for the scratch tables that writes a shared one
        // after all takes the write lock first.
        if (m_serverTransaction && !m_writeLocked && writesSharedTable(sql)) {
            serverSession()->lockWrites();
            m_writeLocked = true;
        }
        return serverSession()->execute(sql);
    }
    // The statement runs as a Recordset; sqlite3_changes then gives the rows changed by the last
    // completed INSERT, UPDATE or DELETE.
    Recordset rs(sql, *this);
    rs.close();
    return sqlite3_changes(m_db);
}

void Connection::executeNative(const QString& sql)
{
    if (m_server) {
        serverSession()->executeNative(sql);
        return;
    }
    if (!m_db)
        throw DbError(QStringLiteral("The database is not open."));
    m_trusted = true;
    char* err = nullptr;
    // sqlite3_exec runs every statement in the text in turn, so a schema script of several
    // statements works here.
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &err);
    m_trusted = false;
    if (rc != SQLITE_OK) {
        // The engine's message is copied before sqlite3_free releases it.
        const QString msg = err ? QString::fromUtf8(err) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_free(err);
        throwEngineError(rc, msg);
    }
}

// Example: 'SELECT DISTINCT cltName FROM mstClient;' gives column cltName in capture 2, table
// mstClient, and the alias cltName, because no AS was given.
QString Connection::optimise(const QString& sql)
{
    static const QRegularExpression distinct(
        QStringLiteral(
            "^\\s*select\\s+distinct\\s*(?:\\(\\s*([A-Za-z_]\\w*)\\s*\\)\\s*|([A-Za-z_]\\w*)"
            "\\s+)(?:as\\s+([A-Za-z_]\\w*)\\s+)?"
            "from\\s+([A-Za-z_]\\w*)\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    // The server's planner reads such a query well enough by itself.
    if (!m_db || !sql.startsWith(QLatin1String("select"), Qt::CaseInsensitive))
        return sql;
    const QRegularExpressionMatch m = distinct.match(sql);
    if (!m.hasMatch())
        return sql;
    // "DISTINCT(col)" or "DISTINCT col".
    const QString column = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
    const QString table = m.captured(4);
    const QString alias = m.captured(3).isEmpty() ? column : m.captured(3);
    const QString key = table.toLower() + QLatin1Char('.') + column.toLower();
    // The answer for each table and column is cached in m_indexedText, so sqlite_master is read
    // once per pair.
    auto it = m_indexedText.constFind(key);
    if (it == m_indexedText.constEnd()) {
        // A text column that leads an index of its table.
        bool indexed = false, isText = false;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(
                m_db, "SELECT type, sql FROM sqlite_master WHERE tbl_name = ?1 COLLATE NOCASE", -1,
                &stmt, nullptr) == SQLITE_OK) {
            const QByteArray t = table.toUtf8();
            sqlite3_bind_text(stmt, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            // leads: the column stands first inside the parentheses of an index definition, as in
            // '(col)' or '(col, other)'. text: the column is declared TEXT right after '(' or ','
            // in the table definition.
            const QRegularExpression leads(QStringLiteral("\\(\\s*") +
                                               QRegularExpression::escape(column) +
                                               QStringLiteral("\\s*[,)]"),
                                           QRegularExpression::CaseInsensitiveOption);
            const QRegularExpression text(QStringLiteral("[(,]\\s*") +
                                              QRegularExpression::escape(column) +
                                              QStringLiteral("\\s+TEXT\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                const QString type =
                    QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
                const QString def =
                    QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
                if (type == QLatin1String("index") && leads.match(def).hasMatch())
                    indexed = true;
                if (type == QLatin1String("table") && text.match(def).hasMatch())
                    isText = true;
            }
        }
        sqlite3_finalize(stmt);
        // True only when both hold; a failed prepare stores false.
        it = m_indexedText.insert(key, indexed && isText);
    }
    if (!it.value())
        return sql;
    // NULL first, as DISTINCT would give it, then each value once in the
    // column's order (its collation decides what counts as the same value).
    return QStringLiteral("WITH RECURSIVE korvane_d(v) AS (SELECT MIN(%1) FROM %2 UNION ALL "
                          "SELECT (SELECT MIN(%1) FROM %2 WHERE %1 > korvane_d.v) FROM korvane_d "
                          "WHERE korvane_d.v IS NOT NULL) "
                          "SELECT NULL AS %3 WHERE EXISTS (SELECT 1 FROM %2 WHERE %1 IS NULL) "
                          "UNION ALL SELECT v FROM korvane_d WHERE v IS NOT NULL")
        .arg(column, table, alias);
}

QString Connection::integrityCheck()
{
    if (m_server)
        throw DbError(QStringLiteral("The check of pages and indexes is for database files; a "
                                     "database server checks its own data."));
    if (!m_db)
        throw DbError(QStringLiteral("The database is not open."));
    // Each line of the result is one finding; a sound file gives the single line 'ok'.
    m_trusted = true; // a pragma: allowed for this statement only
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(m_db, "PRAGMA integrity_check", -1, &stmt, nullptr);
    QStringList lines;
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            lines << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    }
    sqlite3_finalize(stmt);
    m_trusted = false;
    if (rc != SQLITE_DONE)
        raiseError();
    return lines.join(QLatin1Char('\n'));
}

void Connection::beginTrans(Writes writes)
{
    if (m_server) {
        // A Shared transaction takes the server's write lock at once; a Scratch one takes it later
        // only if execute sees a shared table written.
        if (writes == Writes::Shared)
            serverSession()->beginWrite();
        else
            serverSession()->beginTrans();
        m_serverTransaction = true;
        m_writeLocked = writes == Writes::Shared;
    } else
        executeNative(QStringLiteral("BEGIN IMMEDIATE"));
}

void Connection::commitTrans()
{
    if (m_server) {
        // The flags are cleared before the checks, so a lost session or a failed commit leaves no
        // transaction recorded.
        m_serverTransaction = false;
        m_writeLocked = false;
        if (!m_server->isOpen())
            throwTransactionLost();
        m_server->commitTrans();
    } else
        executeNative(QStringLiteral("COMMIT"));
}

void Connection::rollbackTrans()
{
    // On a file, ROLLBACK runs only while a transaction is open, so it does not throw after the
    // engine has already ended one.
    if (m_server) {
        m_serverTransaction = false;
        m_writeLocked = false;
        m_server->rollbackTrans();
    } else if (inTransaction())
        executeNative(QStringLiteral("ROLLBACK"));
}

bool Connection::inTransaction() const
{
    if (m_server)
        return m_server->inTransaction();
    // Autocommit is off only while a BEGIN is in effect.
    return m_db && !sqlite3_get_autocommit(m_db);
}

Transaction::~Transaction()
{
    // Only an uncommitted transaction is rolled back; exceptions are swallowed, since the
    // destructor may run while another exception unwinds.
    if (m_open) {
        try {
            m_db.rollbackTrans();
        } catch (...) {
            // Nothing more can be done; the engine rolls back on close.
        }
    }
}

void Transaction::commit()
{
    // m_open turns false only after commitTrans returns, so a failed commit still leaves the
    // rollback to the destructor.
    m_db.commitTrans();
    m_open = false;
}

} // namespace data
