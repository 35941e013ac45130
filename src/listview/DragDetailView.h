#pragma once

#include <QTreeView>
#include <functional>

// The list's detail table: a drag of the selected items is started by the list
// pane itself, which builds the data and handles what the drop did.
class DragDetailView : public QTreeView {
    Q_OBJECT
public:
    using QTreeView::QTreeView;

    std::function<void()> dragStarter;

protected:
    void startDrag(Qt::DropActions) override {
        if (dragStarter)
            dragStarter();
    }
};
