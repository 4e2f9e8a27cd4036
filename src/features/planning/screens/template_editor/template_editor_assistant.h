#pragma once

#include "features/planning/model/training_session_template.h"

#include <QString>

namespace vadavuv::planning {

// The chat key, display mode and texts of the template editor's assistant.
inline const QString kTemplateEditorChatKey = QStringLiteral("agent_chat_template_editor");
inline const QString kTemplateEditorChatHint = QStringLiteral("e.g., \"Add 10min warm-up\" or \"Make it a 5K run\"");

// The text the assistant receives for a typed message: instructions to answer with a complete
// template through its template tool in editor mode, the current template, the message.
QString aiTemplateEditMessageDecorator(const QString& message, const QString& templateJson);

// The editor's state as one line of the template record's JSON ("{}" when it cannot be written).
QString templateJsonForAssistant(const TrainingSessionTemplate& t);

}  // namespace vadavuv::planning
