#pragma once

#include <QSize>

// The mode a picture is laid out in when small pictures keep their own size: a fit mode that
// would draw the picture larger than it is becomes actual size (centred like any picture smaller
// than the view); pictures it would shrink keep the mode.
int WithoutEnlarging(int mode, QSize image, QSize view);
