/*
 * Lets the user find and pick one stored training session by typing. Typed text goes to
 * performSearch, which cancels the search in hand and, for a new text, starts a timer; when that
 * fires, runSearch asks on a worker and showSearchAnswer takes the result. refreshPanel rebuilds
 * the panel from showPanel_, searching_ and results_, so these are set first and it is called
 * afterwards. Choosing a hit or clearing the field resets that state with the field's signals
 * blocked, then tells the owner.
 */
#include "features/training/screens/components/training_session_simple_search_widget.h"

#include "features/training/screens/components/details_text.h"
#include "features/training/screens/components/rounded_box.h"
#include "l10n/texts/notice_texts.h"
#include "l10n/texts/session_texts.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/input/field_editor.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon_svg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace vadavuv::training {

namespace {

// Each further keystroke starts the pause again: typing "r" at 0 ms and "ru" at 200 ms gives one
// search, for "ru", at 500 ms.
constexpr int kDebounceMs = 300;

// One dense row of the result panel, tinted under the pointer.
class ResultRow : public QWidget {
 public:
  ResultRow(const TrainingSessionSearchResult& result, std::function<void()> onChoose, QWidget* parent)
      : QWidget(parent), onChoose_(std::move(onChoose)) {
    setObjectName(QStringLiteral("searchResultRow"));
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    const auto& theme = ui::currentTheme();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 6, 12, 6);
    column->setSpacing(2);
    auto* title = styledLabel(searchResultDisplayText(result), theme.bodySmall.withSize(12), this);
    title->setObjectName(QStringLiteral("resultTitle"));
    column->addWidget(title);
    const QString subtitle = searchResultSubtitle(result);
    if (!subtitle.isEmpty()) {
      column->addWidget(styledLabel(subtitle, theme.bodySmall.withSize(10), this,
                                    ui::withOpacity(theme.colorScheme.onSurface, 0.7)));
    }
  }
  void choose() { onChoose_(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!underMouse()) return;
    QPainter painter(this);
    painter.fillRect(rect(), ui::withOpacity(ui::currentTheme().colorScheme.primary, 0.1));
  }
  void enterEvent(QEnterEvent*) override { update(); }
  void leaveEvent(QEvent*) override { update(); }
  void mouseReleaseEvent(QMouseEvent* event) override {
    // The release must still lie inside the row, so dragging off it before letting go chooses
    // nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) choose();
  }

 private:
  std::function<void()> onChoose_;
};

}  // namespace

