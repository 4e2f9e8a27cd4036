#pragma once

#include <QColor>
#include <QDialog>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

#include "vadavuv_ui_library/dialog/dialog_action_style.h"

class QAbstractButton;
class QScrollArea;

namespace vadavuv::ui {

// One button of a dialog; choosing it completes the dialog with `value` (which may be absent).
template <class T>
struct VadavuvDialogAction {
  QString label;
  std::optional<T> value;
  VadavuvDialogActionStyle style = VadavuvDialogActionStyle::primary;
};

template <class T>
struct VadavuvDialogOptions {
  std::optional<std::vector<VadavuvDialogAction<T>>> actions;
  std::optional<QColor> barrierColor;
  bool barrierDismissible = true;
  std::optional<int> maxHeight;
  std::optional<int> maxWidth;
  std::optional<QString> message;
  std::optional<QString> title;
  bool useBottomSheet = false;
  bool useStyledDialog = true;
};

// The presentation `show` chose.
enum class VadavuvDialogForm { desktopAlert, desktopPlain, desktopStyled, phoneBottomSheet, phoneAlert, phoneDialog };

struct VadavuvDialogButtonSpec {
  QString label;
  VadavuvDialogActionStyle style = VadavuvDialogActionStyle::primary;
};

// Everything of the options but the action values.
struct VadavuvDialogConfig {
  std::optional<std::vector<VadavuvDialogButtonSpec>> actions;
  std::optional<QColor> barrierColor;
  bool barrierDismissible = true;
  std::optional<int> maxHeight;
  std::optional<int> maxWidth;
  std::optional<QString> message;
  std::optional<QString> title;
  bool useBottomSheet = false;
  bool useStyledDialog = true;
  // Pickers open a given form whatever the window size.
  std::optional<VadavuvDialogForm> forcedForm{};
};

struct VadavuvPageSheetOptions {
  QColor barrierColor = QColor(0, 0, 0, 128);
  double initialHeightRatio = 0.92;
  double maxHeightRatio = 0.92;
  double minHeightRatio = 0.5;
  bool showCloseButton = true;
  std::optional<QString> title;
  QWidget* trailing = nullptr;  // taken over by the sheet
};

// The kit's modal surface: a frameless layer over the caller's window with a barrier and a panel
// laid out for desktop or phone. Static helpers run it modally and return the user's choice;
// nothing (nullopt) when it was dismissed.
class VadavuvDialog : public QDialog {
  Q_OBJECT

 public:
  // `content` null is the empty placeholder of the alerts.
  VadavuvDialog(QWidget* context, QWidget* content, VadavuvDialogConfig config);
  ~VadavuvDialog() override;

  VadavuvDialogForm form() const { return form_; }
  QColor barrierColor() const { return barrier_; }
  QWidget* panel() const { return panel_; }
  QWidget* content() const { return content_; }
  QList<QAbstractButton*> actionButtons() const { return buttons_; }

  // Index of the chosen action or picked row; -1 when dismissed.
  int chosenIndex() const { return chosen_; }
  // An action button's press: closes with that action unless the validator refuses.
  void chooseAction(int index);
  // A picker row's tap.
  void pick(int index);
  // A tap outside the panel.
  void tapBarrier();
  void setActionValidator(std::function<bool(int)> validator) { validator_ = std::move(validator); }
  // Places the panel again after its content showed or hid parts.
  void fitToContent() { placePanel(); }

  // Runs the dialog modally (with the test hook, if any) and returns the chosen index.
  int run();
  // Tests: called with each kit dialog once its modal loop runs.
  static void setOpenHookForTesting(std::function<void(QDialog*)> hook);
  static void runOpenHook(QDialog* dialog);

