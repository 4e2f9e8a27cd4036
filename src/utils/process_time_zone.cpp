#include "utils/process_time_zone.h"

#include <QFileInfo>
#include <QtGlobal>

#include <ctime>

namespace vadavuv {

bool pinProcessTimeZone() {
#if defined(Q_OS_LINUX)
  if (qEnvironmentVariableIsSet("TZ")) return false;
  if (!QFileInfo::exists(QStringLiteral("/etc/localtime"))) return false;
  // Qt reads ":/etc/localtime" as the system zone, as with TZ unset.
  qputenv("TZ", ":/etc/localtime");
  tzset();
  return true;
#else
  return false;
#endif
}

}  // namespace vadavuv
