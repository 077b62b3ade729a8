// Korvane on a database server: choosing it, bad settings, the tool's
// server commands, a role with the least rights, several desks saving at
// once and each desk's own scratch tables.
#include "PgServer.h"
#include "ToolRun.h"
#include "app/ModAdmin.h"
#include "data/Connection.h"
#include "data/DbError.h"
#include "data/PgConnection.h"
#include "data/Recordset.h"
#include "data/ServerSettings.h"
#include "reliability/Checks.h"

#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace reliability;

namespace {

// A listener on a loopback port that answers every connection's request
// for TLS with "no", as a server without TLS does, and closes it.
class NoTlsListener {
public:
    // The zeroed address leaves port 0, so the system picks a free loopback port, and getsockname
    // reads it back. A failure at any step ends the whole run through qFatal.
    NoTlsListener()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            ::listen(m_socket, 4) != 0 ||
            ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            qFatal("no loopback listener");
        m_port = ntohs(address.sin_port);
        // The accept loop runs on its own thread until accept fails, which the destructor brings
        // about.
        m_thread = std::thread([this] {
            for (;;) {
                const int client = ::accept(m_socket, nullptr, nullptr);
                if (client < 0)
                    return;
                // The thread waits for exactly the 8 bytes of a PostgreSQL TLS request. A shorter
                // message is closed without a reply; otherwise the single byte 'N', the protocol's
                // refusal, is sent before closing.
                char request[8];
                if (::recv(client, request, sizeof request, MSG_WAITALL) == sizeof request)
                    (void)!::send(client, "N", 1, 0);
                ::close(client);
            }
        });
    }
    // shutdown wakes the thread blocked in accept with an error, so it leaves its loop. Without
    // it, join would wait forever.
    ~NoTlsListener()
    {
        ::shutdown(m_socket, SHUT_RDWR);
        ::close(m_socket);
        m_thread.join();
    }
    int port() const { return m_port; }

private:
    int m_socket = -1;
    int m_port = 0;
    std::thread m_thread;
};

// The rights the program needs, and nothing more (as the README's setup).
const char* const DeskRights =
    "GRANT CONNECT, TEMPORARY ON DATABASE %1 TO desk; "
    "GRANT USAGE ON SCHEMA public TO desk; "
    "GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO desk; "
    "GRANT USAGE ON ALL SEQUENCES IN SCHEMA public TO desk";

// The table name is appended unquoted, so callers pass a plain table name; Number runs the query
// and returns the count.
qlonglong Count(data::Connection& db, const QString& table)
{
    return Number(db, QStringLiteral("SELECT COUNT(*) FROM ") + table);
}

} // namespace

// initTestCase starts one PostgreSQL server for all tests and makes the desk role and the 'office'
// database, which later tests share. Tests that write to office therefore use their own srNo or
// client codes and remove or roll back what they add. m_dir holds the settings and password files.
class TestServer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void badSettings_data();
    void badSettings();
    void toolMovesAFileOntoTheServer();
    void programChoosesWhatLiesBesideIt();
    void deskRoleHasOnlyWhatItNeeds();
    void severalDesksAtOnce();
    void scratchTablesArePrivateToEachDesk();
    void twoDesksPrintingAtOnce();
    void lostSessionIsOpenedAgain();
    void chartsDoNotWaitForAnotherDesksSave();

private:
    // The parts are joined with single spaces; for example, info("office", "user=desk") ends in "
    // dbname=office user=desk".
    QString info(const QString& database, const QString& extra = {}) const
    {
        return m_server.connectionInfo() + QStringLiteral(" dbname=") + database +
               (extra.isEmpty() ? QString() : QLatin1Char(' ') + extra);
    }
    // A new empty database (no tables) with the given name.
    void newDatabase(const QString& name)
    {
        // The connection goes to the postgres database, because the new one does not exist yet.
        // The name goes into CREATE DATABASE unquoted.
        data::PgConnection admin;
        admin.openPlain(info(QStringLiteral("postgres")));
        admin.executeNative(QStringLiteral("CREATE DATABASE %1").arg(name));
    }
    QString settingsFile(const QString& name, const QString& text) const
    {
        // Writing to the same name again replaces the earlier file, and a failed write ends the
        // run.
        const QString path = m_dir.filePath(name + QStringLiteral(".server"));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text.toUtf8()) < 0)
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }
    // The password file libpq reads (0600, as libpq requires).
    QString passwordFile(const QString& password) const
    {
        const QString path = m_dir.filePath(QStringLiteral("pgpass"));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write %s", qPrintable(path));
        // The single line matches role desk on any host, port and database. An empty password
        // leaves the file empty, so libpq finds no password for the role.
        if (!password.isEmpty())
            f.write(QStringLiteral("*:*:*:desk:%1\n").arg(password).toUtf8());
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }

    PgServer m_server;
    QTemporaryDir m_dir;
};

