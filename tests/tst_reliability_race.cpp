// Two programs saving to one database file at the same time: no code is
// stored twice, no save is lost, a save that meets the other program's
// lock waits, and one that waits in vain shows the database's error and
// leaves nothing half-written. KORVANE_LONG_TESTS=1 lets the two programs
// run for 30 s instead of 4 s.
#include "LockHolder.h"
#include "WindowTest.h"
#include "app/ModAdmin.h"
#include "data/DbError.h"
#include "reliability/Checks.h"
#include "screens/enquiry/EnquirySave.h"
#include "screens/enquiry/FollowUpSave.h"
#include "screens/enquiry/frmEnquiryRegister.h"
#include "screens/masters/ClientSave.h"
#include "screens/masters/frmMstMarketingExecutive.h"
#include "ui/ComboBox.h"
#include "ui/ListBox.h"
#include "ui/MaskEdBox.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QtTest>
#include <atomic>
#include <sqlite3.h>
#include <thread>

using namespace reliability;

namespace {

// Builds an enquiry that points only at rows Seed inserts: executive 1, client 1, and the
// "Software" service and "Retail" segment. Only the type varies, and the tests use it as the
// marker they count by, such as enqType='Mine'. The follow-up date is a week after the enquiry
// date.
EnquiryInput SomeEnquiry(const QString& type)
{
    EnquiryInput in;
    in.enquiryDate = QDate(2024, 3, 1);
    in.type = type;
    in.service = QStringLiteral("Software");
    in.segment = QStringLiteral("Retail");
    in.exeCode = 1;
    in.cltCode = 1;
    in.followDate = QDate(2024, 3, 8);
    in.percentage = QStringLiteral("50");
    in.amount = QStringLiteral("1000");
    return in;
}

// Leaves exactly one executive and one client (code 1) and two mstService rows, one typed 'SR' and
// one 'SG'. Because client 1 already exists, the next client code a save takes is 2, as
// duplicateCodeIsTakenAgain expects.
void Seed(TestDb& t)
{
    t.exec(QStringLiteral("INSERT INTO mstExecutive(exeCode,exeName,exeUID,exePassword,exeRole)"
                          "VALUES(1,'Anita','anita','anita','U')"));
    t.exec(QStringLiteral("INSERT INTO mstClient(cltCode,cltName,cltPhone)VALUES(1,'Apex','1')"));
    t.exec(QStringLiteral("INSERT INTO mstService(srNo,Name,Type)VALUES(1,'Software','SR'),"
                          "(2,'Retail','SG')"));
}

// Counts calls and answers true for the first `remaining` of them; the test
// triggers below call it to take a code away from the save once.
int g_remaining = 0;
// Incremented on every call of take_code, which the trigger makes once for each insert attempt on
// its table, so it counts the save's attempts.
int g_calls = 0;
// Registered as the zero-argument SQL function take_code, so its argument count and values go
// unused. With g_remaining = 2, the calls return 1, 1, 0, 0 and so on.
void TakeCode(sqlite3_context* ctx, int, sqlite3_value**)
{
    ++g_calls;
    // The comma expression lowers g_remaining first and then yields 1; once g_remaining reaches 0,
    // every later call yields 0.
    sqlite3_result_int(ctx, g_remaining > 0 ? (--g_remaining, 1) : 0);
}

} // namespace

class TestReliabilityRace : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void twoProgramsAtOnce();
    void duplicateCodeIsTakenAgain_data();
    void duplicateCodeIsTakenAgain();
    void saveWaitsForTheOtherProgram_data();
    void saveWaitsForTheOtherProgram();
    void saveThatWaitsInVainShowsTheError();
    void sameNameFromTwoPrograms();
};

