/*
 * Puts three JPEGs with non-UTF-8 or look-alike byte names in the photos folder, each a different
 * width, so the picture on screen shows which file is selected. Rename, delete and the UTF-8
 * conversion command then run through the assembled application. Files are read back by their raw
 * byte paths, so each assertion sees exactly which byte name holds which bytes. The third name is
 * in the folder so the tests can prove that no command lands on the file a lossy decoding of the
 * second name would point at.
 */
#include "assembly/FileCommandsFixture.h"
#include "document/FolderModel.h"
#include "platform/NativeNames.h"
#include "support/ByteFolder.h"

#include <QBuffer>

#include <fcntl.h>
#include <unistd.h>

// Names that are not UTF-8 through the real assembly: shown in Korean, renamed by F2, deleted,
// and turned into UTF-8 by the command of the list's menus.

namespace {

// Encodes a solid picture 30 pixels high as JPEG in memory. Only the width differs between files,
// so ShownWidth tells them apart: 70, 80 and 90 in SetUp.
QByteArray JpegBytes(int width) {
    QImage image(width, 30, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return buffer.data();
}

// Opens the file with POSIX open on the raw bytes and hands the descriptor to QFile, so the name
// never passes through a QString. A failed open returns the "<missing>" sentinel, which the tests
// use to assert that a name no longer exists.
QByteArray Content(const QByteArray& path) {
    QFile file;
    const int fd = ::open(path.constData(), O_RDONLY);
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return "<missing>";
    return file.readAll();
}

const QByteArray kLandscape = "\xC7\xB3\xB0\xE6.jpg"; // "풍경.jpg" in code page 949
// The list shows this name with the byte escaped as text, as the F2 test checks.
const QByteArray kLoneByte = "x_\xFF.jpg";
const QByteArray kReplacement = "x_\xEF\xBF\xBD.jpg"; // the name Qt would take the one above for

class ForeignNamesAssemblyTest : public FileCommandsTest {
protected:
    void SetUp() override {
        FileCommandsTest::SetUp();
        // Joins the names at the byte level, so each file is created under exactly the bytes
        // given.
        folder = QFile::encodeName(photos);
        for (const auto& [name, width] :
             {std::pair{kLandscape, 70}, {kLoneByte, 80}, {kReplacement, 90}}) {
            ASSERT_TRUE(fixtures::MakeFile(folder + '/' + name, JpegBytes(width)));
            contents[name] = JpegBytes(width);
        }
    }
    // QTemporaryDir cannot remove names that are not UTF-8.
    void TearDown() override {
        FileCommandsTest::TearDown();
        ShellFileOps::Delete(tmp.path());
    }
    // Lets tests name files by their bytes: DecodeFileName gives the QString the document keys its
    // rows by.
    void Select(const QByteArray& name) { SelectOnly(DecodeFileName(name)); }
    // Reads the name column's display text, which is what a person sees, rather than the decoded
    // path.
    QString Shown(const QByteArray& name) const {
        const int row = RowNamed(Doc(), DecodeFileName(name));
        return Doc().Model().data(Doc().Model().index(row, FolderModel::ColumnName)).toString();
    }

    QByteArray folder;
    // Expected bytes per raw name. Keying by QByteArray keeps the look-alike names distinct.
    std::map<QByteArray, QByteArray> contents;
};

} // namespace

// Besides the rename itself, this checks that the editor opened on the intended file: the current
// path and the 70-pixel width both belong to the landscape file.
TEST_F(ForeignNamesAssemblyTest, F2RenamesTheKoreanNameInUtf8AndTouchesNoOtherFile) {
    Start(photos);
    EXPECT_EQ(Shown(kLandscape), "풍경.jpg");
    EXPECT_EQ(Shown(kLoneByte), "x_\\xFF.jpg");
    EXPECT_EQ(Shown(kReplacement), QString::fromUtf8(kReplacement));
    QLineEdit* editor = EditName(DecodeFileName(kLandscape));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "풍경.jpg");
    EXPECT_EQ(Doc().Image().currentPath, DecodeFileName(folder + '/' + kLandscape));
    EXPECT_EQ(ShownWidth(), 70) << "the picture of that file is shown";
    editor->setText("바다 풍경.jpg");
    Press(Qt::Key_Return);
    Settle();
    // The new UTF-8 name must hold the old bytes, the old byte name must be gone and both other
    // files must be untouched.
    EXPECT_EQ(Content(folder + "/바다 풍경.jpg"), contents[kLandscape]);
    EXPECT_EQ(Content(folder + '/' + kLandscape), "<missing>");
    EXPECT_EQ(Content(folder + '/' + kLoneByte), contents[kLoneByte]);
    EXPECT_EQ(Content(folder + '/' + kReplacement), contents[kReplacement]);
    EXPECT_GE(RowNamed(Doc(), "바다 풍경.jpg"), 0);
}

