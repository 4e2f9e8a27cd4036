/*
 * Holds the tables that pair widget, chart and query enumerators with their text, and the test for
 * composite graph types. The enumTexts overloads take an unnamed argument whose value is unused;
 * its type alone picks the table. Each table is a function-local static: it is built on the first
 * call, with thread-safe initialisation, and the returned reference stays valid until static
 * objects are destroyed at exit. The texts are literals, so renaming an enumerator leaves its text
 * unchanged, and a new enumerator has no text until a row is added.
 */
#include "widget_spec/widget_enums.h"

namespace vadavuv::ui {

// The rows follow the header's declaration order, which fixes the values: chart is 0 and readiness
// is 15. Inserting a view in the middle shifts the value of those after it.
const EnumTexts<WidgetView>& enumTexts(WidgetView) {
  using V = WidgetView;
  static const EnumTexts<V> texts{"WidgetView",
                                  {{V::chart, "chart"},
                                   {V::statCard, "statCard"},
                                   {V::progressBar, "progressBar"},
                                   {V::progressCalendar, "progressCalendar"},
                                   {V::table, "table"},
                                   {V::basicCalendar, "basicCalendar"},
                                   {V::clockGraph, "clockGraph"},
                                   {V::sessionMap, "sessionMap"},
                                   {V::trainingSessionSamples, "trainingSessionSamples"},
                                   {V::trainingSessionTemplate, "trainingSessionTemplate"},
                                   {V::recentTraining, "recentTraining"},
                                   {V::recentSleep, "recentSleep"},
                                   {V::note, "note"},
                                   {V::markdown, "markdown"},
                                   {V::performanceManagement, "performanceManagement"},
                                   {V::readiness, "readiness"}}};
  return texts;
}

const EnumTexts<WidgetKind>& enumTexts(WidgetKind) {
  static const EnumTexts<WidgetKind> texts{
      "WidgetKind", {{WidgetKind::visualization, "visualization"}, {WidgetKind::content, "content"}}};
  return texts;
}

// The four stacked texts also occur in the BaseGraphType table, but the values differ: stackedBar
// is 6 here and 1 there. Convert between the two by name, not by casting the number.
const EnumTexts<GraphType>& enumTexts(GraphType) {
  using G = GraphType;
  static const EnumTexts<G> texts{"GraphType",
                                  {{G::line, "line"},
                                   {G::smoothLine, "smoothLine"},
                                   {G::bar, "bar"},
                                   {G::area, "area"},
                                   {G::point, "point"},
                                   {G::range, "range"},
                                   {G::stackedBar, "stackedBar"},
                                   {G::stackedBar100, "stackedBar100"},
                                   {G::stackedArea, "stackedArea"},
                                   {G::stackedArea100, "stackedArea100"}}};
  return texts;
}

// Has the single entry "basic" beside the four stacked kinds. ChartPresentation reads this value
// from a document but leaves it out of its toMap.
const EnumTexts<BaseGraphType>& enumTexts(BaseGraphType) {
  using B = BaseGraphType;
  static const EnumTexts<B> texts{"BaseGraphType",
                                  {{B::basic, "basic"},
                                   {B::stackedBar, "stackedBar"},
                                   {B::stackedBar100, "stackedBar100"},
                                   {B::stackedArea, "stackedArea"},
                                   {B::stackedArea100, "stackedArea100"}}};
  return texts;
}

const EnumTexts<CoordinatesType>& enumTexts(CoordinatesType) {
  static const EnumTexts<CoordinatesType> texts{
      "CoordinatesType", {{CoordinatesType::box, "box"}, {CoordinatesType::polar, "polar"}}};
  return texts;
}

// Here month comes before week (4 and 5), while RollupTimeframe puts week before month. Code that
// compares positions has to keep the two orders apart.
const EnumTexts<XAxisType>& enumTexts(XAxisType) {
  using X = XAxisType;
  static const EnumTexts<X> texts{"XAxisType",
                                  {{X::intraDay, "intraDay"},
                                   {X::minute, "minute"},
                                   {X::hour, "hour"},
                                   {X::date, "date"},
                                   {X::month, "month"},
                                   {X::week, "week"},
                                   {X::category, "category"}}};
  return texts;
}

const EnumTexts<XAxisSide>& enumTexts(XAxisSide) {
  static const EnumTexts<XAxisSide> texts{"XAxisSide", {{XAxisSide::bottom, "bottom"}, {XAxisSide::top, "top"}}};
  return texts;
}

const EnumTexts<YAxisSide>& enumTexts(YAxisSide) {
  static const EnumTexts<YAxisSide> texts{"YAxisSide", {{YAxisSide::left, "left"}, {YAxisSide::right, "right"}}};
  return texts;
}

// ChartPresentation falls back to compactPills, which is not the first enumerator, so a
// zero-initialised value is not the default style.
const EnumTexts<GraphLegendStyle>& enumTexts(GraphLegendStyle) {
  using L = GraphLegendStyle;
  static const EnumTexts<L> texts{
      "GraphLegendStyle",
      {{L::classic, "classic"}, {L::compact, "compact"}, {L::compactPills, "compactPills"}, {L::cards, "cards"}}};
  return texts;
}

const EnumTexts<CorrelationMode>& enumTexts(CorrelationMode) {
  static const EnumTexts<CorrelationMode> texts{
      "CorrelationMode", {{CorrelationMode::none, "none"}, {CorrelationMode::heatmap, "heatmap"}}};
  return texts;
}

// The text here is "average", whereas RollupType uses "avg". The two sets share min, max and sum,
// but cumulative has no counterpart there.
const EnumTexts<CalculationType>& enumTexts(CalculationType) {
  using C = CalculationType;
  static const EnumTexts<C> texts{
      "CalculationType",
      {{C::average, "average"}, {C::min, "min"}, {C::max, "max"}, {C::sum, "sum"}, {C::cumulative, "cumulative"}}};
  return texts;
}

const EnumTexts<CalculationTimeType>& enumTexts(CalculationTimeType) {
  using C = CalculationTimeType;
  static const EnumTexts<C> texts{"CalculationTimeType",
                                  {{C::daily, "daily"}, {C::weekly, "weekly"}, {C::monthly, "monthly"}}};
  return texts;
}

// "monthly" is also a text of CalculationTimeType, with value 2 there and 0 here; the enum type
// asked for decides which one is meant.
const EnumTexts<CalendarType>& enumTexts(CalendarType) {
  static const EnumTexts<CalendarType> texts{
      "CalendarType", {{CalendarType::monthly, "monthly"}, {CalendarType::yearly, "yearly"}}};
  return texts;
}

// The enum itself comes from order_type.h; its texts are kept here with the others.
const EnumTexts<OrderType>& enumTexts(OrderType) {
  static const EnumTexts<OrderType> texts{
      "OrderType", {{OrderType::ascending, "ascending"}, {OrderType::descending, "descending"}}};
  return texts;
}

const EnumTexts<SourceMergeStrategy>& enumTexts(SourceMergeStrategy) {
  using S = SourceMergeStrategy;
  static const EnumTexts<S> texts{"SourceMergeStrategy", {{S::raw, "raw"}, {S::merge, "merge"}, {S::sum, "sum"}}};
  return texts;
}

const EnumTexts<TrainingSessionSamplesXAxisMode>& enumTexts(TrainingSessionSamplesXAxisMode) {
  using M = TrainingSessionSamplesXAxisMode;
  static const EnumTexts<M> texts{"TrainingSessionSamplesXAxisMode",
                                  {{M::timeFromStart, "timeFromStart"}, {M::timeOfDay, "timeOfDay"}}};
  return texts;
}

// Range counts as composite although it is not stacked. supportsParentOnlyOverlays is the negation
// of this result: stackedBar100 gives true here and so has no overlays, while smoothLine gives
// false and may have them.
bool isComposite(GraphType type) {
  switch (type) {
    case GraphType::range:
    case GraphType::stackedBar:
    case GraphType::stackedBar100:
    case GraphType::stackedArea:
    case GraphType::stackedArea100:
      return true;
    // Takes line, smoothLine, bar, area and point. It would also take an enumerator added later,
    // without the usual compiler warning about an unhandled case, so a new composite kind must be
    // listed above.
    default:
      return false;
  }
}

}  // namespace vadavuv::ui
