#pragma once

#include "features/custom_scripting/model/custom_script_record.h"
#include "features/custom_scripting/repository/custom_script_repository.h"

#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QBoxLayout;
class QLabel;

namespace vadavuv::custom_scripting {

class CustomScriptsPageController;
class ScriptCodeField;
class ScriptEditorActions;
class ScriptOutputPanel;
class ScriptPropertiesForm;
class ScriptTestRun;

// What the editor asks of its page: running, storing and listing scripts, and the sessions a
// test may run on.
struct CustomScriptEditorServices {
  // Saves, deletes and runs a test (off the window's thread; the run ends soon after the user's
  // Stop); none: the editor can do neither.
  std::shared_ptr<CustomScriptsPageController> controller;
  // The stored scripts, followed while the editor is open; none: nothing is listed.
  std::shared_ptr<FileCustomScriptRepository> scripts;
  // The stored-session picker of the test box; it hands back the chosen session's id, or none
  // when cleared.
  std::function<QWidget*(QWidget* parent, std::function<void(std::optional<QString> id)> onSelected)> makeSessionPicker;
  std::function<std::optional<Json>(const QString& id)> sessionMap;
  std::function<void(QWidget* content, const QString& title)> openHelp;
};

// The text of a new script of the type.
QString defaultScriptText(ScriptType type);
// The function the default text of the type defines, which a new script is named after.
QString defaultFunctionName(ScriptType type);
// The used-metric rule: every ['name'] or ["name"] in the text, less the result variables.
QStringList parseUsedMetrics(const QString& text, const std::vector<ui::VadavuvQueryableMetric>& results);
// None for a good name, else the message the name field shows.
std::optional<QString> validateScriptName(const QString& name, const QString& text);

// The script editor of Settings › Custom Scripts: write, format, run, save, load and delete
// session and date scripts in Lua.
class CustomScriptTextField : public QWidget {
  Q_OBJECT

 public:
  explicit CustomScriptTextField(CustomScriptEditorServices services, QWidget* parent = nullptr);
  ~CustomScriptTextField() override;

  // The code field (QScintilla), for the keys of a user.
  ScriptCodeField* code() const { return code_; }
  ScriptOutputPanel* output() const { return output_; }
  bool isSaving() const { return saving_; }
  QStringList usedMetrics() const { return used_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void onTextChanged();
  void onNameChanged();
  void updateValidation();
  void renameNamedFunction();
  void parseVariables();
  void resetToDefault();
  void loadScript(int index);
  void changeType(int index);
  void saveScript();
  void deleteScript();
  void executeScript();
  void refreshSavedScripts(const std::vector<CustomVadavuvScript>& scripts);
  void renderOutput();
  CustomVadavuvScript buildRecord(const QString& id) const;

  CustomScriptEditorServices services_;
  ScriptType type_ = ScriptType::session;
  std::optional<CustomVadavuvScript> selected_;
  std::vector<CustomVadavuvScript> saved_;
  QStringList used_;
  std::optional<QString> nameError_;
  bool saving_ = false;
  bool loading_ = false;
  // The user has typed in the name field: from then on a bad name is shown, not on a fresh form.
  bool nameTouched_ = false;
  // The function the name field names: while the text defines it, a new name renames it.
  QString namedFunction_;
  int subscription_ = -1;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

  ScriptTestRun* run_ = nullptr;
  ScriptEditorActions* actions_ = nullptr;
  ScriptPropertiesForm* properties_ = nullptr;
  ScriptCodeField* code_ = nullptr;
  ScriptOutputPanel* output_ = nullptr;
  QLabel* fileNotice_ = nullptr;
  QBoxLayout* columns_ = nullptr;
};

}  // namespace vadavuv::custom_scripting
