/*
 * Exercises CSarvo_ThumbNailView over a real CCorvanaDoc. Listing a folder fills the list and
 * starts a thumbnail worker that makes a cell image for each picture's slot. The tests check
 * texts, sorting, styles, keys, signals, saved settings, and how cells arrive, are kept, are let
 * go or are dropped. A record keeps its slot (listIndex) through sorting, so cells are looked up
 * by slot rather than by row. StaleCellsTest adds folders of red and blue pictures, so that a cell
 * from an earlier listing would show up in a later one.
 */
#include "document/PaneWiring.h"
#include "support/Fixtures.h"

#include "document/CCorvanaDoc.h"
#include "document/CellStore.h"
#include "document/FileTypeNames.h"
#include "document/ListTexts.h"
#include "document/ThumbnailJobs.h"
#include "listview/CSarvo_ThumbNailView.h"
#include "platform/Prompter.h"
#include "resources/CommandIds.h"
#include "resources/Texts.h"
#include "settings/Settings.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHeaderView>
#include <QListView>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace fixtures;

namespace {

// A small JPEG of one colour, padded with trailing bytes to an exact file size.
bool WriteSizedJpeg(const QString& path, qint64 size, QColor colour) {
    // An 8x8 one-colour JPEG is far smaller than the target sizes of 1023 to 2048 bytes. Zero
    // bytes are then appended to reach the exact size, which the size column shows.
    if (!WriteImage(path, 8, 8, "JPG", colour))
        return false;
    QFile file(path);
    // Fails if the encoding is already larger than the requested size.
    if (!file.open(QIODevice::Append) || file.size() > size)
        return false;
    // Example: a 300-byte encoding padded to 1024 bytes gets 724 zero bytes.
    const qint64 padding = size - file.size();
    return file.write(QByteArray(padding, '\0')) == padding;
}

// Each channel must be within 39 of the colour, because JPEG shifts colours a little.
bool Near(QRgb pixel, QColor colour) {
    return std::abs(qRed(pixel) - colour.red()) < 40 &&
           std::abs(qGreen(pixel) - colour.green()) < 40 &&
           std::abs(qBlue(pixel) - colour.blue()) < 40;
}

// An image view that does nothing, given to the wiring as the fourth pane.
struct FakeImageView : IImageView {
    void RequestLayout() override {}
    void ClearLayoutMemory() override {}
};

// Answers Ok to everything and records each message text, so a test can check which messages were
// shown without any dialog.
class RecordingPrompter : public Prompter {
public:
    QStringList told;
    Answer Ask(const QString& text, const QString&, Buttons, Icon) override {
        told << text;
        return Answer::Ok;
    }
};

// The folder: x/, A.jpg (1024 bytes, red), b.jpg (1023 bytes, green), c.jpg (2048 bytes, blue),
// listed with its parent entry, in a real document and list.
class ThumbnailViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = tmp.filePath("folder");
        ASSERT_TRUE(QDir().mkpath(root + "/x"));
        // 1024, 1023 and 2048 bytes show as 1KB, 0KB and 2KB: the size divided by 1024, rounded
        // down.
        ASSERT_TRUE(WriteSizedJpeg(root + "/A.jpg", 1024, Qt::red));
        ASSERT_TRUE(WriteSizedJpeg(root + "/b.jpg", 1023, Qt::green));
        ASSERT_TRUE(WriteSizedJpeg(root + "/c.jpg", 2048, Qt::blue));
        colours = {{"A.jpg", Qt::red}, {"b.jpg", Qt::green}, {"c.jpg", Qt::blue}};
        view = std::make_unique<CSarvo_ThumbNailView>(&doc);
        // The view is the first pane and the fake image view the fourth.
        wiring.Connect(doc, {view.get(), nullptr, nullptr, &imageView});
        view->resize(640, 480);
        view->show();
    }

    void List(const QString& folder) {
        doc.ListFolder(folder);
        doc.WaitForListing();
        // Returns only after the worker has stopped, so every cell of the listing has been made.
        WaitForWorker();
    }
    void WaitForWorker() {
        while (doc.Thumbnails().IsRunning())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // One more pass delivers cells the worker queued just before it stopped.
        QCoreApplication::processEvents();
    }
    QStringList Names() const {
        QStringList names;
        for (int row = 0; row < doc.ItemCount(); ++row)
            names << doc.ItemText(row);
        return names;
    }
    int Row(const QString& name) const { return int(Names().indexOf(name)); }
    QString Text(int row, int column) const {
        const QAbstractItemModel* model = view->ActiveView()->model();
        return model->index(row, column).data().toString();
    }
    // A record's slot is fixed when it is listed, unlike its row, which sorting changes.
    int Slot(int row) const { return doc.RecordAt(row)->listIndex; }
    // Reads the selection from the active view's selection model rather than from the document, so
    // the checks see what the view shows.
    std::vector<int> SelectedRows() const {
        std::vector<int> rows;
        for (int row = 0; row < doc.ItemCount(); ++row)
            if (view->ActiveView()->selectionModel()->isSelected(
                    view->ActiveView()->model()->index(row, 0)))
                rows.push_back(row);
        return rows;
    }
    int CurrentRow() const { return view->ActiveView()->currentIndex().row(); }
    // Deselects, through the document, the rows the view shows as selected, then selects the one
    // row.
    void SelectOnly(int row) {
        for (int r : SelectedRows())
            doc.SetItemSelected(r, false);
        doc.SetItemSelected(row, true);
    }
    // Every image item's cell shows its file's colour.
    void ExpectCellsMatchFiles() {
        // Items missing from colours (folders and the parent entry) are skipped. Each picture is
        // sampled at (50, 50), the middle of its cell.
        for (int row = 0; row < doc.ItemCount(); ++row) {
            const auto found = colours.find(doc.ItemText(row));
            if (found == colours.end())
                continue;
            const QImage cell = doc.Thumbnails().Cell(Slot(row));
            ASSERT_FALSE(cell.isNull()) << doc.ItemText(row).toStdString();
            EXPECT_TRUE(Near(cell.pixel(50, 50), found->second)) << doc.ItemText(row).toStdString();
        }
    }

    ScopedIni ini; // the list saves its settings when it goes
    QTemporaryDir tmp;
    QString root;
    std::map<QString, QColor> colours;
    CCorvanaDoc doc;
    PaneWiring wiring;
    FakeImageView imageView;
    std::unique_ptr<CSarvo_ThumbNailView> view;
};

} // namespace

