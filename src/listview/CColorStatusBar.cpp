/*
 * Builds a status bar of six fixed panes: five plain-text labels and, at pane 4, a small widget
 * that paints the picked colour. The constructor creates the panes left to right as permanent
 * widgets, and the slot for the swatch in `labels` stays null. The text and width accessors check
 * the pane index and that null slot, so calls for the swatch pane or an index outside 0 to 5 do
 * nothing or return empty values.
 */
#include "listview/CColorStatusBar.h"

#include <QLabel>
#include <QPainter>

// Pane 4: the sampled colour with a blue "D".
class ColorSwatch : public QWidget {
public:
    explicit ColorSwatch(QWidget* parent) : QWidget(parent) { setFixedWidth(20); }
    QColor colour = Qt::white;

protected:
    // The rectangle is shrunk by one pixel on the right and bottom so its black border falls
    // inside the widget. The letter's baseline sits so that its top is about 2 pixels below the
    // top edge.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(Qt::black);
        p.setBrush(colour);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        p.setPen(QColor(0, 0, 255));
        p.drawText(8, 2 + p.fontMetrics().ascent(), QStringLiteral("D"));
    }
};

CColorStatusBar::CColorStatusBar(QWidget* parent) : QStatusBar(parent) {
    setObjectName(QStringLiteral("statusBar"));
    // Pane 0 is added with stretch 1, so it takes all spare width while the others keep their
    // minimum widths.
    static constexpr int kWidths[kPaneCount] = {260, 150, 150, 80, 20, 100};
    for (int i = 0; i < kPaneCount; ++i) {
        if (i == kSwatchPane) {
            swatch = new ColorSwatch(this);
            addPermanentWidget(swatch, 0);
            continue;
        }
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("pane%1").arg(i));
        label->setMinimumWidth(kWidths[i]);
        label->setTextFormat(Qt::PlainText);
        // Panes 3 and 5 have no sunken frame.
        if (i != 3 && i != 5)
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        labels[i] = label;
        addPermanentWidget(label, i == 0 ? 1 : 0);
    }
}

void CColorStatusBar::SetPaneText(int pane, const QString& text) {
    if (pane >= 0 && pane < kPaneCount && labels[pane])
        labels[pane]->setText(text);
}

QString CColorStatusBar::PaneText(int pane) const {
    return pane >= 0 && pane < kPaneCount && labels[pane] ? labels[pane]->text() : QString();
}

void CColorStatusBar::SetPaneWidth(int pane, int width) {
    if (pane >= 0 && pane < kPaneCount && labels[pane])
        labels[pane]->setMinimumWidth(std::min(width, 400));
}

int CColorStatusBar::PaneWidth(int pane) const {
    return pane >= 0 && pane < kPaneCount && labels[pane] ? labels[pane]->minimumWidth() : 0;
}

void CColorStatusBar::SetPickedColor(const QColor& colour) {
    swatch->colour = colour.isValid() ? colour : QColor(Qt::white);
    // update only schedules a repaint, so the new colour shows at the next paint event.
    swatch->update();
}

QColor CColorStatusBar::PickedColor() const {
    return swatch->colour;
}