void TestServer::initTestCase()
{
    // Only desk must give a password, so the admin connections built from connectionInfo need
    // none.
    m_server.requirePasswordFor(QStringLiteral("desk"));
    QVERIFY2(m_server.start(), qPrintable(m_server.error()));
    data::PgConnection admin;
    admin.openPlain(info(QStringLiteral("postgres")));
    // The desk role logs in with a SCRAM-hashed password, which the password-file tests then
    // supply.
    admin.executeNative(QStringLiteral("SET password_encryption = 'scram-sha-256'; CREATE ROLE "
                                       "desk LOGIN PASSWORD 'Desk-pass-1'"));
    newDatabase(QStringLiteral("office"));
    data::Connection office;
    // createServer builds the program's tables first, because GRANT … ON ALL TABLES covers only
    // tables that exist when it runs.
    office.createServer(info(QStringLiteral("office")));
    office.executeNative(QString::fromLatin1(DeskRights).arg(QStringLiteral("office")));
}

void TestServer::cleanupTestCase()
{
    m_server.stop();
}

void TestServer::badSettings_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("password"); // in the password file
    QTest::addColumn<QStringList>("message");
    // This is the test server's own connection info, for the rows that must actually reach it.
    const QString socket = m_server.connectionInfo();
    QTest::newRow("unreachable server")
        << "host=/nonexistent/korvane port=5432 dbname=office" << QString()
        << QStringList{"Cannot connect to the database server '/nonexistent/korvane'"};
    // db.office.invalid is in the reserved .invalid domain and never resolves. With
    // sslmode=require the settings are refused with a message naming the option and verify-full;
    // without sslmode a connection is attempted and fails.
    QTest::newRow("remote server without verified TLS")
        << "host=db.office.invalid dbname=office sslmode=require" << QString()
        << QStringList{"sslmode=require", "db.office.invalid", "sslmode=verify-full"};
    QTest::newRow("remote server, TLS verified, unreachable")
        << "host=db.office.invalid dbname=office" << QString()
        << QStringList{"Cannot connect to the database server 'db.office.invalid'"};
    // badSettings replaces the placeholder with the port of a local listener that refuses TLS, so
    // verify-full fails with an SSL message.
    QTest::newRow("TLS required, the server has none")
        << "host=127.0.0.1 port=<no-tls-port> dbname=office sslmode=verify-full" << QString()
        << QStringList{"Cannot connect to the database server '127.0.0.1' port", "SSL"};
    // A password written in the settings file must be refused, and the message must point to
    // ~/.pgpass instead.
    QTest::newRow("password in the settings")
        << socket + " dbname=office password=Leaked-99" << QString()
        << QStringList{"holds a password", "~/.pgpass"};
    QTest::newRow("wrong role password")
        << socket + " dbname=office user=desk" << QStringLiteral("Wrong-pass-2")
        << QStringList{"Cannot connect", "password authentication failed"};
    QTest::newRow("no password for the role")
        << socket + " dbname=office user=desk" << QString()
        << QStringList{"asks for the role's password", "password file"};
    // The postgres database has none of the program's tables, so the message names mstExecutive.
    QTest::newRow("database without the tables")
        << socket + " dbname=postgres" << QString()
        << QStringList{"is not a Korvane database", "mstExecutive"};
    QTest::newRow("no database named") << QString(socket).remove(QStringLiteral(" dbname=postgres"))
                                       << QString() << QStringList{"names no database"};
}

