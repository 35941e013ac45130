// A window that takes files dropped on it as a file manager's folder window does: a drop that
// offers a move moves the files into FOLDER, otherwise they are copied (always with --copy).
// Each drop prints "dropped: ACTION" (Qt::DropAction as a number) and one "file: PATH" line per
// file received, as it arrived.
//   vimo_drop_target [--copy] FOLDER
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <cstdio>

namespace {

class DropWindow : public QWidget {
public:
    DropWindow(QString folder, bool copyOnly) : folder(std::move(folder)), copyOnly(copyOnly) {
        setWindowTitle(QStringLiteral("drop target"));
        setFixedSize(200, 150);
        setStyleSheet(QStringLiteral("background: cyan"));
        setAcceptDrops(true);
    }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override {
        if (event->mimeData()->hasUrls())
            event->acceptProposedAction();
    }

    void dropEvent(QDropEvent* event) override {
        const bool move = !copyOnly && (event->possibleActions() & Qt::MoveAction);
        const Qt::DropAction action = move ? Qt::MoveAction : Qt::CopyAction;
        std::printf("dropped: %d\n", int(action));
        for (const QUrl& url : event->mimeData()->urls()) {
            const QString source = url.toLocalFile();
            std::printf("file: %s\n", qPrintable(source));
            const QString target = QDir(folder).filePath(QFileInfo(source).fileName());
            const bool done = move ? QFile::rename(source, target) : QFile::copy(source, target);
            if (!done)
                std::printf("failed: %s\n", qPrintable(source));
        }
        std::fflush(stdout);
        event->setDropAction(action);
        event->accept();
    }

private:
    QString folder;
    bool copyOnly;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QString folder;
    bool copyOnly = false;
    for (const QString& arg : app.arguments().mid(1)) {
        if (arg == QLatin1String("--copy"))
            copyOnly = true;
        else
            folder = arg;
    }
    if (folder.isEmpty()) {
        std::fprintf(stderr, "usage: vimo_drop_target [--copy] FOLDER\n");
        return 2;
    }
    DropWindow window(folder, copyOnly);
    window.move(1060, 630);
    window.show();
    return app.exec();
}
