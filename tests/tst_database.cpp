// The connection and result objects, opening files, and the shared
// procedures NextNumber, numeric value and quoting.
#include "BadFiles.h"
#include "TestDb.h"
#include "TestEngine.h"
#include "app/ModAdmin.h"
#include "app/NewRecord.h"
#include "data/DbError.h"
#include "data/Recordset.h"
#include "data/SqlText.h"

#include <QCryptographicHash>
#include <QFile>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <thread>

using data::CursorType;
using data::LockType;
using data::Recordset;

namespace {

// Clients with codes 1, 2, ... and the given names ("NULL" for none).
void AddClients(TestDb& t, const QStringList& names)
{
    // Codes start at 1, so the name at list position n gets code n+1, which findOnEitherCursor
    // turns back into a row number. The text "NULL" goes in unquoted and stores an SQL NULL; every
    // other name passes through data::Quote.
    int code = 1;
    for (const QString& n : names)
        t.exec(QStringLiteral("INSERT INTO mstClient (cltCode,cltName) VALUES (%1,%2)")
                   .arg(code++)
                   .arg(n == QLatin1String("NULL") ? n : data::Quote(n)));
}

} // namespace

// A Qt Test class: each private slot is one test, and a slot ending in _data fills a table that
// QTest runs the slot of the same name once for, per row. Almost every test builds its own TestDb,
// so tests share no rows; the exception is modAdmin::DbConnection, which
// connectionStringOpensProgramFolder closes again before it returns.
class TestDatabase : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void emptyResultIsAtEnd();
    void fieldsByNameAndPosition();
    void valuesReadBackWithTheirKinds();
    void findFromCurrentRow();
    void reopenWithNewText();
    void oneStatementPerCall_data();
    void oneStatementPerCall();
    void transactionRollsBackUnlessCommitted();
    void codesAreUnique();
    void nextNumber();
    void codeTakenUnderWriteLock();
    void nextNumberLimits_data();
    void nextNumberLimits();
    void numericValue_data();
    void numericValue();
    void quoteKeepsTextInsideLiteral_data();
    void quoteKeepsTextInsideLiteral();
    void fieldText_data();
    void fieldText();
    void badFiles_data();
    void badFiles();
    void connectionStringOpensProgramFolder();
    void distinctGivesEveryValueOnce_data();
    void distinctGivesEveryValueOnce();
    void streamedTextsAsStored_data();
    void streamedTextsAsStored();
    void findOnEitherCursor_data();
    void findOnEitherCursor();
};

// On an empty table both cursor kinds must be at end at once, and reading a field or moving past
// the end must throw DbError rather than hand back an empty value.
void TestDatabase::emptyResultIsAtEnd()
{
    TestDb t;
    for (CursorType c : {CursorType::ForwardOnly, CursorType::Keyset}) {
        Recordset rs(QStringLiteral("SELECT * FROM mstClient"), t.db(), c);
        QVERIFY(rs.eof());
        QVERIFY_THROWS_EXCEPTION(data::DbError, rs.field(0));
        QVERIFY_THROWS_EXCEPTION(data::DbError, rs.moveNext());
    }
}

// Field names are matched without regard to case ("CLTNAME") and may carry the table alias
// ("CL.cltCity"). Position 0 is the first selected column, cltCode with 4. An unknown name or a
// position past the last column throws.
void TestDatabase::fieldsByNameAndPosition()
{
    TestDb t;
    t.exec(QStringLiteral(
        "INSERT INTO mstClient (cltCode,cltName,cltCity) VALUES (4,'Apex','Kochi')"));
    Recordset rs(QStringLiteral("SELECT CL.* FROM mstClient CL"), t.db());
    QVERIFY(!rs.eof());
    QCOMPARE(rs.field(QStringLiteral("CLTNAME")).toString(), QStringLiteral("Apex"));
    QCOMPARE(rs.field(QStringLiteral("CL.cltCity")).toString(), QStringLiteral("Kochi"));
    QCOMPARE(rs.field(0).toLongLong(), 4);
    QVERIFY_THROWS_EXCEPTION(data::DbError, rs.field(QStringLiteral("nosuch")));
    QVERIFY_THROWS_EXCEPTION(data::DbError, rs.field(99));
}