TEST_F(ThumbnailViewTest, FillShowsEveryRecordWithItsTextsAndSelectsTheFirst) {
    QSignalSpy shown(view.get(), &CSarvo_ThumbNailView::listingShown);
    List(root);
    // The list starts sorted by name, descending.
    EXPECT_EQ(Names(), QStringList({"..", "c.jpg", "b.jpg", "A.jpg", "x"}));
    EXPECT_FALSE(doc.ListingPending());
    EXPECT_EQ(shown.count(), 1);
    // Five slots, one per record, including the parent entry and x, although those two get no
    // cell.
    EXPECT_EQ(doc.Thumbnails().SlotCount(), 5);
    EXPECT_EQ(SelectedRows(), std::vector<int>{0});
    EXPECT_EQ(CurrentRow(), 0);

    FileTypeNames types;
    // The expected type text for pictures, taken from FileTypeNames for a .jpg file that is not a
    // folder.
    const QString jpeg = types.TypeName("A.jpg", false);
    struct Case {
        const char* name;
        const char* size;
        QString type;
    } cases[] = {
        {"..", "", texts::FolderTypeName.toString()},
        {"x", "", texts::FolderTypeName.toString()},
        {"A.jpg", "1KB", jpeg},
        {"b.jpg", "0KB", jpeg},
        {"c.jpg", "2KB", jpeg},
    };
    for (const auto& c : cases) {
        const int row = Row(c.name);
        ASSERT_GE(row, 0) << c.name;
        EXPECT_EQ(Text(row, 0), c.name);
        EXPECT_EQ(Text(row, 1), c.size) << c.name;
        EXPECT_EQ(Text(row, 2), c.type) << c.name;
        // The parent entry's date is that of root/.., the folder above.
        const QString path = c.name == QString("..") ? root + "/.." : root + "/" + c.name;
        EXPECT_EQ(Text(row, 3), DateText(QFileInfo(path).lastModified().toSecsSinceEpoch()))
            << c.name;
        EXPECT_EQ(doc.RecordAt(row)->name, c.name);
    }
    ExpectCellsMatchFiles();
    // Folders and the parent entry keep no cell: they are drawn from their icons.
    EXPECT_TRUE(doc.Thumbnails().Cell(Slot(Row("x"))).isNull());
    EXPECT_TRUE(doc.Thumbnails().Cell(Slot(Row(".."))).isNull());
}

