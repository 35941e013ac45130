/*
 * Tests the drag payloads: the binary file-copy payload that names listing records by id, the text
 * URI list exchanged with other programs, and the document's use of the former. The file-copy
 * payload is a little-endian 16-byte header followed by 64-bit ids, and the tests corrupt it in
 * place at those offsets. Refusals are checked to leave the caller's output untouched. The
 * document test lists a folder again to show that a payload does not outlive its listing.
 */
#include "document/DragPayload.h"
#include "platform/NativeNames.h"

#include "support/FakePanes.h"
#include "support/Fixtures.h"
#include "support/QtPrinters.h"

#include <QtEndian>
#include <gtest/gtest.h>
#include <unistd.h>

TEST(DragPayload, FileCopyIsRefusedUnlessItIsThisProcessesAndThisListings) {
    // The middle id needs more than 32 bits, so a decoder that narrowed ids would fail the
    // equality check below.
    const std::vector<quint64> ids{7, 1ull << 40, 9};
    const QByteArray good = EncodeFileCopy(4242, 17, ids);
    // A payload of one record id is 24 bytes: count, process id, generation, one id.
    EXPECT_EQ(EncodeFileCopy(1, 2, {3}).size(), 24);

    // With 0xFFFFFFFF ids, a required size of 16 + 8 × count computed in 32 bits wraps to 8, which
    // is below the header size. The case expects Truncated all the same, rather than a read past
    // the data.
    QByteArray hugeCount = good;
    qToLittleEndian<quint32>(0xFFFFFFFFu, hugeCount.data());
    struct Case {
        const char* what;
        QByteArray payload;
        quint32 pid;
        quint64 generation;
        PayloadCheck expected;
    } cases[] = {
        {"as made", good, 4242, 17, PayloadCheck::Ok},
        {"longer than its ids (the memory block's growth)", good + QByteArray(100, 'x'), 4242, 17,
         PayloadCheck::Ok},
        {"another process", good, 4243, 17, PayloadCheck::ForeignProcess},
        {"an earlier listing", good, 4242, 18, PayloadCheck::StaleListing},
        {"cut in the last id", good.left(good.size() - 1), 4242, 17, PayloadCheck::Truncated},
        {"header only", good.left(16), 4242, 17, PayloadCheck::Truncated},
        {"cut in the header", good.left(15), 4242, 17, PayloadCheck::Truncated},
        {"empty", QByteArray(), 4242, 17, PayloadCheck::Truncated},
        {"a count that would wrap", hugeCount, 4242, 17, PayloadCheck::Truncated},
        {"no records", EncodeFileCopy(4242, 17, {}), 4242, 17, PayloadCheck::Ok},
    };
    for (const Case& c : cases) {
        // Seeded with 99 so that a refusal which wrote into the output would show up.
        std::vector<quint64> read{99};
        EXPECT_EQ(DecodeFileCopy(c.payload, c.pid, c.generation, &read), c.expected) << c.what;
        // The three-id payload is 40 bytes. Only payloads carrying ids are compared, so the
        // no-records case, at exactly 16 bytes, skips the id check.
        if (c.expected == PayloadCheck::Ok && c.payload.size() > 16) {
            EXPECT_EQ(read, ids) << c.what;
        } else if (c.expected != PayloadCheck::Ok) {
            EXPECT_EQ(read, std::vector<quint64>{99}) << c.what << ": ids changed on refusal";
        }
    }
}

