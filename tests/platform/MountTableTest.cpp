/*
 * Tests the mount rules and MountTable. The rules unescape mount fields and label names, choose
 * which mounts are shown, and build display names. MountTable is built from a mountinfo text
 * written in the fixture and from fake by-label and sysfs folders. It gives each mount its type,
 * label, and removable, network and optical flags. It lists the shown mounts with root first and
 * finds the mount holding a path. A last test reads the running system's own table.
 */
#include "platform/MountTable.h"
#include "platform/MountRules.h"
#include "support/Fixtures.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace fixtures;

// Mount fields use three-digit octal escapes (\040 is a space, \134 a backslash, \011 a tab), and
// by-label names use \xHH. Each unescaper leaves the other form alone. A cut-short escape, an
// octal value above 255 or bad hex stays as written. Decoded bytes are read as UTF-8.
TEST(MountRulesTest, UnescapesMountInfoAndLabelNames) {
    struct Case {
        QByteArray raw;
        QString mountField;
        QString labelName;
    } cases[] = {
        {"/mnt/my\\040disk", "/mnt/my disk", "/mnt/my\\040disk"},
        {"a\\134b\\011c", "a\\b\tc", "a\\134b\\011c"},
        {"end\\04", "end\\04", "end\\04"}, // cut short: kept as it stands
        {"\\400", "\\400", "\\400"},       // not a byte
        {"USB\\x20STICK", "USB\\x20STICK", "USB STICK"},
        {"\\xec\\x82\\xac\\xec\\xa7\\x84", "\\xec\\x82\\xac\\xec\\xa7\\x84", "사진"},
        {"\\xzz", "\\xzz", "\\xzz"},
        {"\\355\\202\\254", "킬", "\\355\\202\\254"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UnescapeMountField(c.raw), c.mountField) << c.raw.constData();
        EXPECT_EQ(UnescapeLabelName(c.raw), c.labelName) << c.raw.constData();
    }
}

// Root is shown whatever its type. Other mounts are shown only strictly below /media, /run/media
// or /mnt, and not when tmpfs or fuse.portal. /mnt itself and /mntx are not shown.
TEST(MountRulesTest, ShowsRootAndRealFileSystemsUnderMediaAndMnt) {
    struct Case {
        const char* point;
        const char* type;
        bool shown;
    } cases[] = {
        {"/", "ext4", true},
        {"/", "overlay", true},
        {"/", "tmpfs", true}, // whatever its type
        {"/media/u/USB", "vfat", true},
        {"/run/media/u/CAM", "exfat", true},
        {"/mnt/data", "ext4", true},
        {"/mnt/nas", "nfs4", true},
        {"/mnt/deep/er/disk", "xfs", true},
        {"/mnt/sandbox", "tmpfs", false},
        {"/media/u/x", "fuse.portal", false},
        {"/mnt", "ext4", false}, // only what lies under it
        {"/mntx/a", "ext4", false},
        {"/home", "ext4", false},
        {"/proc", "proc", false},
        {"/boot/efi", "vfat", false},
    };
    for (const Case& c : cases) {
        MountEntry e;
        e.mountPoint = c.point;
        e.fsType = c.type;
        EXPECT_EQ(IsShownMount(e), c.shown) << c.point << " " << c.type;
    }
}

// A mount without a label gets the local-disk name when it is not removable, otherwise the
// removable-disk name. Root ignores its label.
TEST(MountRulesTest, NamesDrivesSoTheirMountPointStandsInTheLastParentheses) {
    struct Case {
        const char* point;
        const char* label;
        bool removable;
        QString name;
    } cases[] = {
        {"/", "", false, "로컬 디스크 (/)"},
        {"/", "rootfs", false, "로컬 디스크 (/)"},
        {"/mnt/data", "DATA", false, "DATA (/mnt/data)"},
        // A fixed disk without a label is local wherever it is mounted.
        {"/mnt/disk2", "", false, "로컬 디스크 (/mnt/disk2)"},
        {"/media/u/USB", "", true, "이동식 디스크 (/media/u/USB)"},
        {"/media/u/사진", "카메라", true, "카메라 (/media/u/사진)"},
    };
    for (const Case& c : cases) {
        MountEntry e;
        e.mountPoint = QString::fromUtf8(c.point);
        e.label = QString::fromUtf8(c.label);
        e.removable = c.removable;
        const QString name = MountDisplayName(e);
        EXPECT_EQ(name, c.name);
        // Reads back the text between the last '(' and the last ')', which must always be the
        // mount point, even when the label or the mount point has other characters in it.
        const qsizetype open = name.lastIndexOf('('), close = name.lastIndexOf(')');
        EXPECT_EQ(name.mid(open + 1, close - open - 1), e.mountPoint);
    }
}

