// The database file outside the program: standard tools, schema versions,
// backups and restore.
#include "BadFiles.h"
#include "DatabaseFiles.h"
#include "ToolRun.h"
#include "data/Backup.h"
#include "data/Connection.h"
#include "data/DbError.h"
#include "data/Recordset.h"
#include "data/Schema.h"
#include "data/SqlDialect.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>
#include <atomic>
#include <sqlite3.h>
#include <thread>

namespace {

// The key that every file in these tests is created, opened, copied and verified with. sqlcipher()
// sends it to the shell as the first statement, because the shell cannot read an encrypted file
// before it has the key.
const QString Key = QStringLiteral("tessiravolm208");

// The result of one shell run. If the process never starts, exit stays -1 and both texts stay
// empty, so a test that compares the output then fails.
struct Shell {
    int exit = -1;
    QString out;
    QString err;
};

// Runs the standard sqlcipher shell on a file with the key and the lines.
Shell sqlcipher(const QString& file, const QStringList& lines)
{
    QProcess p;
    p.start(QStringLiteral("sqlcipher"), {QStringLiteral("-batch"), file});
    if (!p.waitForStarted(10000))
        return {};
    p.write(("PRAGMA key='" + Key + "';\n" + lines.join('\n') + "\n.quit\n").toUtf8());
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()).trimmed(),
            QString::fromUtf8(p.readAllStandardError()).trimmed()};
}

// Returns the first column of the first row as an int. It serves both COUNT(*) queries and queries
// for one single value, such as a code or a rowid.
int count(data::Connection& db, const QString& sql)
{
    data::Recordset rs(sql, db);
    return rs.field(0).toInt();
}

// A file as the tool made it before versions were recorded: the first
// schema (text columns with the program's own collation), version 0.
void makeFirstVersionFile(const QString& path)
{
    // These nine rows fix the numbers that later checks use: 2 executives, 2 clients, 1 service, 1
    // enquiry, 2 statuses and 1 target. Executive 2's login 'emile' and target 1 are what
    // upgradeFitsRowsToUniqueKeys collides with. enqAmount '1200.5' is written as text.
    const QString error = WriteFirstVersionFile(
        path,
        QStringList{}
            << "INSERT INTO mstExecutive VALUES (1,'Office "
               "Admin','Manager','boss','secret','Sales','A')"
            << "INSERT INTO mstExecutive VALUES (2,'Émile Zola','Sales','emile','pw','Sales','U')"
            << "INSERT INTO mstClient VALUES (7,'Émile & Co','020-1','98','Main Road','Pune')"
            << "INSERT INTO mstClient VALUES (9,'Alpha','','','','')"
            << "INSERT INTO mstService (srNo, Name, Type) VALUES (1,'Audit','SR')"
            << "INSERT INTO trnEnquiryRegister VALUES (3,'2026-01-05','Cold','Audit','Retail',2,7,"
               "'needs','call','2026-01-09',50,'','1200.5')"
            << "INSERT INTO trnEnquiryStatus (rowid, enqCode, enqFollDate, enqAction, enqStatus, "
               "enqKey, enqReason, enqPercentage, enqAmount) VALUES "
               "(5,3,'2026-01-09','call','Pending','P','',50,1200.5)"
            << "INSERT INTO trnEnquiryStatus (rowid, enqCode, enqFollDate, enqAction, enqStatus, "
               "enqKey, enqReason, enqPercentage, enqAmount) VALUES "
               "(11,3,'2026-01-20','won','Closed','F','',100,1300)"
            << "INSERT INTO trnTarget VALUES (1,1,2,5000,2026)");
    // WriteFirstVersionFile returns an empty string on success and a message otherwise; a failing
    // check prints that message.
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

} // namespace

