/*
 * Sends the user's words to the backend and turns the JSON answer into a widget ready to be
 * placed. Both requests share one path: responseOf sorts out transport and HTTP errors, widgetOf
 * checks the answer and builds the widget, and a callback from the request sets the layout. Each
 * problem found on the way becomes a failure value with a kind and a text, handed to `done`. Empty
 * input and a signed-out user are answered at once, before anything is sent.
 */
#include "features/home/assistant/backend_widget_assistant.h"

#include "features/assistant/api/assistant_backend.h"
#include "features/home/widget_add/widget_dialog_logic.h"
#include "utils/json_reader.h"
#include "vadavuv_logger/log_manager.h"

#include <QPointer>

namespace vadavuv::home {
namespace {

using Kind = WidgetCreationFailure::Kind;

WidgetAssistant::Answer failure(Kind kind, const QString& message) { return Failure{WidgetCreationFailure{kind, message}}; }

// The backend's answer as a response object, or the failure text of the request.
std::variant<Json, QString> responseOf(const assistant::AssistantBackend::JsonAnswer& a, const QString& label) {
  // The transport error comes first because the status says nothing useful when no answer arrived.
  if (!a.transportError.isEmpty()) {
    return a.timedOut ? QStringLiteral("Connection timed out. Please check your internet connection and try again.")
                      : QStringLiteral("Connection failed. Please check your internet connection and try again.");
  }
  if (a.status == 429) return QStringLiteral("Too many requests. Please wait a few moments before trying again.");
  // Any status but 200 ends as a text, other 2xx codes included: 503 gives "Network error: HTTP
  // 503", 204 gives "Backend error: HTTP 204. Please try again."
  if (a.status >= 500) return QStringLiteral("Network error: HTTP %1").arg(a.status);
  if (a.status == 404) return label + QStringLiteral(" service is not available. Please try again later.");
  if (a.status != 200) return QStringLiteral("Backend error: HTTP %1. Please try again.").arg(a.status);
  auto json = readJson(a.body.toStdString());
  // Later code calls find() for named fields, so valid JSON that is an array or a plain value
  // counts as a bad answer too.
  if (json.isFailure() || !json.value().is_object()) return QStringLiteral("Invalid response format from server.");
  return json.value();
}

QString typeName(const Json& v) { return QString::fromLatin1(v.type_name()); }

// The widget of a successful answer, checked, with its new id; `place` sets the layout.
WidgetAssistant::Answer widgetOf(const std::variant<Json, QString>& response, const QString& useCase, const QString& id,
                                 const std::function<VadavuvWidgetSpecV2(VadavuvWidgetSpecV2)>& place) {
  if (const auto* error = std::get_if<QString>(&response)) return failure(Kind::apiError, *error);
  const Json& r = std::get<Json>(response);
  const auto text = [&](const char* key) -> std::optional<QString> {
    const auto it = r.find(key);
    if (it == r.end() || !it->is_string()) return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
  };
  const QString type = text("type").value_or(QString());
  if (type == QLatin1String("error")) {
    getLogger().warning(useCase + QStringLiteral(": API returned error - ") + text("message").value_or(QString()));
    return failure(Kind::apiError, text("message").value_or(QStringLiteral("Unknown API error")));
  }
  if (type != QLatin1String("tool_instruction")) {
    getLogger().warning(useCase + QStringLiteral(": Unexpected response type: ") + type);
    return failure(Kind::apiError, QStringLiteral("Unexpected response type from server"));
  }
  const auto tool = text("tool");
  // A missing or non-text tool is an empty optional, which never equals the name, so it is refused
  // here as "null".
  if (tool != QStringLiteral("create_or_update_dashboard_widget")) {
    return failure(Kind::apiError, QStringLiteral("Unexpected tool from server: ") + tool.value_or(QStringLiteral("null")));
  }
  const auto args = r.find("arguments");
  if (args == r.end() || !args->is_object()) return failure(Kind::apiError, QStringLiteral("No widget data in response"));
  const auto w = args->find("vadavuv_widget");
  if (w == args->end() || w->is_null()) return failure(Kind::parsing, QStringLiteral("No widget data in response"));
  Json widget;
  // The widget may come as an object or as a string that holds the object's JSON; both end up as
  // the same object.
  if (w->is_string()) {
    auto decoded = readJson(w->get<std::string>());
    if (decoded.isFailure() || !decoded.value().is_object()) {
      const QString why = decoded.isFailure() ? QString::fromStdString(decoded.error().message) : QStringLiteral("not an object");
      getLogger().warning(useCase + QStringLiteral(": Failed to parse widget JSON"));
      return failure(Kind::parsing, QStringLiteral("Failed to parse widget data: ") + why);
    }
    widget = decoded.value();
  } else if (w->is_object()) {
    widget = *w;
  } else {
    return failure(Kind::parsing, QStringLiteral("Invalid widget data format: ") + typeName(*w));
  }
  const auto version = widget.find("version");
  // The comparison is numeric, so 2 and 2.0 pass, while the text "2" or a missing version is
  // refused.
  if (version == widget.end() || !version->is_number() || version->get<double>() != 2.0) {
    return failure(Kind::parsing, QStringLiteral("Unsupported widget schema version. Expected VadavuvWidgetSpecV2 with version: 2."));
  }
  // Reading the map, adjusting the time ranges and placing the widget can throw; caught here, the
  // error still reaches the caller as an answer.
  try {
    VadavuvWidgetSpecV2 spec = VadavuvWidgetSpecV2::fromMap(widget);
    spec = place(normalizeGeneratedWidgetTimeRanges(spec, useCase));
    // The new id is set last, so it replaces whatever id the backend sent or `place` left.
    spec.id = id;
    getLogger().info(useCase + QStringLiteral(": Successfully created widget: ") + id);
    return Success{spec};
  } catch (const std::exception& e) {
    getLogger().error(useCase + QStringLiteral(": Unexpected error"), QString::fromUtf8(e.what()));
    return failure(Kind::network, QStringLiteral("Unexpected error: ") + QString::fromUtf8(e.what()));
  }
}

}  // namespace

// Changes only a table presentation whose analytics query names the sleep or training dataset;
// other specs come back as they were. For example, a sleep table with columns A and B becomes
// sleep.calendar_date, A, B.
VadavuvWidgetSpecV2 ensureMandatoryDateColumn(const VadavuvWidgetSpecV2& spec) {
  const auto* table = spec.presentation.as<ui::TablePresentation>();
  const auto* query = spec.data.analyticsQuery();
  if (!table || !query || !query->dataset) return spec;
  const QString column = *query->dataset == QLatin1String("sleep")      ? QStringLiteral("sleep.calendar_date")
                         : *query->dataset == QLatin1String("training") ? QStringLiteral("training.start_time")
                                                                        : QString();
  // A date column that is already there keeps its place, even when it isn't the first.
  if (column.isEmpty() || std::find(table->columns.begin(), table->columns.end(), column) != table->columns.end()) return spec;
  ui::TablePresentation changed = *table;
  changed.columns.insert(changed.columns.begin(), column);
  // `table` points into the const input, so the columns are changed in a copy and put into a
  // second copy of the spec.
  VadavuvWidgetSpecV2 out = spec;
  out.presentation = changed;
  return out;
}

BackendWidgetAssistant::BackendWidgetAssistant(std::shared_ptr<assistant::AssistantBackend> backend, std::function<QString()> newId,
                                               std::function<bool()> signedIn)
    : backend_(std::move(backend)), newId_(std::move(newId)), signedIn_(std::move(signedIn)) {}

// Returns true when `done` has already been called with the failure; the caller must then stop, or
// `done` would run twice. Without a signedIn callback the user counts as signed in.
bool BackendWidgetAssistant::refusedSignedOut(const std::function<void(Answer)>& done) const {
  // Signed out the backend can only refuse; a failed connection would point the wrong way.
  if (!signedIn_ || signedIn_()) return false;
  done(failure(Kind::apiError, QString::fromLatin1(kWidgetAssistantSignInText)));
  return true;
}

// Can't wait for the network, so it reports a failure for any input; callers need
// generateWidgetAsync.
WidgetAssistant::Answer BackendWidgetAssistant::generateWidget(const GenerateWidgetParams&) {
  return failure(Kind::network, QStringLiteral("Unexpected error: the assistant answers asynchronously"));
}

// The same holds here: only copyWidgetWithAdditionsAsync reaches the backend.
WidgetAssistant::Answer BackendWidgetAssistant::copyWidgetWithAdditions(const CopyWidgetParams&) {
  return failure(Kind::network, QStringLiteral("Unexpected error: the assistant answers asynchronously"));
}

// `done` runs before this returns when the input is blank or the user is signed out, and otherwise
// from the backend's callback. Callers must cope with both.
void BackendWidgetAssistant::generateWidgetAsync(const GenerateWidgetParams& params, std::function<void(Answer)> done) {
  if (params.text.trimmed().isEmpty()) {
    done(failure(Kind::validation, QStringLiteral("User input cannot be empty")));
    return;
  }
  if (refusedSignedOut(done)) return;
  // The tags keep the user's words apart from the attached widgets, which follow as JSON in a
  // block of their own.
  std::string input = "<user_input>" + params.text.toStdString() + "</user_input>";
  if (!params.attachments.empty()) {
    Json list = Json::array();
    for (const auto& a : params.attachments) {
      list.push_back(Json{{"type", "widget"},
                          {"widget_id", a.widgetId.toStdString()},
                          {"widget_name", a.widgetName.toStdString()},
                          {"widget_type", a.widgetType.toStdString()},
                          {"configuration", a.configuration}});
    }
    input += "<user_attached_context>" + Json{{"attachments", list}}.dump() + "</user_attached_context>";
  }
  const QString id = newId_ ? newId_() : QString();
  // The answer arrives after this method has returned, so the callback holds copies of `done`, the
  // id and the parameters, and never `this`.
  const GenerateWidgetParams p = params;
  backend_->postJson(QStringLiteral("/ai/widget-generate"), Json{{"input", input}}, std::chrono::seconds(30),
                     std::chrono::seconds(300), [done, id, p](const assistant::AssistantBackend::JsonAnswer& a) {
                       done(widgetOf(responseOf(a, QStringLiteral("Widget generate")), QStringLiteral("GenerateWidgetUseCase"), id,
                                     [&p](VadavuvWidgetSpecV2 spec) {
                                       spec = ensureMandatoryDateColumn(spec);
                                       // Size comes from the defaults for the widget's view,
                                       // whatever the backend sent. With lane 1 and section 2 the
                                       // widget gets x = 1 and y = 2; z changes only when a
                                       // position was given.
                                       const auto dims = VadavuvWidgetSpecV2::getDefaultDimensions(spec.view());
                                       spec.layout.x = p.laneIndex;
                                       spec.layout.y = p.sectionIndex;
                                       spec.layout.width = dims.width;
                                       spec.layout.height = dims.height;
                                       spec.layout.smallScreenWidth = dims.smallScreenWidth;
                                       spec.layout.smallScreenHeight = dims.smallScreenHeight;
                                       if (p.position) spec.layout.z = *p.position;
                                       return spec;
                                     }));
                     });
}

void BackendWidgetAssistant::copyWidgetWithAdditionsAsync(const CopyWidgetParams& params, std::function<void(Answer)> done) {
  if (params.text.trimmed().isEmpty()) {
    done(failure(Kind::validation, QStringLiteral("User input cannot be empty")));
    return;
  }
  if (refusedSignedOut(done)) return;
  // The source widget goes along in full as JSON, so the backend can base its changes on it.
  const std::string input = "<user_input>" + params.text.toStdString() + "</user_input><user_attached_context>" +
                            Json{{"vadavuv_widget", params.widget.toMap()}}.dump() + "</user_attached_context>";
  const QString id = newId_ ? newId_() : QString();
  const CopyWidgetParams p = params;
  backend_->postJson(QStringLiteral("/ai/widget-copy"), Json{{"input", input}}, std::chrono::seconds(30),
                     std::chrono::seconds(300), [done, id, p](const assistant::AssistantBackend::JsonAnswer& a) {
                       done(widgetOf(responseOf(a, QStringLiteral("Widget copy")), QStringLiteral("CopyWidgetWithAdditionsUseCase"),
                                     id, [&p](VadavuvWidgetSpecV2 spec) {
                                       // Unlike generation, a copy keeps the width and height from
                                       // the answer and gets no date column added; only lane,
                                       // section and an optional position are set.
                                       spec.layout.x = p.laneIndex;
                                       spec.layout.y = p.sectionIndex;
                                       if (p.position) spec.layout.z = *p.position;
                                       return spec;
                                     }));
                     });
}

}  // namespace vadavuv::home