TEST_F(ForeignNamesAssemblyTest, DeleteTrashesTheChosenFileAndNotTheOneQtWouldName) {
    Start(photos);
    Select(kLoneByte);
    EXPECT_EQ(ShownWidth(), 80);
    DialogAnswerer person({QMessageBox::Yes});
    List()->ActiveView()->setFocus();
    Press(Qt::Key_Delete);
    Settle();
    // section(0, 1) keeps only the caption and text of the first recorded box.
    EXPECT_EQ(person.seen.value(0).section('|', 0, 1),
              "파일 삭제 확인|'x_\\xFF.jpg'을(를) 휴지통으로 보내시겠습니까?");
    // The trashed file keeps its raw byte name under XDG_DATA_HOME, so it is read back by bytes
    // like the rest.
    const QByteArray trash = qgetenv("XDG_DATA_HOME") + "/Trash/files/";
    EXPECT_EQ(Content(trash + kLoneByte), contents[kLoneByte]);
    EXPECT_EQ(Content(folder + '/' + kLoneByte), "<missing>");
    EXPECT_EQ(Content(folder + '/' + kReplacement), contents[kReplacement]);
    EXPECT_EQ(Content(folder + '/' + kLandscape), contents[kLandscape]);
    EXPECT_LT(RowNamed(Doc(), DecodeFileName(kLoneByte)), 0);
    EXPECT_GE(RowNamed(Doc(), DecodeFileName(kReplacement)), 0);
}

TEST_F(ForeignNamesAssemblyTest, TheUtf8CommandRenamesTheSelectedAndListsWhatItCouldNot) {
    // The UTF-8 form of "x_\xFF.jpg" is taken already.
    ASSERT_TRUE(fixtures::MakeFile(folder + "/x_\\xFF.jpg", "taken"));
    Start(photos);
    QAction* command = Frame()->Commands()->Action(ids::ConvertNamesToUtf8);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->text(), "이름을 UTF-8로 바꾸기");
    // In the Edit menu and the item's context menu; only for a selection with such a name.
    QStringList menus;
    for (QMenu* menu : Frame()->findChildren<QMenu*>())
        if (menu->actions().contains(command))
            menus << menu->objectName();
    EXPECT_TRUE(menus.contains("menu136")) << menus.join(',').toStdString();
    EXPECT_GE(menus.size(), 2) << menus.join(',').toStdString();
    // A selection whose name is already UTF-8 leaves the command disabled. The landscape file's
    // byte name enables it.
    SelectOnly("a.jpg");
    EXPECT_FALSE(command->isEnabled());
    Select(kLandscape);
    EXPECT_TRUE(command->isEnabled());

    // Selecting all mixes a convertible name, one blocked by a collision and one already in UTF-8,
    // so a single run covers success, refusal and the report together.
    Frame()->RunCommand(ids::SelectAll);
    Settle();
    DialogAnswerer person({QMessageBox::Ok});
    Run(ids::ConvertNamesToUtf8);
    // The report box may come after Run returns, so the test waits for the answerer to record it
    // before reading it.
    ASSERT_TRUE(WaitFor([&] { return !person.seen.isEmpty(); }));
    EXPECT_EQ(person.seen.value(0).section('|', 0, 1),
              "테살리 VIMO|다음 항목의 이름을 UTF-8로 바꾸지 못했습니다.\nx_\\xFF.jpg");
    EXPECT_EQ(Content(folder + "/풍경.jpg"), contents[kLandscape]);
    EXPECT_EQ(Content(folder + '/' + kLandscape), "<missing>");
    EXPECT_EQ(Content(folder + '/' + kLoneByte), contents[kLoneByte]);
    EXPECT_EQ(Content(folder + "/x_\\xFF.jpg"), "taken");
    EXPECT_EQ(Content(folder + '/' + kReplacement), contents[kReplacement]);
    EXPECT_GE(RowNamed(Doc(), "풍경.jpg"), 0);
    EXPECT_GE(RowNamed(Doc(), DecodeFileName(kLoneByte)), 0);
}
