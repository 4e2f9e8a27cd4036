/*
 * Finds a stored enum text in a list by its full text or its last dotted part.
 */
#include "utils/enum_text.h"

namespace vadavuv {

QString enumNamePart(const QString& text) {
  const qsizetype dot = text.lastIndexOf(QLatin1Char('.'));
  // A text ending in a dot gives an empty name part.
  return dot < 0 ? text : text.mid(dot + 1);
}

int matchEnumText(const QString& value, const QStringList& fullTexts) {
  if (value.isEmpty()) return -1;
  const QString namePart = enumNamePart(value);
  for (int i = 0; i < fullTexts.size(); ++i) {
    if (value == fullTexts[i] || namePart == enumNamePart(fullTexts[i])) return i;
  }
  return -1;
}

}  // namespace vadavuv
