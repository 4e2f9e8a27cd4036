#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class QStackedLayout;

namespace vadavuv::ui {

class VadavuvDenseTextField;
class VadavuvIconButton;

// Shows a value as a label-and-text tile; a click turns it into an edit field that leaves
// edit mode only by saving.
class VadavuvSaveableTextField : public QWidget {
  Q_OBJECT

 public:
  struct Options {
    QString initialValue;
    QString label;
    QString hint;
    std::optional<qreal> width;  // none = full width
    qreal height = 54;
  };

  VadavuvSaveableTextField(const Options& options, std::function<void(const QString&)> onSave,
                           QWidget* parent = nullptr);

  bool isEditing() const { return editing_; }
  bool isHovered() const { return hovered_; }
  QString currentValue() const { return value_; }
  // The text the tile shows (the hint when the value is empty).
  QString displayedText() const;
  VadavuvDenseTextField* field() const { return field_; }
  VadavuvIconButton* saveButton() const { return saveButton_; }

  void toggleEditing();
  void save();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class Tile;

  Options options_;
  std::function<void(const QString&)> onSave_;
  QString value_;
  bool editing_ = false;
  bool hovered_ = false;
  QStackedLayout* stack_ = nullptr;
  Tile* tile_ = nullptr;
  QWidget* editRow_ = nullptr;
  VadavuvDenseTextField* field_ = nullptr;
  VadavuvIconButton* hoverEditButton_ = nullptr;
  VadavuvIconButton* saveButton_ = nullptr;
};

}  // namespace vadavuv::ui
