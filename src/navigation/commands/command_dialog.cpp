/*
 * Lays a frameless dialog over the whole parent window and places a panel with the search field
 * and the rows inside it. A changed text passes through filterCommands: an empty one shows the
 * given commands at once, another waits for the debounce timer, after which runSearch sends the
 * store search to a worker and showSearchAnswer joins its rows with the commands that match by
 * name. Both ways end in showList, which resets the selection and has rebuildRows make one row per
 * entry of shown_, in the same order, so an index means the same in both. placePanel derives the
 * panel's geometry from the current state.
 */
#include "navigation/commands/command_dialog.h"

#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <optional>

#include "l10n/app_localizations.h"
#include "l10n/texts/shell_texts.h"
#include "navigation/commands/command_row.h"
#include "navigation/commands/search_result_commands.h"
#include "vadavuv_ui_library/dialog/window_backdrop.h"
#include "vadavuv_ui_library/theme/theme_controller.h"

namespace vadavuv::ui::components {

namespace {

constexpr int kSearchPauseMs = 100;
constexpr int kPageSwitchDelayMs = 100;
constexpr int kAskDelayMs = 200;
constexpr int kPanelWidth = 640;
constexpr int kEntranceMs = 300;

QColor barrierColor(bool phone) { return phone ? QColor(0, 0, 0, 128) : QColor(0, 0, 0, 102); }

// The panel: a rounded surface with a hairline border.
class PalettePanel : public QWidget {
 public:
  PalettePanel(bool phone, QWidget* parent) : QWidget(parent), phone_(phone) { setObjectName(QStringLiteral("commandPalettePanel")); }

 protected:
  void paintEvent(QPaintEvent*) override {
    const ColorScheme& c = currentTheme().colorScheme;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // Half a pixel inwards, so that the one-pixel border falls on whole pixels and is not cut off
    // at the widget's edge.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (phone_) {
      // The shape reaches 16 pixels below the widget, where its lower corners are clipped: the
      // sheet looks rounded at the top and square at the window's bottom edge.
      path.addRoundedRect(r.adjusted(0, 0, 0, 16), 16, 16);
    } else {
      path.addRoundedRect(r, 12, 12);
    }
    p.fillPath(path, c.surface);
    p.setPen(QPen(c.outlineVariant, 1));
    p.drawPath(path);
  }

 private:
  bool phone_;
};

// The grab bar at the top of the phone sheet.
class SheetHandle : public QWidget {
 public:
  explicit SheetHandle(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("commandSheetHandle"));
    setFixedHeight(20);
    setCursor(Qt::SizeVerCursor);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(withOpacity(currentTheme().colorScheme.onSurface, 0.3));
    p.drawRoundedRect(QRectF(width() / 2.0 - 18, 8, 36, 4), 2, 2);
  }
};

}  // namespace

