// The PostgreSQL connection against a throw-away server: opening and its
// errors, creating the schema, values of every column type there and back,
// the server's errors as DbError, and transactions.
#include "PgServer.h"
#include "data/Connection.h"
#include "data/PgConnection.h"
#include "data/Schema.h"
#include "data/SqlText.h"

#include <QtTest>
#include <optional>

using data::DbError;
using data::PgConnection;

namespace {

// Runs f and returns the DbError it throws, if any.
template <typename F> std::optional<DbError> errorOf(F&& f)
{
    // Only DbError is caught. Any other exception leaves the helper and fails the test, and a call
    // that returns normally gives an empty optional, which the callers check with QVERIFY.
    try {
        f();
    } catch (const DbError& e) {
        return e;
    }
    return std::nullopt;
}

} // namespace

// The server and the shared connection m_db last for the whole run. initTestCase starts the server
// and builds the databases, init empties the tables before every test function and every data row,
// and cleanupTestCase closes m_db before it stops the server.
class TestPgConnection : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void openErrors_data();
    void openErrors();
    void createdSchemaOpens();
    void createSchemaRefusesAnExistingOne();
    void sessionSettingsWinOverTheDatabase();
    void valuesRoundTrip_data();
    void valuesRoundTrip();
    void affectedRows();
    void textEqualityIgnoresCase();
    void oneStatementPerCall();
    void serverErrors_data();
    void serverErrors();
    void guardRollsBack();
    void commitAfterAnErrorReportsIt();
    void lostConnection();

private:
    // Appends the database name to the server's connection settings; the tests reach korvane,
    // postgres, emptydb and newerdb this way.
    QString info(const QString& database) const
    {
        return m_server.connectionInfo() + QStringLiteral(" dbname=") + database;
    }

    // Started in initTestCase and stopped in cleanupTestCase, after m_db has been closed.
    PgServer m_server;
    PgConnection m_db; // on "korvane", created with the schema
};

void TestPgConnection::initTestCase()
{
    // QVERIFY2 returns from initTestCase on failure, so no database work is tried without a
    // server, and the server's own message is shown.
    QVERIFY2(m_server.start(), qPrintable(m_server.error()));
    // The CREATE DATABASE and ALTER DATABASE statements below run on the connection that
    // createSchema opened on the postgres database, through executeNative.
    PgConnection admin;
    admin.createSchema(info(QStringLiteral("postgres")));
    admin.executeNative(QStringLiteral("CREATE DATABASE korvane"));
    // emptydb is left without tables and newerdb gets a version one higher than the program knows;
    // openErrors expects both to be refused.
    admin.executeNative(QStringLiteral("CREATE DATABASE emptydb"));
    admin.executeNative(QStringLiteral("CREATE DATABASE newerdb"));
    // Server defaults that the program's statements could not live with:
    // the session must set its own.
    admin.executeNative(QStringLiteral("ALTER DATABASE korvane SET DateStyle = 'German, MDY'"));
    admin.executeNative(
        QStringLiteral("ALTER DATABASE korvane SET standard_conforming_strings = off"));
    admin.close();

    PgConnection newer;
    newer.createSchema(info(QStringLiteral("newerdb")));
    // The version is raised after the schema exists, so opening newerdb can fail only at the
    // version check, with the message that the newer schema version row expects.
    newer.executeNative(
        QStringLiteral("UPDATE korvane_meta SET version = %1").arg(data::Schema::Version + 1));
    newer.close();

    // m_db is opened after the ALTER DATABASE statements, so its session starts with those
    // database defaults, and sessionSettingsWinOverTheDatabase can check that the session replaced
    // them.
    m_db.createSchema(info(QStringLiteral("korvane")));
}

void TestPgConnection::cleanupTestCase()
{
    m_db.close();
    m_server.stop();
}

void TestPgConnection::init()
{
    // Reopens m_db if an earlier test left it closed, so every test starts on an open connection.
    if (!m_db.isOpen())
        m_db.open(info(QStringLiteral("korvane")));
    // Runs before every test function and every data row, so codes such as 1 or 7 never collide
    // with rows left by an earlier case.
    for (const char* table : {"mstExecutive", "mstClient", "trnEnquiryRegister"})
        m_db.execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
}

