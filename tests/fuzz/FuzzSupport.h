#pragma once

// Shared by the libFuzzer targets: a QCoreApplication for the run and a scratch folder for the
// entry points that take a path.

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

namespace fuzz {

inline QString ScratchFolder() {
    // Kept for the whole run (and never destroyed, so the clean-up at exit can use it).
    static const QString* folder = [] {
        const QString base = qEnvironmentVariable("VIMO_FUZZ_SCRATCH", QStringLiteral("/dev/shm"));
        auto* path = new QString(base + QStringLiteral("/vimo-fuzz-%1").arg(::getpid()));
        QDir().mkpath(*path);
        std::atexit([] { QDir(ScratchFolder()).removeRecursively(); });
        return path;
    }();
    return *folder;
}

// Image plugins and file engines want an application object.
inline void Start(int* argc, char*** argv) {
    static QCoreApplication* app = new QCoreApplication(*argc, *argv);
    Q_UNUSED(app);
    ScratchFolder();
}

inline QString ScratchPath(const QString& name) {
    return ScratchFolder() + QLatin1Char('/') + name;
}

// Writes the input to a scratch file and returns its path.
inline QString WriteScratch(const QString& name, const QByteArray& bytes) {
    const QString path = ScratchPath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::abort();
    }
    return path;
}

// A property of the code under test that the input broke.
[[noreturn]] inline void Fail(const char* what) {
    std::fprintf(stderr, "property broken: %s\n", what);
    std::abort();
}

inline QByteArray Bytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

} // namespace fuzz

#define VIMO_FUZZ_INIT                                                                             \
    extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {                                 \
        fuzz::Start(argc, argv);                                                                   \
        return 0;                                                                                  \
    }