TEST_F(ThumbnailViewTest, SortingKeepsEachItemsSlot) {
    List(root);
    // Slots are recorded once in the first order, and every step must keep them.
    std::map<QString, int> slots;
    for (int row = 0; row < doc.ItemCount(); ++row)
        slots[doc.ItemText(row)] = Slot(row);

    struct Step {
        std::function<void()> act;
        SortKey key;
        SortDirection direction;
        QStringList names;
    } steps[] = {
        {[&] { view->ReverseSortDirection(); },
         SortByName,
         SortAscending,
         {"..", "x", "A.jpg", "b.jpg", "c.jpg"}},
        {[&] { view->ChooseSortKey(SortBySize); },
         SortBySize,
         SortAscending,
         {"..", "x", "b.jpg", "A.jpg", "c.jpg"}},
        // Choosing the key in force again changes nothing.
        {[&] { view->ChooseSortKey(SortBySize); },
         SortBySize,
         SortAscending,
         {"..", "x", "b.jpg", "A.jpg", "c.jpg"}},
        {[&] { view->ReverseSortDirection(); },
         SortBySize,
         SortDescending,
         {"..", "c.jpg", "A.jpg", "b.jpg", "x"}},
        {[&] { view->SortBy(SortByName); },
         SortByName,
         SortDescending,
         {"..", "c.jpg", "b.jpg", "A.jpg", "x"}},
    };
    // Choosing a key keeps the direction in force, and reversing keeps the key. The parent entry
    // stays first. By size, folders come before pictures when ascending and after them when
    // descending.
    for (auto& step : steps) {
        step.act();
        EXPECT_EQ(view->CurrentSortKey(), step.key);
        EXPECT_EQ(view->CurrentSortDirection(), step.direction);
        QStringList names = Names();
        // Folders share the key -1 when sorted by size ascending: either may come first.
        if (step.key == SortBySize && step.direction == SortAscending && names[0] == "x")
            names.swapItemsAt(0, 1);
        EXPECT_EQ(names, step.names);
        for (int row = 0; row < doc.ItemCount(); ++row)
            EXPECT_EQ(Slot(row), slots[doc.ItemText(row)]) << doc.ItemText(row).toStdString();
        ExpectCellsMatchFiles();
    }
}

