#pragma once

#include <QLabel>

// A status pane for a text of any length (a file name): it shows as much as its width allows,
// shortened in the middle, and never asks for more room than its minimum width, so a long name
// cannot push the panes beside it away. The whole text is its tooltip.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    void SetFullText(const QString& text);
    const QString& FullText() const { return fullText; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Elide();

    QString fullText;
};
