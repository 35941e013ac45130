#pragma once

#include <QByteArray>

// Where the display's colour profile comes from; the pictures are converted to it.
class DisplayProfileSource {
public:
    virtual ~DisplayProfileSource() = default;
    // The ICC profile of the display; empty when it has none (then pictures are shown in sRGB).
    virtual QByteArray Profile() const = 0;
};
