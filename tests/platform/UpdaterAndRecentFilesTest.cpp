/*
 * Checks two platform helpers against a temporary environment. The updater tests fix where the
 * updater program is looked for, and check that a running updater listening on the launcher's
 * local socket name receives a record through that socket. The recent-file tests point the
 * registry at a file in a temporary folder and drive Add and Read. They cover the order and size
 * of the list, letter case, names whose bytes are not UTF-8, and several threads adding at once.
 */
#include "platform/NativeNames.h"
#include "platform/RecentFileList.h"
#include "platform/UpdaterLauncher.h"
#include "support/Fixtures.h"

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

TEST(UpdaterLauncher, ProgramPathFromInstallFolderOrBesideTheProgram) {
    EXPECT_EQ(UpdaterLauncher::ProgramPath("/opt/tessaly", "/opt/vimo/bin"),
              "/opt/tessaly/tsTUpdate");
    // With no install folder the path is built from the program's folder instead: "/opt/vimo/bin"
    // leads to the Common folder beside bin, "/opt/vimo/Common".
    EXPECT_EQ(UpdaterLauncher::ProgramPath("", "/opt/vimo/bin"), "/opt/vimo/Common/tsTUpdate");
}

TEST(UpdaterLauncher, ARunningUpdaterGetsTheRecordAndNothingStarts) {
    // Removes a socket left under the same name by an earlier run, which would make listen fail.
    QLocalServer::removeServer(UpdaterLauncher::kServerName);
    QLocalServer server;
    ASSERT_TRUE(server.listen(UpdaterLauncher::kServerName));
    QByteArray received;
    QObject::connect(&server, &QLocalServer::newConnection, [&] {
        QLocalSocket* s = server.nextPendingConnection();
        QObject::connect(s, &QLocalSocket::readyRead, [&, s] { received += s->readAll(); });
    });
    // Launch must find this server and report success.
    EXPECT_TRUE(UpdaterLauncher::Launch());
    // Polls for at most 50 rounds of 20 ms until the twelve bytes of the expected record have
    // arrived. The server's slots only run while events are processed.
    for (int i = 0; i < 50 && received.size() < 12; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(received, QByteArray::fromHex("02000000"
                                            "04000000") +
                            "1.00");
}

TEST(RecentFileList, KeepsFourNewestFirstWithoutDuplicates) {
    QTemporaryDir tmp;
    // For the whole test the registry is a file in the temporary folder, so Read starts empty.
    fixtures::ScopedEnv env("VIMO_REGISTRY", QFile::encodeName(tmp.filePath("registry.reg")));
    EXPECT_TRUE(RecentFileList::Read().isEmpty());
    for (const char* p : {"/a/1.jpg", "/a/2.jpg", "/a/3.jpg", "/a/2.jpg", "/a/4.jpg", "/a/5.jpg"})
        RecentFileList::Add(p);
    // Traced: adding 1, 2 and 3 gives 3,2,1. Adding 2 again moves it to the front, giving 2,3,1.
    // Adding 4 gives 4,2,3,1, and adding 5 pushes out the oldest, 1.
    EXPECT_EQ(RecentFileList::Read(),
              (QStringList{"/a/5.jpg", "/a/4.jpg", "/a/2.jpg", "/a/3.jpg"}));
    // Names differing only in letter case are two files on this file system.
    RecentFileList::Add("/A/5.JPG");
    EXPECT_EQ(RecentFileList::Read(),
              (QStringList{"/A/5.JPG", "/a/5.jpg", "/a/4.jpg", "/a/2.jpg"}));
    // A name that is not UTF-8 is kept as its bytes, in the file too, beside the name Qt would
    // have made of it.
    const QString foreign = DecodeFileName("/a/x_\xFF.jpg");
    RecentFileList::Add("/a/x_\uFFFD.jpg");
    RecentFileList::Add(foreign);
    // Both names stay as separate entries, and the one added last comes first.
    EXPECT_EQ(RecentFileList::Read().mid(0, 2), (QStringList{foreign, "/a/x_\uFFFD.jpg"}));
    QFile file(tmp.filePath("registry.reg"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file holds the name's raw bytes, not the replacement character.
    EXPECT_TRUE(file.readAll().contains("\"/a/x_\xFF.jpg\""));
}

TEST(RecentFileList, CopiesAddingAtOnceLoseNoEntry) {
    QTemporaryDir tmp;
    fixtures::ScopedEnv env("VIMO_REGISTRY", QFile::encodeName(tmp.filePath("registry.reg")));
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        // Each round starts without a registry file, so the list holds only this round's names.
        QFile::remove(tmp.filePath("registry.reg"));
        std::atomic<int> ready{0};
        std::vector<std::thread> adders;
        for (int i = 0; i < RecentFileList::kSize; ++i)
            adders.emplace_back([&, i] {
                // A start barrier: every thread waits until all kSize threads have started, so
                // their Add calls run as close together as possible.
                ++ready;
                while (ready < RecentFileList::kSize)
                    std::this_thread::yield();
                EXPECT_TRUE(RecentFileList::Add(QStringLiteral("/p/%1.jpg").arg(i)));
            });
        for (std::thread& adder : adders)
            adder.join();
        QStringList read = RecentFileList::Read();
        read.sort();
        // The list is sorted because the threads finish in any order. All four names must be
        // present, so no write overwrote another's.
        EXPECT_EQ(read, (QStringList{"/p/0.jpg", "/p/1.jpg", "/p/2.jpg", "/p/3.jpg"}));
    }
}
