#pragma once

#include "support/DesktopFixture.h"
#include "support/Fixtures.h"

#include "app/MainWindowAssembly.h"
#include "document/CurrentImage.h"
#include "frame/CColorStatusBar.h"
#include "frame/CMainFrame.h"
#include "listview/NameDialog.h"
#include "platform/ShellNamespace.h"
#include "tree/CSystemTreeCtrl.h"
#include "viewer/CSarvo_FullPreView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace assembly {

// What a person does with the message boxes that come up: reads them and clicks one button.
// Every box is recorded as "caption|text|button texts".
class DialogAnswerer : public QObject {
public:
    explicit DialogAnswerer(QList<QMessageBox::StandardButton> clicks) : clicks(std::move(clicks)) {
        connect(&poll, &QTimer::timeout, this, &DialogAnswerer::Look);
        poll.start(5);
    }

    QStringList seen;

private:
    void Look() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box == answered)
            return;
        answered = box;
        QStringList buttons;
        for (QAbstractButton* b : box->buttons())
            buttons << b->text();
        buttons.sort();
        seen << box->windowTitle() + "|" + box->text() + "|" + buttons.join(',');
        const QMessageBox::StandardButton click =
            clicks.isEmpty() ? QMessageBox::Cancel : clicks.takeFirst();
        if (QAbstractButton* b = box->button(click))
            b->click();
        else
            box->reject();
    }

    QList<QMessageBox::StandardButton> clicks;
    QTimer poll;
    QPointer<QMessageBox> answered;
};

// What a person does with each modal dialog of type Dialog that comes up: `act` on it once.
template <class Dialog> class NextDialogs : public QObject {
public:
    explicit NextDialogs(std::function<void(Dialog*)> act) : act(std::move(act)) {
        connect(&poll, &QTimer::timeout, this, [this] {
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            if (!dialog || dialog == answered)
                return;
            answered = dialog;
            ++dialogs;
            this->act(dialog);
        });
        poll.start(5);
    }
    int dialogs = 0;

private:
    std::function<void(Dialog*)> act;
    QTimer poll;
    QPointer<Dialog> answered;
};

// Types into the name dialog when it comes up and presses OK; counts the dialogs.
class NameTyper : public NextDialogs<NameDialog> {
public:
    explicit NameTyper(const QString& typed)
        : NextDialogs<NameDialog>([typed](NameDialog* dialog) {
              dialog->Edit()->setText(typed);
              dialog->accept();
          }) {}
};

// True inside the child process a test started with RunAsChild.
inline bool InChildProcess() {
    return qEnvironmentVariableIsSet("VIMO_ASSEMBLY_CHILD");
}

// Runs one test of this program again in a child process and waits for it; false when it did not
// end in time (it is killed then). The child's output is kept for the failure message.
struct ChildRun {
    bool ended = false;
    bool crashed = false;
    int exitCode = -1;
    std::string output;
};
inline ChildRun RunAsChild(const QString& testName, int timeoutMs) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VIMO_ASSEMBLY_CHILD", "1");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=" + testName});
    ChildRun run;
    run.ended = child.waitForFinished(timeoutMs);
    if (!run.ended)
        child.kill();
    run.crashed = child.exitStatus() != QProcess::NormalExit;
    run.exitCode = child.exitCode();
    run.output = child.readAll().toStdString();
    return run;
}

// Runs the event loop until the condition holds or the time is up.
inline bool WaitFor(const std::function<bool()>& condition, int ms = 3000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > ms)
            return false;
        QTest::qWait(5);
    }
    return true;
}

// A desktop with a photos folder of three pictures of different widths (so the one shown can be
// told by its size), the real assembly over it, and settings of the test's own.
class AssemblyTest : public ::testing::Test {
protected:
    void SetUp() override {
        home = QFileInfo(tmp.path()).canonicalFilePath();
        desktop = home + "/Desktop";
        photos = desktop + "/photos";
        QDir().mkpath(photos + "/sub");
        for (const auto& [name, width] : {std::pair{"a.jpg", 40}, {"b.jpg", 50}, {"c.jpg", 60}})
            ASSERT_TRUE(fixtures::WriteImage(photos + "/" + name, width, 30));
        mountInfo = "1 0 8:1 / / rw - ext4 /dev/root rw\n";
    }
    void TearDown() override { assembly.reset(); }

