/*
 * Reads and writes a question prompt and its style as JSON, and spells both out as readable text.
 * Reading goes from the model to its style and on to the padding, through shared helpers: an
 * absent or null field leaves its optional empty, and a field of the wrong type throws. Writing
 * leaves empty optionals out, so they come back empty when read.
 */
#include "features/assistant/model/question_prompt_model.h"

#include "features/assistant/model/agent_record_error.h"

#include <string>

namespace vadavuv::assistant {
namespace {

// Names the field and both types: an 8 given as a radius ends as "borderRadius" must be a real
// number, not an integer. Integers and reals are told apart here because the library's type_name()
// calls both a number.
[[noreturn]] void wrongType(const char* key, const char* expected, const Json& value) {
  const std::string got = value.is_number_integer() ? "an integer" : value.is_number_float() ? "a real number" : std::string("a ") + value.type_name();
  throw AgentRecordError(std::string("\"") + key + "\" must be " + expected + ", not " + got);
}

// An explicit null counts as absent. The pointer looks into `json` and is good only as long as
// that value lives unchanged.
const Json* member(const Json& json, const char* key) {
  const auto it = json.find(key);
  return it == json.end() || it->is_null() ? nullptr : &*it;
}

std::optional<QString> optionalString(const Json& json, const char* key) {
  const Json* v = member(json, key);
  if (!v) return std::nullopt;
  if (!v->is_string()) wrongType(key, "a text", *v);
  return QString::fromStdString(v->get<std::string>());
}

std::optional<quint32> optionalColor(const Json& json, const char* key) {
  const Json* v = member(json, key);
  if (!v) return std::nullopt;
  if (!v->is_number_integer()) wrongType(key, "an integer colour", *v);
  // Keeps the low 32 bits, so a colour written as a negative signed number is taken too: -1
  // becomes 0xFFFFFFFF.
  return static_cast<quint32>(v->get<std::int64_t>() & 0xFFFFFFFFll);
}

// Unlike the radius, a side may be an integer. A missing one is 0, so {"left": 4} pads the left
// alone.
double side(const Json& padding, const char* key) {
  const Json* v = member(padding, key);
  if (!v) return 0;
  if (!v->is_number()) wrongType(key, "a number", *v);
  return v->get<double>();
}

QString number(double v) { return QString::number(v, 'g', 10); }

}  // namespace

Json QuestionPromptStyle::toJson() const {
  Json out = Json::object();
  if (backgroundColor) out["backgroundColor"] = *backgroundColor;
  if (textColor) out["textColor"] = *textColor;
  // A double goes out as a real number even when it is whole, which the radius check in fromJson
  // needs.
  if (borderRadius) out["borderRadius"] = *borderRadius;
  if (padding) {
    out["padding"] = Json{{"left", padding->left}, {"top", padding->top}, {"right", padding->right}, {"bottom", padding->bottom}};
  }
  return out;
}

QuestionPromptStyle QuestionPromptStyle::fromJson(const Json& json) {
  if (!json.is_object()) wrongType("style", "an object", json);
  QuestionPromptStyle s;
  s.backgroundColor = optionalColor(json, "backgroundColor");
  s.textColor = optionalColor(json, "textColor");
  if (const Json* r = member(json, "borderRadius")) {
    // A radius is a real number: 8 is refused where 8.0 is taken.
    if (!r->is_number_float()) wrongType("borderRadius", "a real number", *r);
    s.borderRadius = r->get<double>();
  }
  if (const Json* p = member(json, "padding")) {
    if (!p->is_object()) wrongType("padding", "an object", *p);
    s.padding = QuestionPromptPadding{side(*p, "left"), side(*p, "top"), side(*p, "right"), side(*p, "bottom")};
  }
  return s;
}

QString QuestionPromptStyle::toString() const {
  const auto opt = [](const auto& v, auto text) { return v ? text(*v) : QStringLiteral("null"); };
  // Padded with zeros to eight hex digits, so 0xFF prints as Color(0x000000ff).
  const auto colour = [](quint32 c) { return QStringLiteral("Color(0x%1)").arg(c, 8, 16, QLatin1Char('0')); };
  return QStringLiteral("QuestionPromptStyle(backgroundColor: %1, textColor: %2, borderRadius: %3, padding: %4)")
      .arg(opt(backgroundColor, colour), opt(textColor, colour), opt(borderRadius, number),
           opt(padding, [](const QuestionPromptPadding& p) {
             return QStringLiteral("EdgeInsets(%1, %2, %3, %4)").arg(number(p.left), number(p.top), number(p.right), number(p.bottom));
           }));
}

Json QuestionPromptWidgetModel::toJson() const {
  Json out{{"text", text.toStdString()}};
  if (prompt) out["prompt"] = prompt->toStdString();
  if (style) out["style"] = style->toJson();
  return out;
}

QuestionPromptWidgetModel QuestionPromptWidgetModel::fromJson(const Json& json) {
  if (!json.is_object()) wrongType("model", "an object", json);
  QuestionPromptWidgetModel m;
  m.text = optionalString(json, "text").value_or(QString());
  m.prompt = optionalString(json, "prompt");
  if (const Json* s = member(json, "style")) m.style = QuestionPromptStyle::fromJson(*s);
  return m;
}

QString QuestionPromptWidgetModel::toString() const {
  // All pieces go into one arg() call, so a %1 inside the question's own text is not taken for a
  // place to fill.
  return QStringLiteral("QuestionPromptWidgetModel(text: %1, prompt: %2, style: %3)")
      .arg(text, prompt.value_or(QStringLiteral("null")), style ? style->toString() : QStringLiteral("null"));
}

}  // namespace vadavuv::assistant