TEST(DragPayload, UriListsRoundTripAndRefuseWhatIsNoLocalPath) {
    // The last name is code page 949 ("사진.jpg"), not UTF-8: it travels as its own bytes.
    const QStringList paths{"/home/me/사진/a b.jpg", "/tmp/100%.png", "/tmp/#hash?.gif",
                            "/tmp/new\nline.jpg", DecodeFileName("/tmp/\xBB\xE7\xC1\xF8.jpg")};
    // The five names hold a space, a percent sign, URL delimiters, a newline and non-UTF-8 bytes,
    // and each of these must be escaped to survive as one URI per line.
    const QByteArray list = EncodeUriList(paths);
    // Percent-encoded, one per CR LF line, as file managers write them.
    EXPECT_TRUE(list.startsWith("file:///home/me/%EC%82%AC%EC%A7%84/a%20b.jpg\r\n"))
        << list.constData();
    // Spaces and the newline inside a name are escaped, so a raw space or an extra line break
    // would also spoil the count of 5 line ends checked next.
    EXPECT_FALSE(list.contains(' '));
    EXPECT_EQ(list.count("\r\n"), 5);
    // The last name's raw bytes are escaped one by one, not converted to UTF-8 first.
    EXPECT_TRUE(list.endsWith("file:///tmp/%BB%E7%C1%F8.jpg\r\n")) << list.constData();
    EXPECT_EQ(DecodeUriList(list), paths);

    // LF alone also separates entries, and comment and blank lines are skipped. Only an empty or
    // localhost host counts as local, and other schemes and bare paths are dropped. An escaped NUL
    // drops its entry, dot-dot segments are resolved, and an escaped non-UTF-8 byte is kept as
    // that byte.
    struct Case {
        QByteArray list;
        QStringList expected;
    } cases[] = {
        {"file:///a/b.jpg\nfile:///c.jpg", {"/a/b.jpg", "/c.jpg"}},
        {"# comment\r\n\r\nfile:///a.jpg\r\n", {"/a.jpg"}},
        {"file://localhost/a.jpg", {"/a.jpg"}},
        {"file://otherhost/a.jpg", {}},
        {"http://example.org/a.jpg\nsmb://server/share/a.jpg", {}},
        {"/not/an/url.jpg\nrelative.jpg", {}},
        {"file:///a/%00/b.jpg", {}},
        {"file:///a/../etc/passwd", {"/etc/passwd"}},
        // A drop from a program that keeps such names: the bytes, not U+FFFD, name the file.
        {"file:///x_%FF.jpg", {DecodeFileName("/x_\xFF.jpg")}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeUriList(c.list), c.expected) << c.list.constData();
}

TEST(DragPayload, TheDocumentResolvesOnlyRecordsOfItsCurrentListing) {
    QTemporaryDir tmp;
    // The listing should hold a.jpg and the subfolder besides the parent entry, which the loop
    // skips, giving the two records asserted below.
    QDir().mkpath(tmp.filePath("pics/sub"));
    ASSERT_TRUE(fixtures::WriteImage(tmp.filePath("pics/a.jpg"), 10, 10));
    FakeWorld world;
    world.doc.ListFolder(tmp.filePath("pics"));
    world.doc.WaitForListing();
    std::vector<FileRecord*> records;
    for (auto& record : *world.doc.fileList)
        if (record->name != "..")
            records.push_back(record.get());
    ASSERT_EQ(records.size(), 2u);

    const QByteArray payload = world.doc.FileCopyPayload(records);
    // Cleared first so the comparison shows that the take itself filled it, in listing order.
    world.doc.transferList.clear();
    EXPECT_EQ(world.doc.TakeFileCopyPayload(payload), PayloadCheck::Ok);
    EXPECT_EQ(world.doc.transferList, records);

    // An id no record of the listing has: refused, the transfer list stays.
    QByteArray unknown = payload;
    // The second id sits at offset 24, after the 16-byte header and the first 8-byte id; adding
    // 100000 gives an id the listing lacks.
    qToLittleEndian<quint64>(records[1]->id + 100000, unknown.data() + 24);
    EXPECT_EQ(world.doc.TakeFileCopyPayload(unknown), PayloadCheck::UnknownRecord);
    EXPECT_EQ(world.doc.transferList, records);

    // After the folder is listed again the old payload names records that are gone.
    world.doc.ListFolder(tmp.filePath("pics"));
    world.doc.WaitForListing();
    // Listing again gives the document a new generation, so the payload built earlier no longer
    // matches it.
    EXPECT_EQ(world.doc.TakeFileCopyPayload(payload), PayloadCheck::StaleListing);
    EXPECT_TRUE(world.doc.transferList.empty());
}
