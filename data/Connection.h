#pragma once

#include "data/SqlDialect.h"
#include "data/UseLock.h"

#include <QHash>
#include <QString>
#include <memory>

struct sqlite3;

namespace data {

class PgConnection;

// What a transaction writes. Scratch: only the tables the printout and the
// charts fill (Schema::scratchTables()), which on a server belong to the
// connection alone, so that it need not wait for other desks' saves.
enum class Writes { Shared, Scratch };

// The database connection: one encrypted database file, opened once, or a
// database on a PostgreSQL server (openServer); the statements, results and
// transactions are the same for both.
// Every statement handed to it is written in the program's SQL dialect
// (see SqlDialect.h) and runs alone: text after the first statement is an
// error and is never run.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens the file named by the connection string's "Data Source" with
    // the key of its "Database Password". The file must exist and hold
    // every table of the schema; user and password must be empty.
    //
    // A file of an older schema version is upgraded on opening, in one
    // transaction, after a verified copy of it has been written to the
    // backup folder beside it; a file of a newer version is refused and left
    // as it is.
    void open(const QString& connectionString, const QString& user = {},
              const QString& password = {});
    // Opens a file by name and key directly (the tool, tests, benchmark).
    void openFile(const QString& path, const QString& key);
    // Creates a new database file with the schema; refuses an existing file.
    void createFile(const QString& path, const QString& key);
    // The schema version the file had when it was opened, and the copy
    // written before its upgrade (empty when it needed none).
    int openedVersion() const { return m_openedVersion; }
    QString upgradeBackup() const { return m_upgradeBackup; }
    // What the upgrade changed to fit the current version's unique keys.
    QStringList upgradeNotes() const { return m_upgradeNotes; }
    // Connects to a database on a server (libpq parameters, see
    // ServerSettings.h). The database must hold the program's tables; each
    // connection gets scratch tables of its own (the printout's and the
    // charts'), which no other program sees.
    void openServer(const QString& conninfo);
    // Creates the program's tables in a server database that has none, then
    // connects as openServer does.
    void createServer(const QString& conninfo);
    void close();
    bool isOpen() const { return m_db != nullptr || m_server != nullptr; }
    Engine engine() const { return m_server ? Engine::PostgreSQL : Engine::SQLite; }
    // The file's path; empty on a server.
    QString fileName() const { return m_path; }
    // What the connection is open on, for messages: the file, or the
    // database and its server.
    QString displayName() const;
    // The server connection, or null on a file.
    PgConnection* server() const { return m_server.get(); }
    // The server connection for the next statement. When the server ended
    // the last session (a restart, a dropped network) outside a transaction,
    // a new one is opened first, with its own scratch tables; inside a
    // transaction that is an error, since the server has rolled it back.
    PgConnection* serverSession();

    // Runs an INSERT, UPDATE or DELETE text; returns the affected row count.
    int execute(const QString& sql);

    // The write lock is taken at once: BEGIN IMMEDIATE on a file; on a
    // server a lock every program's write transaction takes, so that two
    // desks write one after the other as two programs on one file do. A
    // transaction for the scratch tables alone does not take it on a server
    // (until it writes another table after all).
    void beginTrans(Writes writes = Writes::Shared);
    void commitTrans();
    void rollbackTrans();
    bool inTransaction() const;

    // Runs native SQLite text without translation and without the
    // authorizer: schema creation, pragmas of tests and tools. Never for
    // text built from user input.
    void executeNative(const QString& sql);

    // The engine's check of the whole file (pages, indexes, constraints):
    // "ok" when the file is sound, else the problems found, one a line.
    QString integrityCheck();

    // The same query in a form the engine answers faster, where one is
    // known: "SELECT DISTINCT(col) AS x FROM t" over an indexed text column
    // jumps from value to value through the index instead of reading every
    // row. Other texts are returned unchanged.
    QString optimise(const QString& sql);

    // Throws the engine's last error as a DbError.
    [[noreturn]] void raiseError(const QString& fallback = {}) const;

    // The file engine's handle; null on a server.
    sqlite3* handle() const { return m_db; }
    // True while a native statement is being prepared (authorizer bypass).
    bool trusted() const { return m_trusted; }

    // The program's database key: applied with the library's key call.
    static QString databasePassword();
    // Tables every database file must hold.
    static const QStringList& requiredTables();

private:
    void openHandle(const QString& path, const QString& key, bool create);
    int nativeInt(const char* sql);
    QStringList columnsOf(const QString& table, bool* integerKey = nullptr);
    void upgrade(int from, const QString& key);

    void startServerSession();

    sqlite3* m_db = nullptr;
    std::unique_ptr<PgConnection> m_server;
    QString m_conninfo;               // the server's, for a new session
    bool m_serverTransaction = false; // a transaction begun on the server
    bool m_writeLocked = false;       // and holding the write lock
    QString m_path;
    bool m_trusted = false;
    int m_openedVersion = 0;
    QString m_upgradeBackup;
    QStringList m_upgradeNotes;
    UseLock m_useLock;
    QHash<QString, bool> m_indexedText; // "table.column" -> indexed text column
};

// Rolls back unless committed.
class Transaction {
public:
    explicit Transaction(Connection& db, Writes writes = Writes::Shared) : m_db(db)
    {
        m_db.beginTrans(writes);
    }
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Connection& m_db;
    bool m_open = true;
};

} // namespace data
