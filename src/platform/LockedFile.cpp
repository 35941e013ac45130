#include "platform/LockedFile.h"
#include "platform/NativeNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lockedfile {

namespace {

std::atomic<qint64> waitLimitMs{30000};

bool SetLock(int fd, int command) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET; // start 0, length 0: the whole file
    for (;;) {
        if (::fcntl(fd, command, &lock) == 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

// A blocking wait for the lock that the caller may give up on. The waiting thread locks through
// its own descriptor of the same open file and closes it at once: the lock stays while the
// caller's descriptor is open, and one got after the caller gave up is released with it.
struct Waiter {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool locked = false;
};

bool WaitForLock(int fd, std::chrono::milliseconds limit) {
    const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (own < 0)
        return false;
    auto waiter = std::make_shared<Waiter>();
    try {
        std::thread([waiter, own] {
            const bool locked = SetLock(own, F_OFD_SETLKW);
            std::lock_guard guard(waiter->mutex);
            ::close(own);
            waiter->finished = true;
            waiter->locked = locked;
            waiter->done.notify_one();
        }).detach();
    } catch (const std::system_error&) {
        ::close(own);
        return false;
    }
    std::unique_lock guard(waiter->mutex);
    if (waiter->done.wait_for(guard, limit, [&] { return waiter->finished; }))
        return waiter->locked;
    // The caller closes fd; once the thread has closed its copy too, a lock it got is released.
    return false;
}

bool SameFile(int fd, const QByteArray& path) {
    struct stat opened {
    }, named{};
    return ::fstat(fd, &opened) == 0 && ::stat(path.constData(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// An exclusive lock on a lock file, held while the object lives. The holder removes the file
// before letting go, so none is left behind; a waiter that then gets the lock of the removed
// file sees that the name no longer leads to it and starts again on the name's new file.
class FileLock {
public:
    explicit FileLock(const QString& lockPath) : path(EncodeFileName(lockPath)) {}
    ~FileLock() {
        if (fd < 0)
            return;
        if (held)
            ::unlink(path.constData());
        ::close(fd);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool Acquire(std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
            if (fd < 0)
                return false;
            bool locked = SetLock(fd, F_OFD_SETLK);
            if (!locked) {
                if (errno != EAGAIN && errno != EACCES)
                    return false;
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now());
                locked = left.count() > 0 && WaitForLock(fd, left);
            }
            if (!locked)
                return false;
            if (SameFile(fd, path))
                return held = true;
            ::close(fd);
            fd = -1;
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
        }
    }

private:
    QByteArray path;
    int fd = -1;
    bool held = false;
};

} // namespace

std::chrono::milliseconds WaitLimit() {
    return std::chrono::milliseconds(waitLimitMs.load());
}

void SetWaitLimit(std::chrono::milliseconds limit) {
    waitLimitMs.store(limit.count());
}

std::optional<QByteArray> ReadAll(const QString& path) {
    QFile file(path);
    if (!file.exists())
        return QByteArray();
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return content;
}

bool Update(const QString& path, const Change& change) {
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return false;

    FileLock lock(path + QStringLiteral(".lock"));
    if (!lock.Acquire(WaitLimit()))
        return false;

    const std::optional<QByteArray> current = ReadAll(path);
    if (!current)
        return false;
    const std::optional<QByteArray> next = change(*current);
    if (!next)
        return true;
    if (*next == *current && QFileInfo::exists(path))
        return true;

    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    if (out.write(*next) != next->size()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

} // namespace lockedfile