namespace {

// A device folder with by-label links and a sysfs block folder, as udev and the kernel make them.
class MountTableTest : public ::testing::Test {
protected:
    // The canonical path is used so that paths resolved through the fake links compare equal to
    // the ones written here.
    void SetUp() override {
        root = QFileInfo(tmp.path()).canonicalFilePath();
        dev = root + "/dev";
        for (const char* d : {"sdb1", "sdc1", "sdd1", "sde1", "sdf1", "sdg1", "sdh1", "sr0"})
            ASSERT_TRUE(WriteBytes(dev + "/" + d, {}));
        labels = dev + "/disk/by-label";
        QDir().mkpath(labels);
        // The links point at device files two levels up. The dangling one must be skipped without
        // harm.
        ASSERT_TRUE(QFile::link("../../sdb1", labels + "/USB\\x20STICK"));
        ASSERT_TRUE(QFile::link("../../sdf1", labels + "/DATA2"));
        ASSERT_TRUE(QFile::link("../../sde1", labels + "/\\xec\\x82\\xac\\xec\\xa7\\x84"));
        ASSERT_TRUE(QFile::link("../../gone", labels + "/DANGLING"));

        sys = root + "/sys";
        // sdd is a removable disk, sdc a fixed one; partitions ask their disk.
        ASSERT_TRUE(WriteBytes(sys + "/devices/sdd/removable", "1\n"));
        ASSERT_TRUE(WriteBytes(sys + "/devices/sdd/sdd1/partition", "1\n"));
        ASSERT_TRUE(WriteBytes(sys + "/devices/sdc/removable", "0\n"));
        ASSERT_TRUE(WriteBytes(sys + "/devices/sdc/sdc1/partition", "1\n"));
        // sdb sits on a USB bus and says it is fixed, as USB hard disks do.
        const QString usb = "/devices/pci0000:00/0000:00:14.0/usb1/1-2/host6/sdb";
        ASSERT_TRUE(WriteBytes(sys + usb + "/removable", "0\n"));
        ASSERT_TRUE(WriteBytes(sys + usb + "/sdb1/partition", "1\n"));
        QDir().mkpath(sys + "/block");
        ASSERT_TRUE(QFile::link("../devices/sdd/sdd1", sys + "/block/sdd1"));
        ASSERT_TRUE(QFile::link("../devices/sdc/sdc1", sys + "/block/sdc1"));
        ASSERT_TRUE(QFile::link(".." + usb + "/sdb1", sys + "/block/sdb1"));

        const QByteArray d = QFile::encodeName(dev);
        // Mountinfo lines: the fifth field is the mount point, and after " - " come the type and
        // the source device. /mnt/data is mounted twice, and one line is not a mount at all.
        text = "22 28 0:21 / /proc rw,relatime shared:12 - proc proc rw\n"
               "28 1 254:0 / / rw,relatime shared:1 - ext4 /dev/vda rw\n"
               "30 28 0:26 / /mnt/sandbox ro - tmpfs none ro\n"
               "31 28 8:17 / /media/user/USB\\040STICK rw,nosuid shared:40 master:1 - vfat " +
               d + "/sdb1 rw\n" + "32 28 8:33 / /mnt/data rw - ext4 " + d + "/sdc1 rw\n" +
               "33 28 11:0 / /mnt/cdrom ro - iso9660 " + d + "/sr0 ro\n" +
               "34 28 0:50 / /mnt/nas rw - nfs4 server:/export rw\n"
               "35 28 0:51 / /mnt/share rw - cifs //server/share rw\n"
               "36 28 8:49 / /mnt/stick rw - ext4 " +
               d + "/sdd1 rw\n" +
               "37 28 0:52 / /run/media/user/\\354\\271\\264\\353\\251\\224\\353\\235\\274 rw - "
               "exfat " +
               d + "/sde1 rw\n" +
               "this line is not a mount\n"
               "38 28 8:81 / /mnt/data rw - xfs " +
               d + "/sdf1 rw\n" + "39 28 8:97 / /home rw - ext4 " + d + "/sdg1 rw\n" +
               "40 28 0:53 / /mnt/fuse rw - fuse.sshfs user@host: rw\n"
               "41 28 0:54 / /mnt/win rw - fuseblk " +
               d + "/sdh1 rw\n" +
               "42 28 0:55 / /mnt/ntfs rw - fuse.ntfs-3g /dev/sdh1 rw\n"
               "43 28 0:56 / /mnt/cloud rw - fuse.someserver cloud rw\n"
               "44 28 0:57 / /mnt/plainfuse rw - fuse srv rw\n";
    }

    // Finds the mount by point. If it is missing, it records a failure and returns a static empty
    // entry, so the caller can go on without crashing.
    const MountEntry& Entry(const MountTable& table, const QString& point) {
        for (const MountEntry& e : table.Entries())
            if (e.mountPoint == point)
                return e;
        static MountEntry none;
        ADD_FAILURE() << "no mount " << point.toStdString();
        return none;
    }

    QTemporaryDir tmp;
    QString root, dev, labels, sys;
    QByteArray text;
};

} // namespace