void TestDatabase::valuesReadBackWithTheirKinds()
{
    TestDb t;
    t.exec(QStringLiteral("INSERT INTO trnEnquiryRegister (enqCode,enqDate,enqType,enqPercentage,"
                          "enqAmount) VALUES (1,#05/Jan/2004#,'',2.5,100)"));
    Recordset rs(QStringLiteral("SELECT enqCode,enqDate,enqType,enqPercentage,enqAmount,"
                                "enqFollowdate FROM trnEnquiryRegister"),
                 t.db());
    // Whole numbers come back as LongLong, and the #05/Jan/2004# literal reads back as 5 January
    // 2004.
    QCOMPARE(rs.field(0).typeId(), QMetaType::LongLong);
    QCOMPARE(rs.field(1).toDate(), QDate(2004, 1, 5));
    QCOMPARE(rs.field(2).toString(), QString());
    QCOMPARE(rs.field(3).toDouble(), 2.5);
    QCOMPARE(rs.field(4).toLongLong(), 100);
    // enqFollowdate was never written, so it must read as null, not as an empty value.
    QVERIFY(rs.field(5).isNull());
    // text() gives display text: a decimal without trailing zeros and a date as day/month/year.
    QCOMPARE(rs.text(3), QStringLiteral("2.5"));
    QCOMPARE(rs.text(1), QStringLiteral("05/01/2004"));
    // Aggregates over no rows still give one row, with SUM null and COUNT 0.
    Recordset none(QStringLiteral("SELECT SUM(enqAmount), COUNT(*) FROM trnEnquiryRegister "
                                  "WHERE enqCode=2"),
                   t.db());
    QVERIFY(none.field(0).isNull());
    QCOMPARE(none.field(1).toLongLong(), 0);
}

void TestDatabase::findFromCurrentRow()
{
    TestDb t;
    // The names are put in quotes by hand, which works only because none holds an apostrophe.
    const char* names[] = {"Zeta", "apex", "Beta", "Apple", "Åsa"};
    int code = 1;
    for (const char* n : names)
        t.exec(QStringLiteral("INSERT INTO mstClient (cltCode,cltName) VALUES (%1,'%2')")
                   .arg(code++)
                   .arg(QString::fromUtf8(n)));
    // Without ORDER BY the checks below count on rows coming back in insertion order: Zeta, apex,
    // Beta, Apple, Åsa.
    Recordset rs(QStringLiteral("SELECT cltCode,cltName FROM mstClient "), t.db(),
                 CursorType::Keyset, LockType::Pessimistic);
    // find searches from the current row (Zeta) and LIKE compares without regard to case, so 'AP*'
    // stops at "apex".
    rs.find(QStringLiteral("cltName LIKE 'AP*'"));
    QCOMPARE(rs.text(QStringLiteral("cltName")), QStringLiteral("apex"));
    rs.find(QStringLiteral("cltName LIKE 'AP*'")); // the current row matches: stays
    QCOMPARE(rs.text(QStringLiteral("cltName")), QStringLiteral("apex"));
    // From Beta the next 'ap*' match is Apple; after moving on to Åsa nothing is left, so find
    // leaves the result at end.
    rs.moveNext();
    rs.find(QStringLiteral("cltName LIKE 'ap*'"));
    QCOMPARE(rs.text(QStringLiteral("cltName")), QStringLiteral("Apple"));
    rs.moveNext();
    rs.find(QStringLiteral("cltName LIKE 'ap*'"));
    QVERIFY(rs.eof());
    rs.moveFirst();
    // After moveFirst the search starts over, and case folding covers non-ASCII letters: 'åS*'
    // matches "Åsa".
    rs.find(QStringLiteral("cltName like 'åS*'"));
    QCOMPARE(rs.text(1), QStringLiteral("Åsa"));
    // A criterion that is not of this LIKE form is refused with DbError.
    QVERIFY_THROWS_EXCEPTION(data::DbError, rs.find(QStringLiteral("cltName = 'x'")));
}

