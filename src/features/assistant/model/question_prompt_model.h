#pragma once

#include <QString>

#include <optional>

#include "utils/json.h"

namespace vadavuv::assistant {

struct QuestionPromptPadding {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
  bool operator==(const QuestionPromptPadding&) const = default;
};

// How a question prompt looks; every field travels even where drawing uses only the padding.
struct QuestionPromptStyle {
  // 32-bit ARGB, alpha in the top byte.
  std::optional<quint32> backgroundColor;
  std::optional<quint32> textColor;
  std::optional<double> borderRadius;
  std::optional<QuestionPromptPadding> padding;

  Json toJson() const;
  // Throws AgentRecordError naming the field of a wrong type (an integer radius among them).
  static QuestionPromptStyle fromJson(const Json& json);
  bool operator==(const QuestionPromptStyle&) const = default;
  QString toString() const;
};

// A clickable follow-up question: what it shows and what a click puts into the composer.
struct QuestionPromptWidgetModel {
  QString text;
  std::optional<QString> prompt;
  std::optional<QuestionPromptStyle> style;

  // The composer's text: the prompt, else the shown text.
  QString promptOrText() const { return prompt.value_or(text); }
  Json toJson() const;
  // Throws AgentRecordError naming the field of a wrong type.
  static QuestionPromptWidgetModel fromJson(const Json& json);
  bool operator==(const QuestionPromptWidgetModel&) const = default;
  QString toString() const;
};

}  // namespace vadavuv::assistant