// Each private slot is a test run by QtTest. A _data slot supplies the rows for the slot of the
// same name, and init runs before every test, so each test starts in a new temporary directory.
class TestDatabaseFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void standardShellReadsChecksAndWrites();
    void equalWithoutCase_data();
    void equalWithoutCase();
    void nameLookUpUsesTheIndex_data();
    void nameLookUpUsesTheIndex();
    void firstVersionUpgradedWithEveryRow();
    void upgradeFitsRowsToUniqueKeys();
    void newerVersionRefusedUntouched();
    void upgradeByTool();
    void backupWhileAnotherConnectionWrites();
    void backupRefusesExistingName();
    void backupKilledLeavesNoFinalName();
    void dailyCopiesKeepSeven();
    void dailyInBackground();
    void restoreGoodCopy();
    void restoreRefusesBadCopies_data();
    void restoreRefusesBadCopies();
    void restoreRefusedWhileOpen();

private:
    // Creates a file with the current schema holding one executive with code 1, so rows that refer
    // to exeCode 1 have a person.
    QString newFile(const QString& name = QStringLiteral("Korvane.MDB"));
    // Replaced by init before each test; the reset removes the previous test's directory along
    // with its files.
    QScopedPointer<QTemporaryDir> m_dir;
};

void TestDatabaseFiles::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

QString TestDatabaseFiles::newFile(const QString& name)
{
    const QString path = m_dir->filePath(name);
    data::Connection db;
    // createFile writes the current schema, so the file opens at data::Schema::Version without an
    // upgrade.
    db.createFile(path, Key);
    db.execute("INSERT INTO mstExecutive (exeCode,exeName,exeUID,exePassword,exeRole) VALUES "
               "(1,'Office Admin','boss','secret','A')");
    return path;
}

void TestDatabaseFiles::standardShellReadsChecksAndWrites()
{
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("sqlcipher")).isEmpty(),
             "the sqlcipher shell is not installed (tools/dev.sh installs it)");
    // The program writes a file, the standard shell reads, checks and writes it, and then the
    // program reads the shell's row back.
    const QString file = newFile();
    {
        data::Connection db;
        db.openFile(file, Key);
        db.execute("INSERT INTO mstClient (cltCode,cltName,cltCity) VALUES (1,'Émile','Pune')");
    }
    // One output line per statement that prints something: the count 1, "ok" from integrity_check,
    // then both names in code order. The INSERT prints nothing.
    const Shell s = sqlcipher(file, {"SELECT count(*) FROM mstClient;", "PRAGMA integrity_check;",
                                     "INSERT INTO mstClient (cltCode,cltName) VALUES (2,'ÉMILE "
                                     "Two');",
                                     "SELECT cltName FROM mstClient ORDER BY cltCode;"});
    // An empty error output shows the shell met nothing in the schema that it cannot handle.
    QCOMPARE(s.err, QString());
    QCOMPARE(s.out, QStringLiteral("1\nok\nÉmile\nÉMILE Two"));

    // The program reads the rows the shell wrote, without regard to case.
    data::Connection db;
    db.openFile(file, Key);
    // 'émile two' finds the row the shell stored as 'ÉMILE Two' only if equality ignores case, É
    // against é included.
    QCOMPARE(count(db, "SELECT COUNT(*) FROM mstClient WHERE cltName = 'émile two'"), 1);
    QCOMPARE(db.integrityCheck(), QStringLiteral("ok"));
    QCOMPARE(db.openedVersion(), data::Schema::Version);
    // The first-version schema named the program's own collation, and the shell fails on it (see
    // firstVersionUpgradedWithEveryRow). The current schema's SQL must not mention it anywhere.
    const Shell schema = sqlcipher(file, {"SELECT count(*) FROM sqlite_master WHERE sql LIKE "
                                          "'%UNOCASE%';"});
    QCOMPARE(schema.out, QStringLiteral("0"));
}