void TestDatabase::reopenWithNewText()
{
    TestDb t;
    t.exec(QStringLiteral("INSERT INTO mstClient (cltCode,cltName) VALUES (1,'One')"));
    t.exec(QStringLiteral("INSERT INTO mstExecutive (exeCode,exeName) VALUES (1,'Exe')"));
    Recordset rs(QStringLiteral("SELECT cltName FROM mstClient"), t.db());
    QCOMPARE(rs.text(0), QStringLiteral("One"));
    // open after close reuses the connection given to the constructor; only the statement text
    // changes.
    rs.close();
    rs.open(QStringLiteral("SELECT exeName FROM mstExecutive"));
    QCOMPARE(rs.text(0), QStringLiteral("Exe"));
    rs.moveNext();
    QVERIFY(rs.eof());
    rs.moveFirst(); // a forward-only result runs again
    QCOMPARE(rs.text(0), QStringLiteral("Exe"));
    // A default-built Recordset has no connection, so opening it must throw.
    Recordset fresh;
    QVERIFY_THROWS_EXCEPTION(data::DbError, fresh.open(QStringLiteral("SELECT 1")));
}

// Each row holds text that execute must refuse: more than one statement, statements that attach
// files, change settings, read or write server files, control transactions or drop tables, and
// blank text. "<folder>" becomes the test's own folder, so a statement that did run would leave
// x.db there.
void TestDatabase::oneStatementPerCall_data()
{
    QTest::addColumn<QString>("sql");
    QTest::newRow("second statement") << "SELECT 1; DELETE FROM mstClient";
    QTest::newRow("injected through a value")
        << "SELECT * FROM mstClient WHERE cltName=''; DELETE FROM mstClient; --'";
    QTest::newRow("attach") << "ATTACH DATABASE '<folder>/x.db' AS x";
    QTest::newRow("pragma") << "PRAGMA key='other'";
    QTest::newRow("drop") << "DROP TABLE mstClient";
    QTest::newRow("load extension") << "SELECT load_extension('libx')";
    QTest::newRow("setting") << "SELECT set_config('search_path', 'elsewhere', false)";
    QTest::newRow("server file read") << "SELECT pg_read_file('/etc/passwd')";
    QTest::newRow("copy out") << "COPY mstClient TO '<folder>/x.db'";
    QTest::newRow("set") << "SET search_path TO elsewhere";
    QTest::newRow("transaction control") << "COMMIT";
    QTest::newRow("empty") << "   ";
}

void TestDatabase::oneStatementPerCall()
{
    QFETCH(QString, sql);
    TestDb t;
    sql.replace(QStringLiteral("<folder>"), t.folder());
    t.exec(QStringLiteral("INSERT INTO mstClient (cltCode,cltName) VALUES (1,'One')"));
    // Refusal must come as DbError before anything runs: the one client row is still there
    // afterwards, so no DELETE ran, and no x.db was made.
    QVERIFY_THROWS_EXCEPTION(data::DbError, t.db().execute(sql));
    QCOMPARE(t.count(QStringLiteral("SELECT COUNT(*) FROM mstClient")), 1);
    QVERIFY(!QFile::exists(t.folder() + QStringLiteral("/x.db")));
}

// data::Transaction rolls back when it leaves scope without commit(). The insert runs on the same
// connection, as the count of 0 after the first block shows.
void TestDatabase::transactionRollsBackUnlessCommitted()
{
    TestDb t;
    {
        data::Transaction tx(t.db());
        t.exec(QStringLiteral("INSERT INTO mstClient (cltCode,cltName) VALUES (1,'One')"));
    }
    QCOMPARE(t.count(QStringLiteral("SELECT COUNT(*) FROM mstClient")), 0);
    {
        data::Transaction tx(t.db());
        t.exec(QStringLiteral("INSERT INTO mstClient (cltCode,cltName) VALUES (1,'One')"));
        tx.commit();
    }
    QCOMPARE(t.count(QStringLiteral("SELECT COUNT(*) FROM mstClient")), 1);
    // After a commit the connection must be out of any transaction.
    QVERIFY(!t.db().inTransaction());
}

