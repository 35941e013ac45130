#include "assembly/AssemblyFixture.h"

#include "document/FolderModel.h"
#include "frame/CommandTable.h"
#include "listview/CSarvo_ThumbNailView.h"
#include "listview/FixedSizeItemDelegate.h"
#include "resources/CommandIds.h"
#include "settings/Settings.h"

#include <QAction>
#include <QHeaderView>
#include <QScreen>
#include <QSplitter>
#include <QTreeView>

using namespace assembly;

namespace {

// Looks at each modal window that comes up (its class and window flags) and closes it as its
// close button would.
class ModalCloser : public QObject {
public:
    ModalCloser() {
        connect(&poll, &QTimer::timeout, this, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || dialog == last)
                return;
            last = dialog;
            seen << dialog->metaObject()->className();
            flags << dialog->windowFlags();
            texts << (qobject_cast<QMessageBox*>(dialog) ? static_cast<QMessageBox*>(dialog)->text()
                                                         : dialog->windowTitle());
            dialog->reject();
        });
        poll.start(5);
    }
    QStringList seen;
    QList<Qt::WindowFlags> flags;
    QStringList texts;

private:
    QTimer poll;
    QPointer<QDialog> last;
};

} // namespace

class WindowTest : public AssemblyTest {
protected:
    CSarvo_ThumbNailView* List() const { return assembly->List(); }
    QRect Placed() const { return QRect(Frame()->pos(), Frame()->size()); }
    QList<int> Splitters() const {
        return Frame()->ListSplitter()->sizes() + Frame()->LeftSplitter()->sizes();
    }
    // Quits as the window's close button does.
    void Quit() {
        Frame()->close();
        ASSERT_TRUE(WaitFor([this] { return Frame() == nullptr; }));
    }
    void Trigger(int id) {
        QAction* action = Frame()->Commands()->Action(id);
        ASSERT_TRUE(action->isEnabled()) << id;
        action->trigger();
        Settle();
    }
};

// Place, size, splitters, the detail table's columns and the folder are kept from one run to
// the next; a path given at start-up still decides what is shown.
TEST_F(WindowTest, TheWindowAndTheFolderComeBackAsTheyWereLeft) {
    Start(photos);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    Frame()->move(screen.left(), screen.top() + 30);
    Frame()->resize(Frame()->minimumWidth(), Frame()->minimumHeight() + 15);
    Frame()->ListSplitter()->setSizes({200, 620});
    Frame()->LeftSplitter()->setSizes({250, 230});
    List()->SetColumnWidths({200, 96, 130, 150});
    assembly->Tree()->SelectPath(photos + "/sub");
    Settle();
    ASSERT_EQ(Doc().folderPath, photos + "/sub");
    const QRect placed = Placed();
    const QList<int> splitters = Splitters();
    Quit();

    Restart({});
    EXPECT_EQ(Placed(), placed);
    EXPECT_EQ(Splitters(), splitters);
    EXPECT_EQ(List()->ColumnWidths(), (QList<int>{200, 96, 130, 150}));
    EXPECT_EQ(Doc().folderPath, photos + "/sub");
    EXPECT_TRUE(Frame()->IsListMode());

    // A picture given at start-up is shown as ever, in its own folder.
    Quit();
    Restart(photos + "/b.jpg");
    EXPECT_EQ(Doc().folderPath, photos);
    EXPECT_FALSE(Frame()->IsListMode());
    EXPECT_EQ(ShownWidth(), 50);
    EXPECT_EQ(Placed(), placed);

    // The folder left last is gone: the desktop, as on a first start.
    Frame()->SwitchMode();
    assembly->Tree()->SelectPath(photos + "/sub");
    Settle();
    Quit();
    ASSERT_TRUE(QDir(photos + "/sub").removeRecursively());
    Restart({});
    EXPECT_EQ(Doc().folderPath, desktop);
}

TEST_F(WindowTest, AMaximisedWindowComesBackMaximisedWithItsNormalSize) {
    Start(photos);
    Frame()->resize(Frame()->minimumWidth(), Frame()->minimumHeight() + 20);
    const QSize normal = Frame()->size();
    Frame()->showMaximized();
    Settle();
    ASSERT_TRUE(Frame()->isMaximized());
    Quit();

    Restart({});
    EXPECT_TRUE(Frame()->isMaximized());
    Frame()->showNormal();
    Settle();
    EXPECT_EQ(Frame()->size(), normal);
}

