#pragma once

#include "data/DbError.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

struct pg_conn;
struct pg_result;

namespace data {

// An error reported by the PostgreSQL server, with its five-character
// SQLSTATE. A unique violation carries the code DbError::isDuplicateKey()
// knows, as an error of the database file does.
class PgError : public DbError {
public:
    PgError(const QString& description, const QString& sqlState);
    QString sqlState() const { return m_sqlState; }

private:
    QString m_sqlState;
};

// The rows of one query, read whole. Values are QVariant: null for NULL,
// qlonglong for whole numbers, double for numeric and floating columns,
// bool for booleans, QDate for dates and QString for everything else.
struct PgRows {
    QStringList columns;
    QList<QVariantList> rows;

    qsizetype size() const { return rows.size(); }
    bool isEmpty() const { return rows.isEmpty(); }
    const QVariant& value(qsizetype row, qsizetype column) const { return rows.at(row).at(column); }
};

// The rows of one query as the server sent them, read where they stand: a
// list of tens of thousands of rows is shown from the server's own text of
// each value, without a copy of every value first.
class PgResult {
public:
    explicit PgResult(pg_result* result);
    ~PgResult();
    PgResult(const PgResult&) = delete;
    PgResult& operator=(const PgResult&) = delete;

    int rows() const { return m_rows; }
    int columns() const { return int(m_columns.size()); }
    QString columnName(int column) const;
    bool isDate(int column) const { return m_columns[size_t(column)].date; }
    // True when the server's text of the column's values is the text the
    // program shows and stores: texts, dates (yyyy-mm-dd) and whole numbers.
    bool textIsValue(int column) const { return m_columns[size_t(column)].textIsValue; }
    // A column of the server's text types.
    bool isText(int column) const { return m_columns[size_t(column)].text; }
    bool isNull(int row, int column) const;
    // The server's text of a value (UTF-8); empty for NULL.
    QByteArrayView bytes(int row, int column) const;
    // The value as PgRows gives it.
    QVariant value(int row, int column) const;

private:
    struct Column {
        bool date = false;
        bool textIsValue = false;
        bool text = false;
    };
    pg_result* m_result;
    int m_rows = 0;
    std::vector<Column> m_columns;
};

// A connection to a PostgreSQL database holding the program's tables.
// Statements are written in the program's dialect and rendered for the
// server (translateSql); each call runs exactly one statement. The session
// reads dates day first in ISO output, takes backslashes in strings as
// plain characters and talks UTF-8, whatever the server's defaults.
class PgConnection {
public:
    PgConnection() = default;
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    // Connects with libpq connection parameters ("host=... dbname=...",
    // or a postgresql:// address). The database must hold every table of
    // the program and the schema version this program reads.
    void open(const QString& conninfo);
    // Connects to a database without the program's tables and creates
    // them, with the schema version, in one transaction; refuses a
    // database that holds any of them. The connection stays open.
    void createSchema(const QString& conninfo);
    // Connects without looking for the program's tables: administration
    // such as creating a database, by the tool and the tests.
    void openPlain(const QString& conninfo) { connect(conninfo); }
    // Drops the program's tables and the version table in one transaction:
    // the tool's undoing of a creation whose filling failed.
    void dropSchema();
    void close();
    bool isOpen() const { return m_conn != nullptr; }
    // The version recorded in the database when it was opened.
    int openedVersion() const { return m_openedVersion; }

    // Runs an INSERT, UPDATE or DELETE text; returns the affected row count.
    int execute(const QString& sql);
    // Runs a SELECT text and returns its rows.
    PgRows query(const QString& sql);
    // The same, the rows as the server sent them.
    std::unique_ptr<PgResult> select(const QString& sql);
    // Runs server text without translation (schema creation, settings of
    // tests and tools). Never for text built from user input.
    void executeNative(const QString& sql);

    void beginTrans();
    // BEGIN, then the lock every write transaction of the program takes
    // (held to its end): one desk's save waits for another's, and each
    // statement after the lock sees everything committed before it.
    void beginWrite();
    // The lock of beginWrite, taken inside a transaction already begun.
    void lockWrites();
    // A transaction that met an error is rolled back by the server at
    // COMMIT: that is reported as a DbError, not as success.
    void commitTrans();
    void rollbackTrans();
    bool inTransaction() const;

    // The database and its server, for messages ("database 'korvane' on
    // server 'db.office' port 5432"); never the password.
    QString displayName() const;

    // Calls trace with the text of every statement sent to the server,
    // BEGIN and COMMIT included (tests); an empty function stops it.
    void setTrace(std::function<void(const QString&)> trace) { m_trace = std::move(trace); }

    // The libpq connection (the benchmark runs its baselines on the same
    // session); null when closed.
    pg_conn* nativeHandle() const { return m_conn; }

    // The key of the advisory lock every write transaction takes.
    static constexpr qint64 WriteLockKey = 0x4b6f7276; // "Korv"

    // The table that records the schema version.
    static QString metaTable() { return QStringLiteral("korvane_meta"); }

private:
    void connect(const QString& conninfo);
    QStringList presentTables();
    // Runs text already in the server's form; throws on failure.
    pg_result* run(const QString& sql);
    // Runs exactly one statement: the server refuses a text with two.
    pg_result* runOne(const QString& sql);
    pg_result* check(pg_result* r);
    [[noreturn]] void raise(pg_result* result);
    void requireOpen() const;

    pg_conn* m_conn = nullptr;
    int m_openedVersion = 0;
    QString m_displayName;
    std::function<void(const QString&)> m_trace;
};

// Rolls back unless committed.
class PgTransaction {
public:
    explicit PgTransaction(PgConnection& db) : m_db(db) { m_db.beginTrans(); }
    ~PgTransaction();
    PgTransaction(const PgTransaction&) = delete;
    PgTransaction& operator=(const PgTransaction&) = delete;
    void commit();

private:
    PgConnection& m_db;
    bool m_open = true;
};

} // namespace data