// Repeating a code is refused in both mstClient and mstService, and a service row gets a whole
// number in No without being given one (1 for the first row).
void TestDatabase::codesAreUnique()
{
    TestDb t;
    t.exec(QStringLiteral("INSERT INTO mstClient (cltCode,cltName) VALUES (1,'One')"));
    QVERIFY_THROWS_EXCEPTION(
        data::DbError,
        t.db().execute(QStringLiteral("INSERT INTO mstClient (cltCode,cltName) VALUES (1,'Two')")));
    t.exec(QStringLiteral("INSERT INTO mstService (srNo,Name,Type) VALUES (1,'Web','SR')"));
    QVERIFY_THROWS_EXCEPTION(data::DbError,
                             t.db().execute(QStringLiteral(
                                 "INSERT INTO mstService (srNo,Name,Type) VALUES (1,'Net','SR')")));
    // Every service row gets a whole number in No.
    QCOMPARE(t.scalar(QStringLiteral("SELECT No FROM mstService WHERE srNo=1")),
             QStringLiteral("1"));
    // A text longer than its column is refused with a readable message.
    try {
        // 31 characters exceed the cltName column, and the error text must name that column so the
        // message says which field was too long.
        t.db().execute(QStringLiteral("INSERT INTO mstClient (cltCode,cltName) VALUES (2,'%1')")
                           .arg(QString(31, 'x')));
        QFAIL("no error");
    } catch (const data::DbError& e) {
        QVERIFY2(e.description().contains(QLatin1String("cltName")), qPrintable(e.description()));
    }
}

// NextNumber gives 1 on an empty table and otherwise the largest code plus one, not the row count
// plus one: with codes 7 and 3 it gives 8, where a count would give 3.
void TestDatabase::nextNumber()
{
    TestDb t;
    QCOMPARE(modAdmin::NextNumber(QStringLiteral("mstClient"), QStringLiteral("cltCode")), 1);
    t.exec(QStringLiteral("INSERT INTO mstClient (cltCode,cltName) VALUES (7,'Seven')"));
    t.exec(QStringLiteral("INSERT INTO mstClient (cltCode,cltName) VALUES (3,'Three')"));
    QCOMPARE(modAdmin::NextNumber(QStringLiteral("mstClient"), QStringLiteral("cltCode")), 8);
    for (const char* table : {"mstExecutive:exeCode", "mstService:srNo",
                              "trnEnquiryRegister:enqCode", "trnTarget:trNo"}) {
        // Each entry is "table:column", split on the colon into the two arguments.
        const QStringList tc = QString::fromLatin1(table).split(QLatin1Char(':'));
        QCOMPARE(modAdmin::NextNumber(tc[0], tc[1]), 1);
    }
}

