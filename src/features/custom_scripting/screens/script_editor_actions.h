#pragma once

#include <QWidget>

#include <optional>

class QPushButton;
class QToolButton;

namespace vadavuv::custom_scripting {

// The script editor's title and actions: Run (Stop while a run goes on), Save, Help, New Script,
// Format Code, Delete Script.
class ScriptEditorActions : public QWidget {
  Q_OBJECT

 public:
  explicit ScriptEditorActions(QWidget* parent);

  // A bad name keeps Run and Save off and says why on them; Delete is for a stored script.
  void setState(const std::optional<QString>& nameError, bool running, bool stopping, bool saving, bool canDelete);

 Q_SIGNALS:
  void runPressed();
  void savePressed();
  void helpPressed();
  void newPressed();
  void formatPressed();
  void deletePressed();

 private:
  QPushButton* run_ = nullptr;
  QPushButton* save_ = nullptr;
  QToolButton* delete_ = nullptr;
};

}  // namespace vadavuv::custom_scripting
