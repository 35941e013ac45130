/*
 * Narrows the rectangle of each header label by the padding on the left and right before the base
 * style draws it; every other control and element passes through unchanged.
 */
#include "listview/PaddedHeaderStyle.h"

#include <QStyleOptionHeader>

PaddedHeaderStyle::PaddedHeaderStyle(int padding, QObject* parent) : padding(padding) {
    // The base style stays the application's; whoever uses this one owns it.
    setParent(parent);
}

void PaddedHeaderStyle::drawControl(ControlElement element, const QStyleOption* option,
                                    QPainter* painter, const QWidget* widget) const {
    const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option);
    // A section no wider than four paddings keeps its full rectangle: with padding 4 it must be
    // wider than 16 pixels.
    if (element == CE_HeaderLabel && header && header->rect.width() > 4 * padding) {
        QStyleOptionHeader label = *header;
        label.rect.adjust(padding, 0, -padding, 0);
        QProxyStyle::drawControl(element, &label, painter, widget);
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}
