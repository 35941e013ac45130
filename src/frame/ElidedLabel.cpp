/*
 * Keeps the whole text apart from what is shown, and redoes the middle elision whenever the text
 * or the label's width changes.
 */
#include "frame/ElidedLabel.h"

void ElidedLabel::SetFullText(const QString& text) {
    fullText = text;
    setToolTip(text);
    Elide();
}

QSize ElidedLabel::sizeHint() const {
    return {minimumWidth(), QLabel::sizeHint().height()};
}

QSize ElidedLabel::minimumSizeHint() const {
    return {minimumWidth(), QLabel::minimumSizeHint().height()};
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    Elide();
}

void ElidedLabel::Elide() {
    // The contents rect leaves out margins and frame, so the shortened text fits inside them.
    setText(fontMetrics().elidedText(fullText, Qt::ElideMiddle, contentsRect().width()));
}
