#pragma once

#include "widget_spec/vadavuv_filter.h"
#include "widget_spec/vadavuv_queryable_metric.h"

#include <QColor>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace vadavuv::core {
class MetricValueSuggestionsProvider;
class QueryableMetricsProvider;
}  // namespace vadavuv::core

namespace vadavuv::ui::components {

// The "Select a color" dialog of the series and limit editors; tests replace it.
class ColorPickerLayer {
 public:
  virtual ~ColorPickerLayer() = default;
  // Opens the picker on `initial`; `onPicked` hears every pick while it is open. The colour
  // saved, or none when the dialog was cancelled or closed.
  virtual std::optional<QColor> pickColor(QWidget* context, const QColor& initial,
                                          std::function<void(const QColor&)> onPicked) = 0;
};

// The picker of the editors: a saturation-value area with hue and opacity, in a kit dialog.
std::shared_ptr<ColorPickerLayer> defaultColorPickerLayer();
// The scope's picker, else the default one.
ColorPickerLayer& colorPickerFor(const QWidget* widget);

// The saved-filter dialogs as the filter input opens them; tests replace them.
class SavedFilterServices {
 public:
  virtual ~SavedFilterServices() = default;
  // "Save as named filter": asks for a name and stores the conditions; returns when closed.
  virtual void showSaveDialog(QWidget* context, const std::vector<VadavuvFilter>& filters) = 0;
  // "Show saved filters": the conditions of the set the user chose, none when dismissed.
  virtual std::optional<std::vector<VadavuvFilter>> showSavedFilterList(QWidget* context) = 0;
};

// The values a filter editor offers for a metric. The answer may come later; it never comes
// after `context` has gone away.
class ValueSuggestionSource {
 public:
  virtual ~ValueSuggestionSource() = default;
  // `done` receives the values, or none when the lookup failed; on the UI thread.
  virtual void distinctValues(const QString& metric, QObject* context,
                              std::function<void(std::optional<QStringList>)> done) = 0;
};

// Runs the provider's lookups on the thread pool, one at a time (its cache is not shared-safe).
std::shared_ptr<ValueSuggestionSource> makeValueSuggestionSource(
    std::shared_ptr<core::MetricValueSuggestionsProvider> provider);

// What the shared editors (metric picker, filter input, series and limit editors) need from the
// application. Any may be missing: the editors then fall back to the built-in catalogue, offer no
// value suggestions, hide the saved-filter menu.
struct EditorServices {
  std::shared_ptr<core::QueryableMetricsProvider> metrics;
  std::shared_ptr<ValueSuggestionSource> valueSuggestions;
  std::shared_ptr<SavedFilterServices> savedFilters;
  std::shared_ptr<ColorPickerLayer> colorPicker;
  // The active user theme's colour for a metric, none when it has none.
  std::function<std::optional<QColor>(const QString&)> metricThemeColor;
  // The user's custom metrics, offered after the catalogue; read at each opening.
  std::function<std::vector<VadavuvQueryableMetric>()> customMetrics;
};

// Hands EditorServices to every editor below a holder widget (the main window, a test's parent).
// Editors look it up when they need it, so they may be built before they are put in place.
class EditorServicesScope : public QObject {
  Q_OBJECT

 public:
  EditorServicesScope(QWidget* holder, EditorServices services);

  const EditorServices& services() const { return services_; }

  // The services of the nearest holder at or above the widget; empty ones when there is none.
  static const EditorServices& of(const QWidget* widget);

 private:
  EditorServices services_;
};

}  // namespace vadavuv::ui::components