// Both drivers share one seeded file and get different numeric arguments, 1 and 2. They run for
// the same number of seconds with --executives and --few-enquiries, and each reports every save it
// made on its standard output.
void TestReliabilityRace::twoProgramsAtOnce()
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/Korvane.MDB");
    {
        data::Connection db;
        SeedForDriver(db, path);
    }
    const int seconds = LongRun() ? 30 : 4;
    QProcess first, second;
    // Both processes are started before either is waited for, so their saving periods overlap and
    // their writes contend for the same file.
    for (QProcess* p : {&first, &second}) {
        PrepareDriver(*p, dir.path());
        p->start(DriverPath(),
                 {path, QString::number(p == &first ? 1 : 2), QString::number(seconds),
                  QStringLiteral("--executives"), QStringLiteral("--few-enquiries")});
        QVERIFY2(p->waitForStarted(10000), qPrintable(p->errorString()));
    }
    Reported r[2];
    int i = 0;
    for (QProcess* p : {&first, &second}) {
        // The wait allows the run time plus 60 s, so a driver that is slow to finish after its run
        // is not mistaken for a hang.
        QVERIFY(p->waitForFinished((seconds + 60) * 1000));
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QCOMPARE(p->exitCode(), 0);
        r[i].read(p->readAllStandardOutput());
        // Both flags must come from the output, showing that the driver began saving and also
        // finished its run without being cut short.
        QVERIFY(r[i].ready && r[i].done);
        QVERIFY2(r[i].saves() > 0, "a program saved nothing");
        ++i;
    }

    // A save may fail only on the other program's lock, with its message.
    for (const Reported& one : r)
        for (const QString& failure : one.failures)
            QVERIFY2(failure.contains(QLatin1String("in use by another program")),
                     qPrintable(failure));

    // Reopened only after both programs have exited, so these checks see the final file and not a
    // write still in progress.
    data::Connection db;
    db.openFile(path, data::Connection::databasePassword());
    const QStringList faults = InvariantFaults(db);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    for (const Reported& one : r) {
        const QStringList missing = MissingSaves(db, one);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
    }

    // No code reported twice, and nothing stored that was not reported.
    auto codes = [&](auto member) {
        QSet<qint32> set;
        for (const Reported& one : r)
            for (qint32 code : one.*member)
                set.insert(code);
        return qsizetype(set.size());
    };
    // The plain total of both reports' entries for the member, duplicates included.
    const auto sum = [&](auto member) { return (r[0].*member).size() + (r[1].*member).size(); };
    QCOMPARE(codes(&Reported::enquiries), sum(&Reported::enquiries));
    QCOMPARE(codes(&Reported::clients), sum(&Reported::clients));
    QCOMPARE(codes(&Reported::executives), sum(&Reported::executives));
    // The seed holds no enquiry, so the register must hold exactly the reported enquiries.
    QCOMPARE(Number(db, QStringLiteral("SELECT COUNT(*) FROM trnEnquiryRegister")),
             qlonglong(sum(&Reported::enquiries)));
    // Each new enquiry writes one status record and each follow-up adds one more, so the status
    // table must equal their sum.
    QCOMPARE(Number(db, QStringLiteral("SELECT COUNT(*) FROM trnEnquiryStatus")),
             qlonglong(sum(&Reported::enquiries) + sum(&Reported::followUps)));
    // The 1 is the client the seed created; every other client must be one a driver reported.
    QCOMPARE(Number(db, QStringLiteral("SELECT COUNT(*) FROM mstClient")),
             qlonglong(1 + sum(&Reported::clients)));
    QCOMPARE(Number(db, QStringLiteral("SELECT COUNT(*) FROM mstExecutive")),
             qlonglong(1 + sum(&Reported::executives)));

    // The summary names the seed, the save counts and the slowest save, so a slow or refused run
    // can be compared across machines.
    qInfo("two programs for %d s: %lld and %lld saves (%lld enquiries, %lld follow-ups, %lld "
          "clients, %lld sales persons), %lld saves refused with the lock message, none lost, "
          "no code twice; the slowest save took %lld ms",
          seconds, qlonglong(r[0].saves()), qlonglong(r[1].saves()),
          qlonglong(sum(&Reported::enquiries)), qlonglong(sum(&Reported::followUps)),
          qlonglong(sum(&Reported::clients)), qlonglong(sum(&Reported::executives)),
          qlonglong(r[0].failures.size() + r[1].failures.size()),
          qMax(r[0].longestMs, r[1].longestMs));
}

