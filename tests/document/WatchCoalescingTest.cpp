// How a burst of kernel events becomes one change, and when a file being written may be read.
#include "document/WatchCoalescing.h"

#include <gtest/gtest.h>

namespace {

using E = WatchEvent;

// Every path is put under /f/; a nonzero cookie pairs a MovedFrom with the MovedTo of the same
// rename.
E Ev(E::Kind kind, const char* name, quint32 cookie = 0, bool folder = false) {
    return {kind, QStringLiteral("/f/") + QLatin1String(name), folder, cookie};
}

// Builds the expected path lists in the same /f/ form that Ev gives.
QStringList Paths(std::initializer_list<const char*> names) {
    QStringList paths;
    for (const char* name : names)
        paths << QStringLiteral("/f/") + QLatin1String(name);
    return paths;
}

// Flattens rename pairs into "from>to" strings so they compare as one QStringList, order included.
QStringList Renames(const FileChanges& changes) {
    QStringList pairs;
    for (const auto& [from, to] : changes.renamed)
        pairs << from + ">" + to;
    return pairs;
}

} // namespace

// A path shows up in at most one of added, removed and changed, as it stands after the whole
// burst: made then removed vanishes, removed then made counts as added, a chain of renames
// collapses to its ends, and a rename onto an unlisted name reads as an addition. Folder paths are
// also listed in folders, in the order added, both rename ends, removed, and a folder's attribute
// event alone reports nothing.
TEST(NetChanges, EachEntryOnceAsItStandsAfterTheBurst) {
    struct Case {
        const char* what;
        std::vector<E> events;
        QStringList added, removed, changed, renamed, folders;
    } cases[] = {
        {"a copy: made, written, closed",
         {Ev(E::Created, "a"), Ev(E::Modified, "a"), Ev(E::Written, "a")},
         Paths({"a"}),
         {},
         {},
         {},
         {}},
        {"made and gone again is nothing",
         {Ev(E::Created, "t"), Ev(E::Modified, "t"), Ev(E::Deleted, "t")},
         {},
         {},
         {},
         {},
         {}},
        {"gone and made again is read again",
         {Ev(E::Deleted, "a"), Ev(E::Created, "a")},
         Paths({"a"}),
         {},
         {},
         {},
         {}},
        {"rewritten in place",
         {Ev(E::Modified, "a"), Ev(E::Modified, "a"), Ev(E::Written, "a")},
         {},
         {},
         Paths({"a"}),
         {},
         {}},
        {"a touch", {Ev(E::Attribute, "a")}, {}, {}, Paths({"a"}), {}, {}},
        {"renamed",
         {Ev(E::MovedFrom, "a", 7), Ev(E::MovedTo, "b", 7)},
         {},
         {},
         {},
         {"/f/a>/f/b"},
         {}},
        {"renamed twice is one rename",
         {Ev(E::MovedFrom, "a", 1), Ev(E::MovedTo, "b", 1), Ev(E::MovedFrom, "b", 2),
          Ev(E::MovedTo, "c", 2)},
         {},
         {},
         {},
         {"/f/a>/f/c"},
         {}},
        {"renamed and back is nothing",
         {Ev(E::MovedFrom, "a", 1), Ev(E::MovedTo, "b", 1), Ev(E::MovedFrom, "b", 2),
          Ev(E::MovedTo, "a", 2)},
         {},
         {},
         {},
         {},
         {}},
        {"moved away", {Ev(E::MovedFrom, "a", 3)}, {}, Paths({"a"}), {}, {}, {}},
        {"moved in", {Ev(E::MovedTo, "n", 4)}, Paths({"n"}), {}, {}, {}, {}},
        // An editor's save: a new file written beside, then renamed over the old one.
        {"replaced by a rename",
         {Ev(E::Created, "a.tmp"), Ev(E::Written, "a.tmp"), Ev(E::MovedFrom, "a.tmp", 5),
          Ev(E::MovedTo, "a", 5)},
         Paths({"a"}),
         {},
         {},
         {},
         {}},
        {"a listed entry renamed over another",
         {Ev(E::MovedFrom, "b", 6), Ev(E::MovedTo, "a", 6)},
         {},
         {},
         {},
         {"/f/b>/f/a"},
         {}},
        {"renamed, then written",
         {Ev(E::MovedFrom, "a", 8), Ev(E::MovedTo, "b", 8), Ev(E::Written, "b")},
         {},
         {},
         Paths({"b"}),
         {"/f/a>/f/b"},
         {}},
        {"written, then deleted",
         {Ev(E::Written, "a"), Ev(E::Deleted, "a")},
         {},
         Paths({"a"}),
         {},
         {},
         {}},
        {"folders are told as folders",
         {Ev(E::Created, "new", 0, true), Ev(E::Deleted, "old", 0, true),
          Ev(E::MovedFrom, "x", 9, true), Ev(E::MovedTo, "y", 9, true)},
         Paths({"new"}),
         Paths({"old"}),
         {},
         {"/f/x>/f/y"},
         Paths({"new", "x", "y", "old"})},
        {"a folder's own times are not a change",
         {Ev(E::Attribute, "sub", 0, true)},
         {},
         {},
         {},
         {},
         {}},
        {"order kept",
         {Ev(E::Created, "c"), Ev(E::Created, "a"), Ev(E::Created, "b"), Ev(E::Deleted, "z"),
          Ev(E::Deleted, "y")},
         Paths({"c", "a", "b"}),
         Paths({"z", "y"}),
         {},
         {},
         {}},
    };
    // Each list is compared apart so a failure names the list and the case.
    for (const Case& c : cases) {
        const FileChanges changes = NetChanges(c.events);
        EXPECT_EQ(changes.added, c.added) << c.what;
        EXPECT_EQ(changes.removed, c.removed) << c.what;
        EXPECT_EQ(changes.changed, c.changed) << c.what;
        EXPECT_EQ(Renames(changes), c.renamed) << c.what;
        EXPECT_EQ(changes.folders, c.folders) << c.what;
    }
}

