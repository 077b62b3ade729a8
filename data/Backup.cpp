/*
 * Makes, checks and restores copies of a keyed SQLite database file. copy streams an open
 * connection into a hidden partial file through the online backup API, closes it, reopens it with
 * verify, and only then renames it to its final name. restore, writeDaily and copyFile all go
 * through copy, so every file they leave under a final name has passed verify. Daily copies carry
 * a time stamp in their names, which dailyCopies, dailyDue and writeDaily read to order, schedule
 * and prune them. DailyInBackground runs writeDaily on its own thread and shares a cancel flag and
 * a mutex-guarded result with it.
 */
#include "data/Backup.h"

#include "data/Connection.h"
#include "data/DbError.h"
#include "data/Schema.h"
#include "data/SqlDialect.h"
#include "data/UseLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <chrono>
#include <sqlite3.h>
#include <thread>

namespace data::Backup {

namespace {

// Every daily copy's name is this prefix, a stamp in StampFormat and ".MDB"; dailyCopies and
// dailyDue cut the stamp out by these two lengths.
const QString DailyPrefix = QStringLiteral("Korvane-");
// Each field is zero-padded to a fixed width, largest unit first, so sorting the names as text
// sorts them by time.
const QString StampFormat = QStringLiteral("yyyy-MM-dd-HHmmss");

// Collation callback: the lengths are byte counts of the two UTF-8 texts, passed unchanged to
// compareNoCase, whose sign gives the order.
int collate(void*, int na, const void* a, int nb, const void* b)
{
    return compareNoCase(static_cast<const char*>(a), na, static_cast<const char*>(b), nb);
}

// A raw handle on a file, keyed, with the comparison that files of the
// first version name in their schema. Closed on destruction.
class Handle {
public:
    // Opens path with the given flags; an empty key leaves the file unkeyed. UNOCASE is registered
    // before any statement runs, so a schema that names that collation can be read and checked.
    Handle(const QString& path, const QString& key, int flags)
    {
        // NOMUTEX: each Handle is used only by the thread that made it.
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db,
                                       flags | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK)
            fail(path, rc);
        const QByteArray k = key.toUtf8();
        if (!k.isEmpty())
            sqlite3_key(m_db, k.constData(), int(k.size()));
        sqlite3_create_collation_v2(m_db, "UNOCASE", SQLITE_UTF8, nullptr, collate, nullptr);
        // Waits up to five seconds on a lock held by another connection before a step reports
        // busy.
        sqlite3_busy_timeout(m_db, 5000);
    }
    ~Handle() { sqlite3_close_v2(m_db); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    sqlite3* get() const { return m_db; }

    // The rows of a one-column query; throws on an error.
    QStringList column(const char* sql, const QString& path) const
    {
        sqlite3_stmt* stmt = nullptr;
        QStringList out;
        // If preparing fails, rc keeps that error and the loop is skipped. A query that ends
        // normally leaves rc at SQLITE_DONE, so any other value, from prepare or from a step,
        // throws. An empty result gives an empty list, and a NULL value becomes an empty string.
        int rc = sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr);
        if (rc == SQLITE_OK)
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
                out << QString::fromUtf8(
                    reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE)
            fail(path, rc);
        return out;
    }

    // A wrong key looks to the engine like a file that is not a database or is corrupt, so those
    // two codes get one text covering all three causes. Otherwise the handle's message is used, or
    // the code's generic text when there is no handle.
    [[noreturn]] void fail(const QString& path, int rc) const
    {
        const QString why = (rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT)
                                ? QStringLiteral("it is damaged, or not a Korvane database, or "
                                                 "its database password is wrong")
                                : (m_db ? QString::fromUtf8(sqlite3_errmsg(m_db))
                                        : QString::fromUtf8(sqlite3_errstr(rc)));
        throw DbError(QStringLiteral("The database copy '%1' cannot be used: %2.").arg(path, why),
                      rc);
    }

private:
    sqlite3* m_db = nullptr;
};

// The hidden name a copy is written under, in the destination's own folder so the final rename
// stays on one file system: "/b/c.MDB" gives "/b/.c.MDB.partial".
QString partialName(const QString& dest)
{
    const QFileInfo info(dest);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() +
           QStringLiteral(".partial");
}

// Removes a file and the rollback journal the engine keeps beside it as "<name>-journal"; either
// may be missing.
void removeWithJournal(const QString& path)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

} // namespace

