// The launcher's font: one family, sized in pixels by the window's text units.
#pragma once

#include <QFont>

QFont LauncherFont(double pixelSize, bool bold = false);
