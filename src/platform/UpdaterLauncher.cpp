/*
 * Hands control to an updater program. Launch first tries a local socket to a running updater and
 * sends it the record Message builds; only when no connection comes within 200 ms does it read the
 * install folder from the registry store and start the program that ProgramPath names, detached,
 * with the argument "/vimo".
 */
#include "platform/UpdaterLauncher.h"

#include "platform/CTVMyReg.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QLocalSocket>
#include <QProcess>

QByteArray UpdaterLauncher::Message() {
    QByteArray record;
    QDataStream out(&record, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    // The record is 12 little-endian bytes: 02 00 00 00, 04 00 00 00, then "1.00". The text is
    // appended to the buffer directly rather than streamed, so QDataStream adds no length prefix
    // of its own.
    out << quint32(2) << quint32(4);
    record.append("1.00", 4);
    return record;
}

QString UpdaterLauncher::ProgramPath(const QString& installDir, const QString& executableDir) {
    if (installDir.isEmpty()) {
        QString parent = executableDir;
        // For example, "/opt/vimo/bin" cuts at 9 to "/opt/vimo" and gives
        // "/opt/vimo/Common/tsTUpdate". With no slash, or only a leading one ("/bin", cut 0), the
        // parent is empty and the result is "/Common/tsTUpdate".
        const int cut = parent.lastIndexOf(QLatin1Char('/'));
        parent = cut > 0 ? parent.left(cut) : QString();
        return parent + QStringLiteral("/Common/tsTUpdate");
    }
    return installDir + QStringLiteral("/tsTUpdate");
}

bool UpdaterLauncher::Launch() {
    QLocalSocket socket;
    socket.connectToServer(QString::fromLatin1(kServerName));
    if (socket.waitForConnected(200)) {
        socket.write(Message());
        socket.waitForBytesWritten(500);
        socket.disconnectFromServer();
        return true;
    }
    CTVMyReg reg;
    const QString installDir = reg.ReadValue(RegistryStore::Root::CurrentUser,
                                             QStringLiteral("SOFTWARE\\Tessaly\\TessalyToolUpdate"),
                                             QStringLiteral("InstDir"));
    // The path is used as a program path only; nothing goes through a shell.
    QProcess::startDetached(ProgramPath(installDir, QCoreApplication::applicationDirPath()),
                            {QStringLiteral("/vimo")});
    // Returns false even when the program starts, because the result of startDetached is not
    // taken.
    return false;
}
