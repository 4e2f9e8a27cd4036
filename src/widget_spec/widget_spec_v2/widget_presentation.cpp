/*
 * Chooses the presentation kind that belongs to a view and forwards writing, hashing and the view
 * query to the kind held. fromMap and defaultFor both turn the view into a position and let
 * readByIndex build the alternative there. That holds only while the variant follows the
 * WidgetView order, which is asserted at compile time.
 */
#include "widget_spec/widget_spec_v2/widget_presentation.h"

#include "widget_spec/enum_json.h"
#include "widget_spec/json_fields.h"

#include <stdexcept>
#include <utility>

namespace vadavuv::ui {
namespace {

// A kind that has a fromMap reads its settings; one without it is built from its defaults and the
// map is not looked at.
template <class P>
WidgetPresentation read(const Json& map) {
  if constexpr (requires { P::fromMap(map); }) {
    return P::fromMap(map);
  } else {
    return P{};
  }
}

// The kinds in WidgetView order, so a view picks its kind by position.
template <std::size_t... I>
WidgetPresentation readByIndex(std::size_t index, const Json& map, std::index_sequence<I...>) {
  // Starts as a note, which is what remains when the index matches no kind. The fold stops at the
  // first match because the comma expression yields true.
  WidgetPresentation out;
  ((index == I ? (out = read<std::variant_alternative_t<I, WidgetPresentation::Kind>>(map), true) : false) || ...);
  return out;
}

template <std::size_t... I>
constexpr bool inViewOrder(std::index_sequence<I...>) {
  return ((std::variant_alternative_t<I, WidgetPresentation::Kind>::view() == static_cast<WidgetView>(I)) && ...);
}
static_assert(std::variant_size_v<WidgetPresentation::Kind> == 16);
static_assert(inViewOrder(std::make_index_sequence<16>()), "presentation kinds must follow the WidgetView order");

}  // namespace

WidgetPresentation WidgetPresentation::fromMap(const Json& map) {
  json::requireObject(map, "presentation");
  const Json* view = json::field(map, "view");
  if (!view || !view->is_string()) throw JsonTypeError("\"view\": a presentation needs a text view");
  const QString name = QString::fromStdString(view->get<std::string>());
  const auto views = enumValues<WidgetView>();
  for (std::size_t i = 0; i < views.size(); ++i) {
    // The position in this list doubles as the variant index.
    if (enumName(views[i]) == name)
      return readByIndex(i, map, std::make_index_sequence<std::variant_size_v<Kind>>());
  }
  throw std::invalid_argument("Unknown WidgetView: " + name.toStdString());
}

WidgetPresentation WidgetPresentation::defaultFor(WidgetView view) {
  // The empty object makes each setting take its reader's fallback.
  return readByIndex(static_cast<std::size_t>(view), Json::object(),
                     std::make_index_sequence<std::variant_size_v<Kind>>());
}

Json WidgetPresentation::toMap() const {
  return std::visit([](const auto& p) { return p.toMap(); }, kind_);
}

WidgetView WidgetPresentation::view() const {
  return std::visit([](const auto& p) { return p.view(); }, kind_);
}

std::size_t WidgetPresentation::hash() const {
  std::size_t h = kind_.index();
  hashMix(h, std::visit([](const auto& p) { return p.hash(); }, kind_));
  return h;
}

}  // namespace vadavuv::ui
