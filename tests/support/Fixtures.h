#pragma once

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <QTemporaryDir>

#include "support/QtPrinters.h"

namespace fixtures {

inline bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A small real picture in the given format ("JPG", "PNG", "BMP", ...).
inline bool WriteImage(const QString& path, int w, int h, const char* format = "JPG",
                       QColor colour = QColor(200, 60, 30)) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    return img.save(path, format);
}

// A USB stick's partition as udev and sysfs show it, under root: the device node and the
// sysfs block folder to hand to MountTable.
struct FakeUsbStick {
    QString device;   // root/dev/sdz1
    QString blockDir; // root/sys/block
    explicit FakeUsbStick(const QString& root) {
        device = root + "/dev/sdz1";
        blockDir = root + "/sys/block";
        const QString disk = root + "/sys/devices/pci0000:00/usb1/1-1/host9/sdz";
        WriteBytes(device, {});
        WriteBytes(disk + "/removable", "1\n");
        WriteBytes(disk + "/sdz1/partition", "1\n");
        QDir().mkpath(blockDir);
        QFile::link(disk + "/sdz1", blockDir + "/sdz1");
    }
};

// Points the INI file at a temporary file for the lifetime of the object.
class ScopedIni {
public:
    explicit ScopedIni(const QByteArray& contents = {}) {
        path = dir.filePath("Vimo.ini");
        if (!contents.isEmpty())
            WriteBytes(path, contents);
        old = qgetenv("VIMO_INI");
        hadOld = qEnvironmentVariableIsSet("VIMO_INI");
        qputenv("VIMO_INI", QFile::encodeName(path));
    }
    ~ScopedIni() {
        if (hadOld)
            qputenv("VIMO_INI", old);
        else
            qunsetenv("VIMO_INI");
    }
    QString path;

private:
    QTemporaryDir dir;
    QByteArray old;
    bool hadOld = false;
};

// Sets an environment variable for the lifetime of the object (a null value unsets it).
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value)
        : name(name), old(qgetenv(name)), hadOld(qEnvironmentVariableIsSet(name)) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedEnv() {
        if (hadOld)
            qputenv(name, old);
        else
            qunsetenv(name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name;
    QByteArray old;
    bool hadOld;
};

} // namespace fixtures
