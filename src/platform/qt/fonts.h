#pragma once
// The run time's font names as fonts this machine has: the old sans-serif
// and fixed screen fonts become the system's sans-serif and monospace ones.

#include <QFont>

#include "platform/services.h"

namespace tk::qt {

QFont ToQFont(const FontChoice& font);
QFont MonospaceFont(double pointSize = 10);

} // namespace tk::qt
