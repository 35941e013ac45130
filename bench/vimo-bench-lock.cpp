// How soon a settings or registry write goes on once another running copy lets go of the file's
// lock: another thread holds the lock for 300 ms, a write waits for it; prints the median of 10
// runs of the write's wait beyond the release, and the longest.
#include "platform/LockedFile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

int main() {
    QTemporaryDir dir;
    const QString path = dir.filePath("registry.reg");
    std::vector<double> late;
    for (int run = 0; run < 10; ++run) {
        const int fd = ::open(QFile::encodeName(path + ".lock").constData(),
                              O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        if (fd < 0 || ::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
            std::fprintf(stderr, "cannot take the lock of %s\n", qPrintable(path));
            return 2;
        }
        QElapsedTimer clock;
        clock.start();
        std::atomic<qint64> releasedAt{0};
        std::thread holder([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            releasedAt = clock.nsecsElapsed();
            ::close(fd);
        });
        lockedfile::Update(path, [](const QByteArray&) { return QByteArray("mine"); });
        const qint64 done = clock.nsecsElapsed();
        holder.join();
        late.push_back(double(done - releasedAt) / 1e6);
    }
    std::sort(late.begin(), late.end());
    std::printf("median wait after release ms: %.1f\n", late[late.size() / 2]);
    std::printf("max wait after release ms: %.1f\n", late.back());
    return 0;
}
