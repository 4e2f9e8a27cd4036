#pragma once

// qcustomplot.h uses Qt's lower-case keywords, which the build switches off; they are lent
// to it for the include only. Include QCustomPlot through this header, in sources only.
#define signals Q_SIGNALS
#define slots Q_SLOTS
#define emit Q_EMIT
#define foreach Q_FOREACH
#include <qcustomplot.h>
#undef signals
#undef slots
#undef emit
#undef foreach
