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
    static constexpr int kPaneCount = 7;
    static constexpr int kSwatchPane = 4;
    static constexpr int kZoomPane = 6; // the scale of the large and full views

    explicit CColorStatusBar(QWidget* parent = nullptr);

    // Line breaks in the text show as blanks.
    void SetPaneText(int pane, const QString& text);
    QString PaneText(int pane) const;
    // A pane wider than the room left in the bar takes that room; the panes after it are pushed
    // out of sight.
    void SetPaneWidth(int pane, int width);
    int PaneWidth(int pane) const;
    bool IsPaneShown(int pane) const;
    // An invalid colour (a sample outside the picture) paints white.
    void SetPickedColor(const QColor& colour);
    QColor PickedColor() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Arrange();

    std::array<int, kPaneCount> widths{260, 150, 150, 80, 20, 100, 60};
    std::array<QWidget*, kPaneCount> panes{};
    std::array<QLabel*, kPaneCount> labels{};
    ColorSwatch* swatch = nullptr;
};
