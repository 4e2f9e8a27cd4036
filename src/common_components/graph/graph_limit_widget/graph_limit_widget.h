#pragma once

#include "widget_spec/graph_limit.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace vadavuv::ui {
class OutlinedTextFieldBase;
class VadavuvButton;
class VadavuvDenseTextField;
class VadavuvDialog;
class VadavuvDropdownButton;
class VadavuvIconButton;
class VadavuvOutlinedIconButton;
class FlowLayout;
}  // namespace vadavuv::ui

namespace vadavuv::ui::components {

class Debouncer;

// The limits ("extra visualizations") of one chart series: one row per limit (value, type,
// colour, remove) and a row that adds one. Controlled: each change builds a new list from the
// list last given and hands it to onLimitsChanged; the owner passes the stored list back with
// setLimits. Value edits reach the owner 500 ms after the last keystroke. Phone-sized windows
// get a button that opens a bottom sheet with the add form and the list.
class GraphLimitEditor : public QWidget {
  Q_OBJECT

 public:
  using LimitsChanged = std::function<void(const std::vector<GraphLimit>&)>;
  // `inlineForm` keeps the row editor on any window (the phone sheet's body).
  GraphLimitEditor(std::vector<GraphLimit> limits, LimitsChanged onLimitsChanged, QWidget* parent = nullptr,
                   bool inlineForm = false);
  ~GraphLimitEditor() override;

  void setLimits(std::vector<GraphLimit> limits);
  const std::vector<GraphLimit>& limits() const { return limits_; }

  // The entry of the limit to be added.
  QString newValueText() const;
  void setNewValueText(const QString& text);
  void setNewLimitType(LimitType type);

  void addLimit();
  void removeLimit(int index);
  void updateLimitValue(int index, const QString& text);
  void updateLimitType(int index, LimitType type);
  // The colour dialogs of the entry and of limit `index`.
  void pickNewLimitColor();
  void pickLimitColor(int index);

  bool isPhoneForm() const { return phone_; }
  VadavuvDenseTextField* valueField(int index) const;
  VadavuvIconButton* addButton() const { return add_; }
  Debouncer* debouncer() const { return debouncer_; }
  // The phone form's sheet: the add form (sharing the entry with the inline form) and the list
  // of limits with edit and remove. Returns when the sheet closes.
  void showMobileBottomSheet();
  // The open sheet's body, null when none.
  QWidget* sheet() const { return sheet_; }
  // "Edit Visualization" of limit `index`: value and type apply as typed, the colour on Save.
  void showEditDialog(int index);

 private:
  void build();
  void followWindowWidth();
  void rebuildRows();
  void rebuildSheetList();
  void report(std::vector<GraphLimit> limits);
  void setEntryError(std::optional<QString> error);
  void showEntryColor();
  // Recolours the limit the dialog was opened for (found by id when it moved) and moves it last.
  void saveRecolouredLimit(int index, const GraphLimit& opened, QRgb color);

  std::vector<GraphLimit> limits_;
  LimitsChanged onLimitsChanged_;
  bool phone_ = false;
  bool inlineOnly_ = false;
  LimitType newType_ = LimitType::lessThan;
  QColor newColor_ = QColor(68, 138, 255);
  std::optional<QString> newValueError_;
  QString entryText_;
  Debouncer* debouncer_ = nullptr;
  VadavuvOutlinedIconButton* phoneButton_ = nullptr;
  QWidget* rowsBox_ = nullptr;
  FlowLayout* rows_ = nullptr;
  std::vector<VadavuvDenseTextField*> valueFields_;
  VadavuvDenseTextField* newValue_ = nullptr;
  VadavuvDropdownButton* newTypeBox_ = nullptr;
  VadavuvButton* newColorButton_ = nullptr;
  VadavuvIconButton* add_ = nullptr;
  QWidget* sheet_ = nullptr;
  VadavuvDialog* sheetDialog_ = nullptr;
  OutlinedTextFieldBase* sheetValue_ = nullptr;
  VadavuvDropdownButton* sheetTypeBox_ = nullptr;
  VadavuvButton* sheetColorButton_ = nullptr;
  QWidget* sheetList_ = nullptr;
};

// The number as the limit fields show it: the shortest form that reads back the same, whole
// numbers with ".0" (120 -> "120.0"; "120,0" in Finnish).
QString formatLimitValue(double value);
// A decimal with a point (in Finnish a comma too), optional sign and exponent, blanks around it
// ignored.
std::optional<double> parseLimitValue(const QString& text);

}  // namespace vadavuv::ui::components