// The panel, field, list, timer and animation must all exist before the first showList, since that
// builds rows and calls placePanel, which reads them.
CommandDialog::CommandDialog(QWidget* context, std::vector<Command> commands, Services services, bool phoneForm)
    : QDialog(context ? context->window() : nullptr, Qt::FramelessWindowHint | Qt::Dialog),
      given_(std::move(commands)),
      services_(std::move(services)),
      phone_(phoneForm),
      context_(context) {
  setObjectName(QStringLiteral("commandDialog"));
  setAttribute(Qt::WA_TranslucentBackground);
  setModal(true);
  // Filled in before any command is made: the assistant's command copies this runner and calls it
  // without checking for an empty one.
  if (!services_.runLater) services_.runLater = qtDelayedRunner();
  if (const QWidget* window = context ? context->window() : nullptr) {
    // Covering the window exactly lets the barrier take the clicks beside the panel, which
    // mousePressEvent turns into closing.
    setGeometry(QRect(window->mapToGlobal(QPoint(0, 0)), window->size()));
  }

  panel_ = new PalettePanel(phone_, this);
  auto* column = new QVBoxLayout(panel_);
  column->setContentsMargins(8, phone_ ? 0 : 8, 8, 8);
  column->setSpacing(6);
  if (phone_) {
    sheetHandle_ = new SheetHandle(panel_);
    sheetHandle_->installEventFilter(this);
    column->addWidget(sheetHandle_);
  }
  field_ = new QLineEdit(panel_);
  field_->setObjectName(QStringLiteral("commandSearchField"));
  field_->setPlaceholderText(l10n::uiText(l10n::ShellText::commandBoxPlaceholder));
  field_->setClearButtonEnabled(false);
  field_->setMinimumHeight(phone_ ? 44 : 36);
  QFont fieldFont = currentTheme().bodyMedium.font();
  fieldFont.setPixelSize(14);
  field_->setFont(fieldFont);
  field_->installEventFilter(this);
  column->addWidget(field_);

  scroll_ = new QScrollArea(panel_);
  scroll_->setObjectName(QStringLiteral("commandList"));
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->viewport()->setAutoFillBackground(false);
  listHost_ = new QWidget(scroll_);
  listHost_->setAutoFillBackground(false);
  listLayout_ = new QVBoxLayout(listHost_);
  listLayout_->setContentsMargins(0, 0, 0, 0);
  listLayout_->setSpacing(0);
  scroll_->setWidget(listHost_);
  column->addWidget(scroll_, 1);

  debounce_ = new QTimer(this);
  debounce_->setSingleShot(true);
  debounce_->setInterval(kSearchPauseMs);
  connect(debounce_, &QTimer::timeout, this, &CommandDialog::runSearch);
  connect(field_, &QLineEdit::textChanged, this, &CommandDialog::filterCommands);

  entrance_ = new QVariantAnimation(this);
  entrance_->setDuration(kEntranceMs);
  entrance_->setStartValue(0.0);
  entrance_->setEndValue(1.0);
  // One progress value from 0 to 1 drives both the fade and the slide. The offset runs from -50 to
  // 0, and placePanel applies it with opposite signs: the wide panel comes down from above, the
  // phone sheet up from below.
  connect(entrance_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
    const double t = value.toDouble();
    entranceOffset_ = -50 * (1 - QEasingCurve(QEasingCurve::OutCubic).valueForProgress(t));
    if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(panel_->graphicsEffect())) {
      effect->setOpacity(QEasingCurve(QEasingCurve::OutQuad).valueForProgress(t));
    }
    placePanel();
  });
  connect(entrance_, &QVariantAnimation::finished, this, [this] {
    entranceOffset_ = 0;
    // Taking the effect off deletes it and lets the panel paint directly again, without the detour
    // through an offscreen image.
    panel_->setGraphicsEffect(nullptr);
    placePanel();
  });

  showList(withAsk(QString(), given_));
  // Rows are built anew for the new theme; shown_ and selected_ stay, so the list and the marked
  // row do not change.
  connect(&ThemeController::instance(), &ThemeController::changed, this, [this] {
    rebuildRows();
    update();
  });
  // Without a compositor the translucent barrier alone would black the window out. Taken last:
  // grabbing the window lays out this dialog, its child, too.
  if (const QWidget* window = context ? context->window() : nullptr) {
    backdrop_ = addWindowBackdrop(window, barrierColor(phone_), this);
  }
}

CommandDialog::~CommandDialog() = default;

std::vector<CommandRow*> CommandDialog::rows() const {
  std::vector<CommandRow*> result;
  for (int i = 0; i < listLayout_->count(); ++i) {
    // The stretch at the end of the layout has no widget and is left out, so the result lines up
    // with shown_.
    if (auto* row = qobject_cast<CommandRow*>(listLayout_->itemAt(i)->widget())) result.push_back(row);
  }
  return result;
}

Command CommandDialog::createAskAICommand(const QString& text) const {
  Command ask;
  ask.name = l10n::uiText(l10n::ShellText::askAssistant);
  ask.secondaryWidgets = QStringList{text.isEmpty() ? l10n::uiText(l10n::ShellText::askAssistantHint)
                                                    : l10n::uiText(l10n::ShellText::askPrefix) + text};
  ask.icon = LucideIcon::sparkles;
  ask.requiredPage = RequiredPage::any;
  // The action holds copies of the assistant, the runner and the text, not the dialog, because it
  // runs after the palette has closed and may be gone.
  ask.action = [assistant = services_.assistant, runLater = services_.runLater, text] {
    runLater(kAskDelayMs, [assistant, text] {
      if (assistant) assistant->ask(text);
    });
  };
  return ask;
}