TEST_F(ThumbnailViewTest, ColumnClicksSortAndASecondClickReverses) {
    List(root);
    view->SetListStyle(StyleDetails);
    auto* table = qobject_cast<QTreeView*>(view->ActiveView());
    ASSERT_NE(table, nullptr);
    QHeaderView* header = table->header();
    auto click = [&](int column) {
        // Clicks 20 pixels into the column's section, halfway down the header.
        const QPoint at(header->sectionViewportPosition(column) + 20, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    };
    QSignalSpy sorted(view.get(), &CSarvo_ThumbNailView::sortChanged);

    click(1); // "크기" in the direction in force (descending)
    EXPECT_EQ(view->CurrentSortKey(), SortBySize);
    EXPECT_EQ(view->CurrentSortDirection(), SortDescending);
    EXPECT_EQ(Names(), QStringList({"..", "c.jpg", "A.jpg", "b.jpg", "x"}));

    click(1); // again: reversed
    EXPECT_EQ(view->CurrentSortDirection(), SortAscending);
    EXPECT_EQ(Names().mid(2), QStringList({"b.jpg", "A.jpg", "c.jpg"}));

    click(0); // "이름" keeps the reversed direction
    EXPECT_EQ(view->CurrentSortKey(), SortByName);
    EXPECT_EQ(view->CurrentSortDirection(), SortAscending);
    EXPECT_EQ(Names(), QStringList({"..", "x", "A.jpg", "b.jpg", "c.jpg"}));
    // One sortChanged per click, three in all.
    EXPECT_EQ(sorted.count(), 3);
}

TEST_F(ThumbnailViewTest, StylesShareOneSelectionAndKeepTheCells) {
    List(root);
    // Rows 1 and 3 are selected, and each style must show the same two.
    SelectOnly(1);
    doc.SetItemSelected(3, true);
    std::map<int, qint64> cells;
    // cacheKey identifies each cell image, so an unchanged key after a style switch means the cell
    // was not replaced.
    for (int slot = 0; slot < doc.Thumbnails().SlotCount(); ++slot)
        cells[slot] = doc.Thumbnails().Cell(slot).cacheKey();

    struct Case {
        int style;
        bool table;
        QListView::ViewMode mode;
    } cases[] = {
        {StyleLargeIcons, false, QListView::IconMode},
        {StyleSimple, false, QListView::ListMode},
        {StyleDetails, true, QListView::IconMode},
        {StyleThumbnails, false, QListView::IconMode},
    };
    for (const auto& c : cases) {
        view->SetListStyle(c.style);
        EXPECT_EQ(view->ViewStyle(), c.style);
        auto* list = qobject_cast<QListView*>(view->ActiveView());
        EXPECT_EQ(list == nullptr, c.table) << c.style;
        if (list) {
            EXPECT_EQ(list->viewMode(), c.mode) << c.style;
        }
        EXPECT_TRUE(view->ActiveView()->isVisible()) << c.style;
        EXPECT_EQ(SelectedRows(), (std::vector<int>{1, 3})) << c.style;
        EXPECT_EQ(doc.SelectedCount(3), 2);
        // Nothing is decoded again: the same cells, no worker.
        EXPECT_FALSE(doc.Thumbnails().IsRunning());
        for (auto [slot, key] : cells)
            EXPECT_EQ(doc.Thumbnails().Cell(slot).cacheKey(), key) << c.style;
    }
    // A style of 7 comes out as StyleThumbnails, and cycling from there goes through 1, 2 and 3
    // and back to 0.
    view->SetListStyle(7);
    EXPECT_EQ(view->ViewStyle(), StyleThumbnails);
    for (int expected : {1, 2, 3, 0}) {
        view->CycleListStyle();
        EXPECT_EQ(view->ViewStyle(), expected);
    }
}

TEST_F(ThumbnailViewTest, MenuCommandsReachTheirOperations) {
    List(root);
    struct Case {
        int id;
        int style;
        SortKey key;
        SortDirection direction;
    } cases[] = {
        {ids::StyleDetails, StyleDetails, SortByName, SortDescending},
        {ids::CtxStyleLargeIcons, StyleLargeIcons, SortByName, SortDescending},
        {ids::DropStyleList, StyleSimple, SortByName, SortDescending},
        {ids::ListViewSettings, StyleDetails, SortByName, SortDescending},
        {ids::ListViewSettings, StyleThumbnails, SortByName, SortDescending},
        {ids::SortSize, StyleThumbnails, SortBySize, SortDescending},
        // The key in force again: nothing, not even a reversal.
        {ids::CtxSortSize, StyleThumbnails, SortBySize, SortDescending},
        // Either direction command reverses.
        {ids::SortDescending, StyleThumbnails, SortBySize, SortAscending},
        {ids::CtxSortAscending, StyleThumbnails, SortBySize, SortDescending},
        {ids::CtxSortDate, StyleThumbnails, SortByModified, SortDescending},
        {ids::SortType, StyleThumbnails, SortByType, SortDescending},
    };
    // The cases run in order on one view, each from the state the previous one left.
    // ListViewSettings goes from the simple style to details, then from details to thumbnails.
    for (const auto& c : cases) {
        view->RunCommand(c.id);
        EXPECT_EQ(view->ViewStyle(), c.style) << c.id;
        EXPECT_EQ(view->CurrentSortKey(), c.key) << c.id;
        EXPECT_EQ(view->CurrentSortDirection(), c.direction) << c.id;
    }
}

TEST_F(ThumbnailViewTest, TheSelectionFrameIsDrawnOverTheKeptThumbnail) {
    // 300 x 20 fits to 100 x 6 and is drawn without inset: its pixels reach the cell's edges.
    const QString thin = tmp.filePath("thin");
    ASSERT_TRUE(WriteImage(thin + "/thin.png", 300, 20, "PNG", QColor(0, 128, 0)));
    List(thin);
    ASSERT_EQ(Names(), QStringList({"..", "thin.png"}));
    const int row = 1;
    const QImage kept = doc.Thumbnails().Cell(Slot(row));
    ASSERT_FALSE(kept.isNull());

    // Blue is the frame colour and white the cell's edge, as the expected pixels show.
    const QRgb white = qRgb(255, 255, 255), blue = qRgb(0, 165, 211), green = qRgb(0, 128, 0);
    struct Case {
        bool selected;
        std::vector<std::pair<int, QRgb>> row50;
    } cases[] = {
        {true, {{0, white}, {1, blue}, {2, blue}, {3, green}, {97, blue}, {98, blue}, {99, white}}},
        {false, {{0, white}, {1, green}, {2, green}, {97, green}, {98, green}, {99, white}}},
        {true, {{0, white}, {1, blue}, {2, blue}, {3, green}, {97, blue}, {98, blue}, {99, white}}},
    };
    // Selected, row 50 has the frame at x 1 to 2 and 97 to 98, with the thumbnail again from x 3.
    // Unselected, the thumbnail reaches x 1 and x 98. x 0 and x 99 stay white either way.
    for (const auto& c : cases) {
        // Selecting row 0 deselects the picture. The third case selects it again to check that the
        // frame comes back.
        SelectOnly(c.selected ? row : 0);
        // Lets the view repaint before the grab.
        QCoreApplication::processEvents();
        const QRect cell = view->CellRect(row);
        ASSERT_EQ(cell.size(), QSize(100, 100));
        // The grab renders the viewport as it is now drawn.
        const QImage shot = view->ActiveView()->viewport()->grab().toImage();
        // Setting the alpha byte leaves only the colour to compare.
        for (auto [x, colour] : c.row50)
            EXPECT_EQ(shot.pixel(cell.x() + x, cell.y() + 50) | 0xff000000u, colour)
                << (c.selected ? "selected" : "unselected") << " x=" << x;
        // The kept thumbnail itself never carries a frame.
        EXPECT_EQ(doc.Thumbnails().Cell(Slot(row)).cacheKey(), kept.cacheKey());
    }
}

TEST_F(ThumbnailViewTest, KeysLeftAndRightWrapAroundAndCopyKeepsOffTheClipboard) {
    List(root);
    const int last = doc.ItemCount() - 1;
    for (int style : {StyleThumbnails, StyleDetails}) {
        view->SetListStyle(style);
        // The document is still showing the last item when Right is pressed.
        SelectOnly(last);
        doc.SetCurrentRow(last);
        // Right on the last item wraps to row 0 and leaves only that row selected.
        QTest::keyClick(view->ActiveView(), Qt::Key_Right);
        EXPECT_EQ(SelectedRows(), std::vector<int>{0}) << style;
        EXPECT_EQ(CurrentRow(), 0);

        doc.SetCurrentRow(0);
        // Left on row 0 wraps to the last row.
        QTest::keyClick(view->ActiveView(), Qt::Key_Left);
        EXPECT_EQ(SelectedRows(), std::vector<int>{last}) << style;
        EXPECT_EQ(CurrentRow(), last);

        // Stepping leaves other selected items selected.
        doc.SetItemSelected(2, true);
        doc.SetCurrentRow(last);
        // Left from the last row moves to last - 1, and row 2 stays selected beside it.
        QTest::keyClick(view->ActiveView(), Qt::Key_Left);
        EXPECT_EQ(SelectedRows(), (std::vector<int>{2, last - 1})) << style;
    }
    // The views' own copy would put the item's text on the system clipboard.
    QGuiApplication::clipboard()->setText("kept");
    // Ctrl+C in the view leaves the clipboard text unchanged.
    QTest::keyClick(view->ActiveView(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept");

    // In the full view the keys belong to the image view: the list does nothing with them.
    doc.SetFullView(true);
    SelectOnly(1);
    doc.SetCurrentRow(1);
    QTest::keyClick(view->ActiveView(), Qt::Key_Right);
    EXPECT_EQ(SelectedRows(), std::vector<int>{1});
    EXPECT_EQ(CurrentRow(), 1);
}

// red/ holds only pictures; blue/ a few pictures among folders, whose slots keep no cell: a red
// cell arriving late would show up in them.
class StaleCellsTest : public ThumbnailViewTest {
protected:
    void SetUp() override {
        ThumbnailViewTest::SetUp();
        red = tmp.filePath("red");
        blue = tmp.filePath("blue");
        // red/ gets r00 to r23. blue/ gets b00, b06, b12 and b18 and folders for the other twenty
        // numbers, so blue lists 25 items: the parent entry, 4 pictures and 20 folders.
        for (int i = 0; i < 24; ++i) {
            const QString number = QString("%1").arg(i, 2, 10, QChar('0'));
            ASSERT_TRUE(WriteImage(red + "/r" + number + ".jpg", 800, 600, "JPG", Qt::red));
            if (i % 6 == 0)
                ASSERT_TRUE(WriteImage(blue + "/b" + number + ".jpg", 800, 600, "JPG", Qt::blue));
            else
                ASSERT_TRUE(QDir().mkpath(blue + "/d" + number));
        }
    }

    void ExpectOnlyBlueCells() {
        QTest::qWait(50); // anything still queued arrives now
        ASSERT_EQ(doc.ItemCount(), 25);
        int pictures = 0;
        for (int row = 0; row < doc.ItemCount(); ++row) {
            const QImage cell = doc.Thumbnails().Cell(Slot(row));
            const QString name = doc.ItemText(row);
            // Anything that is not a picture must have no cell, so a red cell from the red listing
            // would fail here.
            if (!name.endsWith(".jpg")) {
                EXPECT_TRUE(cell.isNull()) << name.toStdString();
                continue;
            }
            ASSERT_FALSE(cell.isNull()) << name.toStdString();
            EXPECT_TRUE(Near(cell.pixel(50, 50), Qt::blue)) << name.toStdString();
            ++pictures;
        }
        EXPECT_EQ(pictures, 4);
    }

    QString red, blue;
};

TEST_F(StaleCellsTest, AQuickSeriesOfFolderChangesStopsEachWorkerInTime) {
    // Twelve listings alternate between red and blue with waits of 0 to 3 ms, so each worker is
    // replaced while it may still be running.
    for (int round = 0; round < 12; ++round) {
        doc.ListFolder(round % 2 ? blue : red);
        doc.WaitForListing();
        QTest::qWait(round % 4);
    }
    doc.ListFolder(blue);
    doc.WaitForListing();
    WaitForWorker();
    ExpectOnlyBlueCells();
}

TEST_F(StaleCellsTest, CellsStillQueuedFromTheLastListingAreDropped) {
    // The next folder's records, made beforehand (a listing dispatches events).
    CCorvanaDoc other;
    other.ListFolder(blue);
    other.WaitForListing();
    doc.ListFolder(red);
    doc.WaitForListing();
    // The worker finishes while this thread is busy: all its cells wait in the queue.
    while (doc.Thumbnails().IsRunning())
        QThread::msleep(1);
    // Swaps blue's records in by hand. Red's records are freed, the other document's list and
    // folder are taken, and the model and the view are refilled before a new worker starts. Red
    // cells still queued must then be discarded.
    doc.FreeFileList();
    doc.fileList = std::move(other.fileList);
    doc.folderPath = other.folderPath;
    doc.FillModel();
    view->ArrangeRecords();
    doc.Thumbnails().Start();
    WaitForWorker();
    ExpectOnlyBlueCells();
}

TEST_F(StaleCellsTest, APickedPictureIsDrawnByTheWorkersAndSelectingAllDecodesNothing) {
    doc.ListFolder(red);
    doc.WaitForListing();
    // No events are processed until the wait below, so no cell of the worker can land meanwhile,
    // and none is made on this thread.
    const int last = doc.ItemCount() - 1;
    // No cell exists yet for the last picture, so any cell made by the selection below would show.
    ASSERT_TRUE(doc.Thumbnails().Cell(Slot(last)).isNull());
    SelectOnly(last);
    EXPECT_TRUE(doc.Thumbnails().Cell(Slot(last)).isNull());
    // Selecting one picture and then everything makes no cell on this thread.
    view->ActiveView()->selectAll();
    int drawn = 0;
    for (int row = 0; row < doc.ItemCount(); ++row)
        drawn += !doc.Thumbnails().Cell(Slot(row)).isNull();
    EXPECT_EQ(drawn, 0);
    // Only after the worker has run does the picked picture's cell exist, and it is red.
    WaitForWorker();
    QCoreApplication::processEvents();
    const QImage picked = doc.Thumbnails().Cell(Slot(last));
    ASSERT_FALSE(picked.isNull());
    EXPECT_TRUE(Near(picked.pixel(50, 50), Qt::red));
}

TEST_F(StaleCellsTest, CellsPastTheBudgetAreLetGoAndMadeAgainOnScreen) {
    // Room for four cells: 100 x 100 pixels at 3 bytes each is 30000 bytes per cell, 120000 in
    // all.
    const qint64 cellBytes = QImage(100, 100, QImage::Format_RGB888).sizeInBytes();
    doc.Cells().SetBudget(4 * cellBytes);
    view->resize(160, 300); // one column, two or three items on screen
    doc.ListFolder(red);
    doc.WaitForListing();
    WaitForWorker();
    // With 24 pictures listed, the store holds at most four cells, within the byte budget.
    EXPECT_LE(doc.Cells().Count(), 4);
    EXPECT_LE(doc.Cells().Bytes(), 4 * cellBytes);

    // Back at the top, the first cells were let go long ago: the ones on screen come again.
    view->ActiveView()->scrollToBottom();
    QCoreApplication::processEvents();
    view->ActiveView()->scrollToTop();
    std::vector<int> rows; // the pictures on screen (the parent entry has no cell)
    // The parent entry is left out because it never gets a cell.
    for (int row : view->VisibleRows())
        if (doc.ItemText(row).endsWith(".jpg"))
            rows.push_back(row);
    ASSERT_FALSE(rows.empty());
    // The pictures on screen must fit in the budget, or their cells could not all be kept at once.
    ASSERT_LE(rows.size(), 4u);
    auto allMade = [&] {
        for (int row : rows)
            if (doc.Thumbnails().Cell(Slot(row)).isNull())
                return false;
        return true;
    };
    QElapsedTimer waited;
    waited.start();
    // Waits up to 10 s, in waits of at most 50 ms, for every visible picture's cell to be made
    // again.
    while (!allMade() && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    ASSERT_TRUE(allMade());
    for (int row : rows)
        EXPECT_TRUE(Near(doc.Thumbnails().Cell(Slot(row)).pixel(50, 50), Qt::red));
    EXPECT_LE(doc.Cells().Count(), 4);
}

TEST_F(ThumbnailViewTest, AddedPathsAppendItemsWithTheirCells) {
    List(root);
    auto prompter = std::make_shared<RecordingPrompter>();
    // Records messages instead of showing them.
    Prompter::Install(prompter);

    const int items = doc.ItemCount();
    ASSERT_TRUE(QFile::copy(root + "/A.jpg", root + "/new.jpg"));
    // Row 0 is made current first, so that the added item becoming the current and only selected
    // item can be seen.
    doc.SetCurrentRow(0);
    EXPECT_TRUE(view->AddPathItem(root + "/new.jpg"));
    ASSERT_EQ(doc.ItemCount(), items + 1);
    const int row = items;
    EXPECT_EQ(doc.ItemText(row), "new.jpg");
    EXPECT_EQ(SelectedRows(), std::vector<int>{row});
    EXPECT_EQ(CurrentRow(), row);
    // The new record takes a new slot at the end and is appended to fileList.
    EXPECT_EQ(Slot(row), doc.Thumbnails().SlotCount() - 1);
    EXPECT_EQ(doc.fileList->back()->name, "new.jpg");
    // Its cell comes from the workers, before any other.
    QElapsedTimer waited;
    waited.start();
    while (doc.Thumbnails().Cell(Slot(row)).isNull() && waited.elapsed() < 5000)
        QTest::qWait(5);
    EXPECT_TRUE(Near(doc.Thumbnails().Cell(Slot(row)).pixel(50, 50), Qt::red));
    // An added item shows when it was last read.
    EXPECT_EQ(Text(row, 3), DateText(QFileInfo(root + "/new.jpg").lastRead().toSecsSinceEpoch()));
    // A copy of A.jpg is 1024 bytes, shown as 1KB.
    EXPECT_EQ(Text(row, 1), "1KB");

    ASSERT_TRUE(QDir(root).mkdir("made"));
    EXPECT_TRUE(view->AddPathItem(root + "/made"));
    EXPECT_EQ(doc.ItemText(items + 1), "made");
    EXPECT_TRUE(doc.RecordAt(items + 1)->IsFolder());
    EXPECT_TRUE(doc.Thumbnails().Cell(Slot(items + 1)).isNull());
    EXPECT_EQ(Text(items + 1, 1), "");

    // A file that is no picture takes a slot but gets no item.
    ASSERT_TRUE(WriteBytes(root + "/notes.txt", "text"));
    const int slotsBefore = doc.Thumbnails().SlotCount();
    EXPECT_FALSE(view->AddPathItem(root + "/notes.txt"));
    EXPECT_EQ(doc.ItemCount(), items + 2);
    EXPECT_EQ(doc.Thumbnails().SlotCount(), slotsBefore + 1);
    // The skipped text file shows no message.
    EXPECT_TRUE(prompter->told.isEmpty());

    // A missing file brings two messages, in this order, and adds no item.
    EXPECT_FALSE(view->AddPathItem(root + "/gone.jpg"));
    EXPECT_EQ(doc.ItemCount(), items + 2);
    EXPECT_EQ(prompter->told,
              QStringList({texts::CannotOpenFile.toString(), texts::CannotAdd.toString()}));
    // Uninstalls the prompter so later tests show no recorded messages.
    Prompter::Install(nullptr);
}

TEST_F(ThumbnailViewTest, ARewrittenFileGetsItsCellAgainFromTheWorkers) {
    List(root);
    const int row = Row("A.jpg");
    ASSERT_TRUE(Near(doc.Thumbnails().Cell(Slot(row)).pixel(50, 50), Qt::red));
    // A blue 8x8 picture replaces the red one under the same name.
    ASSERT_TRUE(WriteImage(root + "/A.jpg", 8, 8, "JPG", Qt::blue));
    FileChanges rewritten;
    rewritten.changed << root + "/A.jpg";
    // Announcing the path as changed sends the record back to the workers for a new cell.
    doc.Announce(rewritten);
    // Never made on this thread: the old cell shows until the new one arrives.
    QElapsedTimer waited;
    waited.start();
    // Polls for up to 5 s, in 5 ms waits, until the cell turns blue.
    while (!Near(doc.Thumbnails().Cell(Slot(row)).pixel(50, 50), Qt::blue) &&
           waited.elapsed() < 5000)
        QTest::qWait(5);
    EXPECT_TRUE(Near(doc.Thumbnails().Cell(Slot(row)).pixel(50, 50), Qt::blue));
    EXPECT_EQ(Row("A.jpg"), row) << "the item keeps its place";
}

TEST_F(ThumbnailViewTest, SelectionChangesAndDoubleClicksAreSignalled) {
    List(root);
    QSignalSpy counts(view.get(), &CSarvo_ThumbNailView::countsChanged);
    QSignalSpy open(view.get(), &CSarvo_ThumbNailView::openCurrentItemRequested);
    // Row 0 was selected by the listing. Adding row 2 makes two selected and makes row 2 current.
    doc.SetItemSelected(2, true);
    EXPECT_EQ(counts.count(), 1);
    EXPECT_EQ(doc.SelectedCount(3), 2);
    EXPECT_EQ(doc.SelectedIndexes(), (std::vector<int>{0, 2}));
    EXPECT_EQ(doc.CurrentItem(), 2);
    view->ActiveView()->selectAll();
    EXPECT_EQ(doc.SelectedCount(3), 3);
    // SelectedCount stops at its argument: five selected items count as 3 with a limit of 3 and as
    // 5 with 10.
    EXPECT_EQ(doc.SelectedCount(10), 5);

    const QRect item = view->ActiveView()->visualRect(view->ActiveView()->model()->index(1, 0));
    // A double click is a click followed by the double-click event.
    QTest::mouseClick(view->ActiveView()->viewport(), Qt::LeftButton, {}, item.center());
    QTest::mouseDClick(view->ActiveView()->viewport(), Qt::LeftButton, {}, item.center());
    EXPECT_EQ(open.count(), 1);
}

TEST_F(ThumbnailViewTest, StyleAndOrderComeFromTheSettingsAndGoBack) {
    struct Case {
        const char* ini;
        ListStyle style;
        SortKey key;
        SortDirection direction;
    } cases[] = {
        {"[GeneralOption]\nStyleState=7\nSortState=9\nSortState_2=2\n", StyleThumbnails, SortByName,
         SortDescending},
        {"[GeneralOption]\nStyleState=3\nSortState=1\nSortState_2=1\n", StyleDetails, SortBySize,
         SortAscending},
        {"", StyleThumbnails, SortByName, SortAscending},
    };
    // StyleState 7 gives thumbnails and SortState 9 gives name. SortState_2 of 2 reads as
    // descending and 1 as ascending. An empty file gives thumbnails by name, ascending.
    for (const auto& c : cases) {
        ScopedIni local(c.ini);
        CSarvo_ThumbNailView list(&doc);
        list.ApplySavedSettings();
        EXPECT_EQ(list.ViewStyle(), c.style) << c.ini;
        EXPECT_EQ(list.CurrentSortKey(), c.key) << c.ini;
        EXPECT_EQ(list.CurrentSortDirection(), c.direction) << c.ini;
    }

    {
        // With SortSave=FALSE the style is written back but the sort key is not: SortState keeps
        // its 2, which reads back as SortByType.
        ScopedIni local("[GeneralOption]\nSortSave=FALSE\nSortState=2\n");
        {
            // The inner block ends the list's life, and that writes the settings checked below.
            CSarvo_ThumbNailView list(&doc);
            list.SetListStyle(StyleSimple);
            list.SortBy(SortByModified);
        }
        EXPECT_EQ(Settings::StyleState(), StyleSimple);
        EXPECT_EQ(Settings::SortState(), SortByType);
    }
    {
        // With no settings file, both the style and the sort key chosen last are written back when
        // the list is destroyed.
        ScopedIni local;
        {
            CSarvo_ThumbNailView list(&doc);
            list.SetListStyle(StyleLargeIcons);
            list.ReverseSortDirection();
            list.SortBy(SortBySize);
        }
        EXPECT_EQ(Settings::StyleState(), StyleLargeIcons);
        EXPECT_EQ(Settings::SortState(), SortBySize);
        EXPECT_EQ(Settings::SortState2(), 1);
    }
}