void TestPgConnection::openErrors_data()
{
    QTest::addColumn<QString>("conninfo");
    QTest::addColumn<QStringList>("message");
    const QString base = m_server.connectionInfo();
    // A host that starts with a slash names a socket folder for libpq; this folder does not exist,
    // and the message must name it.
    QTest::newRow("bad socket folder")
        << "host=/nonexistent/korvane port=5432 user=korvane dbname=postgres"
        << QStringList{"Cannot connect to the database server", "/nonexistent/korvane"};
    QTest::newRow("wrong database name")
        << base + " dbname=nosuchdb"
        << QStringList{"Cannot connect to the database server", "\"nosuchdb\" does not exist"};
    // The user is appended after the server's settings, and the refusal must name that user.
    QTest::newRow("unknown user") << base + " user=nobody"
                                  << QStringList{"Cannot connect to the database server",
                                                 "\"nobody\" does not exist"};
    // emptydb has no tables, so the message must name the database and list required tables such
    // as mstExecutive, rptTarget and korvane_meta.
    QTest::newRow("database without the tables")
        << base + " dbname=emptydb"
        << QStringList{"'emptydb' is not a Korvane database", "mstExecutive", "rptTarget",
                       "korvane_meta"};
    QTest::newRow("newer schema version")
        << base + " dbname=newerdb"
        << QStringList{"schema version " + QString::number(data::Schema::Version + 1),
                       "Use a newer Korvane program"};
}

void TestPgConnection::openErrors()
{
    QFETCH(QString, conninfo);
    QFETCH(QStringList, message);
    PgConnection db;
    // The open runs inside errorOf, so a call that did not throw gives an empty optional and fails
    // the QVERIFY.
    const auto error = errorOf([&] { db.open(conninfo); });
    QVERIFY(error);
    for (const QString& part : message)
        QVERIFY2(error->description().contains(part), qPrintable(error->description()));
    // Whether the open failed while connecting or at the schema checks, the connection must be
    // left closed.
    QVERIFY(!db.isOpen());
}

void TestPgConnection::createdSchemaOpens()
{
    PgConnection db;
    db.open(info(QStringLiteral("korvane")));
    // openedVersion reports the version read while opening, and it must equal the program's own.
    QCOMPARE(db.openedVersion(), data::Schema::Version);
    // Every required table exists and is empty; COUNT(*) comes back as a qlonglong.
    for (const QString& table : data::Connection::requiredTables())
        QCOMPARE(db.query(QStringLiteral("SELECT COUNT(*) FROM ") + table).value(0, 0),
                 QVariant(qlonglong(0)));
    // korvane_meta must hold exactly one row, and that row carries the schema version.
    const data::PgRows version = db.query(QStringLiteral("SELECT version FROM korvane_meta"));
    QCOMPARE(version.size(), 1);
    QCOMPARE(version.value(0, 0).toInt(), data::Schema::Version);
}

void TestPgConnection::createSchemaRefusesAnExistingOne()
{
    // A row is stored first so the test can check that the refused createSchema left existing data
    // alone.
    m_db.execute(QStringLiteral("INSERT INTO mstClient (cltCode, cltName) VALUES (1, 'Kept')"));
    PgConnection db;
    const auto error = errorOf([&] { db.createSchema(info(QStringLiteral("korvane"))); });
    QVERIFY(error);
    // The refusal must say that the database already holds data and must name mstClient, the table
    // that does.
    QVERIFY2(error->description().contains(QLatin1String("already holds")) &&
                 error->description().contains(QLatin1String("mstClient")),
             qPrintable(error->description()));
    QVERIFY(!db.isOpen());
    QCOMPARE(m_db.query(QStringLiteral("SELECT cltName FROM mstClient")).value(0, 0),
             QVariant(QStringLiteral("Kept")));
    // korvane_meta still has its single row, so nothing was created a second time.
    QCOMPARE(m_db.query(QStringLiteral("SELECT COUNT(*) FROM korvane_meta")).value(0, 0),
             QVariant(qlonglong(1)));
}

void TestPgConnection::sessionSettingsWinOverTheDatabase()
{
    // The database defaults set in initTestCase are German, MDY and off, yet the session must
    // report ISO, DMY, on and UTF8.
    QCOMPARE(m_db.query(QStringLiteral("SELECT current_setting('DateStyle')")).value(0, 0),
             QVariant(QStringLiteral("ISO, DMY")));
    QCOMPARE(m_db.query(QStringLiteral("SELECT current_setting('standard_conforming_strings')"))
                 .value(0, 0),
             QVariant(QStringLiteral("on")));
    QCOMPARE(m_db.query(QStringLiteral("SELECT current_setting('client_encoding')")).value(0, 0),
             QVariant(QStringLiteral("UTF8")));
}

