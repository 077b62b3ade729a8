/*
 * Makes a fresh database for one fixture, either as a file in the fixture's temporary folder or as
 * a pooled database on the test server, and opens it on the program's shared connection or on the
 * fixture's own one. db() picks between the two by m_session. The helpers run each statement
 * through FailOnDbError, so a database error fails the current test at the caller's line and gives
 * an empty value. refuseInserts and allowInserts create and drop a trigger named refuse_<table> in
 * the dialect of the engine in use.
 */
#include "TestDb.h"

#include "TestEngine.h"
#include "app/ModAdmin.h"
#include "data/Recordset.h"
#include "data/ServerSettings.h"

#include <QtTest>

void FailTest(const data::DbError& error, const std::source_location& where)
{
    QTest::qFail(qPrintable(QStringLiteral("database error: ") + error.description()),
                 where.file_name(), int(where.line()));
}

// m_session is set in the initializer list because every db() call in the body depends on it.
TestDb::TestDb(bool onSessionConnection) : m_session(onSessionConnection)
{
    if (TestOnServer()) {
        // The program finds the server through the server file in its folder.
        m_server = TakeServerDatabase();
        QFile settings(m_dir.filePath(data::ServerSettings::ServerFileName()));
        // A folder or write failure ends the whole program with qFatal, not only the current test.
        if (!settings.open(QIODevice::WriteOnly) || settings.write(m_server.toUtf8()) < 0)
            qFatal("Cannot write %s", qPrintable(settings.fileName()));
        settings.close();
        FailOnDbError(std::source_location::current(), [&] { db().openServer(m_server); });
        // The name is kept so that the destructor closes the connection only while it is still on
        // this database.
        m_name = db().displayName();
    } else {
        db().createFile(path(), data::Connection::databasePassword());
        m_name = path();
    }
    if (m_session)
        modAdmin::SetProgramFolder(folder());
}

TestDb::~TestDb()
{
    // Another fixture may have taken over the session connection since.
    if (db().displayName() == m_name)
        db().close();
    // m_server is non-empty only on the server, so only a server database goes back to the pool
    // for a later fixture.
    if (!m_server.isEmpty())
        ReturnServerDatabase(m_server);
}

data::Connection& TestDb::db()
{
    return m_session ? modAdmin::DbConnection : m_own;
}

void TestDb::exec(const QString& sql, const std::source_location& where)
{
    FailOnDbError(where, [&] { db().execute(sql); });
}

QString TestDb::scalar(const QString& sql, const std::source_location& where)
{
    return FailOnDbError(where, [&] {
        data::Recordset rs(sql, db());
        // No row gives an empty string, which count turns into 0.
        return rs.eof() ? QString() : rs.text(0);
    });
}

int TestDb::count(const QString& sql, const std::source_location& where)
{
    return scalar(sql, where).toInt();
}

void TestDb::refuseInserts(const QString& table, const QString& message, const QString& when,
                           const std::source_location& where)
{
    const QString name = QStringLiteral("refuse_") + table;
    // Doubling each single quote keeps the message inside the SQL string literal: it's becomes
    // it''s.
    const QString quoted = QString(message).replace(QLatin1Char('\''), QStringLiteral("''"));
    FailOnDbError(where, [&] {
        // PostgreSQL needs a separate PL/pgSQL function for the trigger to call; SQLite raises the
        // error inline in the trigger body.
        if (db().server()) {
            db().executeNative(QStringLiteral("CREATE FUNCTION %1() RETURNS trigger LANGUAGE "
                                              "plpgsql AS $f$BEGIN RAISE EXCEPTION '%2'; END$f$")
                                   .arg(name, quoted));
            db().executeNative(
                QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT ON %2 FOR EACH ROW %3 EXECUTE "
                               "FUNCTION %1()")
                    .arg(name, table,
                         when.isEmpty() ? QString() : QStringLiteral("WHEN (%1)").arg(when)));
        } else {
            db().executeNative(
                QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT ON %2 %3 BEGIN "
                               "SELECT RAISE(ABORT, '%4'); END")
                    .arg(name, table,
                         when.isEmpty() ? QString() : QStringLiteral("WHEN %1").arg(when), quoted));
        }
    });
}

void TestDb::allowInserts(const QString& table, const std::source_location& where)
{
    FailOnDbError(where, [&] {
        // PostgreSQL's DROP TRIGGER needs the table after ON, SQLite's does not. On the server the
        // function stays until TakeServerDatabase hands the database out again.
        db().executeNative(
            QStringLiteral("DROP TRIGGER refuse_%1%2")
                .arg(table, db().server() ? QStringLiteral(" ON ") + table : QString()));
    });
}

void TestDb::execFiller(const QString& sql, const std::source_location& where)
{
    QString text = sql;
    // A plain text replacement: char(65) becomes chr(65).
    if (db().server())
        text.replace(QStringLiteral("char("), QStringLiteral("chr("));
    FailOnDbError(where, [&] { db().executeNative(text); });
}
