#pragma once

#include "data/Connection.h"

#include <QString>
#include <atomic>
#include <chrono>
#include <thread>

// Another program holding the write lock for a while: a second connection
// on its own thread begins a write transaction, runs sql, holds the lock
// for ms and then rolls back (or commits). The constructor returns once the
// lock is held.
class LockHolder {
public:
    LockHolder(
        const QString& path, int ms,
        const QString& sql = QStringLiteral("UPDATE mstClient SET cltCity='held' WHERE cltCode=1"),
        bool commit = false)
    {
        m_thread = std::thread([this, path, ms, sql, commit] {
            data::Connection other;
            other.openFile(path, data::Connection::databasePassword());
            other.beginTrans();
            other.execute(sql);
            m_locked = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            if (commit)
                other.commitTrans();
            else
                other.rollbackTrans();
        });
        while (!m_locked)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ~LockHolder() { m_thread.join(); }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

private:
    std::atomic<bool> m_locked{false};
    std::thread m_thread;
};