void TestPgConnection::valuesRoundTrip_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("literal");
    QTest::addColumn<QVariant>("expected");
    // #05/06/2004# is read day first, giving 5 June 2004 and not 6 May.
    QTest::newRow("date, day first") << "enqDate"
                                     << "#05/06/2004#" << QVariant(QDate(2004, 6, 5));
    // A month name together with the leap day, 29 February 2008.
    QTest::newRow("date, month name") << "enqFollowdate"
                                      << "#29/Feb/2008#" << QVariant(QDate(2008, 2, 29));
    // Whole numbers come back as qlonglong and decimals as double; the test compares the type as
    // well as the value.
    QTest::newRow("whole number") << "enqExeCode"
                                  << "42" << QVariant(qlonglong(42));
    QTest::newRow("decimal") << "enqAmount"
                             << "1234567.25" << QVariant(1234567.25);
    QTest::newRow("negative fraction") << "enqPercentage"
                                       << "-0.5" << QVariant(-0.5);
    // The quoted literal must keep both apostrophes in the stored text.
    QTest::newRow("text with apostrophes")
        << "enqType" << data::Quote(QStringLiteral("O'Brien's")) << QVariant("O'Brien's");
    // The text is a, backslash, b, backslash, n. It survives only if the session reads backslashes
    // in literals as plain characters, which the database default standard_conforming_strings =
    // off would not.
    QTest::newRow("text with a backslash")
        << "enqService" << data::Quote(QStringLiteral("a\\b\\n")) << QVariant("a\\b\\n");
    // The emoji takes four bytes in UTF-8, so this row checks that the UTF8 client encoding keeps
    // such characters whole.
    QTest::newRow("non-ASCII text")
        << "enqComments" << data::Quote(QStringLiteral("Åsa Öberg – 東京 ✓ 😀"))
        << QVariant(QStringLiteral("Åsa Öberg – 東京 ✓ 😀"));
    // An empty string comes back as a non-null empty QString, distinct from NULL.
    QTest::newRow("empty text") << "enqAction" << data::Quote(QString()) << QVariant(QString(""));
    // NULL in a date, number or text column comes back as a null QVariant with no type.
    QTest::newRow("no date") << "enqDate"
                             << "NULL" << QVariant();
    QTest::newRow("no number") << "enqAmount"
                               << "NULL" << QVariant();
    QTest::newRow("no text") << "enqSegment"
                             << "NULL" << QVariant();
}

void TestPgConnection::valuesRoundTrip()
{
    QFETCH(QString, column);
    QFETCH(QString, literal);
    QFETCH(QVariant, expected);
    // execute returns the number of affected rows, so one insert must give 1.
    QCOMPARE(m_db.execute(QStringLiteral("INSERT INTO trnEnquiryRegister (enqCode, %1) VALUES "
                                         "(7, %2)")
                              .arg(column, literal)),
             1);
    const data::PgRows rows = m_db.query(
        QStringLiteral("SELECT enqCode, %1 FROM trnEnquiryRegister WHERE enqCode = 7").arg(column));
    QCOMPARE(rows.size(), 1);
    // Column names come back in lower case, because PostgreSQL folds unquoted identifiers, so
    // enqFollowdate is reported as enqfollowdate.
    QCOMPARE(rows.columns, (QStringList{QStringLiteral("enqcode"), column.toLower()}));
    const QVariant value = rows.value(0, 1);
    // Nullness and type are compared before the value, so a failure shows which of them differs.
    QCOMPARE(value.isNull(), expected.isNull());
    QCOMPARE(value.metaType(), expected.metaType());
    QCOMPARE(value, expected);
    QCOMPARE(rows.value(0, 0), QVariant(qlonglong(7)));
}

void TestPgConnection::affectedRows()
{
    // Codes 1 to 5 get the dates 1 to 5 January 2020, since #0%1/01/2020# is read day first.
    for (int code = 1; code <= 5; ++code)
        m_db.execute(QStringLiteral("INSERT INTO trnEnquiryRegister (enqCode, enqDate) VALUES "
                                    "(%1, #0%1/01/2020#)")
                         .arg(code));
    // The bounds are given in reverse, 4 January and then 2 January, and must still match codes 2,
    // 3 and 4, which is 3 rows.
    QCOMPARE(m_db.execute(QStringLiteral("UPDATE trnEnquiryRegister SET enqType = 'x' WHERE "
                                         "enqDate BETWEEN #04/01/2020# AND #02/01/2020#")),
             3);
    // The stored 'x' matches 'X' because text equality ignores case, so the same three rows are
    // deleted.
    QCOMPARE(m_db.execute(QStringLiteral("DELETE FROM trnEnquiryRegister WHERE enqType = 'X'")), 3);
    // A statement that matches nothing reports 0, not an error.
    QCOMPARE(m_db.execute(QStringLiteral("DELETE FROM trnEnquiryRegister WHERE enqCode = 99")), 0);
}