// In the rows with takenAway = 99, more attempts are refused than the save makes, so it must give
// up; in the others it succeeds on a later attempt.
void TestReliabilityRace::duplicateCodeIsTakenAgain_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("takenAway"); // how many attempts meet a code taken away
    QTest::addColumn<bool>("stored");
    QTest::newRow("enquiry, once") << "trnEnquiryRegister" << 1 << true;
    QTest::newRow("client, twice") << "mstClient" << 2 << true;
    QTest::newRow("enquiry, every time") << "trnEnquiryRegister" << 99 << false;
    QTest::newRow("client, every time") << "mstClient" << 99 << false;
}

// Between taking the code and the insert, the code is taken away (as a
// writer ignoring the lock would): the save starts over with a fresh code,
// and gives up with the database's error after three attempts. Never two
// rows with one code, never half an enquiry.
void TestReliabilityRace::duplicateCodeIsTakenAgain()
{
    QFETCH(QString, table);
    QFETCH(int, takenAway);
    QFETCH(bool, stored);
    TestDb t;
    Seed(t);
    const bool enquiry = table == QLatin1String("trnEnquiryRegister");
    // The function is registered on the same handle the save code writes through, so the trigger
    // below can call it. When take_code answers 1, the BEFORE INSERT trigger first inserts a row
    // with the save's own code, and the save's insert then meets the UNIQUE constraint.
    QVERIFY(sqlite3_create_function_v2(modAdmin::DbConnection.handle(), "take_code", 0, SQLITE_UTF8,
                                       nullptr, TakeCode, nullptr, nullptr, nullptr) == SQLITE_OK);
    modAdmin::DbConnection.executeNative(
        enquiry
            ? QStringLiteral("CREATE TRIGGER taker BEFORE INSERT ON trnEnquiryRegister WHEN "
                             "take_code() BEGIN INSERT INTO trnEnquiryRegister(enqCode,enqType) "
                             "VALUES(NEW.enqCode,'taken'); END")
            : QStringLiteral("CREATE TRIGGER taker BEFORE INSERT ON mstClient WHEN take_code() "
                             "BEGIN INSERT INTO mstClient(cltCode,cltName) "
                             "VALUES(NEW.cltCode,'taken'); END"));
    // The globals persist between data rows, so both are reset before each save.
    g_remaining = takenAway;
    g_calls = 0;

    qint32 code = 0;
    QString error;
    try {
        code = enquiry
                   ? SaveEnquiryRecord(SomeEnquiry(QStringLiteral("Mine")))
                   : InsertClientRecord({QStringLiteral("Mine"), QStringLiteral("5"), {}, {}, {}});
    } catch (const data::DbError& e) {
        error = e.description();
    }
    // With takenAway = 1, the first attempt has its code taken (call 1), and the retry finds
    // take_code at 0 and inserts (call 2), giving takenAway + 1. With 99, all three attempts are
    // refused, giving 3.
    QCOMPARE(g_calls, stored ? takenAway + 1 : 3);
    if (stored) {
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // The failed insert is undone together with its trigger's row, so the retry takes the same
        // next code. That is 1 for an empty register and 2 for clients, since Seed holds client 1.
        QCOMPARE(code, enquiry ? 1 : 2);
    } else {
        // The save passes on SQLite's own message once it stops retrying.
        QVERIFY2(error.contains(QLatin1String("UNIQUE constraint failed")), qPrintable(error));
    }
    const QString name = enquiry ? QStringLiteral("enqType") : QStringLiteral("cltName");
    QCOMPARE(t.count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2='Mine'").arg(table, name)),
             stored ? 1 : 0);
    // No 'taken' row survives, so every trigger insert was undone with the insert it ran for.
    QCOMPARE(t.count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2='taken'").arg(table, name)),
             0);
    // A status record exists only for an enquiry that was stored, so a refused enquiry leaves no
    // orphan status.
    QCOMPARE(t.count(QStringLiteral("SELECT COUNT(*) FROM trnEnquiryStatus")),
             enquiry && stored ? 1 : 0);
}

void TestReliabilityRace::saveWaitsForTheOtherProgram_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("enquiry") << "enquiry";
    QTest::newRow("follow-up") << "follow-up";
    QTest::newRow("client") << "client";
}

