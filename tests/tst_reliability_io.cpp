// Injected I/O errors: a file layer under the database makes the Nth read,
// write or sync fail, for every N through an operation (a save of an
// enquiry, a follow-up, a backup, an upgrade). Each run ends in a clear
// error or in success; afterwards the file passes its integrity check and
// holds exactly the data from before the operation or from after it.
#include "DatabaseFiles.h"
#include "app/ModAdmin.h"
#include "data/Backup.h"
#include "data/Connection.h"
#include "data/DbError.h"
#include "data/Recordset.h"
#include "data/Schema.h"
#include "data/SqlDialect.h"
#include "screens/enquiry/EnquirySave.h"
#include "screens/enquiry/FollowUpSave.h"

#include <QDir>
#include <QFile>
#include <QtTest>
#include <atomic>
#include <cstring>
#include <functional>
#include <sqlite3.h>

namespace {

// Passed to every create, open, copy and verify call below, so every database file in the test
// uses this one key.
const QString Key = QStringLiteral("tessiravolm208");

// ---- The failing file layer -------------------------------------------

sqlite3_vfs* g_real = nullptr;
std::atomic_int g_countdown{0}; // 0: off; N: the Nth read, write or sync fails
std::atomic_bool g_fired{false};
// A full disk: every write from the g_fullFrom-th on fails (0: off).
std::atomic_int g_fullFrom{0};
// Writes seen by the full-disk check in the current run; each pass of the loop sets it back to
// zero before the operation runs.
std::atomic_int g_writes{0};

// Counts each write and fails it once the count reaches g_fullFrom, and keeps failing every later
// write because the count only grows: with g_fullFrom at 3, writes 1 and 2 pass, and writes 3, 4
// and onward fail.
bool diskFull()
{
    if (g_fullFrom > 0 && ++g_writes >= g_fullFrom) {
        g_fired = true;
        return true;
    }
    return false;
}

// Reads, writes and syncs all draw on one countdown, and only the call that takes it from 1 to 0
// fails: with 3, the first two calls pass, the third fails, and later calls pass because the
// countdown stays at 0.
bool fire()
{
    int n = g_countdown.load();
    while (n > 0) {
        // On failure compare_exchange_weak reloads n, so a racing caller or a spurious failure
        // just retries with the fresh value and each call uses up exactly one step.
        if (g_countdown.compare_exchange_weak(n, n - 1)) {
            if (n == 1) {
                g_fired = true;
                return true;
            }
            return false;
        }
    }
    return false;
}

// The base member comes first so the sqlite3_file pointer SQLite passes in can be cast to
// FaultFile; the wrapped file's storage lies right after this struct in the same buffer.
struct FaultFile {
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* real(sqlite3_file* f)
{
    return reinterpret_cast<FaultFile*>(f)->real;
}

int fClose(sqlite3_file* f)
{
    return real(f)->pMethods->xClose(real(f));
}
int fRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 at)
{
    return fire() ? SQLITE_IOERR_READ : real(f)->pMethods->xRead(real(f), buf, n, at);
}
int fWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at)
{
    // The full-disk check runs first and counts every write; in full-disk mode the countdown is 0,
    // so fire() lets the write through to the real file.
    if (diskFull())
        return SQLITE_FULL;
    return fire() ? SQLITE_IOERR_WRITE : real(f)->pMethods->xWrite(real(f), buf, n, at);
}
// Truncate, size, locking, file control, sector size and device queries pass straight to the
// wrapped file and are never failed.
int fTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    return real(f)->pMethods->xTruncate(real(f), size);
}
int fSync(sqlite3_file* f, int flags)
{
    return fire() ? SQLITE_IOERR_FSYNC : real(f)->pMethods->xSync(real(f), flags);
}
int fFileSize(sqlite3_file* f, sqlite3_int64* size)
{
    return real(f)->pMethods->xFileSize(real(f), size);
}
int fLock(sqlite3_file* f, int l)
{
    return real(f)->pMethods->xLock(real(f), l);
}
int fUnlock(sqlite3_file* f, int l)
{
    return real(f)->pMethods->xUnlock(real(f), l);
}
int fCheckReserved(sqlite3_file* f, int* out)
{
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int fFileControl(sqlite3_file* f, int op, void* arg)
{
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int fSectorSize(sqlite3_file* f)
{
    return real(f)->pMethods->xSectorSize(real(f));
}
int fDevice(sqlite3_file* f)
{
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}

// Version 1 of the method table, so SQLite does not call the later slots and they stay null.
const sqlite3_io_methods FaultMethods = {
    1,       fClose,  fRead,          fWrite,       fTruncate,   fSync,   fFileSize,
    fLock,   fUnlock, fCheckReserved, fFileControl, fSectorSize, fDevice, nullptr,
    nullptr, nullptr, nullptr,        nullptr,      nullptr};

int vOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags)
{
    // The wrapped file lives just past the FaultFile header, in the space reserved by szOsFile in
    // installFaultLayer.
    auto* ff = reinterpret_cast<FaultFile*>(f);
    ff->real = reinterpret_cast<sqlite3_file*>(ff + 1);
    // Left null until the real open succeeds, so SQLite does not call close on a file that never
    // opened.
    ff->base.pMethods = nullptr;
    const int rc = g_real->xOpen(g_real, name, ff->real, flags, outFlags);
    // Wrap only when the real open installed methods; on a failed open rc is passed back
    // unchanged.
    if (ff->real->pMethods)
        ff->base.pMethods = &FaultMethods;
    return rc;
}
// The rest of the file-system calls forward to the default layer unchanged.
int vDelete(sqlite3_vfs*, const char* name, int sync)
{
    return g_real->xDelete(g_real, name, sync);
}
int vAccess(sqlite3_vfs*, const char* name, int flags, int* out)
{
    return g_real->xAccess(g_real, name, flags, out);
}
int vFullPath(sqlite3_vfs*, const char* name, int n, char* out)
{
    return g_real->xFullPathname(g_real, name, n, out);
}
int vRandom(sqlite3_vfs*, int n, char* out)
{
    return g_real->xRandomness(g_real, n, out);
}
int vSleep(sqlite3_vfs*, int us)
{
    return g_real->xSleep(g_real, us);
}
int vTime(sqlite3_vfs*, double* out)
{
    return g_real->xCurrentTime(g_real, out);
}
int vLastError(sqlite3_vfs*, int n, char* out)
{
    return g_real->xGetLastError(g_real, n, out);
}

// Wraps the default file system and registers the wrapper as the new default (second argument 1),
// so every connection opened later goes through it without naming it. A second call returns at
// once because g_real is already set.
void installFaultLayer()
{
    // Static because SQLite keeps the pointer for as long as the layer stays registered.
    static sqlite3_vfs vfs;
    if (g_real)
        return;
    g_real = sqlite3_vfs_find(nullptr);
    std::memset(&vfs, 0, sizeof vfs);
    vfs.iVersion = 1;
    // SQLite allocates this many bytes per open file: room for the wrapper plus the real file
    // placed behind it.
    vfs.szOsFile = int(sizeof(FaultFile)) + g_real->szOsFile;
    vfs.mxPathname = g_real->mxPathname;
    vfs.zName = "korvane-faults";
    vfs.xOpen = vOpen;
    vfs.xDelete = vDelete;
    vfs.xAccess = vAccess;
    vfs.xFullPathname = vFullPath;
    vfs.xRandomness = vRandom;
    vfs.xSleep = vSleep;
    vfs.xCurrentTime = vTime;
    vfs.xGetLastError = vLastError;
    sqlite3_vfs_register(&vfs, 1);
}

// ---- Checks -------------------------------------------------------------

void makeFirstVersionFile(const QString& path)
{
    // One executive and 60 clients in the first-version layout, so opening this file with the
    // current code must upgrade it.
    QStringList rows{"INSERT INTO mstExecutive VALUES (1,'Office Admin','Manager','boss','secret',"
                     "'Sales','A')"};
    for (int i = 1; i <= 60; ++i)
        rows << QStringLiteral("INSERT INTO mstClient VALUES (%1,'Client %1','','','Road','City')")
                    .arg(i);
    const QString error = WriteFirstVersionFile(path, rows);
    // An empty string from WriteFirstVersionFile means the file was written.
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

} // namespace

class TestReliabilityIo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void everyFailureLeavesBeforeOrAfter_data();
    void everyFailureLeavesBeforeOrAfter();

private:
    QTemporaryDir m_dir;
};