std::vector<Command> CommandDialog::withAsk(const QString& text, std::vector<Command> list) const {
  // Without the assistant there is nothing to ask.
  if (!services_.assistant) return list;
  list.insert(list.begin(), createAskAICommand(text));
  return list;
}

void CommandDialog::filterCommands(const QString& text) {
  debounce_->stop();
  searchAnswer_.drop();  // an answer still on its way is for an older text
  if (text.isEmpty()) {
    showList(withAsk(QString(), given_));
    return;
  }
  // Starting a running timer begins its pause again, so a search follows the last keystroke. Until
  // the answer comes the former list stays on show.
  debounce_->start();
}

bool CommandDialog::isSearchPending() const { return debounce_->isActive() || searchAnswer_.pending(); }

// Works in either phase: a search still in its pause is started by hand, and one already on the
// worker is just waited for.
void CommandDialog::flushSearchDebounce() {
  if (debounce_->isActive()) {
    debounce_->stop();
    runSearch();
  }
  searchAnswer_.settle();
}

void CommandDialog::runSearch() {
  const QString text = field_->text();
  if (text.isEmpty()) return;
  // A pasted page of text is cut: the stores search patterns of bounded size only.
  searchCut_ = text.size() > kMaxCommandSearchLength;
  const QString searched = searchCut_ ? text.left(kMaxCommandSearchLength) : text;
  searchText_ = text;
  // The stores are read on a worker, so typing never waits for them.
  std::function<std::vector<Json>()> task;
  // Without a search provider the task stays empty, yet the request takes the same way and answers
  // with no rows, so that filtering by name still happens in showSearchAnswer.
  if (services_.search) task = services_.search->searchTask(searched);
  searchAnswer_.ask([task = std::move(task)] {
    SearchAnswer answer;
    // A failure travels back as text inside the answer, to be shown as a line above the matches
    // instead of replacing them.
    try {
      if (task) answer.rows = task();
    } catch (const std::exception& e) {
      answer.failure = QString::fromUtf8(e.what());
    }
    return answer;
  }, [this](SearchAnswer answer) { showSearchAnswer(std::move(answer)); });
}

void CommandDialog::showSearchAnswer(SearchAnswer answer) {
  // The field may have changed while the search ran.
  if (field_->text() != searchText_) return;
  const QString text = searchText_;
  const bool cut = searchCut_;
  const QString searched = cut ? text.left(kMaxCommandSearchLength) : text;
  std::vector<Json> results = std::move(answer.rows);
  const std::optional<QString> failure = std::move(answer.failure);
  // Both sides are lowercased, so "SET" finds "Settings". For an overlong text the cut part is
  // matched, the same one the stores were asked for.
  const QString needle = searched.toLower();
  std::vector<Command> list;
  if (cut) {
    Command note;
    note.name = l10n::uiText(l10n::ShellText::searchTruncated).arg(kMaxCommandSearchLength);
    note.icon = LucideIcon::info;
    list.push_back(std::move(note));
  }
  if (failure) {
    Command note;
    note.name = l10n::uiText(l10n::ShellText::searchFailed);
    note.secondaryText = *failure;
    note.icon = LucideIcon::circleAlert;
    list.push_back(std::move(note));
  }
  for (const Command& command : given_) {
    if (command.name.toLower().contains(needle)) list.push_back(command);
  }
  // The widget that opened the palette may have been destroyed while the search ran; the guarded
  // pointer is then null and the dialog stands in for it.
  const QWidget* context = context_ ? context_.data() : this;
  for (const Json& row : results) list.push_back(createCommandFromSearchResult(row, context, services_.search.get()));
  // Without the assistant's line an empty answer would leave an empty panel: it says so.
  if (list.empty() && !services_.assistant) {
    Command note;
    note.name = l10n::uiText(l10n::ShellText::nothingFound).arg(searched);
    note.icon = LucideIcon::info;
    list.push_back(std::move(note));
  }
  // The assistant gets the whole text, not the cut one. Its line goes in front of the notes and
  // matches, so with an assistant it is the one first selected.
  showList(withAsk(text, std::move(list)));
}