// Another program holds the write lock with the next code (largest + 1)
// inserted but not committed, and commits it 200 ms later. The save waits
// for the lock and only then takes its code: one write, with largest + 2.
// A code taken before the lock would be the other program's, and the save
// would have to write a second time.
void TestDatabase::codeTakenUnderWriteLock()
{
    SKIP_ON_SERVER("another program holding the file's write lock");
    TestDb t;
    AddClients(t, {QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")});
    // A second, separate connection to the same file plays the other program; its open transaction
    // holds the write lock with code 4 inserted.
    data::Connection other;
    other.openFile(t.path(), data::Connection::databasePassword());
    other.beginTrans();
    other.execute(QStringLiteral("INSERT INTO mstClient (cltCode,cltName) VALUES (4,'Other')"));
    // The flag tells the main thread whether the commit already happened; if it had, the save
    // would not have to wait and the test would prove nothing, so it is skipped.
    std::atomic<bool> committed{false};
    QString otherError;
    // The thread captures locals by reference, so they must outlive it; the join below comes
    // before otherError is read.
    std::jthread commitLater([&other, &otherError, &committed] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        try {
            other.commitTrans();
        } catch (const data::DbError& e) {
            // An exception leaving the thread function would call std::terminate, so the error is
            // kept as text and checked on the main thread after the join.
            otherError = e.description();
        }
        committed = true;
    });

    if (committed)
        QSKIP("the other connection committed before the save began (machine too busy)");
    QList<qint32> written;
    const qint32 code = FailOnDbError(std::source_location::current(), [&written] {
        return modAdmin::SaveWithNextNumber(
            QStringLiteral("mstClient"), QStringLiteral("cltCode"), [&written](qint32 c) {
                written << c;
                modAdmin::DbConnection.execute(
                    QStringLiteral("INSERT INTO mstClient (cltCode,cltName) VALUES (%1,'Mine')")
                        .arg(c));
            });
    });
    commitLater.join();
    QVERIFY2(otherError.isEmpty(), qPrintable(otherError));
    QCOMPARE(written, QList<qint32>{5});
    QCOMPARE(code, 5);
    QCOMPARE(t.scalar(QStringLiteral("SELECT cltName FROM mstClient WHERE cltCode=4")),
             QStringLiteral("Other"));
    QCOMPARE(t.scalar(QStringLiteral("SELECT cltName FROM mstClient WHERE cltCode=5")),
             QStringLiteral("Mine"));
    QVERIFY(!t.db().inTransaction());
}

void TestDatabase::nextNumberLimits_data()
{
    // Each row stores a value in rptGraph.exeCode that NextNumber cannot turn into a next 32-bit
    // code: the largest qint32, where adding one would overflow, a number wider than 32 bits, and
    // text.
    QTest::addColumn<QString>("value");
    QTest::newRow("largest value") << "2147483647";
    QTest::newRow("beyond 32 bits") << "9999999999";
    QTest::newRow("no number") << "'abc'";
}

void TestDatabase::nextNumberLimits()
{
    QFETCH(QString, value);
    TestDb t;
    const QString insert =
        QStringLiteral("INSERT INTO rptGraph (Name,exeCode) VALUES ('x',%1)").arg(value);
    // A server database may refuse the value at insert time, and then there is nothing left to
    // test; the file database stores it, so t.exec is used there.
    if (t.db().server()) {
        try {
            t.db().execute(insert);
        } catch (const data::DbError&) {
            QSKIP("the server's integer column refuses such a value itself");
        }
    } else {
        t.exec(insert);
    }
    // NextNumber must throw instead of wrapping around or returning a wrong code.
    QVERIFY_THROWS_EXCEPTION(
        data::DbError, modAdmin::NextNumber(QStringLiteral("rptGraph"), QStringLiteral("exeCode")));
}

// Worked cases of NumericText: blanks and a leading plus are dropped, one leading minus and one
// decimal point are kept, and reading stops at the first other character, so "555-0199" gives 555,
// "1,500" gives 1 and "1.2.3" gives 1.2. Leading zeros go ("0471 55512" gives 47155512), a leading
// point gets a 0, "-0" gives 0, and text with no digits gives "0". The result is text, so a
// 21-digit number stays exact.
void TestDatabase::numericValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("value");
    QTest::newRow("blanks inside") << "0471 55512"
                                   << "47155512";
    QTest::newRow("stops at minus") << "555-0199"
                                    << "555";
    QTest::newRow("plus and blank") << "+1 555"
                                    << "1555";
    QTest::newRow("empty") << ""
                           << "0";
    QTest::newRow("decimal") << "2.5"
                             << "2.5";
    QTest::newRow("negative") << "-3"
                              << "-3";
    QTest::newRow("comma stops") << "1,500"
                                 << "1";
    QTest::newRow("letters") << "abc"
                             << "0";
    QTest::newRow("trailing unit") << "12 kg"
                                   << "12";
    QTest::newRow("second point stops") << "1.2.3"
                                        << "1.2";
    QTest::newRow("leading point") << ".5"
                                   << "0.5";
    QTest::newRow("long number stays exact") << "123456789012345678901"
                                             << "123456789012345678901";
    QTest::newRow("minus zero") << "-0"
                                << "0";
}

void TestDatabase::numericValue()
{
    QFETCH(QString, text);
    QFETCH(QString, value);
    QCOMPARE(data::NumericText(text), value);
}

// Each row is text that must stay a single literal once quoted: an apostrophe, text that closes a
// quote and adds a statement, two apostrophes, date delimiters with keywords, and letters outside
// ASCII.
void TestDatabase::quoteKeepsTextInsideLiteral_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("apostrophe") << "O'Brien";
    QTest::newRow("closing quote and statement") << "'); DELETE FROM mstClient; --";
    QTest::newRow("doubled") << "''";
    QTest::newRow("hash and between") << "#01/01/2004# BETWEEN 1 AND 2";
    QTest::newRow("non-ASCII") << "Åsa Öberg 김민준 Ñandú";
}