// The other program holds the write lock for 1.5 s: the save waits and
// then succeeds.
void TestReliabilityRace::saveWaitsForTheOtherProgram()
{
    QFETCH(QString, kind);
    TestDb t;
    Seed(t);
    // Saved before the lock is taken, so the follow-up row has an enquiry to attach to. It also
    // fixes the baseline counts: one enquiry, one status and one client.
    const qint32 first = SaveEnquiryRecord(SomeEnquiry(QStringLiteral("First")));
    QElapsedTimer clock;
    {
        // The holder is destroyed at the closing brace, so every save below starts while the other
        // program still holds the lock.
        LockHolder other(t.path(), 1500);
        clock.start();
        if (kind == QLatin1String("enquiry")) {
            SaveEnquiryRecord(SomeEnquiry(QStringLiteral("Second")));
        } else if (kind == QLatin1String("follow-up")) {
            SaveFollowUp({QString::number(first), QDate(2024, 4, 1), QStringLiteral("Closed"),
                          QStringLiteral("Done"), QStringLiteral("100"), QStringLiteral("900")});
        } else {
            InsertClientRecord({QStringLiteral("Blue Star"), QStringLiteral("7"), {}, {}, {}});
        }
    }
    // The bound is set below the 1.5 s hold, with some margin, and still proves that the save
    // waited rather than failing at once.
    QVERIFY2(clock.elapsed() >= 1000, qPrintable(QString::number(clock.elapsed())));
    // Expected counts: an enquiry gives 2/2/1 (register/status/client), a follow-up gives 1/2/1,
    // and a client gives 1/1/2.
    QCOMPARE(t.count(QStringLiteral("SELECT COUNT(*) FROM trnEnquiryRegister")),
             kind == QLatin1String("enquiry") ? 2 : 1);
    QCOMPARE(t.count(QStringLiteral("SELECT COUNT(*) FROM trnEnquiryStatus")),
             kind == QLatin1String("client") ? 1 : 2);
    QCOMPARE(t.count(QStringLiteral("SELECT COUNT(*) FROM mstClient")),
             kind == QLatin1String("client") ? 2 : 1);
    // Seed left client 1 without a city, and no save may have changed that row.
    QCOMPARE(t.scalar(QStringLiteral("SELECT cltCity FROM mstClient WHERE cltCode=1")), QString());
    QVERIFY(InvariantFaults(modAdmin::DbConnection).isEmpty());
}

// The other program holds the lock longer than the wait: the register shows
// the database's error, stores nothing and keeps what was typed.
void TestReliabilityRace::saveThatWaitsInVainShowsTheError()
{
    // Logs in as executive 1 with role U before opening the register, so the window has a user to
    // save under.
    WindowTest t;
    Seed(t.db);
    t.logIn(1, QStringLiteral("U"));
    auto* f = t.open<frmEnquiryRegister>();
    auto* txtType = Child<QLineEdit>(f, "txtType");
    auto* txtClient = Child<QLineEdit>(f, "txtClient");
    auto* lstClient = Child<ListBox>(f, "lstClient");
    auto* mskFDate = Child<MaskEdBox>(f, "mskFDate");
    auto* txtComments = Child<QLineEdit>(f, "txtComments");
    QTest::keyClicks(txtType, QStringLiteral("Telephone"));
    txtClient->setFocus();
    QTest::keyClicks(txtClient, QStringLiteral("Ap"));
    QTest::keyClick(txtClient, Qt::Key_Down); // "<New>"
    QTest::keyClick(lstClient, Qt::Key_Down); // Apex
    QTest::keyClick(lstClient, Qt::Key_Return);
    QTest::keyClick(mskFDate, Qt::Key_Home);
    // Home puts the cursor at the start of the mask; the eight digits then fill the date shown as
    // 15/03/2031 below.
    QTest::keyClicks(mskFDate, QStringLiteral("15032031"));
    QTest::keyClicks(txtComments, QStringLiteral("Call back"));
    // Picks entry 1 in each list so that the service and segment are set and OK can reach the
    // save.
    f->findChild<ComboBox*>(QStringLiteral("cboService"))->setListIndex(1);
    f->findChild<ComboBox*>(QStringLiteral("cboSegment"))->setListIndex(1);
    // Nothing typed so far raised a message, so the single message counted later comes from the
    // save.
    QVERIFY(t.messages.isEmpty());

    QElapsedTimer clock;
    {
        // The 7000 ms hold outlasts the save's wait, so the click returns while the lock is still
        // held.
        LockHolder other(t.db.path(), 7000);
        clock.start();
        QTest::mouseClick(Child<QPushButton>(f, "cmdOK"), Qt::LeftButton);
        // At least 4 s shows the save waited before giving up; any message texts are added to the
        // failure output to show what was reported.
        QVERIFY2(clock.elapsed() >= 4000, qPrintable(QString::number(clock.elapsed()) +
                                                     t.messages.texts().join(QLatin1Char('|'))));
    }
    // Exactly one message: the save reports its failure once and raises nothing else.
    QCOMPARE(t.messages.count(), 1);
    QVERIFY2(t.messages.last().text.contains(QLatin1String("in use by another program")),
             qPrintable(t.messages.last().text));
    // Neither table gained a row, so the failed save left no half-written enquiry.
    QCOMPARE(t.db.count(QStringLiteral("SELECT COUNT(*) FROM trnEnquiryRegister")), 0);
    QCOMPARE(t.db.count(QStringLiteral("SELECT COUNT(*) FROM trnEnquiryStatus")), 0);
    // The window keeps everything typed, so the user can press OK again without retyping.
    QCOMPARE(txtType->text(), QStringLiteral("Telephone"));
    QCOMPARE(txtClient->text(), QStringLiteral("Apex"));
    QCOMPARE(mskFDate->text(), QStringLiteral("15/03/2031"));
    QCOMPARE(txtComments->text(), QStringLiteral("Call back"));

    // Once the other program is done, the same OK saves.
    t.messages.clear();
    // The lock was released at the end of the scope above, so pressing OK again now saves.
    QTest::mouseClick(Child<QPushButton>(f, "cmdOK"), Qt::LeftButton);
    QVERIFY2(t.messages.isEmpty(), qPrintable(t.messages.texts().join(QLatin1Char('|'))));
    QCOMPARE(t.db.count(QStringLiteral("SELECT COUNT(*) FROM trnEnquiryRegister WHERE "
                                       "enqComments='Call back'")),
             1);
    delete f;
}