void TestServer::badSettings()
{
    QFETCH(QString, settings);
    QFETCH(QString, password);
    QFETCH(QStringList, message);
    // A listener is made for every row, although only the TLS row uses its port.
    const NoTlsListener noTls;
    settings.replace(QStringLiteral("<no-tls-port>"), QString::number(noTls.port()));
    const QString file = settingsFile(QStringLiteral("bad"), settings);
    // PGPASSFILE points libpq at this row's password file; the variable is cleared at the end of
    // the test.
    qputenv("PGPASSFILE", passwordFile(password).toUtf8());

    // The tool: a clear message and a non-zero exit, nothing written.
    const ToolRun run = RunTool({QStringLiteral("--server"), file, QStringLiteral("sql"),
                                 QStringLiteral("INSERT INTO mstService (srNo,Name,Type) VALUES "
                                                "(99,'Written','SR')")});
    // A refused start must end with a non-zero exit code other than -1, with every expected part
    // in stderr.
    QVERIFY2(run.exit != 0 && run.exit != -1, qPrintable(run.out + run.err));
    for (const QString& part : message)
        QVERIFY2(run.err.contains(part), qPrintable(run.err));
    // Neither password may be echoed in the error output.
    QVERIFY2(!run.err.contains(QLatin1String("Leaked-99")) &&
                 !run.err.contains(QLatin1String("Wrong-pass-2")),
             qPrintable(run.err));
    data::PgConnection admin;
    admin.openPlain(info(QStringLiteral("postgres")));
    // The INSERT must have gone nowhere. The postgres database gets no mstservice table
    // (PostgreSQL keeps unquoted names in lower case), and office gets no service 99.
    QCOMPARE(admin
                 .query(QStringLiteral("SELECT COUNT(*) FROM pg_tables WHERE "
                                       "tablename='mstservice'"))
                 .value(0, 0)
                 .toInt(),
             0);
    data::Connection office;
    office.openServer(info(QStringLiteral("office")));
    QCOMPARE(Number(office, QStringLiteral("SELECT COUNT(*) FROM mstService WHERE srNo=99")), 0);

    // The program: the same message from its start-up.
    QTemporaryDir folder;
    // The program finds the same settings when they lie in its folder under the settings file
    // name.
    QVERIFY(QFile::copy(file, folder.filePath(data::ServerSettings::ServerFileName())));
    modAdmin::SetProgramFolder(folder.path());
    try {
        // Start-up must throw DbError carrying the same parts and leave DbConnection closed.
        modAdmin::OpenDatabase();
        QFAIL("the program opened the database");
    } catch (const data::DbError& e) {
        for (const QString& part : message)
            QVERIFY2(e.description().contains(part), qPrintable(e.description()));
    }
    QVERIFY(!modAdmin::DbConnection.isOpen());
    qunsetenv("PGPASSFILE");
}

