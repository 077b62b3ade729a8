#pragma once

#include <QString>

namespace data {

// Marks a database file as in use by a Korvane program. Every connection
// holds a shared lock on a small file beside the database ("<file>-inuse")
// while it is open; replacing the database (restore) takes the lock
// exclusively, and so is refused while any program has the file open, and
// keeps programs from opening it meanwhile. The database file itself is not
// locked this way: its own locks belong to the engine.
class UseLock {
public:
    UseLock() = default;
    ~UseLock() { release(); }
    UseLock(const UseLock&) = delete;
    UseLock& operator=(const UseLock&) = delete;

    // False when the lock is held the other way by another holder. A folder
    // where the side file cannot be made gives no lock and true: nothing
    // is refused for it.
    bool shared(const QString& databasePath) { return take(databasePath, false); }
    bool exclusive(const QString& databasePath) { return take(databasePath, true); }
    void release();

    static QString sideFile(const QString& databasePath);

private:
    bool take(const QString& databasePath, bool exclusive);
    int m_fd = -1;
};

} // namespace data
