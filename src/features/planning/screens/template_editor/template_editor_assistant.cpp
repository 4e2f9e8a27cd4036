/*
 * Turns the editor's state and a typed message into one text for the assistant.
 * templateJsonForAssistant writes the template as JSON, and aiTemplateEditMessageDecorator sets it
 * among fixed instructions. Neither keeps any state, so the caller passes the current JSON with
 * each message.
 */
#include "features/planning/screens/template_editor/template_editor_assistant.h"

#include "vadavuv_logger/log_manager.h"

#include <QStringList>

namespace vadavuv::planning {

QString aiTemplateEditMessageDecorator(const QString& message, const QString& templateJson) {
  // Each entry is one line of the text, and a bare QString() makes a blank one. The tags keep the
  // template and the user's words apart from the instructions.
  const QStringList lines = {
      QStringLiteral("<extra_instructions>"),
      QStringLiteral("You are helping edit a training template. The current template state is provided below."),
      QString(),
      QStringLiteral("Based on the user's request, call the 'create_training_template' tool with:"),
      QStringLiteral("1. **editor_mode: true** (REQUIRED - this updates the editor instead of creating a new template)"),
      QString(),
      QStringLiteral("IMPORTANT: Always include the complete template structure. If the user asks to modify one phase,"),
      QStringLiteral("include ALL phases in the structure array."),
      QString(),
      QStringLiteral("After calling the tool, respond with a brief, friendly confirmation. Examples:"),
      QStringLiteral("- \"") + QChar(0x2713) + QStringLiteral(" Added warm-up phase (600 seconds)\""),
      QStringLiteral("- \"") + QChar(0x2713) + QStringLiteral(" Updated main workout to 2000 meters\""),
      QStringLiteral("- \"") + QChar(0x2713) + QStringLiteral(" Changed workout type to running\""),
      QStringLiteral("- \"") + QChar(0x2713) + QStringLiteral(" Removed cool-down phase\""),
      QStringLiteral("- \"") + QChar(0x2713) + QStringLiteral(" Updated title to 'Long Easy Run'\""),
      QString(),
      QStringLiteral("Current template state:"),
      QStringLiteral("<current_template>"),
      templateJson,
      QStringLiteral("</current_template>"),
      QString(),
      QStringLiteral("<user_input>"),
      message,
      QStringLiteral("</user_input>"),
      QStringLiteral("</extra_instructions>"),
  };
  // Newlines go between the entries only, so the text ends with its closing tag.
  return lines.join(QLatin1Char('\n'));
}

QString templateJsonForAssistant(const TrainingSessionTemplate& t) {
  try {
    // A std::exception from writing the JSON stops here: it is logged, and "{}" takes the
    // template's place, so a message can still be built.
    return QString::fromStdString(t.toJson());
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error serializing template to JSON"), QString::fromUtf8(e.what()));
    return QStringLiteral("{}");
  }
}

}  // namespace vadavuv::planning