void TestServer::toolMovesAFileOntoTheServer()
{
    const QString file = m_dir.filePath(QStringLiteral("desk.MDB"));
    // demo writes a sample database file, the source for the copy.
    QCOMPARE(RunTool({QStringLiteral("demo"), file}).exit, 0);
    newDatabase(QStringLiteral("moved"));
    const QString settings = settingsFile(QStringLiteral("moved"), info(QStringLiteral("moved")));
    const ToolRun copy =
        RunTool({QStringLiteral("--server"), settings, QStringLiteral("copy"), file});
    // copy must end with 0 and report that every table's rows were counted in both databases.
    QVERIFY2(copy.exit == 0, qPrintable(copy.err));
    QVERIFY2(copy.out.contains(QLatin1String("every table's rows counted in both")),
             qPrintable(copy.out));

    data::Connection source, server;
    source.openFile(file, data::Connection::databasePassword());
    server.openServer(info(QStringLiteral("moved")));
    for (const QString& table : {QStringLiteral("mstExecutive"), QStringLiteral("mstClient"),
                                 QStringLiteral("mstService"), QStringLiteral("trnEnquiryRegister"),
                                 QStringLiteral("trnEnquiryStatus"), QStringLiteral("trnTarget")}) {
        // Each table must hold rows in the file, so that equal counts prove something.
        QVERIFY2(Count(source, table) > 0, qPrintable(table));
        QCOMPARE(Count(server, table), Count(source, table));
    }
    // Every value arrives as it was: names, dates, amounts.
    const QString sums = QStringLiteral(
        "SELECT COUNT(*), SUM(enqAmount), "
        "MIN(YEAR(enqDate)*10000+MONTH(enqDate)*100+DAY(enqDate)), "
        "MAX(YEAR(enqFollowdate)*10000+MONTH(enqFollowdate)*100+DAY(enqFollowdate)), "
        "MAX(enqComments) FROM trnEnquiryRegister");
    // The five aggregates are compared as text. Dates are folded to yyyymmdd numbers (5 March 2003
    // becomes 20030305), so a date shifted by a day changes MIN or MAX.
    data::Recordset a(sums, source), b(sums, server);
    for (int i = 0; i < 5; ++i)
        QCOMPARE(b.text(i), a.text(i));
    // A new service goes on after the copied numbers.
    server.execute(
        QStringLiteral("INSERT INTO mstService (srNo,Name,Type) VALUES (500,'New','SR')"));
    // Only the new service may be numbered above the highest No among the copied services (srNo
    // below 500). The server's numbering must continue after the copied numbers.
    QCOMPARE(Number(server, QStringLiteral("SELECT COUNT(*) FROM mstService WHERE No > "
                                           "(SELECT MAX(No) FROM mstService WHERE srNo < 500)")),
             1);

    // A second copy onto the same database is refused and changes nothing.
    const qlonglong before = Count(server, QStringLiteral("trnEnquiryStatus"));
    const ToolRun again =
        RunTool({QStringLiteral("--server"), settings, QStringLiteral("copy"), file});
    // The second copy must fail with "already holds" and leave trnEnquiryStatus's count unchanged.
    QVERIFY(again.exit != 0);
    QVERIFY2(again.err.contains(QLatin1String("already holds")), qPrintable(again.err));
    QCOMPARE(Count(server, QStringLiteral("trnEnquiryStatus")), before);

    // sql on the server.
    const ToolRun sql = RunTool({QStringLiteral("--server"), settings, QStringLiteral("sql"),
                                 QStringLiteral("SELECT exeName FROM mstExecutive WHERE "
                                                "exeUID='ADMIN'")});
    QVERIFY2(sql.exit == 0, qPrintable(sql.err));
    // sql prints the column name on one line, then one line per row.
    QCOMPARE(sql.out, QStringLiteral("exeName\nAdministrator\n"));

    // export from the server: every table, in the program's spelling.
    const QString exported = m_dir.filePath(QStringLiteral("exported"));
    const ToolRun out =
        RunTool({QStringLiteral("--server"), settings, QStringLiteral("export"), exported});
    QVERIFY2(out.exit == 0, qPrintable(out.err));
    QFile clients(exported + QStringLiteral("/mstClient.csv"));
    QVERIFY(clients.open(QIODevice::ReadOnly));
    // The header must use the program's column spelling. The lines after it are counted one per
    // row and must match mstClient's count.
    QVERIFY(clients.readLine().startsWith("cltCode,cltName,"));
    qlonglong lines = 0;
    while (!clients.readLine().isEmpty())
        ++lines;
    QCOMPARE(lines, Count(server, QStringLiteral("mstClient")));

    // create: the tables and the administrator, on a database that has none.
    newDatabase(QStringLiteral("fresh"));
    const QString fresh = settingsFile(QStringLiteral("fresh"), info(QStringLiteral("fresh")));
    // create takes three more arguments, here "Head Office", "boss" and "pw". The result must be
    // one executive 'boss' with role 'A'.
    const ToolRun create =
        RunTool({QStringLiteral("--server"), fresh, QStringLiteral("create"),
                 QStringLiteral("Head Office"), QStringLiteral("boss"), QStringLiteral("pw")});
    QVERIFY2(create.exit == 0, qPrintable(create.err));
    data::Connection made;
    made.openServer(info(QStringLiteral("fresh")));
    QCOMPARE(Number(made, QStringLiteral("SELECT COUNT(*) FROM mstExecutive WHERE exeUID='boss' "
                                         "AND exeRole='A'")),
             1);
}

