#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

#include "utils/date_time_range.h"

class QWidget;

namespace vadavuv::integrations {

struct ManualSyncRangeDialogTexts {
  QString title;
  QString body;
};

// The range of a manual sync: a picker over `initial` with its quick ranges, Cancel and "Start
// Sync" (on a phone a bottom sheet with the two buttons under the picker). A cleared start
// becomes 28 days before `now`, a cleared end `now`. The chosen range; none when cancelled.
std::optional<DateTimeRange> runManualSyncRangeDialog(QWidget* parent, const ManualSyncRangeDialogTexts& texts,
                                                      const DateTimeRange& initial, bool phone,
                                                      const std::function<QDateTime()>& now);

}  // namespace vadavuv::integrations