    // Builds the assembly as main() does, with the settings given, and starts it on a path;
    // beforeStart runs in between.
    void Start(const QString& path, const QByteArray& iniText = {},
               const std::function<void()>& beforeStart = {}) {
        // Each scoped variable restores what it found, so the old one goes before the new one.
        assembly.reset();
        desktopHome.reset();
        registry.reset();
        ini.reset();
        ini = std::make_unique<fixtures::ScopedIni>(iniText);
        registry = std::make_unique<fixtures::ScopedEnv>(
            "VIMO_REGISTRY", QFile::encodeName(tmp.filePath("registry.reg")));
        desktopHome = std::make_unique<fixtures::ScopedDesktop>();
        // The start-up check would ask at every start otherwise; its own tests say so.
        if (typesOurs)
            fixtures::ScopedDesktop::MakeAllTypesOurs(tmp.filePath("registry.reg"));
        Build(path, beforeStart);
    }
    // A second start of the program with the settings, registry and desktop of the first.
    void Restart(const QString& path) {
        assembly.reset();
        Build(path, {});
    }
    void Build(const QString& path, const std::function<void()>& beforeStart) {
        const QByteArray mounts = mountInfo;
        const QString none = tmp.filePath("none");
        auto shell = std::make_shared<ShellNamespace>(
            desktop, desktop, [=] { return MountTable::FromMountInfo(mounts, none, none); });
        assembly = std::make_unique<MainWindowAssembly>(shell);
        if (beforeStart)
            beforeStart();
        assembly->Start(path);
        Settle();
    }

    // Lets what the last action queued run: the folder read and the picture decoded off the UI
    // thread arrive and are laid out.
    void Settle() {
        QTest::qWait(1);
        EXPECT_TRUE(
            WaitFor([this] { return !Doc().ListingPending() && !Doc().Image().PictureLoading(); }));
        QTest::qWait(1);
    }

    CMainFrame* Frame() const { return assembly->Frame(); }
    // The folder tree, the names of the listed items in row order, and the labels under the
    // first node of a folder.
    CSystemTreeCtrl* Tree() const { return Frame()->findChild<CSystemTreeCtrl*>("id102"); }
    QStringList Names() const {
        QStringList names;
        for (int row = 0; row < Doc().ItemCount(); ++row)
            names << Doc().ItemText(row);
        return names;
    }
    int Row(const QString& name) const { return Names().indexOf(name); }
    QStringList Children(const QString& folder) const {
        QStringList labels;
        const QList<QTreeWidgetItem*> nodes = Tree()->NodesOfPath(folder);
        for (int i = 0; !nodes.isEmpty() && i < nodes.first()->childCount(); ++i)
            labels << nodes.first()->child(i)->text(0);
        return labels;
    }
    CSarvo_FullPreView* View() const { return Frame()->ImageViewPane(); }
    CCorvanaDoc& Doc() const { return assembly->Document(); }
    QString Status(int pane) const { return Frame()->StatusBar()->PaneText(pane); }
    // The width of the picture on screen tells which of the photos it is.
    int ShownWidth() const { return Doc().Image().DisplaySize().width(); }
    // A key pressed in the widget that has the focus, as a keyboard would deliver it.
    void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget();
        if (!target)
            target = View()->IsFullView() ? static_cast<QWidget*>(View()) : Frame();
        QTest::keyClick(target, Qt::Key(key), modifiers);
        Settle();
    }

    QTemporaryDir tmp;
    QString home, desktop, photos;
    QByteArray mountInfo;
    std::unique_ptr<fixtures::ScopedIni> ini;
    std::unique_ptr<fixtures::ScopedEnv> registry;
    std::unique_ptr<fixtures::ScopedDesktop> desktopHome;
    // Whether Start begins with every file type this program's, in the registry and desktop.
    bool typesOurs = true;
    std::unique_ptr<MainWindowAssembly> assembly;
};

} // namespace assembly
