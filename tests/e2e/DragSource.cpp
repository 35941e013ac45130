// A window that drags the files named on its command line, as a file manager does: a press in
// the window starts a drag offering text/uri-list with copy and move (only copy with --copy).
// It prints the action the drop target took and keeps running until it is ended: under X the
// drag ends when the drop is sent, and the target fetches the data from this process only
// afterwards, so a source that quit at once would leave the drop without data.
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>
#include <cstdio>

namespace {

class DragWindow : public QWidget {
public:
    DragWindow(QList<QUrl> urls, bool copyOnly) : urls(std::move(urls)), copyOnly(copyOnly) {
        setWindowTitle(QStringLiteral("drag source"));
        setFixedSize(160, 120);
        setStyleSheet(QStringLiteral("background: magenta"));
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton)
            pressed = true;
    }
    // The drag starts once the pressed pointer moves, as in a file manager.
    void mouseMoveEvent(QMouseEvent*) override {
        if (!pressed)
            return;
        pressed = false;
        auto* data = new QMimeData;
        data->setUrls(urls);
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        const Qt::DropActions actions =
            copyOnly ? Qt::DropActions(Qt::CopyAction) : (Qt::CopyAction | Qt::MoveAction);
        const Qt::DropAction result =
            drag->exec(actions, copyOnly ? Qt::CopyAction : Qt::MoveAction);
        std::printf("dropped: %d\n", int(result));
        std::fflush(stdout);
    }

private:
    QList<QUrl> urls;
    bool copyOnly;
    bool pressed = false;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QList<QUrl> urls;
    bool copyOnly = false;
    for (const QString& arg : app.arguments().mid(1)) {
        if (arg == QLatin1String("--copy"))
            copyOnly = true;
        else
            urls << QUrl::fromLocalFile(arg);
    }
    DragWindow window(urls, copyOnly);
    window.move(1100, 660);
    window.show();
    return app.exec();
}
