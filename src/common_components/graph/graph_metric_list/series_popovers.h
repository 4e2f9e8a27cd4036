#pragma once

#include "widget_spec/vadavuv_filter.h"

#include <QFrame>
#include <QPointer>

#include <functional>
#include <vector>

namespace vadavuv::ui::components {

class FilterInput;

// A frameless panel placed under its trigger and kept on the screen. A light one is a popup
// that closes on a press outside it; a sticky one stays until it is closed from inside. The
// owner may make its trigger again (a row rebuilt after an edit): the panel follows the new one.
class AnchoredPopover : public QFrame {
  Q_OBJECT

 public:
  AnchoredPopover(int width, bool closesOnOutsidePress, QWidget* owner);

  // Replaces the content; the old one is deleted once the event that replaced it has returned.
  void setBody(QWidget* body);
  QWidget* body() const { return body_; }
  void openUnder(QWidget* anchor);
  // A press on the trigger: opens under it, or closes when open.
  void toggleUnder(QWidget* anchor);
  void setAnchor(QWidget* anchor);
  bool isOpen() const { return isVisible(); }
  bool closesOnOutsidePress() const { return light_; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void place();

  bool light_;
  QPointer<QWidget> anchor_;
  QWidget* body_ = nullptr;
};

// "Metric specific Filters" of a series row, shared by both row layouts: the filter input on the
// series' filters (each list it reports goes to `onFilters` at once), "Use global filters"
// (reports an empty list and closes) and "Apply" (only closes). It stays open on outside presses.
class SeriesFilterPopover : public AnchoredPopover {
  Q_OBJECT

 public:
  using FiltersChanged = std::function<void(const std::vector<VadavuvFilter>&)>;
  SeriesFilterPopover(FiltersChanged onFilters, QWidget* owner);

  // Opens on the given list, or closes when open.
  void toggle(QWidget* anchor, const std::vector<VadavuvFilter>& filters);
  FilterInput* filterInput() const { return input_; }
  void useGlobalFilters();

 private:
  FiltersChanged onFilters_;
  FilterInput* input_ = nullptr;
};

}  // namespace vadavuv::ui::components