void TestServer::programChoosesWhatLiesBesideIt()
{
    QTemporaryDir folder;
    modAdmin::SetProgramFolder(folder.path());
    const QString settings = folder.filePath(data::ServerSettings::ServerFileName());
    QFile f(settings);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // A line starting with # comes before the connection line; the file must still open the
    // server.
    f.write(
        QStringLiteral("# the office server\n%1\n").arg(info(QStringLiteral("office"))).toUtf8());
    f.close();
    modAdmin::OpenDatabase();
    // A non-null server() marks a server connection, and the display name shows the database.
    QVERIFY(modAdmin::DbConnection.server() != nullptr);
    QVERIFY(modAdmin::DbConnection.displayName().contains(QLatin1String("office")));
    // The connection is closed, so the next OpenDatabase starts from a closed state.
    modAdmin::DbConnection.close();

    // Both a file and a server file: neither is opened.
    QFile mdb(folder.filePath(QStringLiteral("Korvane.MDB")));
    QVERIFY(mdb.open(QIODevice::WriteOnly));
    mdb.close();
    try {
        modAdmin::OpenDatabase();
        QFAIL("opened with both beside the program");
    } catch (const data::DbError& e) {
        QVERIFY2(e.description().contains(QLatin1String("Both the database file")),
                 qPrintable(e.description()));
    }
    QVERIFY(!modAdmin::DbConnection.isOpen());
}

void TestServer::deskRoleHasOnlyWhatItNeeds()
{
    // desk's password comes only from the password file, not from the connection info.
    qputenv("PGPASSFILE", passwordFile(QStringLiteral("Desk-pass-1")).toUtf8());
    const QString desk = info(QStringLiteral("office"), QStringLiteral("user=desk"));
    data::Connection db;
    db.openServer(desk);
    {
        data::Transaction tx(db);
        db.execute(QStringLiteral("INSERT INTO mstClient (cltCode,cltName) VALUES (900,'Desk')"));
        db.execute(QStringLiteral("UPDATE mstClient SET cltCity='Kochi' WHERE cltCode=900"));
        tx.commit();
    }
    // The row is found under the upper-case spelling, although it was written as 'Kochi'.
    QCOMPARE(Number(db, QStringLiteral("SELECT COUNT(*) FROM mstClient WHERE cltCity='KOCHI'")), 1);
    // The client is removed again, so office keeps its earlier rows for later tests.
    db.execute(QStringLiteral("DELETE FROM mstClient WHERE cltCode=900"));
    // Its own scratch tables work (TEMPORARY); the shared tables it cannot
    // change the shape of, nor make new ones.
    db.execute(QStringLiteral("INSERT INTO rptGraph (Name) VALUES ('mine')"));
    // Each statement must throw DbError, because desk has no right to drop, alter, create or
    // truncate. TRUNCATE is a right of its own in PostgreSQL, not covered by DELETE.
    for (const char* sql : {"DROP TABLE mstClient", "ALTER TABLE mstClient ADD COLUMN x integer",
                            "CREATE TABLE public.other (x integer)", "TRUNCATE trnTarget"}) {
        QVERIFY_THROWS_EXCEPTION(data::DbError, db.executeNative(QString::fromLatin1(sql)));
    }
    qunsetenv("PGPASSFILE");
}

