#pragma once

#include <QListView>
#include <functional>

// The list's icon and list styles: a drag of the selected items is started by the list
// pane itself, which builds the data and handles what the drop did.
class DragListView : public QListView {
    Q_OBJECT
public:
    using QListView::QListView;

    std::function<void()> dragStarter;

protected:
    void startDrag(Qt::DropActions) override {
        if (dragStarter)
            dragStarter();
    }
};
