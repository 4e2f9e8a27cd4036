/*
 * Makes UUID texts, the random kind through Qt and the time-based kind through libuuid.
 */
#include "utils/uuid.h"

#include <QUuid>

#include <uuid/uuid.h>

namespace vadavuv {

QString Uuid::v4() const { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

QString Uuid::v1() const {
  uuid_t raw;
  uuid_generate_time(raw);
  // 36 characters and the terminating zero.
  char text[37];
  uuid_unparse_lower(raw, text);
  return QString::fromLatin1(text);
}

}  // namespace vadavuv