TrainingSessionSimpleSearchWidget::TrainingSessionSimpleSearchWidget(std::optional<TrainingSession> selected,
                                                                     SelectionCallback onSelected, GenericSearch search,
                                                                     SessionSummaryLoader loadSession, QWidget* parent)
    : QWidget(parent),
      onSelected_(std::move(onSelected)),
      search_(std::move(search)),
      loadSession_(std::move(loadSession)) {
  setObjectName(QStringLiteral("trainingSessionSimpleSearchWidget"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  auto* row = new QHBoxLayout;
  row->setSpacing(8);
  ui::TextFieldOptions options;
  options.label = l10n::uiText(l10n::SessionText::sessionSearchLabel);
  options.hint = l10n::uiText(l10n::SessionText::sessionSearchHint);
  field_ = new ui::VadavuvDenseTextField(options, this);
  field_->setObjectName(QStringLiteral("sessionSearchField"));
  // Set before textChanged is connected further down, so showing the initial session starts no
  // search.
  if (selected) field_->setText(sessionDisplayText(*selected));
  row->addWidget(field_, 1);
  clear_ = new ui::VadavuvIconButton(ui::LucideIcon::x, 16, true, this);
  clear_->setObjectName(QStringLiteral("clearSelectionButton"));
  clear_->setTooltipText(l10n::uiText(l10n::SessionText::sessionSearchClear));
  clear_->setOnPressed([this] { clearSelection(); });
  clear_->setVisible(!field_->text().isEmpty());
  row->addWidget(clear_);
  column->addLayout(row);

  const auto& theme = ui::currentTheme();
  panel_ = new RoundedBox(theme.colorScheme.surface, theme.colorScheme.outlineVariant, 8, this);
  panel_->setObjectName(QStringLiteral("searchResultPanel"));
  panel_->setMaximumHeight(200);
  auto* panelColumn = new QVBoxLayout(panel_);
  panelColumn->setContentsMargins(1, 4, 1, 4);
  auto* scroll = new QScrollArea(panel_);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  auto* list = new QWidget(scroll);
  panelLayout_ = new QVBoxLayout(list);
  panelLayout_->setContentsMargins(0, 0, 0, 0);
  panelLayout_->setSpacing(0);
  scroll->setWidget(list);
  panelColumn->addWidget(scroll);
  panel_->hide();
  column->addWidget(panel_);

  debounce_ = new QTimer(this);
  debounce_->setSingleShot(true);
  debounce_->setInterval(kDebounceMs);
  connect(debounce_, &QTimer::timeout, this, &TrainingSessionSimpleSearchWidget::runSearch);
  connect(field_, &ui::OutlinedTextFieldBase::textChanged, this, [this](const QString& text) {
    clear_->setVisible(!text.isEmpty());
    performSearch(text);
  });
  // Submitting takes the same route as typing, so it too waits out the pause.
  connect(field_, &ui::OutlinedTextFieldBase::submitted, this, &TrainingSessionSimpleSearchWidget::performSearch);
  connect(field_->editor(), &ui::FieldEditor::focusChanged, this, &TrainingSessionSimpleSearchWidget::onFocusChanged);
}

TrainingSessionSimpleSearchWidget::~TrainingSessionSimpleSearchWidget() { debounce_->stop(); }

QString TrainingSessionSimpleSearchWidget::text() const { return field_->text(); }

bool TrainingSessionSimpleSearchWidget::isSearchPending() const { return debounce_->isActive() || searchAnswer_.pending(); }

// Losing focus closes a panel that has no hits to offer; a list of hits stays open so that a row
// can still be clicked.
void TrainingSessionSimpleSearchWidget::onFocusChanged(bool focused) {
  if (focused || !results_.empty() || !showPanel_) return;
  showPanel_ = false;
  refreshPanel();
}

void TrainingSessionSimpleSearchWidget::dropPendingAnswer() { searchAnswer_.drop(); }

void TrainingSessionSimpleSearchWidget::performSearch(const QString& text) {
  // Whatever was waiting or running belongs to an earlier request, so both go before the new text
  // is looked at, even if it turns out blank.
  debounce_->stop();
  dropPendingAnswer();
  if (text.trimmed().isEmpty()) {
    results_.clear();
    searching_ = false;
    showPanel_ = false;
    refreshPanel();
    return;
  }
  if (text == lastSearched_) {
    // The list still holds that text's answer; only the searching row goes.
    if (searching_) {
      searching_ = false;
      refreshPanel();
    }
    return;
  }
  // A newer text keeps the searching row up until its own answer.
  pendingText_ = text;
  debounce_->start();
}

void TrainingSessionSimpleSearchWidget::flushSearchDebounce() {
  // Without a running pause no new search starts; settle then deals only with one already asked.
  if (debounce_->isActive()) {
    debounce_->stop();
    runSearch();
  }
  searchAnswer_.settle();
}

void TrainingSessionSimpleSearchWidget::runSearch() {
  const QString text = pendingText_;
  searching_ = true;
  showPanel_ = true;
  refreshPanel();
  ++searchesRun_;
  // The task runs off the GUI thread, so it captures copies of the function and the text and not
  // the widget; only the second lambda touches that.
  searchAnswer_.ask([search = search_, text] {
    SearchAnswer answer;
    answer.text = text;
    // An empty search function and any std::exception end up in answer.failure, so errors come
    // back by the same path as results.
    try {
      if (!search) throw std::runtime_error("search is not available");
      for (const Json& row : search(text)) {
        // The search returns rows of every kind; one whose resultType is not the string "training"
        // is passed over, not treated as an error.
        if (!row.is_object()) continue;
        auto type = row.find("resultType");
        if (type == row.end() || !type->is_string() || type->get<std::string>() != "training") continue;
        answer.sessions.push_back(TrainingSessionSearchResult::fromMap(row));
      }
    } catch (const std::exception& e) {
      // Hits gathered before the throw are dropped, so a failed answer carries no partial list.
      answer.sessions.clear();
      answer.failure = QString::fromUtf8(e.what());
    }
    return answer;
  }, [this](SearchAnswer answer) { showSearchAnswer(std::move(answer)); });
}

void TrainingSessionSimpleSearchWidget::showSearchAnswer(SearchAnswer answer) {
  searching_ = false;
  if (answer.failure) {
    results_.clear();
    showPanel_ = false;
    refreshPanel();
    ui::showVadavuvErrorSnackbar(this, l10n::uiText(l10n::NoticeText::failureSearchTitle),
                                 l10n::uiText(l10n::NoticeText::failureSearchSessions).arg(*answer.failure));
    return;
  }
  // showPanel_ is left alone: if the panel closed on losing focus while the search ran, the hits
  // are kept but stay hidden.
  results_ = std::move(answer.sessions);
  // Recorded only for a successful answer, since performSearch skips a text equal to this one; a
  // failed text can thus be asked again.
  lastSearched_ = answer.text;
  refreshPanel();
}

void TrainingSessionSimpleSearchWidget::selectSession(const TrainingSessionSearchResult& result) {
  std::optional<TrainingSession> session = loadSession_ ? loadSession_(result.id) : std::nullopt;
  // Nothing has changed yet at this point, so a session that is gone leaves text, panel and owner
  // as they were.
  if (!session) return;
  // Holds until the method returns. With textChanged silent the new text starts no search, and the
  // clear button has to be shown by hand.
  QSignalBlocker block(field_);
  field_->setText(sessionDisplayText(*session));
  clear_->setVisible(true);
  // A timer left running would fire runSearch and open the panel again over the choice.
  debounce_->stop();
  dropPendingAnswer();
  searching_ = false;
  showPanel_ = false;
  // The argument may be an element of results_, so it must not be read after this.
  results_.clear();
  refreshPanel();
  if (onSelected_) onSelected_(session);
  // Focus goes last: with showPanel_ already false, onFocusChanged has nothing to do.
  field_->editor()->clearFocus();
  if (auto* target = field_->editor()->focusTarget()) target->clearFocus();
}

void TrainingSessionSimpleSearchWidget::clearSelection() {
  {
    QSignalBlocker block(field_);
    field_->setText(QString());
  }
  debounce_->stop();
  dropPendingAnswer();
  searching_ = false;
  clear_->setVisible(false);
  results_.clear();
  showPanel_ = false;
  // Forgotten so that typing the same text after clearing searches afresh.
  lastSearched_.clear();
  refreshPanel();
  if (onSelected_) onSelected_(std::nullopt);
}

void TrainingSessionSimpleSearchWidget::refreshPanel() {
  while (QLayoutItem* item = panelLayout_->takeAt(0)) {
    // Deferred deletion lets a row finish handling its event if a rebuild comes in the middle of
    // it. The stretch item has no widget, hence the check.
    if (item->widget()) item->widget()->deleteLater();
    delete item;
  }
  panel_->setVisible(showPanel_);
  if (!showPanel_) return;
  const auto& theme = ui::currentTheme();
  // Searching wins over hits still held from the previous text, so old rows go as soon as a new
  // search runs.
  if (searching_) {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("searchingRow"));
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(12, 8, 12, 8);
    auto* bike = new ui::VadavuvIconSvgAnimated(ui::VadavuvSvgVariant::bike, row);
    bike->setFixedSize(16, 16);
    h->addWidget(bike);
    h->addWidget(styledLabel(l10n::uiText(l10n::SessionText::sessionSearchSearching), theme.bodySmall, row));
    h->addStretch(1);
    panelLayout_->addWidget(row);
  } else if (results_.empty()) {
    auto* none = styledLabel(l10n::uiText(l10n::SessionText::sessionSearchNone), theme.bodySmall, nullptr, QColor(Qt::gray));
    none->setObjectName(QStringLiteral("noResults"));
    none->setAlignment(Qt::AlignCenter);
    none->setContentsMargins(12, 12, 12, 12);
    panelLayout_->addWidget(none);
  } else {
    for (const auto& result : results_) {
      // The hit is captured by value, as selectSession empties results_ and the row itself is
      // deleted.
      panelLayout_->addWidget(new ResultRow(result, [this, result] {
        // The row goes away with the panel; choose after its click has returned.
        QMetaObject::invokeMethod(this, [this, result] { selectSession(result); }, Qt::QueuedConnection);
      }, nullptr));
    }
  }
  panelLayout_->addStretch(1);
}

}  // namespace vadavuv::training

#include "moc_training_session_simple_search_widget.cpp"