// Three events for each of 1000 files fold into 1000 additions in the order first seen, with no
// changed entries for writes into files just made.
TEST(NetChanges, ABurstOfAThousandFilesIsOneChange) {
    std::vector<E> events;
    for (int i = 0; i < 1000; ++i) {
        const QByteArray name = "img" + QByteArray::number(i) + ".jpg";
        events.push_back(Ev(E::Created, name.constData()));
        events.push_back(Ev(E::Modified, name.constData()));
        events.push_back(Ev(E::Written, name.constData()));
    }
    const FileChanges changes = NetChanges(events);
    ASSERT_EQ(changes.added.size(), 1000);
    EXPECT_EQ(changes.added.front(), "/f/img0.jpg");
    EXPECT_EQ(changes.added.back(), "/f/img999.jpg");
    EXPECT_TRUE(changes.removed.isEmpty() && changes.changed.isEmpty());
}

// Only nowMs differs between the second and third rows: 1100 is 100 ms after the activity's 1000,
// 3000 is 2000 ms after and so settles. A file made whole at once settles when size and stamp
// still match, unless it is empty; a size of -1 means the file is gone and counts as settled.
TEST(WriteSettled, AFileIsReadOnceItsWriterIsDone) {
    const WatchTimings t; // settles after 2000 ms of nothing
    struct Case {
        const char* what;
        WriteActivity activity;
        qint64 sizeNow, stampNow, nowMs;
        bool settled;
    } cases[] = {
        {"closed by its writer", {false, true, 0, 10, 1}, 10, 1, 5, true},
        {"still being written", {true, true, 1000, 10, 1}, 20, 2, 1100, false},
        {"written to, left open, quiet long enough", {true, true, 1000, 10, 1}, 20, 2, 3000, true},
        {"made whole at once (a link)", {true, false, 1000, 500, 9}, 500, 9, 1010, true},
        {"made empty: its content is still to come", {true, false, 1000, 0, 9}, 0, 9, 1100, false},
        {"made, and grown since", {true, false, 1000, 500, 9}, 800, 11, 1100, false},
        {"gone: its removal follows", {true, true, 1000, 10, 1}, -1, 0, 1001, true},
    };
    // The case text names the failing row, since all rows share one expectation.
    for (const Case& c : cases)
        EXPECT_EQ(WriteSettled(c.activity, c.sizeNow, c.stampNow, c.nowMs, t), c.settled) << c.what;
}
