#pragma once

#include <QColor>
#include <QStatusBar>
#include <array>

class QLabel;
class ColorSwatch;

// The frame's status bar: six panes, pane 4 a swatch of the colour under the pointer.
class CColorStatusBar : public QStatusBar {
    Q_OBJECT
public:
    static constexpr int kPaneCount = 6;
    static constexpr int kSwatchPane = 4;

    explicit CColorStatusBar(QWidget* parent = nullptr);

    void SetPaneText(int pane, const QString& text);
    QString PaneText(int pane) const;
    void SetPaneWidth(int pane, int width);
    int PaneWidth(int pane) const;
    // An invalid colour (a sample outside the picture) paints white.
    void SetPickedColor(const QColor& colour);
    QColor PickedColor() const;

private:
    std::array<QLabel*, kPaneCount> labels{};
    ColorSwatch* swatch = nullptr;
};
