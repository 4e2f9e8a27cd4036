/*
 * Turns a command and its required page into text, for reading and for telling duplicates apart.
 */
#include "navigation/commands/command.h"

namespace vadavuv::ui::components {

QString toString(RequiredPage page) {
  switch (page) {
    case RequiredPage::any: return QStringLiteral("any");
    case RequiredPage::home: return QStringLiteral("home");
    case RequiredPage::integrations: return QStringLiteral("integrations");
    case RequiredPage::settings: return QStringLiteral("settings");
  }
  // Reached when the value is none of the enumerators, as after a cast from a number.
  return {};
}

QString Command::toString() const {
  // An absent text prints as null, an empty one as nothing, so the two can be told apart here.
  auto optionalText = [](const std::optional<QString>& text) { return text ? *text : QStringLiteral("null"); };
  QString secondary = QStringLiteral("null");
  if (secondaryWidgets) secondary = QLatin1Char('[') + secondaryWidgets->join(QStringLiteral(", ")) + QLatin1Char(']');
  QString sub = QStringLiteral("null");
  if (subWidgets) {
    QStringList labels;
    for (const auto& tag : *subWidgets) labels << tag.label;
    sub = QLatin1Char('[') + labels.join(QStringLiteral(", ")) + QLatin1Char(']');
  }
  // The texts go into one arg call, which fills the places in a single pass: a "%2" inside a name
  // stays as it is.
  return QStringLiteral("Command(name: %1, secondaryText: %2, secondaryWidgets: %3, subWidgets: %4, icon: %5, "
                        "requiredPage: %6, action: %7)")
      .arg(name, optionalText(secondaryText), secondary, sub,
           QStringLiteral("0x%1").arg(unsigned(codePoint(icon)), 4, 16, QLatin1Char('0')),
           QStringLiteral("RequiredPage.") + vadavuv::ui::components::toString(requiredPage),
           action ? QStringLiteral("Closure") : QStringLiteral("null"));
}

QString Command::deduplicationKey() const {
  // An absent and an empty secondary text give the same key, such as "Home||any".
  return name + QLatin1Char('|') + secondaryText.value_or(QString()) + QLatin1Char('|') +
         vadavuv::ui::components::toString(requiredPage);
}

}  // namespace vadavuv::ui::components