void TestServer::severalDesksAtOnce()
{
    newDatabase(QStringLiteral("desks"));
    {
        data::Connection db;
        // The setup connection is closed at the end of this block, before any desk starts.
        db.createServer(info(QStringLiteral("desks")));
        SeedRows(db);
    }
    const QString settings = settingsFile(QStringLiteral("desks"), info(QStringLiteral("desks")));
    // A long run lasts 30 seconds per desk, otherwise 4.
    const int seconds = LongRun() ? 30 : 4;
    constexpr int Desks = 4;
    QProcess desks[Desks];
    for (int i = 0; i < Desks; ++i) {
        PrepareDriver(desks[i], m_dir.path());
        // Each driver gets the settings file, its desk number counting from 1, the run time, and
        // flags for saving executives and few enquiries.
        desks[i].start(DriverPath(),
                       {settings, QString::number(i + 1), QString::number(seconds),
                        QStringLiteral("--executives"), QStringLiteral("--few-enquiries")});
        QVERIFY2(desks[i].waitForStarted(10000), qPrintable(desks[i].errorString()));
    }
    Reported r[Desks];
    for (int i = 0; i < Desks; ++i) {
        // Each desk gets 60 seconds beyond its run time to finish.
        QVERIFY(desks[i].waitForFinished((seconds + 60) * 1000));
        QCOMPARE(desks[i].exitStatus(), QProcess::NormalExit);
        QCOMPARE(desks[i].exitCode(), 0);
        // Each desk's standard output lists what it reports to have saved; ready and done show it
        // ran to the end.
        r[i].read(desks[i].readAllStandardOutput());
        QVERIFY(r[i].ready && r[i].done);
        QVERIFY2(r[i].saves() > 0, "a desk saved nothing");
        // On a server a desk waits for another's save; none fails.
        QVERIFY2(r[i].failures.isEmpty(), qPrintable(r[i].failures.join(u'\n')));
    }

    data::Connection db;
    db.openServer(info(QStringLiteral("desks")));
    // InvariantFaults must find nothing wrong in the database the desks left behind.
    const QStringList faults = InvariantFaults(db);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    qsizetype enquiries = 0, followUps = 0, clients = 0, executives = 0;
    QSet<qint32> enquiryCodes, clientCodes, executiveCodes;
    for (const Reported& one : r) {
        // MissingSaves lists every reported row that the database does not hold.
        const QStringList missing = MissingSaves(db, one);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
        enquiries += one.enquiries.size();
        followUps += one.followUps.size();
        clients += one.clients.size();
        executives += one.executives.size();
        for (qint32 code : one.enquiries)
            enquiryCodes.insert(code);
        for (qint32 code : one.clients)
            clientCodes.insert(code);
        for (qint32 code : one.executives)
            executiveCodes.insert(code);
    }
    // No code given twice, nothing stored that was not reported.
    QCOMPARE(enquiryCodes.size(), enquiries);
    QCOMPARE(clientCodes.size(), clients);
    QCOMPARE(executiveCodes.size(), executives);
    // Each enquiry has one status record of its own plus one per follow-up. Clients and executives
    // each hold one row more than all desks reported.
    QCOMPARE(Count(db, QStringLiteral("trnEnquiryRegister")), qlonglong(enquiries));
    QCOMPARE(Count(db, QStringLiteral("trnEnquiryStatus")), qlonglong(enquiries + followUps));
    QCOMPARE(Count(db, QStringLiteral("mstClient")), qlonglong(1 + clients));
    QCOMPARE(Count(db, QStringLiteral("mstExecutive")), qlonglong(1 + executives));
    // The totals are printed so a long run shows how much was saved.
    qInfo("%d desks for %d s: %lld enquiries, %lld follow-ups, %lld clients, %lld sales persons, "
          "none lost, no code twice",
          Desks, seconds, qlonglong(enquiries), qlonglong(followUps), qlonglong(clients),
          qlonglong(executives));
}

