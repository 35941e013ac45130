#include "frame/CColorStatusBar.h"

#include "frame/ElidedLabel.h"

#include <QLabel>
#include <QPainter>

// Pane 4: the sampled colour with a blue "D".
class ColorSwatch : public QWidget {
public:
    explicit ColorSwatch(QWidget* parent) : QWidget(parent) { setFixedWidth(20); }
    QColor colour = Qt::white;

protected:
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
    for (int i = 0; i < kPaneCount; ++i) {
        if (i == kSwatchPane) {
            swatch = new ColorSwatch(this);
            panes[i] = swatch;
            addPermanentWidget(swatch, 0);
            continue;
        }
        // The name pane elides what does not fit; the others hold short texts.
        auto* label = i == 0 ? new ElidedLabel(this) : new QLabel(this);
        label->setObjectName(QStringLiteral("pane%1").arg(i));
        label->setMinimumWidth(widths[i]);
        label->setTextFormat(Qt::PlainText);
        if (i != 3 && i != 5)
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        labels[i] = label;
        panes[i] = label;
        // Stretch comes from the size policy so that it can move to another pane.
        addPermanentWidget(label, 0);
    }
    Arrange();
}

void CColorStatusBar::SetPaneText(int pane, const QString& text) {
    if (pane < 0 || pane >= kPaneCount || !labels[pane])
        return;
    // A pane is one line: a file name may hold line breaks.
    QString line = text;
    for (QChar& c : line)
        if (c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator || c == QChar(0x85))
            c = u' ';
    if (auto* elided = qobject_cast<ElidedLabel*>(labels[pane]))
        elided->SetFullText(line);
    else
        labels[pane]->setText(line);
}

QString CColorStatusBar::PaneText(int pane) const {
    if (pane < 0 || pane >= kPaneCount || !labels[pane])
        return {};
    if (const auto* elided = qobject_cast<const ElidedLabel*>(labels[pane]))
        return elided->FullText();
    return labels[pane]->text();
}

void CColorStatusBar::SetPaneWidth(int pane, int width) {
    if (pane < 0 || pane >= kPaneCount || pane == kSwatchPane || widths[pane] == width)
        return;
    widths[pane] = width;
    Arrange();
}

int CColorStatusBar::PaneWidth(int pane) const {
    return pane >= 0 && pane < kPaneCount ? widths[pane] : 0;
}

bool CColorStatusBar::IsPaneShown(int pane) const {
    return pane >= 0 && pane < kPaneCount && !panes[pane]->isHidden();
}

void CColorStatusBar::resizeEvent(QResizeEvent* event) {
    QStatusBar::resizeEvent(event);
    Arrange();
}

// The first pane reaching past the bar's right edge takes the rest of the bar, and the panes
// after it are out of sight; otherwise pane 0 takes what is left over. The minimum widths stay
// small enough never to widen the window.
void CColorStatusBar::Arrange() {
    const int room = width();
    int overflow = -1;
    int x = 0;
    for (int i = 0; i < kPaneCount && room > 0; ++i) {
        if (x + widths[i] > room) {
            overflow = i;
            break;
        }
        x += widths[i];
    }
    for (int i = 0; i < kPaneCount; ++i) {
        panes[i]->setHidden(overflow >= 0 && i > overflow);
        if (!labels[i])
            continue;
        const bool stretch = overflow >= 0 ? i == overflow : i == 0;
        QSizePolicy policy = labels[i]->sizePolicy();
        if (policy.horizontalStretch() != (stretch ? 1 : 0)) {
            policy.setHorizontalStretch(stretch ? 1 : 0);
            policy.setHorizontalPolicy(stretch ? QSizePolicy::Expanding : QSizePolicy::Preferred);
            labels[i]->setSizePolicy(policy);
        }
        labels[i]->setMinimumWidth(i == overflow ? 0 : std::min(widths[i], 400));
    }
}

void CColorStatusBar::SetPickedColor(const QColor& colour) {
    swatch->colour = colour.isValid() ? colour : QColor(Qt::white);
    swatch->update();
}

QColor CColorStatusBar::PickedColor() const {
    return swatch->colour;
}
