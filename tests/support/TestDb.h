#pragma once

#include "data/Connection.h"
#include "data/DbError.h"

#include <QString>
#include <QTemporaryDir>
#include <source_location>
#include <type_traits>
#include <utility>

// Fails the current test function with a database error's text, reported at
// where (the line of the test that called the helper). The test program
// goes on with the next test function.
void FailTest(const data::DbError& error, const std::source_location& where);

// Runs the database work of a test helper. A data::DbError fails the current
// test (see FailTest) and the helper gives back an empty value of its type
// instead, so that no test helper ends the whole test program.
template <class Work>
auto FailOnDbError(const std::source_location& where, Work&& work) -> std::invoke_result_t<Work>
{
    using Result = std::invoke_result_t<Work>;
    try {
        return std::forward<Work>(work)();
    } catch (const data::DbError& e) {
        FailTest(e, where);
        if constexpr (!std::is_void_v<Result>)
            return Result{};
    }
}

// A fresh database with the full schema in a temporary folder (or on the
// test server, see TestEngine.h, with the server file in that folder),
// opened on the program's connection (modAdmin::DbConnection) unless told
// otherwise.
// exec, scalar and count fail the current test on a database error; a test
// that expects the error calls db().execute itself.
class TestDb {
public:
    explicit TestDb(bool onSessionConnection = true);
    ~TestDb();
    QString folder() const { return m_dir.path(); }
    // The database file (none on the server).
    QString path() const { return m_dir.path() + QStringLiteral("/Korvane.MDB"); }
    // The server's connection parameters; empty on a file.
    QString serverInfo() const { return m_server; }
    data::Connection& db();

    void exec(const QString& sql,
              const std::source_location& where = std::source_location::current());
    // First column of the first row as text ("" when there is no row).
    QString scalar(const QString& sql,
                   const std::source_location& where = std::source_location::current());
    int count(const QString& sql,
              const std::source_location& where = std::source_location::current());
    // Runs native text that fills a fixture, written for the file engine:
    // on a server, SQLite's char() is its chr().
    void execFiller(const QString& sql,
                    const std::source_location& where = std::source_location::current());
    // Makes the database refuse every insert into the table (those that
    // meet the condition on NEW, when one is given) with the message, as
    // a failing disk or a broken constraint would: a trigger on either
    // engine.
    void refuseInserts(const QString& table, const QString& message, const QString& when = {},
                       const std::source_location& where = std::source_location::current());
    // Takes refuseInserts back.
    void allowInserts(const QString& table,
                      const std::source_location& where = std::source_location::current());

private:
    QTemporaryDir m_dir;
    bool m_session;
    QString m_server; // connection parameters on the server
    QString m_name;   // what the connection was opened on
    data::Connection m_own;
};
