// vimo-bench-copy SRC DST
// Copies the folder tree SRC to the new path DST through the platform layer's copy and makes
// it durable (syncfs of DST's file system); the last line is "MB/s: N" for the bytes of the
// files copied (1 MB = 1,000,000 bytes), copy and sync together.
#include "platform/ShellFileOps.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

qint64 TreeBytes(const QString& root) {
    qint64 bytes = QFileInfo(root).isFile() ? QFileInfo(root).size() : 0;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        bytes += it.fileInfo().size();
    }
    return bytes;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: vimo-bench-copy SRC DST\n");
        return 2;
    }
    const QString source = QFile::decodeName(argv[1]);
    const QString target = QFile::decodeName(argv[2]);
    const qint64 bytes = TreeBytes(source);

    QElapsedTimer timer;
    timer.start();
    const ShellFileOps::Result result = ShellFileOps::Copy(source, target);
    const double copyMs = timer.nsecsElapsed() / 1e6;
    if (result != ShellFileOps::Ok) {
        std::fprintf(stderr, "copy failed (%d)\n", int(result));
        return 1;
    }
    const int fd = open(argv[2], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        syncfs(fd);
        close(fd);
    }
    const double totalMs = timer.nsecsElapsed() / 1e6;
    std::printf("items: %d, bytes: %lld\n", ShellFileOps::CountItems({target}),
                static_cast<long long>(bytes));
    std::printf("copy ms: %.1f, with sync ms: %.1f\n", copyMs, totalMs);
    std::printf("MB/s: %.1f\n", bytes / 1e6 / (totalMs / 1000));
    return 0;
}