void TestPgConnection::textEqualityIgnoresCase()
{
    // 'éLODIE' must match 'Élodie' even though the case of the accented letter differs, and it
    // must not match 'Eloise'.
    m_db.execute(QStringLiteral("INSERT INTO mstClient (cltCode, cltName) VALUES (1, 'Élodie')"));
    m_db.execute(QStringLiteral("INSERT INTO mstClient (cltCode, cltName) VALUES (2, 'Eloise')"));
    const data::PgRows equal =
        m_db.query(QStringLiteral("SELECT cltCode FROM mstClient WHERE cltName = 'éLODIE'"));
    QCOMPARE(equal.size(), 1);
    QCOMPARE(equal.value(0, 0), QVariant(qlonglong(1)));
    // * is the wildcard; 'É*' takes Élodie but not Eloise, whose first letter is a plain E.
    QCOMPARE(
        m_db.query(QStringLiteral("SELECT cltCode FROM mstClient WHERE cltName LIKE 'É*'")).size(),
        1);
}

void TestPgConnection::oneStatementPerCall()
{
    m_db.execute(QStringLiteral("INSERT INTO mstClient (cltCode, cltName) VALUES (1, 'Kept')"));
    // The first DELETE matches nothing and the second would empty the table; the call must fail
    // with neither of them run.
    const auto error = errorOf([&] {
        m_db.execute(QStringLiteral("DELETE FROM mstClient WHERE cltCode = 2; DELETE FROM "
                                    "mstClient"));
    });
    QVERIFY(error);
    // The count of 1 shows that the second DELETE never ran.
    QCOMPARE(m_db.query(QStringLiteral("SELECT COUNT(*) FROM mstClient")).value(0, 0),
             QVariant(qlonglong(1)));
}

void TestPgConnection::serverErrors_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QStringList>("message");
    QTest::addColumn<QString>("sqlState");
    // In the SQL standard, 23505 is a unique violation, 23514 a check violation and 22P02 an
    // invalid text representation; only the first counts as a duplicate key.
    QTest::addColumn<bool>("duplicate");
    // The login names differ only in case, yet the unique index named in the message refuses the
    // second one.
    QTest::newRow("login name in another case")
        << "INSERT INTO mstExecutive (exeCode, exeUID) VALUES (1, 'Édith')"
        << "INSERT INTO mstExecutive (exeCode, exeUID) VALUES (2, 'éDITH')"
        << QStringList{"uxexecutivelogin", "already exists", "édith"} << "23505" << true;
    QTest::newRow("code taken") << "INSERT INTO mstClient (cltCode, cltName) VALUES (5, 'A')"
                                << "INSERT INTO mstClient (cltCode, cltName) VALUES (5, 'B')"
                                << QStringList{"duplicate key", "(cltcode)=(5)"} << "23505" << true;
    // The second name has 31 characters, one over the limit of 30.
    QTest::newRow("text too long")
        << "INSERT INTO mstClient (cltCode, cltName) VALUES (1, 'Ann')"
        << "INSERT INTO mstClient (cltCode, cltName) VALUES (2, "
           "'1234567890123456789012345678901')"
        << QStringList{"cltName is longer than 30 characters"} << "23514" << false;
    // The first statement only has to succeed; the second gives the text 'lots' where trTarget
    // takes a number.
    QTest::newRow("not a number") << "INSERT INTO mstClient (cltCode, cltName) VALUES (1, 'Ann')"
                                  << "INSERT INTO trnTarget (trNo, trTarget) VALUES (1, 'lots')"
                                  << QStringList{"invalid input syntax", "lots"} << "22P02"
                                  << false;
}

