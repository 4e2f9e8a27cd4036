#pragma once

#include <QColor>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QVBoxLayout;

namespace vadavuv::ui {

// The kit's dropdown over labelled choices: a select field on desktop-sized windows, a tappable
// field opening a bottom-sheet picker on phone-sized ones. Stateless towards its owner: it
// reports a choice and the owner passes the new value back with setCurrentIndex.
class VadavuvDropdownButton : public QWidget {
  Q_OBJECT

 public:
  VadavuvDropdownButton(QStringList itemLabels, int currentIndex, QString placeholder,
                        std::optional<QString> label = {}, std::optional<int> width = {}, QWidget* parent = nullptr);

  void setOnChanged(std::function<void(int)> onChanged) { onChanged_ = std::move(onChanged); }
  void setCurrentIndex(int index);
  int currentIndex() const { return current_; }
  void setEnabledInput(bool enabled);
  bool enabledInput() const { return enabled_; }
  // Replaces the default border (width and corner radius; a transparent colour hides it).
  void setDecoration(QColor border, double width, double radius);
  // With a fixed width: on a phone, grow until the longest item shows whole (a chip's short
  // axis items, whose Finnish forms are longer than the width allows).
  void setGrowsToItems(bool grows);
  bool isPhoneForm() const { return phone_; }
  QString shownText() const;
  QColor borderColor() const;
  QComboBox* select() const { return select_; }

  // A choice as the select or the phone picker hands it over.
  void choose(int index);
  // Phone form: opens the picker (the selected item, or the first, marked).
  void openPhonePicker();

 Q_SIGNALS:
  void changed(int index);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void refresh();
  QRect fieldRect() const;

  QStringList labels_;
  int current_;
  QString placeholder_;
  std::optional<QString> label_;
  std::optional<int> width_;
  bool enabled_ = true;
  bool phone_ = false;
  std::optional<QColor> customBorder_;
  double borderWidth_ = 1;
  double radius_ = 8;
  std::function<void(int)> onChanged_;
  QLabel* caption_ = nullptr;
  QComboBox* select_ = nullptr;
  QVBoxLayout* column_ = nullptr;
  bool syncing_ = false;
  bool growsToItems_ = false;
};

// Builds a dropdown over typed items. Without `itemLabel` an item's own text form is used.
template <class T>
VadavuvDropdownButton* makeVadavuvDropdownButton(const std::vector<T>& items, const std::optional<T>& value,
                                                 std::function<void(const T&)> onChanged, const QString& placeholder,
                                                 std::function<QString(const T&)> itemLabel,
                                                 std::optional<QString> label = {}, std::optional<int> width = {},
                                                 QWidget* parent = nullptr) {
  QStringList labels;
  int current = -1;
  for (std::size_t i = 0; i < items.size(); ++i) {
    labels << itemLabel(items[i]);
    if (value && *value == items[i] && current < 0) current = static_cast<int>(i);
  }
  auto* dropdown = new VadavuvDropdownButton(labels, current, placeholder, std::move(label), width, parent);
  dropdown->setOnChanged([items, onChanged](int index) {
    if (index >= 0 && index < static_cast<int>(items.size()) && onChanged) onChanged(items[static_cast<std::size_t>(index)]);
  });
  return dropdown;
}

}  // namespace vadavuv::ui