TEST_F(MountTableTest, ReadsTypesLabelsAndMediaOfEachMount) {
    // The label folder and the sysfs block folder are passed in, so none of the real /dev or /sys
    // is read.
    const MountTable table = MountTable::FromMountInfo(text, labels, sys + "/block");
    struct Case {
        QString point;
        QString type;
        QString label;
        bool removable, network, optical;
    } cases[] = {
        {"/", "ext4", "", false, false, false},
        {"/media/user/USB STICK", "vfat", "USB STICK", true, false, false},
        // the later mount on /mnt/data hides the first
        {"/mnt/data", "xfs", "DATA2", false, false, false},
        {"/mnt/cdrom", "iso9660", "", false, false, true},
        {"/mnt/nas", "nfs4", "", false, true, false},
        {"/mnt/share", "cifs", "", false, true, false},
        {"/mnt/stick", "ext4", "", true, false, false},
        // Without a removable flag or a USB bus the disk is local, wherever it is mounted.
        {"/run/media/user/카메라", "exfat", "사진", false, false, false},
        {"/home", "ext4", "", false, false, false},
        {"/mnt/fuse", "fuse.sshfs", "", false, true, false},
        // FUSE: the local-disk kinds are local; any other server is treated as remote.
        {"/mnt/win", "fuseblk", "", false, false, false},
        {"/mnt/ntfs", "fuse.ntfs-3g", "", false, false, false},
        {"/mnt/cloud", "fuse.someserver", "", false, true, false},
        {"/mnt/plainfuse", "fuse", "", false, true, false},
    };
    // Removable comes from a partition's disk flag (sdd) or from a USB bus in the device path
    // (sdb). Labels are looked up through by-label links. Local must be true exactly when none of
    // the three flags is set.
    for (const Case& c : cases) {
        const MountEntry& e = Entry(table, c.point);
        EXPECT_EQ(e.fsType, c.type) << c.point.toStdString();
        EXPECT_EQ(e.label, c.label) << c.point.toStdString();
        EXPECT_EQ(e.removable, c.removable) << c.point.toStdString();
        EXPECT_EQ(e.network, c.network) << c.point.toStdString();
        EXPECT_EQ(e.optical, c.optical) << c.point.toStdString();
        EXPECT_EQ(e.Local(), !c.removable && !c.network && !c.optical) << c.point.toStdString();
    }
    // The text has 17 mount lines, and the duplicate /mnt/data counts once, giving 16. The junk
    // line adds nothing.
    EXPECT_EQ(table.Entries().size(), 16u);
}

TEST_F(MountTableTest, ShowsDrivesRootFirstThenInNaturalOrder) {
    const MountTable table = MountTable::FromMountInfo(text, labels, sys + "/block");
    QStringList names;
    // After root, the points are in ascending order, with /run/media after /mnt and /proc, /home
    // and the tmpfs sandbox left out. Every mount that is not local and has no label, such as
    // optical, network or remote FUSE, gets the removable-disk name.
    for (const MountEntry& e : table.Shown())
        names << MountDisplayName(e);
    EXPECT_EQ(names, (QStringList{
                         "로컬 디스크 (/)",
                         "USB STICK (/media/user/USB STICK)",
                         "이동식 디스크 (/mnt/cdrom)",
                         "이동식 디스크 (/mnt/cloud)",
                         "DATA2 (/mnt/data)",
                         "이동식 디스크 (/mnt/fuse)",
                         "이동식 디스크 (/mnt/nas)",
                         "로컬 디스크 (/mnt/ntfs)",
                         "이동식 디스크 (/mnt/plainfuse)",
                         "이동식 디스크 (/mnt/share)",
                         "이동식 디스크 (/mnt/stick)",
                         "로컬 디스크 (/mnt/win)",
                         "사진 (/run/media/user/카메라)",
                     }));
}

TEST_F(MountTableTest, FindsTheMountHoldingAPathByLongestPrefix) {
    const MountTable table = MountTable::FromMountInfo(text, labels, sys + "/block");
    struct Case {
        const char* path;
        const char* mount; // nullptr: none
    } cases[] = {
        {"/mnt/data/photos/2008", "/mnt/data"},
        {"/mnt/data", "/mnt/data"},
        {"/mnt/database", "/"},
        {"/media/user/USB STICK/a", "/media/user/USB STICK"},
        {"/home/u/Desktop", "/home"},
        {"/", "/"},
        {"relative/path", nullptr},
    };
    // The match must end at a path separator, so "/mnt/database" falls back to "/". A relative
    // path matches no mount.
    for (const Case& c : cases) {
        const MountEntry* m = table.Holding(c.path);
        if (!c.mount) {
            EXPECT_EQ(m, nullptr) << c.path;
            continue;
        }
        EXPECT_NE(m, nullptr) << c.path;
        if (m) {
            EXPECT_EQ(m->mountPoint, c.mount) << c.path;
        }
    }
}

// Reads the real mount table. Root must come first, and every other shown mount must have a real
// file system type.
TEST(MountTableSystemTest, TheRunningSystemHasARootDrive) {
    const std::vector<MountEntry> shown = MountTable::ReadSystem().Shown();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front().mountPoint, "/");
    for (const MountEntry& e : shown)
        EXPECT_TRUE(e.mountPoint == "/" || !IsPseudoFileSystem(e.fsType))
            << e.mountPoint.toStdString();
}