// The first statement is stored, the second refused with the server's
// message; the connection goes on.
void TestPgConnection::serverErrors()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QStringList, message);
    QFETCH(QString, sqlState);
    QFETCH(bool, duplicate);
    // The first statement of each row must store exactly one row.
    QCOMPARE(m_db.execute(first), 1);
    try {
        m_db.execute(second);
        QFAIL("no error");
    } catch (const data::PgError& e) {
        // The parts are matched without case because the server may print names such as cltCode in
        // lower case.
        for (const QString& part : message)
            QVERIFY2(e.description().contains(part, Qt::CaseInsensitive),
                     qPrintable(e.description()));
        QCOMPARE(e.sqlState(), sqlState);
        QCOMPARE(e.isDuplicateKey(), duplicate);
    }
    // After the refused statement the connection must still be open and must not be left inside a
    // transaction.
    QVERIFY(m_db.isOpen());
    QVERIFY(!m_db.inTransaction());
    // Each row's first statement goes to mstExecutive or mstClient, so the two counts must add up
    // to exactly that one stored row.
    QCOMPARE(m_db.query(QStringLiteral("SELECT COUNT(*) FROM mstExecutive")).value(0, 0).toInt() +
                 m_db.query(QStringLiteral("SELECT COUNT(*) FROM mstClient")).value(0, 0).toInt(),
             1);
}

void TestPgConnection::guardRollsBack()
{
    {
        // The guard is destroyed at the closing brace without a commit, and that must roll back
        // both statements.
        data::PgTransaction tx(m_db);
        m_db.execute(QStringLiteral("INSERT INTO mstClient (cltCode, cltName) VALUES (1, 'A')"));
        m_db.execute(QStringLiteral("UPDATE mstClient SET cltName = 'B' WHERE cltCode = 1"));
        QVERIFY(m_db.inTransaction());
        // Inside the transaction the session sees its own uncommitted update.
        QCOMPARE(m_db.query(QStringLiteral("SELECT cltName FROM mstClient")).value(0, 0),
                 QVariant(QStringLiteral("B")));
    }
    QVERIFY(!m_db.inTransaction());
    // Neither the insert nor the update survived the rollback.
    QVERIFY(m_db.query(QStringLiteral("SELECT cltCode FROM mstClient")).isEmpty());
    {
        data::PgTransaction tx(m_db);
        m_db.execute(QStringLiteral("INSERT INTO mstClient (cltCode, cltName) VALUES (2, 'C')"));
        // With commit called, leaving the scope keeps the row.
        tx.commit();
    }
    QCOMPARE(m_db.query(QStringLiteral("SELECT cltCode FROM mstClient")).value(0, 0),
             QVariant(qlonglong(2)));
}

// The server rolls back a transaction that met an error; COMMIT must not
// pass for success.
void TestPgConnection::commitAfterAnErrorReportsIt()
{
    data::PgTransaction tx(m_db);
    // The first insert succeeds inside the transaction. The same code again is refused as a
    // duplicate, and the server then treats the whole transaction as failed.
    m_db.execute(QStringLiteral("INSERT INTO mstClient (cltCode, cltName) VALUES (1, 'A')"));
    QVERIFY(errorOf([&] {
        m_db.execute(QStringLiteral("INSERT INTO mstClient (cltCode, cltName) VALUES (1, 'A')"));
    }));
    // commit must throw instead of reporting success.
    const auto error = errorOf([&] { tx.commit(); });
    QVERIFY(error);
    QVERIFY2(error->description().contains(QLatin1String("rolled back")),
             qPrintable(error->description()));
    // The guard has ended the transaction, and the first insert was rolled back with it.
    QVERIFY(!m_db.inTransaction());
    QVERIFY(m_db.query(QStringLiteral("SELECT cltCode FROM mstClient")).isEmpty());
}

void TestPgConnection::lostConnection()
{
    // A second connection, separate from m_db, is the one whose session gets ended.
    PgConnection other;
    other.open(info(QStringLiteral("korvane")));
    // Every other session on the database ends: the server's functions are
    // for native text only.
    m_db.executeNative(QStringLiteral("SELECT pg_terminate_backend(pid, 5000) FROM "
                                      "pg_stat_activity WHERE datname = 'korvane' AND pid <> "
                                      "pg_backend_pid()"));
    // The terminating call runs on m_db and skips m_db's own backend, so only other is cut off,
    // and its next query must report the lost connection.
    const auto error = errorOf([&] { other.query(QStringLiteral("SELECT 1")); });
    QVERIFY(error);
    QVERIFY2(error->description().contains(QLatin1String("connection to the database server was "
                                                         "lost")),
             qPrintable(error->description()));
    // The lost connection leaves the object closed.
    QVERIFY(!other.isOpen());
    // Once closed, a further call fails with the not-open message.
    const auto again = errorOf([&] { other.execute(QStringLiteral("DELETE FROM mstClient")); });
    QVERIFY(again);
    QCOMPARE(again->description(), QStringLiteral("The database is not open."));
}

QTEST_GUILESS_MAIN(TestPgConnection)
#include "tst_pg_connection.moc"
