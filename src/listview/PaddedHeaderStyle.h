#pragma once

#include <QProxyStyle>

// The detail table's header in the application's style, each label kept `padding` pixels off its
// section's edges: a right-aligned title never touches the one beside it.
class PaddedHeaderStyle : public QProxyStyle {
    Q_OBJECT
public:
    PaddedHeaderStyle(int padding, QObject* parent);

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;

private:
    int padding;
};