void TestDatabase::quoteKeepsTextInsideLiteral()
{
    QFETCH(QString, text);
    TestDb t;
    t.exec(QStringLiteral("INSERT INTO mstClient (cltCode,cltName) VALUES (1,'Keep')"));
    t.exec(QStringLiteral("INSERT INTO mstClient (cltCode,cltName) VALUES (2,") +
           data::Quote(text) + QLatin1Char(')'));
    // The text must read back unchanged, and the same quoted text in a WHERE must match exactly
    // one row.
    QCOMPARE(t.scalar(QStringLiteral("SELECT cltName FROM mstClient WHERE cltCode=2")), text);
    QCOMPARE(t.count(QStringLiteral("SELECT COUNT(*) FROM mstClient WHERE cltName=") +
                     data::Quote(text)),
             1);
    // Two rows in all show that nothing inside the literal ran as a statement.
    QCOMPARE(t.count(QStringLiteral("SELECT COUNT(*) FROM mstClient")), 2);
}

// FieldText turns null into empty text, drops ".0" from a double with no fraction (5000.0 gives
// "5000"), and writes a date as day/month/year.
void TestDatabase::fieldText_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("null") << QVariant() << "";
    QTest::newRow("whole") << QVariant(qlonglong(42)) << "42";
    QTest::newRow("whole double") << QVariant(5000.0) << "5000";
    QTest::newRow("decimal") << QVariant(2.5) << "2.5";
    QTest::newRow("date") << QVariant(QDate(2004, 1, 5)) << "05/01/2004";
    QTest::newRow("text") << QVariant(QStringLiteral("x")) << "x";
}

void TestDatabase::fieldText()
{
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    QCOMPARE(data::FieldText(value), text);
}

void TestDatabase::badFiles_data()
{
    // One test row for each kind of broken file that BadFiles can make.
    QTest::addColumn<QString>("kind");
    for (const QString& kind : BadFiles::kinds())
        QTest::newRow(qPrintable(kind)) << kind;
}

void TestDatabase::badFiles()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/Korvane.MDB");
    const QString key = data::Connection::databasePassword();
    BadFiles::make(kind, path);
    // The hash is taken before opening so that the check below can prove a failed open leaves the
    // file's bytes untouched.
    const QByteArray before = BadFiles::hash(path);
    data::Connection c;
    bool failed = false;
    try {
        c.openFile(path, key);
        // The damage of a cut file may only show when the lost pages are read.
        Recordset rs(QStringLiteral("SELECT COUNT(*), MAX(cltAddress) FROM mstClient"), c);
    } catch (const data::DbError& e) {
        failed = true;
        // The error must name the file's path but must not contain the password used to open it.
        QVERIFY2(e.description().contains(path), qPrintable(e.description()));
        QVERIFY(!e.description().contains(key));
    }
    QVERIFY(failed);
    // A failed open on a missing file must not create it.
    if (kind == QLatin1String("missing"))
        QVERIFY(!QFile::exists(path));
    else
        QCOMPARE(BadFiles::hash(path), before);
}

void TestDatabase::connectionStringOpensProgramFolder()
{
    QTemporaryDir dir;
    // ConnectionString is built from the program folder set here, the fixed file name and the
    // password.
    modAdmin::SetProgramFolder(dir.path());
    QCOMPARE(modAdmin::ConnectionString(),
             QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + dir.path() +
                 QStringLiteral("/Korvane.MDB;Jet OLEDB:Database Password=tessiravolm208"));
    // Opening when the file is missing throws and, as the next check shows, does not create the
    // file.
    QVERIFY_THROWS_EXCEPTION(data::DbError,
                             modAdmin::DbConnection.open(modAdmin::ConnectionString()));
    QVERIFY(!QFile::exists(dir.path() + QStringLiteral("/Korvane.MDB")));
    {
        // The inner scope ends c's life after it creates the file, before the shared connection
        // opens that same file.
        data::Connection c;
        c.createFile(dir.path() + QStringLiteral("/Korvane.MDB"),
                     data::Connection::databasePassword());
    }
    // The shared connection opens with empty user and password arguments.
    modAdmin::DbConnection.open(modAdmin::ConnectionString(), QString(), QString());
    QVERIFY(modAdmin::DbConnection.isOpen());
    // modAdmin::DbConnection is shared with the rest of the program, so it is closed before the
    // test ends.
    modAdmin::DbConnection.close();
}

