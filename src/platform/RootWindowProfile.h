#pragma once

#include "platform/DisplayProfileSource.h"

// The profile a colour manager put on the X root window (its _ICC_PROFILE property, where
// colour managers on X publish the display's profile). Empty away from X.
class RootWindowProfile : public DisplayProfileSource {
public:
    QByteArray Profile() const override;
};