void CommandDialog::showList(std::vector<Command> list) {
  shown_ = std::move(list);
  selected_ = 0;
  rebuildRows();
}

void CommandDialog::rebuildRows() {
  while (QLayoutItem* item = listLayout_->takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      // deleteLater leaves the row alive until control is back in the event loop, so a row is not
      // destroyed while it handles an event. Hiding it keeps it from showing among the new ones
      // until then.
      widget->hide();
      widget->deleteLater();
    }
    // takeAt hands over the layout item, and deleting that does not delete its widget, hence the
    // two separate steps.
    delete item;
  }
  for (std::size_t i = 0; i < shown_.size(); ++i) {
    auto* row = new CommandRow(shown_[i], phone_, listHost_);
    const int index = static_cast<int>(i);
    row->setSelected(index == selected_);
    row->onHover = [this, index] { setSelectedIndex(index); };
    row->onTap = [this, index] {
      setSelectedIndex(index);
      executeSelectedCommand();
    };
    listLayout_->addWidget(row);
  }
  listLayout_->addStretch(1);
  placePanel();
}

void CommandDialog::setSelectedIndex(int index) {
  if (shown_.empty()) return;
  // Out-of-range indexes are pulled to the nearest end: with 3 entries, 7 selects 2 and -1 selects
  // 0.
  selected_ = std::clamp(index, 0, static_cast<int>(shown_.size()) - 1);
  const auto all = rows();
  for (std::size_t i = 0; i < all.size(); ++i) all[i]->setSelected(static_cast<int>(i) == selected_);
  if (selected_ < static_cast<int>(all.size())) scroll_->ensureWidgetVisible(all[static_cast<std::size_t>(selected_)], 0, 4);
}

void CommandDialog::executeSelectedCommand() {
  if (shown_.empty()) return;
  // The command, the navigator and the runner are copied before accept(), so nothing after the
  // closing depends on the dialog's members.
  const Command command = shown_[static_cast<std::size_t>(std::clamp(selected_, 0, int(shown_.size()) - 1))];
  auto pages = services_.pages;
  auto runLater = services_.runLater;
  // Keeps a search still in its pause from starting once the palette is closed.
  debounce_->stop();
  accept();
  // The notes about a cut text, a failure or no result carry no action; choosing one just closes
  // the palette.
  auto action = command.action ? command.action : std::function<void()>([] {});
  // Without a navigator, or with the page already showing, the action runs at once. Otherwise the
  // page is switched first and the action waits for the delay.
  if (command.requiredPage != RequiredPage::any && pages && !pages->isShowing(command.requiredPage)) {
    pages->show(command.requiredPage);
    runLater(kPageSwitchDelayMs, action);
    return;
  }
  action();
}