int verify(const QString& path, const QString& key)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        throw DbError(QStringLiteral("Could not find file '%1'.").arg(path));
    // Read-only, so a missing or damaged file is never created or changed here.
    const Handle h(path, key, SQLITE_OPEN_READONLY);
    // The key takes effect on the first read: a wrong key fails here.
    const QStringList tables = h.column("SELECT name FROM sqlite_master WHERE type='table'", path);
    QStringList missing;
    for (const QString& table : Connection::requiredTables())
        if (!tables.contains(table, Qt::CaseInsensitive))
            missing << table;
    if (!missing.isEmpty())
        throw DbError(QStringLiteral("The database copy '%1' is not a Korvane database: the "
                                     "table(s) %2 are missing.")
                          .arg(path, missing.join(QStringLiteral(", "))));
    // The check looks up every index entry in its table: with the pages
    // kept decrypted in a larger cache it takes about two thirds the time.
    sqlite3_exec(h.get(), "PRAGMA cache_size = -65536", nullptr, nullptr, nullptr);
    // A sound file yields the single row "ok"; otherwise there is one row per problem, and the
    // first five go into the message.
    const QStringList check = h.column("PRAGMA integrity_check", path);
    if (check != QStringList{QStringLiteral("ok")})
        throw DbError(QStringLiteral("The database copy '%1' is damaged: %2")
                          .arg(path, check.mid(0, 5).join(QStringLiteral("; "))));
    const QStringList version = h.column("PRAGMA user_version", path);
    return version.isEmpty() ? 0 : version.first().toInt();
}