void TestDatabase::distinctGivesEveryValueOnce_data()
{
    QTest::addColumn<QString>("sql");
    // rows are written to both enqType and enqAction; expected is the list read back, with
    // "<null>" for a null and "Email" for either spelling of that word.
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("expected");
    // The indexed text column takes a faster road than the other columns.
    QTest::newRow("indexed, letter case folded")
        << "SELECT distinct(enqType) as type FROM trnEnquiryRegister"
        << QStringList{"Email", "email", "Walk In", "Telephone", "Email", ""}
        << QStringList{"", "Email", "Telephone", "Walk In"};
    // An empty table gives no rows at all, not one null row.
    QTest::newRow("indexed, empty table")
        << "SELECT distinct(enqType) as type FROM trnEnquiryRegister" << QStringList{}
        << QStringList{};
    // A null is one distinct value of its own, and on the indexed column it comes first.
    QTest::newRow("indexed, NULL")
        << "SELECT distinct(enqType) as type FROM trnEnquiryRegister"
        << QStringList{"B", "NULL", "A"} << QStringList{"<null>", "A", "B"};
    QTest::newRow("indexed, without parentheses")
        << "SELECT DISTINCT enqType AS Type FROM trnEnquiryRegister "
        << QStringList{"Email", "email", "NULL", "Walk In", "Email"}
        << QStringList{"<null>", "Email", "Walk In"};
    // On the column without an index, "Call" and "call" also collapse into one value.
    QTest::newRow("not indexed") << "select distinct(enqAction) as type from trnenquiryregister"
                                 << QStringList{"Call", "call", "Visit"}
                                 << QStringList{"Call", "Visit"};
}

void TestDatabase::distinctGivesEveryValueOnce()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, expected);
    TestDb t;
    int code = 1;
    for (const QString& r : rows) {
        const QString value = r == QLatin1String("NULL") ? r : data::Quote(r);
        t.exec(QStringLiteral(
                   "INSERT INTO trnEnquiryRegister (enqCode,enqType,enqAction) VALUES (%1,%2,%2)")
                   .arg(code++)
                   .arg(value));
    }
    // The selected column is aliased, so it is read by the alias in two spellings, "Type" and
    // "TYPE", which also checks that names ignore case.
    Recordset rs(sql, t.db(), CursorType::Keyset, LockType::Pessimistic);
    QStringList got;
    for (; !rs.eof(); rs.moveNext())
        got << (rs.field(QStringLiteral("Type")).isNull() ? QStringLiteral("<null>")
                                                          : rs.text(QStringLiteral("TYPE")));
    // Only the indexed enqType column has its returned order checked; the other column's result is
    // sorted first, so just its set of values counts.
    if (!sql.contains(QLatin1String("enqType")))
        got.sort(Qt::CaseInsensitive);
    // Letter case is folded, so which spelling survives is not fixed; both are written as "Email"
    // before comparing.
    for (QString& g : got)
        if (g.compare(QLatin1String("email"), Qt::CaseInsensitive) == 0)
            g = QStringLiteral("Email"); // either spelling stands for both
    QCOMPARE(got, expected);
}

// Texts of one column, read row after row: a streamed result shares a text
// repeated from the last row and reuses its buffer when nobody holds it.
// Every read must still give the stored text, and a text kept from an
// earlier row must not change.
void TestDatabase::streamedTextsAsStored_data()
{
    QTest::addColumn<QStringList>("names");
    // A byte-order mark at the start is part of the stored text and must not be dropped, so this
    // name must differ from plain "Bom".
    const QString bom = QString(QChar(0xFEFF)) + QStringLiteral("Bom");
    QTest::newRow("repeated and changing ASCII")
        << QStringList{"Pune", "Pune", "Puna", "Pun", "Pune", "", "", "Goa"};
    // "é", "è" and "e" differ only in their first letter, so a reused buffer showing the old text
    // would go unnoticed if only lengths were compared.
    QTest::newRow("same length, letters not ASCII") << QStringList{"é1", "è1", "è1", "e1", "é1"};
    // "é" and "ab" both take two bytes in UTF-8 but are different texts.
    QTest::newRow("same bytes length, other text") << QStringList{"é", "ab", "é", "Ω", "ab"};
    QTest::newRow("NULL between texts") << QStringList{"Goa", "NULL", "Goa", "NULL", "NULL"};
    QTest::newRow("byte-order mark kept") << QStringList{bom, "Bom", bom};
}