bool CommandDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == field_ && event->type() == QEvent::KeyPress && !phone_) {
    auto* key = static_cast<QKeyEvent*>(event);
    // A held arrow or Enter counts once: its repeats are swallowed. Repeats of other keys go on to
    // the field, so holding Backspace still deletes.
    if (key->isAutoRepeat()) {
      if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up || key->key() == Qt::Key_Return ||
          key->key() == Qt::Key_Enter) {
        return true;
      }
      return false;
    }
    const int count = static_cast<int>(shown_.size());
    switch (key->key()) {
      case Qt::Key_Down:
        if (count > 0) setSelectedIndex((selected_ + 1) % count);
        return true;
      case Qt::Key_Up:
        // The count is added because % keeps the sign in C++: from row 0 of 3, (0 - 1 + 3) % 3 is
        // 2, the last row.
        if (count > 0) setSelectedIndex((selected_ - 1 + count) % count);
        return true;
      case Qt::Key_Return:
      case Qt::Key_Enter:
        executeSelectedCommand();
        return true;
      default:
        return false;
    }
  }
  if (watched == sheetHandle_) {
    if (event->type() == QEvent::MouseButtonPress) {
      draggingSheet_ = true;
      // Global coordinates, since the handle moves with the sheet and positions relative to it
      // would shift during the drag.
      dragStartY_ = static_cast<QMouseEvent*>(event)->globalPosition().y();
      dragStartRatio_ = sheetHeightRatio_;
      return true;
    }
    if (event->type() == QEvent::MouseMove && draggingSheet_ && height() > 0) {
      const double dy = static_cast<QMouseEvent*>(event)->globalPosition().y() - dragStartY_;
      // Measured from where the drag began, so rounding does not add up. In an 800 pixel window,
      // 80 pixels up from 0.65 gives 0.75; the sheet stays between 40% and 90% of the height.
      sheetHeightRatio_ = std::clamp(dragStartRatio_ - dy / height(), 0.40, 0.90);
      placePanel();
      return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
      draggingSheet_ = false;
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void CommandDialog::paintEvent(QPaintEvent*) {
  // The backdrop is given the barrier colour when it is made; painting it here too would darken
  // the window twice.
  if (backdrop_) return;
  QPainter p(this);
  p.fillRect(rect(), barrierColor(phone_));
}

void CommandDialog::mousePressEvent(QMouseEvent* event) {
  // Clicks that the panel's children do not take also arrive here, so the position decides whether
  // to close.
  if (!panel_->geometry().contains(event->position().toPoint())) {
    reject();
    return;
  }
  QDialog::mousePressEvent(event);
}

void CommandDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (backdrop_) backdrop_->setGeometry(rect());
  placePanel();
}

void CommandDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  placePanel();
  if (!phone_) field_->setFocus(Qt::OtherFocusReason);
  startEntrance();
}

void CommandDialog::startEntrance() {
  if (entrance_->state() == QAbstractAnimation::Running) return;
  auto* effect = new QGraphicsOpacityEffect(panel_);
  // Transparent before the animation starts, so the panel does not flash up at full strength
  // first.
  effect->setOpacity(0);
  panel_->setGraphicsEffect(effect);
  entrance_->start();
}

void CommandDialog::placePanel() {
  const int W = width();
  const int H = height();
  if (W <= 0 || H <= 0) return;
  if (phone_) {
    // At 800 pixels high and a ratio of 0.65 the sheet is 520 high and starts at y 280; as the
    // entrance begins, the offset of -50 puts it at 330.
    const int h = int(std::lround(H * sheetHeightRatio_));
    panel_->setGeometry(0, H - h - int(entranceOffset_), W, h);
    return;
  }
  const int w = std::max(1, std::min(kPanelWidth, W - 80));
  // The smaller of 60% of the height and the height less 240: 480 for a window of 800, 260 for one
  // of 500. In very low windows the result is held at 1.
  const int maxH = std::max(1, std::min(int(H * 0.6), H - 240));
  // The list's hint lags behind a rebuild until its layout has run.
  listLayout_->activate();
  int listHeight = 0;
  for (auto* row : rows()) {
    if (row->layout()) row->layout()->activate();
    // Takes the largest of the three hints, as heightForWidth is -1 for a widget without one. The
    // 16 are the column's side margins.
    listHeight += std::max(row->heightForWidth(w - 16), std::max(row->sizeHint().height(), row->minimumHeight()));
  }
  const int fieldHeight = std::max(field_->sizeHint().height(), field_->minimumHeight());
  const int wanted = 8 + fieldHeight + 6 + listHeight + 8 + 2;
  // A field of 36 and rows of 200 together want 260. The cap wins over the floor of 60, and what
  // does not fit is reached by scrolling.
  const int h = std::min(maxH, std::max(60, wanted));
  panel_->setGeometry((W - w) / 2, 120 + int(std::lround(entranceOffset_)), w, h);
}

DelayedRunner qtDelayedRunner() {
  return [](int milliseconds, std::function<void()> callback) {
    // Tied to the application object and not to the dialog, so a callback still fires after the
    // palette has been deleted.
    QTimer::singleShot(milliseconds, qApp, [callback = std::move(callback)] {
      if (callback) callback();
    });
  };
}

}  // namespace vadavuv::ui::components

#include "moc_command_dialog.cpp"
