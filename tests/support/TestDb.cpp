#include "TestDb.h"

#include "app/ModAdmin.h"
#include "data/Recordset.h"

#include <QtTest>

void FailTest(const data::DbError& error, const std::source_location& where)
{
    QTest::qFail(qPrintable(QStringLiteral("database error: ") + error.description()),
                 where.file_name(), int(where.line()));
}

TestDb::TestDb(bool onSessionConnection) : m_session(onSessionConnection)
{
    db().createFile(path(), data::Connection::databasePassword());
    if (m_session)
        modAdmin::SetProgramFolder(folder());
}

TestDb::~TestDb()
{
    // Another fixture may have taken over the session connection since.
    if (db().fileName() == path())
        db().close();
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
        return rs.eof() ? QString() : rs.text(0);
    });
}

int TestDb::count(const QString& sql, const std::source_location& where)
{
    return scalar(sql, where).toInt();
}
