#pragma once

#include <QHash>
#include <QObject>

class QAction;
class QMenu;
class QToolBar;
class QWidget;

// Every command's QAction, created once and keyed by its command id.
class CommandTable : public QObject {
    Q_OBJECT
public:
    explicit CommandTable(QWidget* owner);

    QAction* Action(int id) const;
    // The top-level menus of menu bar 128 (list mode) or 188 (large view mode).
    QList<QMenu*> BuildMenuBar(int menuId, QWidget* parent) const;
    // The drop-down menus 143 and 222, the context menus 136, 137 and 141, and the tree's 140.
    QMenu* BuildMenu(int menuId, QWidget* parent) const;
    QToolBar* BuildToolBar(int toolBarId, QWidget* parent) const;
    QList<QAction*> All() const { return actions.values(); }

Q_SIGNALS:
    // Every command comes here; the frame dispatches by id.
    void triggered(int id);

private:
    QHash<int, QAction*> actions;
};