void TestDatabase::streamedTextsAsStored()
{
    QFETCH(QStringList, names);
    TestDb t;
    AddClients(t, names);
    // Both cursor kinds must give the same texts, and only the streamed forward-only one shares or
    // reuses buffers.
    for (const CursorType cursor : {CursorType::ForwardOnly, CursorType::Keyset}) {
        Recordset rs(QStringLiteral("SELECT cltName FROM mstClient ORDER BY cltCode"), t.db(),
                     cursor);
        QStringList kept; // texts held while reading on
        QStringList viaField;
        for (; !rs.eof(); rs.moveNext()) {
            const QVariant v = rs.field(0);
            // A null is recorded as "NULL", matching how AddClients was given it.
            viaField << (v.isNull() ? QStringLiteral("NULL") : v.toString());
            // Read again after the value above is gone: its buffer may be reused.
            const QString again = rs.text(0);
            kept << (rs.field(0).isNull() ? QStringLiteral("NULL") : again);
        }
        // kept is compared only after every row has been read, so a later reuse of a buffer that
        // changed an earlier string would show here.
        QCOMPARE(kept, names);
        QCOMPARE(viaField, names);
    }
}

// find moves to the first row whose text begins with the prefix, letters
// compared without regard to case; the streamed result compares ASCII
// prefixes on the stored bytes, so both cursor kinds must agree.
void TestDatabase::findOnEitherCursor_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("criterion");
    QTest::addColumn<int>("expected"); // row number of the match, -1 none
    // Positions count from 0. "ſam" at 5 comes before "Sam" at 6, so 'S*' stopping at 5 shows the
    // long s folds to s.
    const QStringList names{"Zeta", "apex", "Beta", "Apple", "Åsa", "ſam", "Sam", "12 Lane"};
    QTest::newRow("letter case") << names << "cltName LIKE 'AP*'" << 1;
    // 'appl*' passes "apex" because the fourth letter differs, and stops at "Apple" in position 3.
    QTest::newRow("longer prefix") << names << "cltName LIKE 'appl*'" << 3;
    QTest::newRow("prefix longer than every text") << names << "cltName LIKE 'applesauce*'" << -1;
    QTest::newRow("prefix not ASCII") << names << "cltName LIKE 'ås*'" << 4;
    QTest::newRow("long s folds to s") << names << "cltName LIKE 'S*'" << 5;
    QTest::newRow("digits") << names << "cltName LIKE '12 *'" << 7;
    QTest::newRow("everything") << names << "cltName LIKE '*'" << 0;
    QTest::newRow("quote in the prefix")
        << QStringList{"Dsouza", "D'Souza"} << "cltName LIKE 'd''s*'" << 1;
    QTest::newRow("NULL passed over") << QStringList{"NULL", "Mira"} << "cltName LIKE 'm*'" << 1;
    // The numeric cltCode is compared as text: code 2 matches '2*' and sits at row 1.
    QTest::newRow("numbers as text") << QStringList{"Ana", "Bob"} << "cltCode LIKE '2*'" << 1;
    // A leading wildcard makes this a pattern rather than a prefix; "Zeta" at row 0 ends in "ta".
    QTest::newRow("pattern, not a prefix") << names << "cltName LIKE '*ta'" << 0;
}

void TestDatabase::findOnEitherCursor()
{
    QFETCH(QStringList, names);
    QFETCH(QString, criterion);
    QFETCH(int, expected);
    TestDb t;
    AddClients(t, names);
    for (const CursorType cursor : {CursorType::ForwardOnly, CursorType::Keyset}) {
        Recordset rs(QStringLiteral("SELECT cltCode,cltName FROM mstClient ORDER BY cltCode"),
                     t.db(), cursor);
        rs.find(criterion);
        // AddClients gives row n the code n+1, so code minus one is the row number, and at end
        // means no match (-1).
        const int got = rs.eof() ? -1 : int(rs.field(0).toLongLong()) - 1;
        QCOMPARE(got, expected);
    }
}

// QTEST_GUILESS_MAIN supplies main, which runs every test slot without a GUI application.
QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
