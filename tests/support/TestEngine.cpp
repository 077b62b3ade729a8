/*
 * Keeps one PostgreSQL server per test process, started at the first call to pool(), and a list of
 * databases korvane_t<index> with a flag per index telling whether a fixture holds it.
 * TakeServerDatabase hands out the first free database after emptying it, or creates and fills a
 * new one when all are taken. ReturnServerDatabase frees one by matching its connection text, so
 * both sides must build that text with databaseInfo.
 */
#include "TestEngine.h"

#include "PgServer.h"
#include "data/Connection.h"
#include "data/DbError.h"
#include "data/PgConnection.h"
#include "data/Schema.h"

#include <QList>
#include <QtGlobal>
#include <memory>

namespace {

struct ServerPool {
    PgServer server;
    // Index i stands for database korvane_t<i>; the list only grows.
    QList<bool> inUse; // database korvane_t<index>
};

ServerPool& pool()
{
    // Built once, on the first call; a server that will not start ends the program.
    static const std::unique_ptr<ServerPool> instance = [] {
        auto p = std::make_unique<ServerPool>();
        if (!p->server.start())
            qFatal("The test server cannot be started: %s", qPrintable(p->server.error()));
        return p;
    }();
    return *instance;
}

QString databaseInfo(int index)
{
    // For index 3 this appends dbname=korvane_t3 to the server's parameters.
    return pool().server.connectionInfo() + QStringLiteral(" dbname=korvane_t%1").arg(index);
}

} // namespace

bool TestOnServer()
{
    // Read once per process. The match ignores case, so PostgreSQL also counts; an unset variable
    // means database files.
    static const bool onServer =
        qEnvironmentVariable("KORVANE_TEST_ENGINE")
            .compare(QLatin1String("postgresql"), Qt::CaseInsensitive) == 0;
    return onServer;
}

QString StatusRecordOrder()
{
    return TestOnServer() ? QStringLiteral("enqCode, enqFollDate, enqKey DESC")
                          : QStringLiteral("rowid");
}

QString ServerAdminInfo()
{
    return pool().server.connectionInfo();
}

QString TakeServerDatabase()
{
    ServerPool& p = pool();
    int index = int(p.inUse.indexOf(false));
    try {
        // No free database: the next index is the list's size, so with two taken the new one is
        // korvane_t2.
        if (index < 0) {
            index = int(p.inUse.size());
            data::PgConnection admin;
            admin.openPlain(p.server.connectionInfo());
            // CREATE DATABASE runs over a separate plain connection to the server before the
            // schema is made in the new database.
            admin.executeNative(QStringLiteral("CREATE DATABASE korvane_t%1").arg(index));
            admin.close();
            data::PgConnection db;
            db.createSchema(databaseInfo(index));
            // The flag is appended only after the schema exists.
            p.inUse << true;
        } else {
            // Emptied, numbering started again: as a new database.
            data::PgConnection db;
            // Reuse drops every non-internal trigger, every function in public and every table
            // that is neither korvane_meta nor a required one, then empties the required tables.
            db.open(databaseInfo(index));
            // Triggers and functions a test made are taken away.
            db.executeNative(
                QStringLiteral(
                    "DO $d$DECLARE r record; BEGIN FOR r IN SELECT tgname, tgrelid::regclass AS t "
                    "FROM pg_trigger WHERE NOT tgisinternal LOOP EXECUTE format('DROP TRIGGER %I "
                    "ON "
                    "%s', r.tgname, r.t); END LOOP; FOR r IN SELECT p.oid::regprocedure AS f FROM "
                    "pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace WHERE n.nspname = "
                    "'public' LOOP EXECUTE format('DROP FUNCTION %s', r.f); END LOOP; FOR r IN "
                    "SELECT "
                    "tablename FROM pg_tables WHERE schemaname = 'public' AND tablename NOT IN (") +
                QStringLiteral("'korvane_meta', '%1'")
                    .arg(
                        data::Connection::requiredTables().join(QStringLiteral("', '")).toLower()) +
                QStringLiteral(
                    ") LOOP EXECUTE format('DROP TABLE %I', r.tablename); END LOOP; END$d$"));
            QStringList tables = data::Connection::requiredTables();
            // RESTART IDENTITY resets the sequences, so numbering starts again as in a new
            // database.
            db.executeNative(QStringLiteral("TRUNCATE %1 RESTART IDENTITY").arg(tables.join(u',')));
            p.inUse[index] = true;
        }
    } catch (const data::DbError& e) {
        // No test function is current here to fail, so any error ends the program.
        qFatal("The test database cannot be made: %s", qPrintable(e.description()));
    }
    return databaseInfo(index);
}

void ReturnServerDatabase(const QString& conninfo)
{
    ServerPool& p = pool();
    // A connection text that matches no index frees nothing.
    for (int i = 0; i < p.inUse.size(); ++i)
        if (databaseInfo(i) == conninfo)
            p.inUse[i] = false;
}
