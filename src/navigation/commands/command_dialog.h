#pragma once

#include <QDialog>
#include <QFuture>
#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

#include "navigation/commands/command.h"
#include "navigation/commands/command_services.h"
#include "utils/latest_answer.h"

class QLineEdit;
class QScrollArea;
class QTimer;
class QVBoxLayout;
class QVariantAnimation;

namespace vadavuv::ui::components {

class CommandRow;

// The palette itself: a search field over the list of commands. On wide windows a floating
// panel driven by the keyboard (arrows move, Enter runs, Escape or a barrier click closes);
// on phone-sized ones a bottom sheet driven by taps. Typing filters the commands by name at
// once when cleared, else after a 100 ms pause, and adds the search results. A text longer than
// kMaxCommandSearchLength is searched by its first part, and a line above the results says so.
class CommandDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kMaxCommandSearchLength = 1000;

  struct Services {
    std::shared_ptr<CommandPageNavigator> pages;
    std::shared_ptr<CommandSearchProvider> search;
    std::shared_ptr<AssistantLauncher> assistant;
    DelayedRunner runLater;
  };

  CommandDialog(QWidget* context, std::vector<Command> commands, Services services, bool phoneForm);
  ~CommandDialog() override;

  QLineEdit* searchField() const { return field_; }
  QWidget* panel() const { return panel_; }
  bool isPhoneForm() const { return phone_; }
  std::vector<CommandRow*> rows() const;
  int selectedIndex() const { return selected_; }
  void setSelectedIndex(int index);

  // Runs a pending search now instead of after its pause and waits for its answer (tests).
  void flushSearchDebounce();
  // A search waits for its pause or for its answer from the worker.
  bool isSearchPending() const;

  // Takes the selected command, closes the palette, switches page when the command needs one
  // (its action then runs 100 ms later) and runs it.
  void executeSelectedCommand();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void filterCommands(const QString& text);
  void runSearch();
  struct SearchAnswer {
    std::vector<Json> rows;
    std::optional<QString> failure;
  };
  void showSearchAnswer(SearchAnswer answer);
  void showList(std::vector<Command> list);
  void rebuildRows();
  void placePanel();
  void startEntrance();
  Command createAskAICommand(const QString& text) const;
  std::vector<Command> withAsk(const QString& text, std::vector<Command> list) const;

  std::vector<Command> given_;
  std::vector<Command> shown_;
  Services services_;
  bool phone_;
  int selected_ = 0;
  QPointer<QWidget> context_;
  QWidget* backdrop_ = nullptr;  // the window as it was, under the barrier
  QWidget* panel_;
  QLineEdit* field_;
  QScrollArea* scroll_;
  QWidget* listHost_;
  QVBoxLayout* listLayout_;
  QWidget* sheetHandle_ = nullptr;
  QTimer* debounce_;
  // The search running on a worker; an answer for an older text than the field's is dropped.
  LatestAnswer<SearchAnswer> searchAnswer_;
  QString searchText_;
  bool searchCut_ = false;
  QVariantAnimation* entrance_;
  double entranceOffset_ = 0;
  double sheetHeightRatio_ = 0.65;
  bool draggingSheet_ = false;
  double dragStartY_ = 0;
  double dragStartRatio_ = 0;
};

}  // namespace vadavuv::ui::components
