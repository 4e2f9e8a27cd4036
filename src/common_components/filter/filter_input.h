#pragma once

#include "widget_spec/vadavuv_filter.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QHBoxLayout;
class QVBoxLayout;

namespace vadavuv::ui {
class VadavuvDenseTextField;
class VadavuvIconButton;
class FlowLayout;
}  // namespace vadavuv::ui

namespace vadavuv::ui::components {

class FilterEditorVisual;
class FilterSuggestionPanel;
class VadavuvFilterChip;

// The one editor of filter condition lists. A condition is typed in the filter text grammar
// (with suggestions for metric names, operators and values) or built in the visual editor; every
// condition shows as a chip with edit and remove buttons; a menu saves the list as a named set or
// adds a saved set. The editor owns its list from the start (a copy of `initialFilters`) and
// reports every complete new list through `onFiltersChanged`.
class FilterInput : public QWidget {
  Q_OBJECT

 public:
  using FiltersChanged = std::function<void(const std::vector<VadavuvFilter>&)>;
  FilterInput(std::vector<VadavuvFilter> initialFilters, FiltersChanged onFiltersChanged, QWidget* parent = nullptr);
  ~FilterInput() override;

  const std::vector<VadavuvFilter>& filters() const { return filters_; }
  bool isPhoneLayout() const { return phone_; }
  const QStringList& suggestions() const { return suggestions_; }
  QString text() const;
  void setText(const QString& text);

  VadavuvDenseTextField* field() const { return field_; }
  VadavuvIconButton* menuButton() const { return menu_; }
  FilterSuggestionPanel* suggestionPanel() const { return panel_; }
  std::vector<VadavuvFilterChip*> chips() const;

  void switchMode();
  // The commit button: adds (or updates) the condition of the whole field text.
  void selectText();
  void onEnterPressed();
  void chooseSuggestion(const QString& entry);
  void editFilter(const VadavuvFilter& filter);
  void removeFilter(const QString& id);
  void handleVisualFilterCreated(const VadavuvFilter& filter);
  void saveCurrentFilterAsSavedFilter();
  void showSavedFilters();
  void showFilterContextMenu();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildTextArea();
  void followWindowWidth();
  void buildVisualArea();
  void onTextChanged(const QString& text);
  void setSuggestions(QStringList entries);
  void addFilter(const QString& text);
  bool applyCondition(const QString& text, bool updating);
  void rebuildChips();
  void refreshCommit();
  void report();
  void setFieldText(const QString& text);

  std::vector<VadavuvFilter> filters_;
  FiltersChanged onFiltersChanged_;
  bool textMode_ = true;
  bool phone_ = false;
  std::optional<VadavuvFilter> editing_;
  QStringList suggestions_;
  int highlighted_ = -1;
  QString currentMetric_;
  quint64 suggestionRequest_ = 0;

  QVBoxLayout* column_ = nullptr;
  QWidget* textArea_ = nullptr;
  QWidget* visualArea_ = nullptr;
  VadavuvIconButton* modeSwitch_ = nullptr;
  VadavuvIconButton* visualModeSwitch_ = nullptr;
  VadavuvDenseTextField* field_ = nullptr;
  VadavuvIconButton* commit_ = nullptr;
  VadavuvIconButton* menu_ = nullptr;
  FilterSuggestionPanel* panel_ = nullptr;
  FilterEditorVisual* visual_ = nullptr;
  QWidget* chipBox_ = nullptr;
  FlowLayout* chipLayout_ = nullptr;
};

}  // namespace vadavuv::ui::components
