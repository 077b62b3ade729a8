#include "data/UseLock.h"

#include <QFile>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace data {

QString UseLock::sideFile(const QString& databasePath)
{
    return databasePath + QStringLiteral("-inuse");
}

bool UseLock::take(const QString& databasePath, bool exclusive)
{
    release();
    const QByteArray name = QFile::encodeName(sideFile(databasePath));
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return true;
    // flock locks belong to this open file: closing another descriptor of
    // the same file (as the engine does) does not release them.
    if (::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void UseLock::release()
{
    if (m_fd >= 0) {
        ::flock(m_fd, LOCK_UN);
        ::close(m_fd);
        m_fd = -1;
    }
}

} // namespace data
