// The database tool: create, demo and sql.
#include "ToolRun.h"
#include "data/Connection.h"
#include "data/DbError.h"
#include "data/Recordset.h"

#include <QProcess>
#include <QtTest>

// Each test runs the tool through RunTool, with the database path as the last argument, then
// checks its exit code and output and opens the written file with data::Connection to query it.
class TestTool : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void createsReadableOnlyWithPassword_data();
    void createsReadableOnlyWithPassword();
    void refusesToOverwrite();
    void demoHasEveryKindOfData();
    void sqlPrintsRowsTabSeparated();
    void createRefusesBadArguments();
};

// Each row holds the arguments that come before the file path and the executive count expected:
// create adds the one executive it names, and demo adds five.
void TestTool::createsReadableOnlyWithPassword_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("executives");
    QTest::newRow("create") << QStringList{"create", "Office Admin", "boss", "secret"} << 1;
    QTest::newRow("demo") << QStringList{"demo"} << 5;
}

void TestTool::createsReadableOnlyWithPassword()
{
    QFETCH(QStringList, args);
    QFETCH(int, executives);
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/Korvane.MDB");
    const ToolRun r = RunTool(args << file);
    QCOMPARE(r.exit, 0);
    QVERIFY(r.out.contains(file));
    data::Connection db;
    db.openFile(file, QStringLiteral("tessiravolm208"));
    data::Recordset rs(QStringLiteral("SELECT COUNT(*) FROM mstExecutive"), db);
    QCOMPARE(rs.field(0).toInt(), executives);
    // Either way, exactly one executive has role 'A'.
    rs.open(QStringLiteral("SELECT COUNT(*) FROM mstExecutive WHERE exeRole='A'"));
    QCOMPARE(rs.field(0).toInt(), 1);
    rs.close();
    db.close();
    // Each wrong key must make openFile throw data::DbError instead of opening the file.
    for (const QString& key :
         {QString(), QStringLiteral("tessiravolm209"), QStringLiteral("TESSIRAVOLM208")})
        QVERIFY_THROWS_EXCEPTION(data::DbError, db.openFile(file, key));
    // The raw bytes must carry neither the standard SQLite header nor the table name in clear.
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QVERIFY(!bytes.startsWith("SQLite format 3"));
    QVERIFY(!bytes.contains("mstExecutive"));
}

void TestTool::refusesToOverwrite()
{
    QTemporaryDir dir;
    // When a file already exists at the target path, both demo and create fail and the file keeps
    // its bytes unchanged.
    const QString file = dir.path() + QStringLiteral("/x.MDB");
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("keep me");
    f.close();
    QVERIFY(RunTool({"demo", file}).exit != 0);
    QVERIFY(RunTool({"create", "A", "a", "a", file}).exit != 0);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("keep me"));
}

void TestTool::demoHasEveryKindOfData()
{
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/Korvane.MDB");
    QCOMPARE(RunTool({"demo", file}).exit, 0);
    data::Connection db;
    db.openFile(file, data::Connection::databasePassword());
    auto count = [&db](const QString& sql) {
        data::Recordset rs(sql, db);
        return rs.field(0).toInt();
    };
    // These are lower bounds, so the demo can grow without breaking the checks, and both service
    // types must be present.
    QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM mstClient")) >= 20);
    QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM trnEnquiryRegister")) >= 90);
    QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM mstService WHERE Type='SR'")) > 0);
    QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM mstService WHERE Type='SG'")) > 0);
    // Each status has at least one current record, marked by enqKey 'F'.
    for (const char* status : {"Pending", "Closed", "Dropped"})
        QVERIFY(
            count(QStringLiteral(
                      "SELECT COUNT(*) FROM trnEnquiryStatus WHERE enqKey='F' AND enqStatus='%1'")
                      .arg(QLatin1String(status))) > 0);
    // Exactly one current status record per enquiry, none without its enquiry.
    QCOMPARE(count(QStringLiteral(
                 "SELECT COUNT(*) FROM trnEnquiryRegister ER WHERE (SELECT COUNT(*) FROM "
                 "trnEnquiryStatus ES WHERE ES.enqCode=ER.enqCode AND ES.enqKey='F') <> 1")),
             0);
    QCOMPARE(count(QStringLiteral(
                 "SELECT COUNT(*) FROM trnEnquiryStatus WHERE enqCode NOT IN (SELECT enqCode "
                 "FROM trnEnquiryRegister)")),
             0);
    // The date literal sits between # marks in dd/MM/yyyy form, and at least one follow-up must
    // fall after today.
    QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM trnEnquiryStatus WHERE enqFollDate > #%1#")
                      .arg(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")))) > 0);
    // Exactly 48 target rows are written for the current year.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM trnTarget WHERE trYear=%1")
                       .arg(QDate::currentDate().year())),
             48);
}

void TestTool::sqlPrintsRowsTabSeparated()
{
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/Korvane.MDB");
    QCOMPARE(RunTool({"create", "Office Admin", "boss", "secret", file}).exit, 0);
    // The lower-case table name still resolves. Output is a header of column names, then one line
    // per row, with fields split by tabs.
    ToolRun r = RunTool({"sql", "SELECT exeCode, exeName, exeRole FROM mstexecutive", file});
    QCOMPARE(r.exit, 0);
    QCOMPARE(r.out, QStringLiteral("exeCode\texeName\texeRole\n1\tOffice Admin\tA\n"));
    // Two statements in one argument fail, and the engine's message goes to standard error.
    r = RunTool({"sql", "SELECT 1; DELETE FROM mstExecutive", file});
    QVERIFY(r.exit != 0);
    QVERIFY(r.err.contains(QLatin1String("Characters found after end of SQL statement")));
    // The count is still 1, so the DELETE never ran, and the alias becomes the header.
    QCOMPARE(RunTool({"sql", "SELECT COUNT(*) AS n FROM mstExecutive", file}).out,
             QStringLiteral("n\n1\n"));
}

void TestTool::createRefusesBadArguments()
{
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/Korvane.MDB");
    // Too long a login, the password "password9", and a run without the file path each fail.
    QVERIFY(RunTool({"create", "Name", "a-login-too-long", "pw", file}).exit != 0);
    QVERIFY(RunTool({"create", "Name", "login", "password9", file}).exit != 0);
    QVERIFY(RunTool({"create", "Name", "login"}).exit != 0);
    // No refused run may leave a file behind.
    QVERIFY(!QFile::exists(file));
}

QTEST_GUILESS_MAIN(TestTool)
#include "tst_tool.moc"