void TestDatabaseFiles::equalWithoutCase_data()
{
    // Each row is a WHERE clause and the names it must return out of the six that equalWithoutCase
    // inserts.
    QTest::addColumn<QString>("where");
    QTest::addColumn<QStringList>("names");
    const QStringList none;
    QTest::newRow("ascii") << "cltName = 'SAM'" << QStringList{"Sam"};
    QTest::newRow("accented upper") << "cltName = 'ÉMILE'" << QStringList{"Émile", "émile"};
    QTest::newRow("accented inside") << "cltName = 'JOSÉ'" << QStringList{"José"};
    QTest::newRow("qualified") << "C.cltName='éMILE'" << QStringList{"Émile", "émile"};
    // The Kelvin-sign name is a different word from every other name, so both the "not equal" and
    // the "negated" rows return it.
    QTest::newRow("not equal") << "cltName <> 'ÉMILE'"
                               << QStringList{"José", "Sam", "Zoë", "\u212Aate"};
    QTest::newRow("negated") << "NOT cltName = 'émile'"
                             << QStringList{"José", "Sam", "Zoë", "\u212Aate"};
    QTest::newRow("or") << "cltName = 'zoË' OR cltName = 'sam'" << QStringList{"Sam", "Zoë"};
    QTest::newRow("in brackets") << "(cltName = 'JOSÉ')" << QStringList{"José"};
    // The Kelvin sign U+212A lowercases to k under Unicode. This row expects no match, so the
    // comparison must not fold the Kelvin sign into the letter K.
    QTest::newRow("kelvin sign is not k") << "cltName = 'KATE'" << none;
    QTest::newRow("kelvin sign itself") << "cltName = '\u212AATE'" << QStringList{"\u212Aate"};
    // '*' is the program's LIKE wildcard, as the likeMatch rows in the dialect tests show, so 'é*'
    // matches the names starting with É or é.
    QTest::newRow("like") << "cltName LIKE 'é*'" << QStringList{"Émile", "émile"};
    // E without an accent is a different letter from É: ignoring case does not ignore accents.
    QTest::newRow("other letter") << "cltName = 'EMILE'" << none;
}

void TestDatabaseFiles::equalWithoutCase()
{
    QFETCH(QString, where);
    QFETCH(QStringList, names);
    data::Connection db;
    db.openFile(newFile(), Key);
    // The codes run from 1 to 6 in the order of the list. Both lists are sorted before they are
    // compared, so the order does not matter to the check.
    int code = 0;
    for (const char* name : {"Émile", "émile", "José", "Sam", "Zoë", "\u212Aate"})
        db.execute(QStringLiteral("INSERT INTO mstClient (cltCode,cltName) VALUES (%1,'%2')")
                       .arg(++code)
                       .arg(QString::fromUtf8(name)));
    QStringList found;
    // The alias C lets the "qualified" row refer to C.cltName.
    data::Recordset rs(QStringLiteral("SELECT cltName FROM mstClient AS C WHERE ") + where +
                           QStringLiteral(" ORDER BY cltCode"),
                       db);
    for (; !rs.eof(); rs.moveNext())
        found << rs.text(0);
    found.sort();
    names.sort();
    QCOMPARE(found, names);
}

void TestDatabaseFiles::nameLookUpUsesTheIndex_data()
{
    QTest::addColumn<QString>("sql");
    // Three equality lookups on cltName: one in ASCII, one with a non-ASCII letter inside the name
    // and one with a non-ASCII letter first.
    QTest::newRow("ascii") << "SELECT cltCode FROM mstClient WHERE cltName = 'Sam'";
    QTest::newRow("non-ascii") << "SELECT cltCode FROM mstClient WHERE cltName = 'José'";
    QTest::newRow("non-ascii first") << "SELECT cltCode FROM mstClient WHERE cltName = 'Émile'";
}

void TestDatabaseFiles::nameLookUpUsesTheIndex()
{
    QFETCH(QString, sql);
    const QString file = newFile();
    // The plan is asked of a raw sqlite3 handle for the statement that translateSql produces, so
    // it shows what SQLite does with the text the program would run.
    sqlite3* db = OpenRawFile(file);
    sqlite3_stmt* stmt = nullptr;
    const QByteArray plan = "EXPLAIN QUERY PLAN " + data::translateSql(sql).toUtf8();
    QCOMPARE(sqlite3_prepare_v2(db, plan.constData(), -1, &stmt, nullptr), SQLITE_OK);
    QStringList steps;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        steps << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3)));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    // The test passes only if a step names ixClientName; the joined plan is printed when it fails.
    QVERIFY2(steps.join(' ').contains(QStringLiteral("INDEX ixClientName")),
             qPrintable(steps.join(' ')));
}