  template <class T>
  static std::optional<T> show(QWidget* context, QWidget* content, VadavuvDialogOptions<T> options = {});
  template <class T>
  static std::optional<T> alert(QWidget* context, std::optional<QString> title, std::optional<QString> message,
                                std::vector<VadavuvDialogAction<T>> actions);
  static std::optional<bool> confirm(QWidget* context, const QString& message, const QString& confirmLabel,
                                     const QString& title);
  // Without button texts: "Cancel" and "Delete" in the user's language.
  static std::optional<bool> confirmDestructive(QWidget* context, const QString& message, const QString& title,
                                                const QString& cancelText = {}, const QString& deleteText = {});
  // Dark draggable sheet; the content may close it with a value through VadavuvDialog::closeSheetWith.
  static std::optional<QVariant> showPageSheet(
      QWidget* context, const std::function<QWidget*(QDialog* sheet, QScrollArea* scroll)>& builder,
      VadavuvPageSheetOptions options = {});
  static void closeSheetWith(QDialog* sheet, const QVariant& value);
  static std::optional<int> showNumberPicker(QWidget* context, int initialValue, int maximum, int minimum,
                                             const QString& unit, const QString& title);
  template <class Item>
  static std::optional<Item> showPicker(QWidget* context, const std::vector<Item>& items,
                                        const std::optional<Item>& selected,
                                        const std::function<QWidget*(const Item&)>& buildItem);
  template <class Item>
  static std::optional<Item> showPickerWithLabel(QWidget* context, const std::vector<Item>& items,
                                                 const std::optional<Item>& selected,
                                                 const std::optional<QString>& title,
                                                 const std::function<QString(const Item&)>& label);

  // Index-based cores of the pickers.
  static int showPickerIndex(QWidget* context, const std::vector<QWidget*>& rows, int selectedIndex);
  static int showLabelPickerIndex(QWidget* context, const QStringList& labels, int selectedIndex,
                                  const std::optional<QString>& title);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void build(QWidget* content);
  void placePanel();

  VadavuvDialogConfig config_;
  VadavuvDialogForm form_;
  QColor barrier_;
  QWidget* panel_ = nullptr;
  QWidget* content_ = nullptr;
  QList<QAbstractButton*> buttons_;
  int chosen_ = -1;
  std::function<bool(int)> validator_;
};


template <class T>
std::optional<T> VadavuvDialog::show(QWidget* context, QWidget* content, VadavuvDialogOptions<T> options) {
  VadavuvDialogConfig config;
  if (options.actions) {
    std::vector<VadavuvDialogButtonSpec> specs;
    for (const auto& a : *options.actions) specs.push_back({a.label, a.style});
    config.actions = std::move(specs);
  }
  config.barrierColor = options.barrierColor;
  config.barrierDismissible = options.barrierDismissible;
  config.maxHeight = options.maxHeight;
  config.maxWidth = options.maxWidth;
  config.message = options.message;
  config.title = options.title;
  config.useBottomSheet = options.useBottomSheet;
  config.useStyledDialog = options.useStyledDialog;
  VadavuvDialog dialog(context, content, std::move(config));
  const int index = dialog.run();
  if (index < 0 || !options.actions || index >= static_cast<int>(options.actions->size())) return std::nullopt;
  return (*options.actions)[static_cast<std::size_t>(index)].value;
}

template <class T>
std::optional<T> VadavuvDialog::alert(QWidget* context, std::optional<QString> title, std::optional<QString> message,
                                      std::vector<VadavuvDialogAction<T>> actions) {
  VadavuvDialogOptions<T> options;
  options.title = std::move(title);
  options.message = std::move(message);
  options.actions = std::move(actions);
  options.barrierDismissible = true;
  return show<T>(context, nullptr, std::move(options));
}

template <class Item>
std::optional<Item> VadavuvDialog::showPicker(QWidget* context, const std::vector<Item>& items,
                                              const std::optional<Item>& selected,
                                              const std::function<QWidget*(const Item&)>& buildItem) {
  std::vector<QWidget*> rows;
  int selectedIndex = -1;
  for (std::size_t i = 0; i < items.size(); ++i) {
    rows.push_back(buildItem(items[i]));
    if (selected && *selected == items[i] && selectedIndex < 0) selectedIndex = static_cast<int>(i);
  }
  const int index = showPickerIndex(context, rows, selectedIndex);
  if (index < 0) return std::nullopt;
  return items[static_cast<std::size_t>(index)];
}

template <class Item>
std::optional<Item> VadavuvDialog::showPickerWithLabel(QWidget* context, const std::vector<Item>& items,
                                                       const std::optional<Item>& selected,
                                                       const std::optional<QString>& title,
                                                       const std::function<QString(const Item&)>& label) {
  QStringList labels;
  int selectedIndex = -1;
  for (std::size_t i = 0; i < items.size(); ++i) {
    labels << label(items[i]);
    if (selected && *selected == items[i] && selectedIndex < 0) selectedIndex = static_cast<int>(i);
  }
  const int index = showLabelPickerIndex(context, labels, selectedIndex, title);
  if (index < 0) return std::nullopt;
  return items[static_cast<std::size_t>(index)];
}

}  // namespace vadavuv::ui