// Stored on another screen arrangement: the window comes up whole on the screen there is.
TEST_F(WindowTest, AWindowStoredOffTheScreenComesBackOnIt) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* name;
        QByteArray stored;
    } cases[] = {
        {"right of the screen", "Left=5000\nTop=100\nWidth=820\nHeight=540\n"},
        {"above and left", "Left=-3000\nTop=-2000\nWidth=820\nHeight=540\n"},
        {"taller than the screen", "Left=0\nTop=0\nWidth=820\nHeight=5000\nMaximized=FALSE\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(photos, "[WindowState]\n" + c.stored + "Splitters=0,-5,x\nColumns=1,99999\n");
        EXPECT_TRUE(screen.contains(Frame()->pos())) << Frame()->x() << "," << Frame()->y();
        EXPECT_LE(Frame()->y() + Frame()->height(), screen.top() + screen.height());
        // Sizes that cannot be were not applied.
        EXPECT_GT(Frame()->ListSplitter()->sizes().value(1), 0);
        EXPECT_GT(List()->ColumnWidths().value(0), 1);
        EXPECT_LT(List()->ColumnWidths().value(1), 99999);
    }
}

// Dialogs have a title and a close button, nothing to minimise or maximise.
TEST_F(WindowTest, DialogsOfferNeitherMinimiseNorMaximise) {
    Start(photos);
    // The picture's information opens without waiting for an answer; it is a dialog too.
    Frame()->RunCommand(ids::ImageInfo);
    Settle();
    QDialog* info = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->inherits("ImageInfoDialog"))
            info = qobject_cast<QDialog*>(w);
    ASSERT_NE(info, nullptr);
    // Without a customised hint the window manager offers every button.
    EXPECT_TRUE(info->windowFlags().testFlag(Qt::CustomizeWindowHint));
    EXPECT_FALSE(info->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(info->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    info->close();
    Frame()->RunCommand(ids::SelectAll);
    Settle();
    ModalCloser person;
    for (int id : {ids::NewFolder, ids::BatchRename, ids::Options, ids::AppAbout, ids::CtxDelete})
        Trigger(id);
    EXPECT_EQ(person.seen, (QStringList{"NameDialog", "NameDialog", "COptionDialog", "QMessageBox",
                                        "QMessageBox"}));
    for (int i = 0; i < person.flags.size(); ++i) {
        SCOPED_TRACE(person.texts.value(i).left(40).toStdString());
        const Qt::WindowFlags flags = person.flags[i];
        EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
        EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
        EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    }
}

TEST_F(WindowTest, TheAboutBoxTellsTheVersionLicenceAndLibraries) {
    Start(photos);
    ModalCloser person;
    Trigger(ids::AppAbout);
    ASSERT_EQ(person.texts.size(), 1);
    const QString text = person.texts.first();
    for (const QString& part :
         {QString("테살리 Vimo " VIMO_VERSION), QString("Qt ") + qVersion(), QString("libheif "),
          QString("libjxl "), QString("LibRaw "), QString("Little CMS "), QString("모든 권리")})
        EXPECT_TRUE(text.contains(part)) << part.toStdString() << " in " << text.toStdString();
    // The project's address only when the build names one.
    EXPECT_EQ(text.contains("<a href"), !QString(VIMO_WEBSITE_URL).isEmpty());
}

// In the detail table the right-aligned size and the type beside it stay apart, in the rows and
// in the header.
TEST_F(WindowTest, TheDetailTableKeepsTheSizeOffTheType) {
    ASSERT_TRUE(fixtures::WriteBytes(photos + "/notes.txt", QByteArray(245760, 'x')));
    Start(photos, "[MainOption]\nImageFileView=FALSE\n");
    List()->SetListStyle(StyleDetails);
    Settle();
    auto* table = qobject_cast<QTreeView*>(List()->ActiveView());
    ASSERT_NE(table, nullptr);
    int row = -1;
    for (int i = 0; i < Doc().ItemCount(); ++i)
        if (Doc().ItemText(i) == "notes.txt")
            row = i;
    ASSERT_GE(row, 0);
    Frame()->RunCommand(ids::SelectAll); // no row stands out with a lone highlight
    Settle();
    const QModelIndex size = table->model()->index(row, FolderModel::ColumnSize);
    ASSERT_EQ(size.data().toString(), "240KB");
    const QRect cell = table->visualRect(size);
    const QImage rows = table->viewport()->grab().toImage();
    const QColor background = rows.pixelColor(cell.left() + 1, cell.center().y());
    // Everything within the padding either side of the border between the columns.
    const int border = cell.right() + 1;
    const int gap = FixedSizeItemDelegate::columnPadding - 1;
    for (int x = border - gap; x < border + gap; ++x)
        for (int y = cell.top() + 2; y < cell.bottom() - 1; ++y)
            ASSERT_EQ(rows.pixelColor(x, y), background) << x - border << "," << y;

    // The header: beside the line between the sections, nothing but what the empty left part of
    // the size section shows on that line.
    QHeaderView* header = table->header();
    const QImage titles = header->grab().toImage();
    const int empty = header->sectionViewportPosition(FolderModel::ColumnSize) + 2 * gap;
    int inked = 0;
    for (int x = border - gap; x < border + gap; ++x) {
        bool ink = false;
        for (int y = 2; y < titles.height() - 2; ++y)
            ink |= titles.pixelColor(x, y) != titles.pixelColor(empty, y);
        inked += ink;
    }
    EXPECT_LE(inked, 2) << "only the line between the sections";
}