void TestDatabaseFiles::firstVersionUpgradedWithEveryRow()
{
    // A version-0 file is opened by the program. The upgrade must keep every row, leave a backup
    // at version 0, and produce a file that the standard shell accepts.
    const QString file = m_dir->filePath(QStringLiteral("Korvane.MDB"));
    makeFirstVersionFile(file);
    const Shell old = sqlcipher(file, {"SELECT count(*) FROM mstClient;"});
    // The shell fails on the old schema's collation name, which shows that the file really is in
    // the first-version form.
    QVERIFY2(old.err.contains(QStringLiteral("UNOCASE")), qPrintable(old.err));

    data::Connection db;
    db.openFile(file, Key);
    // openedVersion reports the version the file had before the open upgraded it.
    QCOMPARE(db.openedVersion(), 0);
    QVERIFY(!db.upgradeBackup().isEmpty());
    // verify returning 0 shows the backup keeps the version the file had before the upgrade.
    QCOMPARE(data::Backup::verify(db.upgradeBackup(), Key), 0);
    const QStringList after = DumpAllRows(db);
    // 9 is the number of rows makeFirstVersionFile inserts.
    QCOMPARE(after.size(), 9);
    QVERIFY(
        after.contains(QStringLiteral("trnEnquiryStatus|3|2026-01-09|call|Pending|P||50|1200.5")));
    // Rowid 11 survives the upgrade, and 'closed' finds 'Closed', so the upgraded columns compare
    // without case.
    QCOMPARE(count(db, "SELECT rowid FROM trnEnquiryStatus WHERE enqStatus='closed'"), 11);
    // 'ÉMILE & CO' must find client 7, whose name was stored with a different case.
    QCOMPARE(count(db, "SELECT cltCode FROM mstClient WHERE cltName='ÉMILE & CO'"), 7);
    QCOMPARE(count(db, "SELECT enqCode FROM trnEnquiryRegister WHERE enqAmount > 1200"), 3);
    db.close();

    // The upgraded file reads in the standard shell and passes its check.
    const Shell s = sqlcipher(file, {"PRAGMA integrity_check;", "PRAGMA user_version;",
                                     "SELECT count(*) FROM trnEnquiryStatus;"});
    QCOMPARE(s.err, QString());
    // Expected output: "ok", a user_version equal to the current schema version, and the 2 status
    // rows.
    QCOMPARE(s.out, QStringLiteral("ok\n%1\n2").arg(data::Schema::Version));
}

