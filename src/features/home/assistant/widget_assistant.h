#pragma once

#include "utils/json.h"
#include "utils/result.h"
#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"

#include <functional>
#include <optional>
#include <vector>

namespace vadavuv::home {

using ui::VadavuvWidgetSpecV2;

// A dashboard widget attached to a prompt as context; its attachment id is the widget id.
struct WidgetAttachment {
  QString widgetId;
  QString widgetName;
  QString widgetType;
  Json configuration;
};

struct GenerateWidgetParams {
  QString text;
  qint64 laneIndex = 0;
  qint64 sectionIndex = 0;
  std::optional<qint64> position;
  std::vector<WidgetAttachment> attachments;
};

struct CopyWidgetParams {
  QString text;
  VadavuvWidgetSpecV2 widget;
  qint64 laneIndex = 0;
  qint64 sectionIndex = 0;
  std::optional<qint64> position;
};

struct WidgetCreationFailure {
  enum class Kind { validation, apiError, parsing, network };
  Kind kind = Kind::apiError;
  QString message;
};

// The assistant's widget generation and widget copy. The answer carries the new document with a new
// id at x = lane, y = section and z = position when given.
class WidgetAssistant {
 public:
  using Answer = Result<VadavuvWidgetSpecV2, WidgetCreationFailure>;
  virtual ~WidgetAssistant() = default;
  virtual Answer generateWidget(const GenerateWidgetParams& params) = 0;
  virtual Answer copyWidgetWithAdditions(const CopyWidgetParams& params) = 0;
  // The composers ask through these: a backend answers later, from the event loop.
  virtual void generateWidgetAsync(const GenerateWidgetParams& params, std::function<void(Answer)> done) {
    done(generateWidget(params));
  }
  virtual void copyWidgetWithAdditionsAsync(const CopyWidgetParams& params, std::function<void(Answer)> done) {
    done(copyWidgetWithAdditions(params));
  }
};

// Stands in for the maker's backend, which this build does not reach: answers every prompt with
// a chart (distance, duration, heart rate or calories by the words of the prompt) or, for a
// copy, the source retitled; blank prompts fail as the real one does.
class CannedWidgetAssistant : public WidgetAssistant {
 public:
  explicit CannedWidgetAssistant(std::function<QString()> newId);
  Result<VadavuvWidgetSpecV2, WidgetCreationFailure> generateWidget(const GenerateWidgetParams& params) override;
  Result<VadavuvWidgetSpecV2, WidgetCreationFailure> copyWidgetWithAdditions(const CopyWidgetParams& params) override;

 private:
  std::function<QString()> newId_;
};

// "User input cannot be empty" and the failures' own messages.
QString widgetCreationFailureMessage(const WidgetCreationFailure& failure);

// The gate the assistant side panel puts before its widget tool: parses the widget the
// assistant wants to create or change, asks the user, and runs the real tool only on approval.
struct WidgetConfirmation {
  bool confirmed = false;
  std::optional<QString> feedback;
};
struct GatedWidgetToolServices {
  // The registry's tool (arguments in, result out).
  std::function<Json(const Json& arguments)> tool;
  // Whether any stored dashboard holds a widget with that id.
  std::function<bool(const QString& widgetId)> widgetExists;
  // Asks the user (update when the widget exists, create otherwise); none when closed.
  std::function<std::optional<WidgetConfirmation>(bool exists, const VadavuvWidgetSpecV2& spec)> confirm;
  // False once the panel that asks is gone.
  std::function<bool()> contextAvailable;
};
Json handleGatedWidgetCreation(const Json& arguments, const GatedWidgetToolServices& services);
// A bare version-2 widget document becomes
// {"vadavuv_widget": the document without "dashboard_name", "dashboard_name": ...}.
Json normalizeWidgetToolInput(const Json& arguments);
std::optional<VadavuvWidgetSpecV2> parseWidgetSpecFromToolArguments(const Json& arguments);

}  // namespace vadavuv::home
