#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>

struct sqlite3;

namespace data {

class Connection;

// Copies of the database file. A copy is written through the engine's
// online backup (programs may keep working on the file meanwhile), keyed
// with the same password, under a temporary name in the destination's
// folder; it gets its final name only after it has been opened and passed
// the integrity check. A copy interrupted at any moment therefore leaves
// nothing under a final name.
namespace Backup {

// Copies the open database to dest; dest must not exist. Throws DbError
// naming the file when the copy cannot be written or does not verify.
// cancel, when given and set by another thread, stops the copy (DbError).
void copy(sqlite3* source, const QString& dest, const QString& key,
          const std::atomic_bool* cancel = nullptr);
// The same from a database file name.
void copyFile(const QString& source, const QString& dest, const QString& key);

// Opens a database file with the key and runs the integrity check; returns
// its schema version. Throws DbError naming the file when it is damaged,
// truncated, keyed otherwise or not a Korvane database.
int verify(const QString& path, const QString& key);

// The name itself when no file has it, else the name with "-2", "-3" ...
// before its suffix: copies made within one second keep apart.
QString freeName(const QString& wanted);

// The folder of the copies beside a database file: its folder's "backups".
QString folderFor(const QString& databasePath);
// The daily copies of a database in its backup folder, newest first.
QStringList dailyCopies(const QString& databasePath);
// True when the newest daily copy was made a day or more before now (or
// there is none).
bool dailyDue(const QString& databasePath, const QDateTime& now);
// Writes a daily copy stamped with now and keeps the newest keep copies;
// returns the copy's name. Temporary files of copies interrupted more than
// an hour ago are removed.
QString writeDaily(const QString& databasePath, const QString& key, const QDateTime& now,
                   int keep = 7, const std::atomic_bool* cancel = nullptr);

// Replaces the database file by a backup copy. The copy is verified first;
// the database must not be open in any Korvane program (see Connection's
// use lock); the replaced file is kept beside it under a dated name, which
// is returned.
QString restore(const QString& backup, const QString& databasePath, const QString& key,
                const QDateTime& now);

// Starts a daily copy on a thread of its own when one is due, so that the
// start of the program does not wait for it. The copy stops when the
// program ends (the object is destroyed) before it is finished.
class DailyInBackground {
public:
    DailyInBackground();
    ~DailyInBackground();
    DailyInBackground(const DailyInBackground&) = delete;
    DailyInBackground& operator=(const DailyInBackground&) = delete;

    void start(const QString& databasePath, const QString& key);
    // Waits until the copy is finished (tests).
    void wait();
    // What the last copy ended with: the copy's name, or the error text.
    QString result() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace Backup

} // namespace data
