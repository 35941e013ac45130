/*
 * Tests how lockedfile waits for the write lock on "<path>.lock". Holder takes that lock in this
 * process to stand in for another running copy. It uses an open-file-description lock, which
 * conflicts even with locks taken by the same process. The tests cover a writer that waits and
 * then writes, a writer that gives up after the wait limit, and CTVMyReg calls that retry once
 * after such a failure.
 */
#include "platform/LockedFile.h"
#include "platform/CTVMyReg.h"
#include "platform/RegistryStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

using Root = RegistryStore::Root;

// Another running copy's hold on the file's lock, from construction until Release().
class Holder {
public:
    explicit Holder(const QString& path)
        : fd(::open(QFile::encodeName(path + ".lock").constData(), O_RDWR | O_CREAT | O_CLOEXEC,
                    0644)) {
        // A zero start and length lock the whole file. F_OFD_SETLK does not wait, so `held` shows
        // at once whether the lock was free.
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        held = fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
    }
    ~Holder() { Release(); }
    void Release() {
        // Marked before the lock goes, so a writer that got the lock sees it marked.
        if (fd >= 0)
            released = true;
        // Closing the descriptor drops the lock.
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    // Releases after `delay` from another thread.
    std::thread ReleaseAfter(std::chrono::milliseconds delay) {
        // The thread uses `this`, so the caller must join it before the Holder is destroyed.
        return std::thread([this, delay] {
            std::this_thread::sleep_for(delay);
            Release();
        });
    }
    bool held = false;
    std::atomic<bool> released{false};

private:
    int fd;
};

class LockedFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // Each test may shorten the wait limit, so it is put back to 30 s for the tests that follow.
    void TearDown() override { lockedfile::SetWaitLimit(30s); }

    static bool Write(const QString& path, const QByteArray& content) {
        // Update hands the callback the current content. Ignoring it replaces the file with
        // `content`.
        return lockedfile::Update(path, [&](const QByteArray&) { return content; });
    }

    QTemporaryDir dir;
    QString path = dir.filePath("registry.reg");
};

} // namespace

TEST_F(LockedFileTest, AWriterWaitsForTheLockAndGoesOnAsSoonAsItIsFree) {
    Holder other(path);
    ASSERT_TRUE(other.held);
    std::thread release = other.ReleaseAfter(300ms);
    // With a 30 s limit, the write blocks until the release after 300 ms and then succeeds.
    EXPECT_TRUE(Write(path, "mine"));
    // The write went in only once the other copy had let go (how long it waited is measured
    // by vimo-bench-lock).
    EXPECT_TRUE(other.released);
    release.join();
    EXPECT_EQ(lockedfile::ReadAll(path), QByteArray("mine"));
}

TEST_F(LockedFileTest, ALockHeldTooLongFailsTheWriteAndLeavesTheFile) {
    ASSERT_TRUE(Write(path, "before"));
    lockedfile::SetWaitLimit(300ms);
    {
        Holder other(path);
        ASSERT_TRUE(other.held);
        // With a 300 ms limit, Write and RegistryStore::SetValue both give up while the lock is
        // held, and the file keeps its old content.
        EXPECT_FALSE(Write(path, "after"));
        EXPECT_FALSE(other.released);
        RegistryStore store(path);
        EXPECT_FALSE(store.SetValue(Root::CurrentUser, "Software\\Vimo", "A", "1"));
        EXPECT_EQ(lockedfile::ReadAll(path), QByteArray("before"));
    }
    // The waits given up on leave no lock behind.
    lockedfile::SetWaitLimit(50ms);
    // The holder's scope has ended, so a 50 ms limit is enough. Success shows that the failed
    // waits left no lock of their own behind.
    EXPECT_TRUE(Write(path, "after"));
    EXPECT_EQ(lockedfile::ReadAll(path), QByteArray("after"));
}

TEST_F(LockedFileTest, ARegistryWriteThatFailsOnceIsTriedAgain) {
    // A 1000 ms limit against a release at 1500 ms makes the first attempt time out. The retry
    // succeeds only if it waits again and finds the lock freed.
    lockedfile::SetWaitLimit(1000ms);
    CTVMyReg reg(path);
    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<bool()> done;
    } cases[] = {
        {"write", [&] { reg.WriteValue(Root::ClassesRoot, "Vimo.JPG", "", 1, "Vimo 그림"); },
         [&] { return reg.ReadValue(Root::ClassesRoot, "Vimo.JPG", "") == "Vimo 그림"; }},
        {"delete value", [&] { EXPECT_FALSE(reg.DeleteValue(Root::ClassesRoot, "Vimo.JPG", "")); },
         [&] { return RegistryStore(path).ValueNames(Root::ClassesRoot, "Vimo.JPG").isEmpty(); }},
        {"delete tree", [&] { reg.DeleteKeyTree(Root::ClassesRoot, "Vimo.JPG"); },
         [&] { return !RegistryStore(path).KeyExists(Root::ClassesRoot, "Vimo.JPG"); }},
    };
    // The cases depend on each other in order: the value is deleted only after the write made it,
    // and the tree only after it exists. DeleteValue returning false means it removed a value.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Holder other(path);
        ASSERT_TRUE(other.held);
        // Held past the first wait, released during the second.
        std::thread release = other.ReleaseAfter(1500ms);
        c.change();
        release.join();
        EXPECT_TRUE(c.done());
    }
}