void TestServer::scratchTablesArePrivateToEachDesk()
{
    data::Connection first, second;
    // The two connections stand for two desks working on the same database.
    first.openServer(info(QStringLiteral("office")));
    second.openServer(info(QStringLiteral("office")));
    // Both desks fill the printout's table before either reads it back.
    first.execute(QStringLiteral("INSERT INTO rptEnquiryStatus (No,Client) VALUES (1,'first')"));
    // The second desk's DELETE must not remove the first desk's row.
    second.execute(QStringLiteral("DELETE FROM rptEnquiryStatus"));
    second.execute(QStringLiteral("INSERT INTO rptEnquiryStatus (No,Client) VALUES (1,'second'),"
                                  "(2,'second')"));
    first.execute(QStringLiteral("INSERT INTO rptGraph (Name) VALUES ('first')"));
    QCOMPARE(Number(first, QStringLiteral("SELECT COUNT(*) FROM rptEnquiryStatus WHERE "
                                          "Client='first'")),
             1);
    // Each desk sees only its own rows: one row for the first, two for the second. The second sees
    // nothing of the first's rptGraph row.
    QCOMPARE(Count(first, QStringLiteral("rptEnquiryStatus")), 1);
    QCOMPARE(Count(second, QStringLiteral("rptEnquiryStatus")), 2);
    QCOMPARE(Count(second, QStringLiteral("rptGraph")), 0);
    // The shared tables stay empty.
    data::PgConnection admin;
    // A plain admin session finds the shared tables empty, so the rows went to each session's own
    // copies.
    admin.openPlain(info(QStringLiteral("office")));
    for (const char* table : {"rptEnquiryStatus", "rptGraph"})
        QCOMPARE(admin.query(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)))
                     .value(0, 0)
                     .toInt(),
                 0);
}

void TestServer::twoDesksPrintingAtOnce()
{
    const QString settings = settingsFile(QStringLiteral("office"), info(QStringLiteral("office")));
    const int seconds = LongRun() ? 10 : 3;
    QProcess desks[2];
    const QString markers[2] = {QStringLiteral("first desk"), QStringLiteral("second desk")};
    for (int i = 0; i < 2; ++i) {
        PrepareDriver(desks[i], m_dir.path());
        // desk_scratch from the test directory gets the settings file, a marker text for its rows
        // and the run time.
        desks[i].start(QStringLiteral(KORVANE_TEST_DIR "/desk_scratch"),
                       {settings, markers[i], QString::number(seconds)});
        QVERIFY2(desks[i].waitForStarted(10000), qPrintable(desks[i].errorString()));
    }
    for (QProcess& desk : desks) {
        QVERIFY(desk.waitForFinished((seconds + 60) * 1000));
        QCOMPARE(desk.exitStatus(), QProcess::NormalExit);
        QCOMPARE(desk.exitCode(), 0);
        const QString out = QString::fromUtf8(desk.readAllStandardOutput());
        // Output containing "mixed" marks a desk that met another desk's rows.
        QVERIFY2(!out.contains(QLatin1String("mixed")), qPrintable(out));
        // The desk must report "rounds N" with N above 0, so it did run rounds. The pattern is
        // compiled once for both desks.
        static const QRegularExpression rounds(QStringLiteral("rounds (\\d+)"));
        const QRegularExpressionMatch m = rounds.match(out);
        QVERIFY2(m.hasMatch() && m.captured(1).toInt() > 0, qPrintable(out));
    }
}

