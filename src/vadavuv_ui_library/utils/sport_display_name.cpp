#include "vadavuv_ui_library/utils/sport_display_name.h"

#include <utility>

namespace vadavuv::ui {

QString sportDisplayName(const QString& sportType) {
  // The sport families' short spellings, as the sport colours and glyphs read them.
  static const std::pair<const char*, const char*> aliases[] = {
      {"run", "running"}, {"bike", "cycling"}, {"biking", "cycling"}, {"swim", "swimming"},
      {"walk", "walking"}, {"ski", "skiing"},  {"climb", "climbing"}};
  QString text = sportType.trimmed().toLower();
  if (text.isEmpty()) return text;
  for (const auto& [shortName, name] : aliases) {
    if (text == QLatin1String(shortName)) text = QString::fromLatin1(name);
  }
  text.replace(QLatin1Char('_'), QLatin1Char(' '));
  text[0] = text[0].toUpper();
  return text;
}

}  // namespace vadavuv::ui
