#pragma once

// The file commands through the real assembly: the fixture and helpers their tests share.
#include "assembly/AssemblyFixture.h"

#include "frame/CommandTable.h"
#include "listview/CSarvo_ThumbNailView.h"
#include "listview/FileProgressDialog.h"
#include "listview/ListFileCommands.h"
#include "listview/NameDialog.h"
#include "platform/ShellFileOps.h"
#include "resources/CommandIds.h"

#include <QAbstractItemView>
#include <QAction>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyleHints>
#include <QThread>

using namespace assembly;

namespace filecommands {

// A picture whose left half is red and right half blue: after a turn the red half tells the way.
inline bool WriteHalves(const QString& path, int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::blue);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w / 2; ++x)
            img.setPixelColor(x, y, Qt::red);
    return img.save(path, "JPG", 95);
}

inline QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool Reddish(const QColor& c) {
    return c.red() > 150 && c.blue() < 100;
}

enum class Turn { Clockwise, CounterClockwise };

// Where the red half lies after one turn: on top after a clockwise turn, at the bottom otherwise.
inline Turn TurnOf(const QImage& img) {
    return Reddish(img.pixelColor(img.width() / 2, 2)) ? Turn::Clockwise : Turn::CounterClockwise;
}

inline int RowNamed(const CCorvanaDoc& list, const QString& name) {
    for (int i = 0; i < list.ItemCount(); ++i)
        if (list.ItemText(i) == name)
            return i;
    return -1;
}

// Types a name into the name dialog when it comes up and presses OK (or Cancel when `ok` is
// false); records its caption, prompt and button texts.
class NameDialogAnswerer : public NextDialogs<NameDialog> {
public:
    NameDialogAnswerer(const QString& typed, bool ok)
        : NextDialogs<NameDialog>([this, typed, ok](NameDialog* dialog) {
              QStringList parts{dialog->windowTitle()};
              for (auto* label : dialog->findChildren<QLabel*>())
                  parts << label->text();
              QStringList buttons;
              for (auto* button : dialog->findChildren<QPushButton*>())
                  buttons << button->text();
              buttons.sort();
              parts << buttons.join(',') << dialog->Edit()->text();
              seen = parts.join('|');
              dialog->Edit()->setText(typed);
              ok ? dialog->accept() : dialog->reject();
          }) {}
    QString seen;
};

} // namespace filecommands

using namespace filecommands;

class FileCommandsTest : public AssemblyTest {
protected:
    CSarvo_ThumbNailView* List() const { return assembly->List(); }
    void Run(int id) {
        QAction* action = Frame()->Commands()->Action(id);
        ASSERT_NE(action, nullptr) << id;
        ASSERT_TRUE(action->isEnabled()) << id;
        action->trigger();
        Settle();
    }
    void SelectOnly(const QString& name) {
        const int row = RowNamed(Doc(), name);
        ASSERT_GE(row, 0) << name.toStdString();
        for (const int i : Doc().SelectedIndexes())
            Doc().SetItemSelected(i, false);
        Doc().SetItemSelected(row, true);
        Settle();
    }
    // Selects an item and opens its name editor with F2, as a person would; null when none
    // opened.
    QLineEdit* EditName(const QString& name) {
        SelectOnly(name);
        List()->ActiveView()->setFocus();
        Press(Qt::Key_F2);
        return qobject_cast<QLineEdit*>(QApplication::focusWidget());
    }
};