void TestServer::lostSessionIsOpenedAgain()
{
    data::Connection db;
    db.openServer(info(QStringLiteral("office")));
    data::PgConnection admin;
    admin.openPlain(info(QStringLiteral("office")));
    // Every other session on office is ended, waiting up to 5000 ms for each; the admin's own
    // session is kept by the pg_backend_pid test.
    const auto endOtherSessions = [&] {
        admin.executeNative(QStringLiteral("SELECT pg_terminate_backend(pid, 5000) FROM "
                                           "pg_stat_activity WHERE datname = 'office' AND pid <> "
                                           "pg_backend_pid()"));
    };
    const auto lost = [](const data::DbError& e) {
        return e.description().contains(QLatin1String("connection to the database server was "
                                                      "lost"));
    };

    // Outside a transaction: the statement that meets the loss says so; the
    // next one runs on a new session, with its own scratch tables.
    db.execute(QStringLiteral("INSERT INTO rptGraph (Name) VALUES ('old session')"));
    endOtherSessions();
    try {
        // A DELETE that matches nothing still meets the lost session and must report it.
        db.execute(QStringLiteral("DELETE FROM mstService WHERE srNo = -1"));
        QFAIL("the lost session went unnoticed");
    } catch (const data::DbError& e) {
        QVERIFY2(lost(e), qPrintable(e.description()));
    }
    // The next statement runs on a new session, where rptGraph no longer holds the old session's
    // row.
    QCOMPARE(Count(db, QStringLiteral("rptGraph")), 0);
    db.execute(QStringLiteral("INSERT INTO mstService (srNo,Name,Type) VALUES (71,'After','SR')"));
    QCOMPARE(Number(db, QStringLiteral("SELECT COUNT(*) FROM mstService WHERE srNo=71")), 1);

    // Inside a transaction: nothing of it is stored, not even by a caller
    // that goes on after the error, and the commit is no success.
    {
        data::Transaction tx(db);
        db.execute(
            QStringLiteral("INSERT INTO mstService (srNo,Name,Type) VALUES (72,'Lost','SR')"));
        endOtherSessions();
        try {
            db.execute(
                QStringLiteral("INSERT INTO mstService (srNo,Name,Type) VALUES (73,'Lost','SR')"));
            QFAIL("the lost session went unnoticed");
        } catch (const data::DbError& e) {
            QVERIFY2(lost(e), qPrintable(e.description()));
        }
        // After the loss, the transaction keeps refusing statements rather than running them on a
        // new session, and its commit fails too.
        QVERIFY_THROWS_EXCEPTION(
            data::DbError, db.execute(QStringLiteral("INSERT INTO mstService (srNo,Name,Type) "
                                                     "VALUES (75,'Lost','SR')")));
        QVERIFY_THROWS_EXCEPTION(data::DbError, tx.commit());
    }
    // When the transaction ends, none is left open, so a new one can start.
    QVERIFY(!db.inTransaction());
    {
        data::Transaction tx(db);
        db.execute(
            QStringLiteral("INSERT INTO mstService (srNo,Name,Type) VALUES (74,'Kept','SR')"));
        tx.commit();
    }
    // Services 72 and 73 from the lost transaction and 75 are absent; only 74 from the later
    // transaction is stored.
    QCOMPARE(Number(db, QStringLiteral("SELECT COUNT(*) FROM mstService WHERE srNo IN (72,73,75)")),
             0);
    QCOMPARE(Number(db, QStringLiteral("SELECT COUNT(*) FROM mstService WHERE srNo=74")), 1);
}

void TestServer::chartsDoNotWaitForAnotherDesksSave()
{
    data::Connection saving, charting;
    saving.openServer(info(QStringLiteral("office")));
    charting.openServer(info(QStringLiteral("office")));
    // A wait for the other desk's lock ends in an error instead of forever.
    charting.executeNative(QStringLiteral("SET lock_timeout = 1500"));
    data::Transaction save(saving); // holds the write lock
    saving.execute(
        QStringLiteral("INSERT INTO mstService (srNo,Name,Type) VALUES (81,'Held','SR')"));
    {
        // A transaction marked Writes::Scratch that writes only the scratch table must go through
        // while the other desk's save is still open.
        data::Transaction chart(charting, data::Writes::Scratch);
        charting.execute(QStringLiteral("DELETE FROM rptGraph"));
        charting.execute(QStringLiteral("INSERT INTO rptGraph (Name,Pending) VALUES ('mine',3)"));
        QCOMPARE(Count(charting, QStringLiteral("rptGraph")), 1);
        chart.commit();
    }
    // A scratch transaction that writes a shared table after all waits for
    // the lock like any save.
    {
        data::Transaction chart(charting, data::Writes::Scratch);
        // This statement waits for the lock until the timeout, then throws; the block ends without
        // a commit.
        QVERIFY_THROWS_EXCEPTION(
            data::DbError, charting.execute(QStringLiteral(
                               "INSERT INTO mstService (srNo,Name,Type) VALUES (82,'Un','SR')")));
    }
    save.commit();
    // After the save commits, service 81 is visible to the other desk, and 82 was never stored.
    QCOMPARE(Number(charting, QStringLiteral("SELECT COUNT(*) FROM mstService WHERE srNo=81")), 1);
    QCOMPARE(Number(charting, QStringLiteral("SELECT COUNT(*) FROM mstService WHERE srNo=82")), 0);
}

QTEST_GUILESS_MAIN(TestServer)
#include "tst_server.moc"
