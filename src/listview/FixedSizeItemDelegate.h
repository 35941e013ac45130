#pragma once

#include <QSize>
#include <QStyledItemDelegate>
#include <memory>

class ListIcons;

// The standard drawing of an icon and its name, every item the same size: the icon views lay
// items out on a grid, and a name may use the whole width of its place (wrapped in the large-icon
// style, beside the icon in the simple style). Without an item size, items take their natural
// size (the detail table), whose columns other than the name keep their text off the column's
// edges. The icon is the one of the item's icon key.
class FixedSizeItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit FixedSizeItemDelegate(std::shared_ptr<ListIcons> icons, QObject* parent = nullptr);

    void SetItemSize(QSize size) { itemSize = size; }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    // The gap between a detail column's text and the column's edges.
    static constexpr int columnPadding = 6;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    std::shared_ptr<ListIcons> icons;
    QSize itemSize;
};