// Refuses an existing dest, so nothing is overwritten. A failed or cancelled copy removes the
// partial file and its journal and rethrows; on success the partial file becomes dest.
void copy(sqlite3* source, const QString& dest, const QString& key, const std::atomic_bool* cancel)
{
    if (QFileInfo::exists(dest))
        throw DbError(
            QStringLiteral("The file '%1' already exists; it is not overwritten.").arg(dest));
    const QString partial = partialName(dest);
    // Clears a partial file left by an earlier interrupted copy, so the copy starts on an empty
    // file.
    removeWithJournal(partial);
    try {
        {
            // In its own scope so the output handle is closed before verify opens the file afresh
            // and before the rename.
            const Handle out(partial, key, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
            sqlite3_backup* b = sqlite3_backup_init(out.get(), "main", source, "main");
            if (!b)
                throw DbError(QStringLiteral("The copy '%1' cannot be written: %2.")
                                  .arg(dest, QString::fromUtf8(sqlite3_errmsg(out.get()))),
                              sqlite3_extended_errcode(out.get()));
            // In steps, so that the program's own saves get in between; a
            // save by another connection makes the engine start over.
            int rc = SQLITE_OK;
            // Continues while the engine reports progress or a lock; DONE or any error ends the
            // loop. Each step copies 1024 pages; after a busy or locked step it sleeps 5 ms and
            // retries. The cancel flag is read before each step.
            while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
                if (cancel && cancel->load()) {
                    rc = SQLITE_INTERRUPT;
                    break;
                }
                rc = sqlite3_backup_step(b, 1024);
                if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            // Frees the backup object on every path, before any throw below.
            sqlite3_backup_finish(b);
            if (rc == SQLITE_INTERRUPT)
                throw DbError(QStringLiteral("The copy '%1' was stopped.").arg(dest), rc);
            if (rc != SQLITE_DONE) {
                const int code = sqlite3_extended_errcode(out.get());
                // The low byte of an extended code is its primary code, so every variant of
                // SQLITE_FULL reads as a full disk.
                const QString why = (code & 0xff) == SQLITE_FULL
                                        ? QStringLiteral("the disk is full")
                                        : QString::fromUtf8(sqlite3_errstr(rc));
                throw DbError(QStringLiteral("The copy '%1' cannot be written: %2.").arg(dest, why),
                              rc);
            }
        }
        // The copy is given its name only once it reads back with the same key and passes the
        // integrity check.
        verify(partial, key);
        if (!QFile::rename(partial, dest))
            throw DbError(QStringLiteral("The copy '%1' cannot be given its name.").arg(dest));
    } catch (...) {
        // Any failure, including verify or the rename, leaves no partial file behind.
        removeWithJournal(partial);
        throw;
    }
}

void copyFile(const QString& source, const QString& dest, const QString& key)
{
    // Verifies the source first, so a damaged source fails naming the source rather than the copy.
    verify(source, key);
    const Handle in(source, key, SQLITE_OPEN_READONLY);
    copy(in.get(), dest, key);
}

// Adds -2, -3 ... before the suffix until neither the name nor its partial name is taken:
// "/b/c.MDB", when present, gives "/b/c-2.MDB"; completeBaseName keeps earlier dots, so "a.b.MDB"
// becomes "a.b-2.MDB".
QString freeName(const QString& wanted)
{
    const QFileInfo info(wanted);
    QString name = wanted;
    for (int n = 2; QFileInfo::exists(name) || QFileInfo::exists(partialName(name)); ++n)
        name = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() +
               QStringLiteral("-%1.").arg(n) + info.suffix();
    return name;
}

QString folderFor(const QString& databasePath)
{
    // "/d/db.MDB" gives "/d/backups".
    return QFileInfo(databasePath).absolutePath() + QStringLiteral("/backups");
}

QStringList dailyCopies(const QString& databasePath)
{
    const QDir dir(folderFor(databasePath));
    QStringList out;
    // Names sort by their stamp: newest first.
    const QStringList names = dir.entryList({DailyPrefix + QStringLiteral("*.MDB")}, QDir::Files,
                                            QDir::Name | QDir::Reversed);
    for (const QString& name : names) {
        const QString stamp = name.mid(DailyPrefix.size(), StampFormat.size());
        // Only names whose stamp parses count, so other files matching the pattern are neither
        // listed nor pruned by writeDaily.
        if (QDateTime::fromString(stamp, StampFormat).isValid())
            out << dir.filePath(name);
    }
    return out;
}

// Only the newest copy matters: one made 23 hours before now is not due; one made 24 hours or more
// before is.
bool dailyDue(const QString& databasePath, const QDateTime& now)
{
    const QStringList copies = dailyCopies(databasePath);
    if (copies.isEmpty())
        return true;
    const QString name = QFileInfo(copies.first()).fileName();
    const QDateTime made =
        QDateTime::fromString(name.mid(DailyPrefix.size(), StampFormat.size()), StampFormat);
    // A copy stamped in the future (the clock was put back) counts as old.
    return made > now || made.secsTo(now) >= 24 * 60 * 60;
}

// Makes the folder, clears stale partial files, copies through a fresh Connection into a name
// stamped with now, then prunes; pruning happens only after a successful copy.
QString writeDaily(const QString& databasePath, const QString& key, const QDateTime& now, int keep,
                   const std::atomic_bool* cancel)
{
    const QString folder = folderFor(databasePath);
    if (!QDir().mkpath(folder))
        throw DbError(QStringLiteral("The backup folder '%1' cannot be made.").arg(folder));
    // Leftovers of copies interrupted long ago (not one being written now).
    const QDir dir(folder);
    for (const QFileInfo& f :
         dir.entryInfoList({QStringLiteral(".*.partial"), QStringLiteral(".*.partial-journal")},
                           QDir::Files | QDir::Hidden))
        if (f.lastModified().secsTo(QDateTime::currentDateTime()) > 60 * 60)
            QFile::remove(f.absoluteFilePath());

    const QString dest =
        dir.filePath(DailyPrefix + now.toString(StampFormat) + QStringLiteral(".MDB"));
    {
        Connection db;
        db.openFile(databasePath, key);
        copy(db.handle(), dest, key, cancel);
    }
    const QStringList copies = dailyCopies(databasePath);
    // The list is newest first, so everything from index keep on is removed: with keep 7 and 9
    // copies, indices 7 and 8 go. The copy just written is first and survives any keep of 1 or
    // more.
    for (qsizetype i = keep; i < copies.size(); ++i)
        QFile::remove(copies[i]);
    return dest;
}

// Order: verify and version check, exclusive use lock, roll back any interrupted save, copy to a
// hidden ".restoring" file, put the old file aside, rename the new one in. Returns the put-aside
// name, or an empty string when no database existed.
QString restore(const QString& backup, const QString& databasePath, const QString& key,
                const QDateTime& now)
{
    const int version = verify(backup, key);
    if (version > Schema::Version)
        throw DbError(QStringLiteral("The backup '%1' has schema version %2; this program reads "
                                     "version %3 and older. Nothing was restored.")
                          .arg(backup)
                          .arg(version)
                          .arg(Schema::Version));
    // Held until restore returns, covering both renames.
    UseLock lock;
    if (!lock.exclusive(databasePath))
        throw DbError(QStringLiteral("The database '%1' is open in a Korvane program. Close every "
                                     "Korvane program and try again; nothing was restored.")
                          .arg(databasePath));
    const QFileInfo info(databasePath);
    if (info.exists() && QFileInfo::exists(databasePath + QStringLiteral("-journal"))) {
        // A save interrupted earlier: let the engine roll it back into the
        // file before the file is put aside.
        const Handle h(databasePath, key, SQLITE_OPEN_READWRITE);
        // Any read through a writable handle makes the engine roll a hot journal back into the
        // file, so the file put aside is whole.
        sqlite3_exec(h.get(), "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }
    const QString incoming =
        info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".restoring");
    removeWithJournal(incoming);
    {
        // Verified above; the copy is verified again as it is written.
        const Handle in(backup, key, SQLITE_OPEN_READONLY);
        copy(in.get(), incoming, key);
    }
    QString replaced;
    if (info.exists()) {
        replaced = databasePath + QStringLiteral(".replaced-") +
                   now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
        if (!QFile::rename(databasePath, replaced)) {
            removeWithJournal(incoming);
            throw DbError(QStringLiteral("The database '%1' cannot be put aside; nothing was "
                                         "restored.")
                              .arg(databasePath));
        }
    }
    // If this rename fails, the old file goes back under its name and the incoming copy is
    // removed, leaving the database as it was.
    if (!QFile::rename(incoming, databasePath)) {
        if (!replaced.isEmpty())
            QFile::rename(replaced, databasePath);
        removeWithJournal(incoming);
        throw DbError(
            QStringLiteral("The backup cannot be put in place of '%1'; nothing was restored.")
                .arg(databasePath));
    }
    return replaced;
}

// Shared by the object and its thread: the destructor sets cancel; mutex guards result, written
// once by the thread and read by result().
struct DailyInBackground::State {
    std::thread thread;
    std::atomic_bool cancel{false};
    mutable QMutex mutex;
    QString result;
};

DailyInBackground::DailyInBackground() = default;

// Setting cancel stops the copy before its next step; the thread stores the resulting DbError text
// and ends, so join returns soon and the thread's State pointer stays valid until then.
DailyInBackground::~DailyInBackground()
{
    if (m_state && m_state->thread.joinable()) {
        m_state->cancel = true;
        m_state->thread.join();
    }
}

// Acts only on the first call: State is made even when no copy is due, so later calls return at
// once and result() stays empty.
void DailyInBackground::start(const QString& databasePath, const QString& key)
{
    if (m_state)
        return;
    m_state = std::make_unique<State>();
    if (!dailyDue(databasePath, QDateTime::currentDateTime()))
        return;
    State* state = m_state.get();
    state->thread = std::thread([state, databasePath, key] {
        QString result;
        try {
            // Keeps seven daily copies; a DbError, including a cancel, becomes the result text
            // instead of leaving the thread.
            result = writeDaily(databasePath, key, QDateTime::currentDateTime(), 7, &state->cancel);
        } catch (const DbError& e) {
            result = e.description();
        }
        const QMutexLocker lock(&state->mutex);
        state->result = result;
    });
}

void DailyInBackground::wait()
{
    if (m_state && m_state->thread.joinable())
        m_state->thread.join();
}

// Empty before start, while the copy runs, and when no copy was due.
QString DailyInBackground::result() const
{
    if (!m_state)
        return {};
    const QMutexLocker lock(&m_state->mutex);
    return m_state->result;
}

} // namespace data::Backup