void TestDatabaseFiles::upgradeFitsRowsToUniqueKeys()
{
    // A first-version file with two sales persons of one login name (in
    // other letter case) and two targets of one person and month: the
    // later login gets a number, the earlier target goes, and the notes
    // say both.
    const QString file = m_dir->filePath(QStringLiteral("Korvane.MDB"));
    makeFirstVersionFile(file);
    {
        // The rows go in through a raw handle, so the file keeps its first-version form until
        // openFile below upgrades it.
        sqlite3* raw = OpenRawFile(file);
        // Executive 3's login 'EMILE' equals executive 2's 'emile' when case is ignored. Executive
        // 4 takes 'emile2'. Target 2 has the same person and month as target 1, and target 3 is
        // for another month.
        for (const char* s : {"INSERT INTO mstExecutive (exeCode,exeName,exeUID,exeRole) VALUES "
                              "(3,'Second Emile','EMILE','U')",
                              "INSERT INTO mstExecutive (exeCode,exeName,exeUID,exeRole) VALUES "
                              "(4,'Third Emile','emile2','U')",
                              "INSERT INTO trnTarget VALUES (2,1,2,7000,2026)",
                              "INSERT INTO trnTarget VALUES (3,2,2,100,2026)"})
            QCOMPARE(sqlite3_exec(raw, s, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(raw);
    }
    data::Connection db;
    db.openFile(file, Key);
    const QStringList notes = db.upgradeNotes();
    // Two notes: one for the renamed login and one for the removed target.
    QCOMPARE(notes.size(), 2);
    QVERIFY2(notes[0].contains(QStringLiteral("\"EMILE\"")) &&
                 notes[0].contains(QStringLiteral("\"EMILE3\"")),
             qPrintable(notes[0]));
    // Target 1 is the earlier of the two clashing targets, so it is the one removed.
    QVERIFY2(notes[1].startsWith(QStringLiteral("Target 1 ")), qPrintable(notes[1]));
    data::Recordset rs("SELECT exeUID FROM mstExecutive ORDER BY exeCode", db);
    QStringList logins;
    for (; !rs.eof(); rs.moveNext())
        logins << rs.text(0);
    rs.close();
    // In exeCode order: 1 boss, 2 emile unchanged, 3 renamed to EMILE3, 4 emile2 left as it was.
    QCOMPARE(logins, (QStringList{"boss", "emile", "EMILE3", "emile2"}));
    QCOMPARE(count(db, "SELECT COUNT(*) FROM trnTarget"), 2);
    // 7000 belongs to target 2, the later of the clash, which is the one kept.
    QCOMPARE(count(db, "SELECT trTarget FROM trnTarget WHERE exeCode=2 AND trMonth=1"), 7000);
    // The copy made before keeps every row, as the first version had it.
    QCOMPARE(data::Backup::verify(db.upgradeBackup(), Key), 0);
    sqlite3* copy = OpenRawFile(db.upgradeBackup());
    const auto rows = [copy](const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(copy, sql, -1, &stmt, nullptr);
        // Gives -1 when no row comes back, so a failing query shows up as a mismatch.
        const int n = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : -1;
        sqlite3_finalize(stmt);
        return n;
    };
    const int executives =
        rows("SELECT count(*) FROM mstExecutive WHERE exeUID='EMILE' COLLATE BINARY");
    const int targets = rows("SELECT count(*) FROM trnTarget");
    sqlite3_close(copy);
    QCOMPARE(executives, 1);
    // The backup still has all three targets, the removed one included.
    QCOMPARE(targets, 3);
}

void TestDatabaseFiles::newerVersionRefusedUntouched()
{
    const QString file = newFile();
    {
        data::Connection db;
        db.openFile(file, Key);
        // Marks the file as one version newer than this program knows.
        db.executeNative(QStringLiteral("PRAGMA user_version = %1").arg(data::Schema::Version + 1));
    }
    // The hash is taken before the refused open, to prove that the open writes nothing to the
    // file.
    const QByteArray hash = BadFiles::hash(file);
    data::Connection db;
    try {
        db.openFile(file, Key);
        QFAIL("a newer file was opened");
    } catch (const data::DbError& e) {
        // The message names both the file's version and the newest version the program supports.
        QVERIFY2(
            e.description().contains(QStringLiteral("version %1").arg(data::Schema::Version + 1)),
            qPrintable(e.description()));
        QVERIFY(e.description().contains(QStringLiteral("version %1").arg(data::Schema::Version)));
    }
    QVERIFY(!db.isOpen());
    QCOMPARE(BadFiles::hash(file), hash);
    // No backup folder is made, since nothing was upgraded.
    QVERIFY(!QDir(data::Backup::folderFor(file)).exists());
}

void TestDatabaseFiles::upgradeByTool()
{
    const QString file = m_dir->filePath(QStringLiteral("Korvane.MDB"));
    makeFirstVersionFile(file);
    ToolRun r = RunTool({QStringLiteral("upgrade"), file});
    QCOMPARE(r.exit, 0);
    QVERIFY(
        r.out.contains(QStringLiteral("from schema version 1 to %1").arg(data::Schema::Version)));
    // A second run finds the file current and still exits with 0.
    r = RunTool({QStringLiteral("upgrade"), file});
    QCOMPARE(r.exit, 0);
    QVERIFY(r.out.contains(QStringLiteral("nothing to upgrade")));
}

void TestDatabaseFiles::backupWhileAnotherConnectionWrites()
{
    const QString file = newFile();
    {
        data::Connection db;
        db.openFile(file, Key);
        data::Transaction tx(db);
        // The 3000 clients make the copy take long enough for the writer's commits to fall inside
        // it.
        for (int i = 1; i <= 3000; ++i)
            db.execute(QStringLiteral("INSERT INTO mstClient (cltCode,cltName,cltAddress) VALUES "
                                      "(%1,'Client %1','%2')")
                           .arg(i)
                           .arg(QString(25, QChar('a' + i % 26))));
        tx.commit();
    }
    // Another connection saves pairs of rows, each pair in one transaction,
    // while the copy is made: the copy holds whole pairs only.
    std::atomic_bool stop{false};
    std::atomic_int saved{0};
    QString writerError;
    // The writer has its own connection. Each loop commits one trnTarget row and one rptTarget row
    // together, so a consistent copy has equal counts in the two tables. An exception may not
    // leave a std::thread without ending the program, so the writer keeps the error for the main
    // thread to check.
    std::thread writer([&] {
        try {
            data::Connection w;
            w.openFile(file, Key);
            // Runs until stop is set after the copy. trNo and trYear both take i, so every target
            // row is distinct.
            for (int i = 1; !stop; ++i) {
                data::Transaction tx(w);
                w.execute(
                    QStringLiteral("INSERT INTO trnTarget (trNo,exeCode,trMonth,trYear,trTarget) "
                                   "VALUES (%1,1,1,%1,1)")
                        .arg(i));
                w.execute(
                    QStringLiteral("INSERT INTO rptTarget (Month,ExeCode) VALUES (%1,1)").arg(i));
                tx.commit();
                ++saved;
            }
        } catch (const data::DbError& e) {
            writerError = e.description();
        }
    });
    const QString dest = m_dir->filePath(QStringLiteral("copy.MDB"));
    {
        data::Connection db;
        db.openFile(file, Key);
        // The copy starts once the writer is under way.
        for (int wait = 0; saved == 0 && wait < 5000; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        data::Backup::copy(db.handle(), dest, Key);
    }
    // Read before stop is set, so the count covers only the pairs saved by the time the copy
    // ended.
    const int savedDuringCopy = saved;
    stop = true;
    writer.join();
    QCOMPARE(writerError, QString());
    QCOMPARE(data::Backup::verify(dest, Key), data::Schema::Version);
    data::Connection copy;
    copy.openFile(dest, Key);
    QCOMPARE(count(copy, "SELECT COUNT(*) FROM mstClient"), 3000);
    QVERIFY(count(copy, "SELECT COUNT(*) FROM trnTarget") > 0);
    QVERIFY(savedDuringCopy > 0);
    // Equal counts show that no pair was split in the copy.
    QCOMPARE(count(copy, "SELECT COUNT(*) FROM trnTarget"),
             count(copy, "SELECT COUNT(*) FROM rptTarget"));
    // No file matching *.partial*, hidden files included, is left in the directory.
    QVERIFY(QDir(m_dir->path()).entryList({"*.partial*"}, QDir::Files | QDir::Hidden).isEmpty());
}

void TestDatabaseFiles::backupRefusesExistingName()
{
    const QString file = newFile();
    // The destination is a real database under the same key; copying onto it must throw and leave
    // its bytes as they were.
    const QString dest = newFile(QStringLiteral("other.MDB"));
    const QByteArray hash = BadFiles::hash(dest);
    data::Connection db;
    db.openFile(file, Key);
    QVERIFY_THROWS_EXCEPTION(data::DbError, data::Backup::copy(db.handle(), dest, Key));
    QCOMPARE(BadFiles::hash(dest), hash);
}

void TestDatabaseFiles::backupKilledLeavesNoFinalName()
{
    // A database large enough that a copy takes a while; the tool's copy is
    // killed at moments through it. Whatever is left under the final name
    // is a whole, verified copy.
    const QString file = newFile();
    {
        data::Connection db;
        db.openFile(file, Key);
        data::Transaction tx(db);
        for (int i = 1; i <= 20000; ++i)
            db.execute(QStringLiteral("INSERT INTO mstClient (cltCode,cltName,cltAddress,cltCity) "
                                      "VALUES (%1,'Client number %1','%2','Some city')")
                           .arg(i)
                           .arg(QString(30, QChar('a' + i % 26))));
        tx.commit();
    }
    // 12 runs by default and 60 when KORVANE_LONG_TESTS is set.
    const int runs = qEnvironmentVariableIsSet("KORVANE_LONG_TESTS") ? 60 : 12;
    int killed = 0;
    for (int run = 0; run < runs; ++run) {
        const QString dest = m_dir->filePath(QStringLiteral("kill%1.MDB").arg(run));
        QProcess p;
        p.start(QStringLiteral(KORVANE_BIN_DIR "/korvane-tool"),
                {QStringLiteral("backup"), file, dest});
        QVERIFY(p.waitForStarted());
        // The delays spread from 5 to 154 ms. (run × 37) % 150 gives 0, 37, 74, 111, 148, 35 and
        // so on, so the kills land at different points of the copy.
        QThread::msleep(5 + (run * 37) % 150);
        // A run that has already finished is not counted; the test needs at least one real kill.
        if (p.state() == QProcess::Running) {
            p.kill();
            ++killed;
        }
        p.waitForFinished();
        // A killed run may leave nothing under the final name, but any file that is there must
        // verify at the current version.
        if (QFileInfo::exists(dest))
            QCOMPARE(data::Backup::verify(dest, Key), data::Schema::Version);
    }
    QVERIFY2(killed > 0, "no copy was interrupted");
    // After all the kills, the source file still verifies.
    QCOMPARE(data::Backup::verify(file, Key), data::Schema::Version);
}

void TestDatabaseFiles::dailyCopiesKeepSeven()
{
    const QString file = newFile();
    QDateTime now(QDate(2026, 12, 1), QTime(9, 0));
    // A file with no daily copies yet is due.
    QVERIFY(data::Backup::dailyDue(file, now));
    QStringList written;
    for (int day = 0; day < 9; ++day) {
        const QDateTime at = now.addDays(day);
        QVERIFY(data::Backup::dailyDue(file, at));
        written << data::Backup::writeDaily(file, Key, at);
        // The next check comes 23 hours after a copy, before the following day's 9:00 copy time,
        // and must find the file not due.
        QVERIFY(!data::Backup::dailyDue(file, at.addSecs(23 * 3600)));
    }
    const QStringList kept = data::Backup::dailyCopies(file);
    // Nine copies were written and seven kept, newest first. The first kept is day 8 and the last
    // is written[2], day 2, so days 0 and 1 were removed.
    QCOMPARE(kept.size(), 7);
    QCOMPARE(kept.first(), written.last());
    QCOMPARE(kept.last(), written[2]);
    for (const QString& copy : kept)
        QCOMPARE(data::Backup::verify(copy, Key), data::Schema::Version);
}

void TestDatabaseFiles::dailyInBackground()
{
    const QString file = newFile();
    // start runs the daily copy away from the calling thread, wait blocks until it ends, and
    // result gives the path of the copy it wrote.
    data::Backup::DailyInBackground daily;
    daily.start(file, Key);
    daily.wait();
    QCOMPARE(data::Backup::dailyCopies(file).size(), 1);
    QCOMPARE(daily.result(), data::Backup::dailyCopies(file).first());
    // Not due again the same day.
    data::Backup::DailyInBackground again;
    again.start(file, Key);
    again.wait();
    QCOMPARE(data::Backup::dailyCopies(file).size(), 1);
}

void TestDatabaseFiles::restoreGoodCopy()
{
    const QString file = newFile();
    const QString copy = m_dir->filePath(QStringLiteral("copy.MDB"));
    // The copy is taken before a client row is added, so after the restore mstClient must be empty
    // again.
    data::Backup::copyFile(file, copy, Key);
    {
        data::Connection db;
        db.openFile(file, Key);
        db.execute("INSERT INTO mstClient (cltCode,cltName) VALUES (1,'Written after the copy')");
    }
    const QString replaced =
        data::Backup::restore(copy, file, Key, QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
    QVERIFY(replaced.endsWith(QStringLiteral(".replaced-20261212-100000")));
    data::Connection db;
    db.openFile(file, Key);
    QCOMPARE(count(db, "SELECT COUNT(*) FROM mstClient"), 0);
    // The replaced file, which holds the row written after the copy, is kept and verifies, and the
    // copy stays where it was.
    QVERIFY(QFile::exists(replaced));
    QCOMPARE(data::Backup::verify(replaced, Key), data::Schema::Version);
    QVERIFY(QFile::exists(copy));
}

void TestDatabaseFiles::restoreRefusesBadCopies_data()
{
    QTest::addColumn<QString>("damage");
    // Each row names one way the copy is bad, applied in restoreRefusesBadCopies.
    QTest::newRow("truncated") << "truncate";
    QTest::newRow("damaged page") << "flip";
    QTest::newRow("other key") << "key";
    QTest::newRow("not a database") << "text";
    QTest::newRow("missing") << "missing";
}

void TestDatabaseFiles::restoreRefusesBadCopies()
{
    QFETCH(QString, damage);
    const QString file = newFile();
    const QString copy = m_dir->filePath(QStringLiteral("copy.MDB"));
    // "key" makes a valid database under another key and "missing" leaves no file at all. The
    // other rows damage a good copy.
    if (damage == QLatin1String("key")) {
        data::Connection other;
        other.createFile(copy, QStringLiteral("another key"));
    } else if (damage != QLatin1String("missing")) {
        data::Backup::copyFile(file, copy, Key);
        QFile f(copy);
        QVERIFY(f.open(QIODevice::ReadWrite));
        if (damage == QLatin1String("truncate")) {
            // Cuts the copy to half its length.
            f.resize(f.size() / 2);
        } else if (damage == QLatin1String("flip")) {
            // Overwrites 64 bytes starting 700 bytes before the end with one fixed byte.
            f.seek(f.size() - 700);
            f.write(QByteArray(64, '\x5a'));
        } else {
            // Replaces the whole content with plain text.
            f.resize(0);
            f.write("name,phone\nnot a database\n");
        }
    }
    const QByteArray hash = BadFiles::hash(file);
    try {
        // Each bad copy must be refused with an error that names the copy, before the current file
        // is touched: the hash is unchanged and no .replaced- file is left.
        data::Backup::restore(copy, file, Key, QDateTime::currentDateTime());
        QFAIL("a bad copy was restored");
    } catch (const data::DbError& e) {
        QVERIFY2(e.description().contains(copy), qPrintable(e.description()));
    }
    QCOMPARE(BadFiles::hash(file), hash);
    QCOMPARE(QDir(m_dir->path()).entryList({"*.replaced-*"}, QDir::Files).size(), 0);
}

void TestDatabaseFiles::restoreRefusedWhileOpen()
{
    const QString file = newFile();
    const QString copy = m_dir->filePath(QStringLiteral("copy.MDB"));
    data::Backup::copyFile(file, copy, Key);
    const QByteArray hash = BadFiles::hash(file);
    {
        data::Connection open;
        open.openFile(file, Key);
        // The tool is run while this process holds the file open; it must refuse with that message
        // and leave the bytes unchanged.
        const ToolRun r = RunTool({QStringLiteral("restore"), copy, file});
        QVERIFY(r.exit != 0);
        QVERIFY(r.err.contains(QStringLiteral("is open in a Korvane program")));
        QCOMPARE(BadFiles::hash(file), hash);
    }
    // Closed: the restore goes through, by the tool.
    QCOMPARE(RunTool({QStringLiteral("restore"), copy, file}).exit, 0);
    QCOMPARE(data::Backup::verify(file, Key), data::Schema::Version);
}

QTEST_GUILESS_MAIN(TestDatabaseFiles)
#include "tst_database_files.moc"
