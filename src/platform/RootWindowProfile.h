#pragma once

#include "platform/DisplayProfileSource.h"

// The profile a colour manager put on the X root window (its _ICC_PROFILE property, as the
// freedesktop ICC profiles in X specification describes it). Empty away from X.
class RootWindowProfile : public DisplayProfileSource {
public:
    QByteArray Profile() const override;
};
