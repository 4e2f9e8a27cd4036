#pragma once

#include "utils/observable.h"
#include "widget_spec/vadavuv_filter.h"
#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"

#include <QObject>
#include <QStringList>

#include <vector>

namespace vadavuv::ui::components {

// The long-lived controller of one dashboard widget that shows queried data: it holds the
// widget's document, fetches its data and publishes it through observables. Kept in a
// WidgetControllerRegistry under a text tag (the widget's id); see widget_controller_registry.h.
class AbstractVadavuvWidgetController : public QObject {
  Q_OBJECT

 public:
  explicit AbstractVadavuvWidgetController(ui::VadavuvWidgetSpecV2 spec, QObject* parent = nullptr);
  ~AbstractVadavuvWidgetController() override;

  // Run once by the controller registry: when it keeps the controller, and when it drops it.
  virtual void onInit() {}
  virtual void onClose() {}

  // Queries the data for the current widget document and publishes it. A controller whose fetch
  // is asynchronous publishes when it ends.
  virtual void fetchData() = 0;
  // Stores the widget document (observers are told) and fetches. Subclasses derive their own
  // state from the new document first and then call this.
  virtual void updateWidget(const ui::VadavuvWidgetSpecV2& newSpec);

  Observable<ui::VadavuvWidgetSpecV2> spec;
  // The domains the last fetch could not read while others answered; the view names them.
  Observable<QStringList> failedDomains;
};

// The effective filters of a controller that keeps them apart from its widget document.
class FilterableMixin {
 public:
  Observable<std::vector<ui::VadavuvFilter>> filters;
};

}  // namespace vadavuv::ui::components