// Installing the layer before anything opens a file routes every connection in the test through
// it; with both counters at 0 nothing fails.
void TestReliabilityIo::initTestCase()
{
    installFaultLayer();
    QVERIFY(m_dir.isValid());
}

void TestReliabilityIo::everyFailureLeavesBeforeOrAfter_data()
{
    // Eight rows: each of the four operations, once with a single I/O error and once with a full
    // disk.
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("full");
    for (const char* op : {"enquiry", "follow-up", "backup", "upgrade"}) {
        QTest::addRow("%s, I/O error", op) << op << false;
        QTest::addRow("%s, full disk", op) << op << true;
    }
}

void TestReliabilityIo::everyFailureLeavesBeforeOrAfter()
{
    QFETCH(QString, operation);
    QFETCH(bool, full);
    // A distinct name per row keeps each row's files apart in the shared temporary folder.
    const QString name = operation + (full ? QStringLiteral("-full") : QString());
    const QString original = m_dir.filePath(name + QStringLiteral("-original.MDB"));
    // The upgrade starts from a first-version file; the other operations start from the current
    // schema with one client, one enquiry and its status.
    if (operation == QLatin1String("upgrade")) {
        makeFirstVersionFile(original);
    } else {
        data::Connection db;
        db.createFile(original, Key);
        db.execute("INSERT INTO mstExecutive (exeCode,exeName,exeUID,exePassword,exeRole) VALUES "
                   "(1,'Office Admin','boss','secret','A')");
        db.execute("INSERT INTO mstClient (cltCode,cltName) VALUES (1,'Client one')");
        db.execute("INSERT INTO trnEnquiryRegister (enqCode,enqDate,enqExeCode,enqCltCode) VALUES "
                   "(1,'2026-12-01',1,1)");
        db.execute("INSERT INTO trnEnquiryStatus (enqCode,enqFollDate,enqStatus,enqKey,"
                   "enqPercentage,enqAmount) VALUES (1,'2026-12-05','Pending','F',40,900)");
    }

    const QString work = m_dir.filePath(name + QStringLiteral(".MDB"));
    const QString copy = m_dir.filePath(name + QStringLiteral("-copy.MDB"));
    // Restores the working file to the original before each run; the shared connection is closed
    // first so no handle stays open on the files being removed, and the journal is removed so a
    // leftover rollback is not replayed into the fresh copy.
    const auto reset = [&] {
        modAdmin::DbConnection.close();
        QFile::remove(work);
        QFile::remove(work + QStringLiteral("-journal"));
        QFile::remove(copy);
        QDir(data::Backup::folderFor(work)).removeRecursively();
        QVERIFY(QFile::copy(original, work));
    };
    // For the upgrade, opening the first-version file is the whole operation; the others open the
    // file only if it is not already open.
    const std::function<void()> run = [&] {
        if (operation == QLatin1String("upgrade")) {
            modAdmin::DbConnection.openFile(work, Key);
            return;
        }
        // The loop opens the file before arming a fault, so that open's I/O is not counted and the
        // faults fall inside the save itself.
        if (!modAdmin::DbConnection.isOpen())
            modAdmin::DbConnection.openFile(work, Key);
        if (operation == QLatin1String("enquiry")) {
            EnquiryInput in;
            in.enquiryDate = QDate(2026, 12, 10);
            in.type = QStringLiteral("Cold");
            in.service = QStringLiteral("Audit");
            in.segment = QStringLiteral("Retail");
            in.exeCode = 1;
            in.cltCode = 1;
            in.followDate = QDate(2026, 12, 15);
            in.percentage = QStringLiteral("50");
            in.amount = QStringLiteral("1000");
            SaveEnquiryRecord(in);
        } else if (operation == QLatin1String("follow-up")) {
            SaveFollowUp({QStringLiteral("1"), QDate(2026, 12, 20), QStringLiteral("Closed"),
                          QString(), QStringLiteral("100"), QStringLiteral("950")});
        } else {
            // The backup copies from the live handle into a separate file, leaving the working
            // file's rows unchanged.
            data::Backup::copy(modAdmin::DbConnection.handle(), copy, Key);
        }
    };
    // What the file holds, read afresh; a file left at the first version
    // is upgraded here. An error reading it is returned as the contents.
    const auto contents = [&] {
        // The shared connection is closed so the check reads what is on disk through a fresh
        // connection rather than through cached pages.
        modAdmin::DbConnection.close();
        try {
            data::Connection db;
            db.openFile(work, Key);
            const QString check = db.integrityCheck();
            if (check != QLatin1String("ok"))
                return QStringList{QStringLiteral("integrity: ") + check};
            return DumpAllRows(db);
        } catch (const data::DbError& e) {
            return QStringList{QStringLiteral("cannot read: ") + e.description()};
        }
    };

    // Before and after, without failures.
    reset();
    const QStringList before = contents();
    reset();
    run();
    const QStringList after = contents();
    // Only the two saves must change the rows: a backup writes another file, and contents()
    // upgrades a first-version file itself, so for an upgrade before equals after.
    QVERIFY(before != after || operation == QLatin1String("backup") ||
            operation == QLatin1String("upgrade"));

    // Every write from the Nth on failing is much like the Nth failing: the
    // short run takes every fifth N for the full disk.
    const int step = full && !qEnvironmentVariableIsSet("KORVANE_LONG_TESTS") ? 5 : 1;
    // Counts runs where an injected fault came back as an error.
    int failures = 0;
    // Pass n fails the nth I/O (or every write from the nth on); the loop stops at the first n the
    // operation never reaches.
    for (int n = 1;; n += step) {
        reset();
        if (operation != QLatin1String("upgrade"))
            modAdmin::DbConnection.openFile(work, Key);
        g_fired = false;
        g_writes = 0;
        (full ? g_fullFrom : g_countdown) = n;
        bool failed = false;
        QString message;
        try {
            run();
        } catch (const data::DbError& e) {
            failed = true;
            message = e.description();
        }
        const bool fired = g_fired;
        // Both modes are turned off before contents(), so the check afterwards reads without
        // injected faults.
        g_countdown = 0;
        g_fullFrom = 0;
        // The fault never fired, so this run was a normal run and must not report an error.
        if (!fired) {
            QVERIFY2(!failed, qPrintable(message));
            break; // the operation needs fewer than n reads, writes and syncs
        }
        if (failed) {
            ++failures;
            QVERIFY2(!message.trimmed().isEmpty(), "an error without a message");
            if (full)
                QVERIFY2(message.contains(QStringLiteral("full")), qPrintable(message));
        }
        // A failure reported leaves the data as before or as after; an
        // operation that reported success must have done its work.
        const QStringList now = contents();
        // A reported error may leave either state; a run that claimed success despite a fault must
        // hold the after state.
        QVERIFY2(failed ? (now == before || now == after) : now == after,
                 qPrintable(QStringLiteral("failure %1 of %2 left other data: %3")
                                .arg(n)
                                .arg(operation, message)));
        // A backup that reported success needs a copy, and any copy left must verify at the
        // current schema version.
        if (operation == QLatin1String("backup")) {
            QVERIFY2(failed || QFileInfo::exists(copy), "a backup reported done left no copy");
            if (QFileInfo::exists(copy))
                QCOMPARE(data::Backup::verify(copy, Key), data::Schema::Version);
        }
        // Guards against an operation whose I/O never ends, which would keep the loop going
        // forever.
        QVERIFY2(n < 5000, "the operation did not finish");
    }
    // At least one injected fault must have reached the caller as an error.
    QVERIFY(failures > 0);
    // Closed so no handle stays open on files in the temporary folder when it is removed.
    modAdmin::DbConnection.close();
}

QTEST_GUILESS_MAIN(TestReliabilityIo)
#include "tst_reliability_io.moc"