// The other program creates a sales person of the same name while this one
// is past its check: the name is checked again under the lock and refused.
void TestReliabilityRace::sameNameFromTwoPrograms()
{
    WindowTest t;
    Seed(t.db);
    // The lambda puts the window in CREATE mode, so OK creates a new sales person rather than
    // editing one.
    auto* f = t.open<frmMstMarketingExecutive>(
        [](frmMstMarketingExecutive* w) { w->strFormMode = QStringLiteral("CREATE"); });
    const QList<QPair<const char*, const char*>> typed{
        {"txtName", "Binu"},     {"txtPost", "Sales"},     {"txtUserID", "binu"},
        {"txtPassword", "binu"}, {"txtCPassword", "binu"}, {"txtDivision", "North"}};
    for (const auto& [name, text] : typed)
        QTest::keyClicks(Child<QLineEdit>(f, QLatin1String(name)), QLatin1String(text));
    {
        // The other program stores 'binu' in lower case with code 7. The counts below still find
        // it with exeName='Binu', so a count of 1 and code 7 show that only the other program's
        // row exists.
        LockHolder other(t.db.path(), 1000,
                         QStringLiteral("INSERT INTO mstExecutive(exeCode,exeName,exeRole) VALUES "
                                        "(7,'binu','U')"),
                         true);
        QTest::mouseClick(Child<QPushButton>(f, "cmdOK"), Qt::LeftButton);
    }
    // The refusal is the only message, so no database error also surfaced.
    QCOMPARE(t.messages.texts(), QStringList{QStringLiteral("Name already exists!")});
    QCOMPARE(t.db.count(QStringLiteral("SELECT COUNT(*) FROM mstExecutive WHERE exeName='Binu'")),
             1);
    QCOMPARE(t.db.scalar(QStringLiteral("SELECT exeCode FROM mstExecutive WHERE exeName='Binu'")),
             QStringLiteral("7"));
    // A refused save keeps what was typed, so the user can change the name and try again.
    QCOMPARE(Child<QLineEdit>(f, "txtUserID")->text(), QStringLiteral("binu"));
    delete f;
}

QTEST_MAIN(TestReliabilityRace)
#include "tst_reliability_race.moc"
