/*
 * Loads the activity summaries of one day and shows what comes of it: a waiting animation, an
 * error with a retry button, a not-found message, the details of a single provider, or a card for
 * each of several. activityLoad() reduces the loader's answer to a list, nothing or an exception,
 * page_ tracks the load, and the callbacks from views() build the widget for each outcome. A card
 * opens its details as a second page in stack_, above page_, and back() removes it again.
 * details_, pushedDetails_ and messages_ record what is on show and are reset when a new load
 * begins.
 */
#include "features/activity/screens/details/activity_details_with_query.h"

#include "features/activity/screens/details/activity_details_view.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/card/vadavuv_card.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon_svg.h"
#include "l10n/texts/activity_texts.h"
#include "l10n/texts/common_texts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <stdexcept>

namespace vadavuv::activity {

namespace {

// Lucide's "search-x": a magnifier crossed out.
constexpr char16_t kActivitySearchOffGlyph = 0xE4AD;

// The glyph is a code point of the icon font, so the label needs lucideFont() to draw it. HexArgb
// keeps the alpha of a half-transparent colour. The parent may be null, as messageView() adopts
// the icon.
QLabel* activityStateIcon(const QString& glyph, const QColor& color, QWidget* parent) {
  auto* l = new QLabel(glyph, parent);
  l->setFont(ui::lucideFont(48));
  l->setStyleSheet(QStringLiteral("color:%1;").arg(color.name(QColor::HexArgb)));
  l->setAlignment(Qt::AlignCenter);
  return l;
}

// One provider's row of the choice list; a click opens its details.
class ActivitySourceCardRow : public QWidget {
 public:
  ActivitySourceCardRow(const QString& title, const QString& subtitle, std::function<void()> open, QWidget* parent)
      : QWidget(parent), open_(std::move(open)) {
    setCursor(Qt::PointingHandCursor);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(12, 10, 12, 10);
    auto* texts = new QVBoxLayout;
    auto* t = new QLabel(title, body);
    t->setObjectName(QStringLiteral("activitySourceTitle"));
    t->setFont(ui::currentTheme().titleMedium.font());
    auto* s = new QLabel(subtitle, body);
    s->setObjectName(QStringLiteral("activitySourceSubtitle"));
    s->setFont(ui::currentTheme().bodySmall.font());
    texts->addWidget(t);
    texts->addWidget(s);
    row->addLayout(texts, 1);
    auto* chevron = new QLabel(ui::lucideGlyph(ui::LucideIcon::chevronRight), body);
    chevron->setFont(ui::lucideFont(18));
    row->addWidget(chevron);
    auto* card = new ui::VadavuvCard(body, this);
    card->setHoverHighlight(true);
    outer->addWidget(card);
  }

 protected:
  // Acting on the release and testing the position lets a user cancel by dragging off the row
  // before letting go. An empty open_ leaves the event to QWidget.
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && open_) {
      open_();
      return;
    }
    QWidget::mouseReleaseEvent(event);
  }

 private:
  std::function<void()> open_;
};

}  // namespace

QString activityNotFoundText(const QDate& day, const std::optional<QString>& integration) {
  const QString date = day.toString(QStringLiteral("yyyy-MM-dd"));
  // Both values go into one arg() call, which fills the places in a single pass; with chained
  // calls a "%1" inside the provider name would be taken for a place itself.
  if (integration) return l10n::uiText(l10n::ActivityText::activityNotFoundForIn).arg(date, *integration);
  return l10n::uiText(l10n::ActivityText::activityNotFoundFor).arg(date);
}

namespace {

// A day without summaries is not found; the load's failure is the page's.
ui::LoadingPage<std::vector<DailyActivity>>::Load activityLoad(ActivityDayLoader loader) {
  using Found = std::optional<std::vector<DailyActivity>>;
  // The returned function is run again on a reload, so it keeps the loader and calls it afresh
  // rather than using it up.
  return [loader = std::move(loader)]() -> QFuture<Found> {
    // Without a loader the result is an empty optional, the same as for a day without summaries,
    // not an error.
    if (!loader) return QtFuture::makeReadyFuture(Found());
    return loader().then([](ActivityDayLoad load) -> Found {
      // An exception thrown in the continuation is stored in the future that then() returns. The
      // error is tested first, so it wins over any activities that came with it.
      if (load.error) throw std::runtime_error(load.error->toStdString());
      if (load.activities.empty()) return std::nullopt;
      return std::move(load.activities);
    });
  };
}

}  // namespace

ActivityDetailsWithQuery::ActivityDetailsWithQuery(QDate day, std::optional<QString> integration,
                                                   ActivityDayLoader loader,
                                                   std::shared_ptr<ActivityDetailsControllers> controllers,
                                                   QWidget* parent)
    : QWidget(parent),
      day_(day),
      integration_(std::move(integration)),
      controllers_(std::move(controllers)),
      stack_(new QStackedLayout(this)),
      page_(new Page(activityLoad(std::move(loader)), views(), this)) {
  setObjectName(QStringLiteral("activityDetailsWithQuery"));
  stack_->setContentsMargins(0, 0, 0, 0);
  stack_->addWidget(page_);
  connect(page_, &ui::LoadingPageBase::stateChanged, this, [this](ui::LoadingState state) {
    // Emitted for a failed or empty load as well as for a good one, and again after each reload;
    // pending is the one state that does not count as an end.
    if (state != ui::LoadingState::pending) Q_EMIT finished();
  });
  // The load starts last, when page_ is in the stack and the signal is connected, so even a load
  // that is ready at once has its state change noticed.
  page_->reload();
}

// An opened card's view goes before the single provider's. The result is null while a message, the
// waiting animation or just the card list is on show.
ActivityDetailsView* ActivityDetailsWithQuery::details() const { return pushedDetails_ ? pushedDetails_ : details_; }

ActivityDetailsWithQuery::State ActivityDetailsWithQuery::state() const {
  switch (page_->state()) {
    case ui::LoadingState::pending: return State::loading;
    case ui::LoadingState::failed: return State::failed;
    case ui::LoadingState::notFound: return State::empty;
    // value() is read in the loaded state alone. The list cannot be empty there, since
    // activityLoad() turns an empty one into nullopt, so any size but 1 means several providers.
    case ui::LoadingState::loaded: return page_->value()->size() == 1 ? State::single : State::multiple;
  }
  return State::loading;
}

ActivityDetailsWithQuery::Page::Views ActivityDetailsWithQuery::views() {
  Page::Views v;
  v.pending = [this](QWidget* parent) {
    // A page opened from a card belongs to the previous load, so it is closed before the new one
    // replaces its list; details_ and messages_ are cleared so that they do not describe the old
    // result.
    back();
    details_ = nullptr;
    messages_.clear();
    auto* holder = new QWidget(parent);
    auto* box = new QVBoxLayout(holder);
    box->addStretch(1);
    box->addWidget(new ui::VadavuvIconSvgBouncySpinAnimated(holder), 0, Qt::AlignCenter);
    box->addStretch(1);
    return holder;
  };
  v.failed = [this](const QString& error, QWidget* parent) {
    QWidget* holder = messageView(parent,
                                  activityStateIcon(ui::lucideGlyph(ui::LucideIcon::circleAlert),
                                                    ui::currentTheme().colorScheme.error, nullptr),
                                  {l10n::uiText(l10n::ActivityText::activityLoadError), error});
    auto* retryButton = new ui::VadavuvButton(l10n::uiText(l10n::CommonText::commonRetry), holder);
    retryButton->setObjectName(QStringLiteral("activityRetryButton"));
    QPointer<ActivityDetailsWithQuery> self(this);
    retryButton->setOnPressed([self] {
      if (self) self->retry();
    });
    // The cast relies on messageView() giving its holder a QVBoxLayout.
    auto* box = static_cast<QVBoxLayout*>(holder->layout());
    // The layout holds a stretch, the icon, two texts and a stretch, five items in all; index 4
    // puts the button before the closing stretch, so it stays centred with the rest.
    box->insertWidget(box->count() - 1, retryButton, 0, Qt::AlignCenter);
    return holder;
  };
  v.notFound = [this](QWidget* parent) {
    return messageView(parent,
                       activityStateIcon(QString(QChar(kActivitySearchOffGlyph)),
                                         ui::withOpacity(ui::currentTheme().colorScheme.onSurface, 0.5), nullptr),
                       {l10n::uiText(l10n::ActivityText::activityNotFound), activityNotFoundText(day_, integration_)});
  };
  v.loaded = [this](const std::vector<DailyActivity>& activities, QWidget* parent) -> QWidget* {
    // A single provider skips the choice and shows its details at once.
    if (activities.size() == 1) {
      details_ = new ActivityDetailsView(activities.front(), controllers_.get(), parent);
      return details_;
    }
    return choiceView(activities, parent);
  };
  return v;
}

// The icon, a title and the lines under it, centred.
QWidget* ActivityDetailsWithQuery::messageView(QWidget* parent, QWidget* icon, const QStringList& texts) {
  auto* holder = new QWidget(parent);
  auto* box = new QVBoxLayout(holder);
  const auto& theme = ui::currentTheme();
  box->addStretch(1);
  icon->setParent(holder);
  box->addWidget(icon);
  for (int i = 0; i < texts.size(); ++i) {
    auto* l = new QLabel(texts[i], holder);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    l->setFont(i == 0 ? theme.titleMedium.font() : theme.bodyMedium.font());
    box->addWidget(l);
  }
  // Kept so that the texts on show can be read without searching the labels.
  messages_ = texts;
  box->addStretch(1);
  return holder;
}

// A card per provider, each opening its details on a page of its own.
QWidget* ActivityDetailsWithQuery::choiceView(const std::vector<DailyActivity>& activities, QWidget* parent) {
  auto* holder = new QWidget(parent);
  auto* box = new QVBoxLayout(holder);
  box->setContentsMargins(16, 16, 16, 16);
  auto* heading = new QLabel(l10n::uiText(l10n::ActivityText::activityMultipleSources), holder);
  heading->setFont(ui::currentTheme().titleMedium.font());
  heading->setWordWrap(true);
  box->addWidget(heading);
  messages_ = QStringList{heading->text()};
  auto* scroll = new QScrollArea(holder);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* list = new QWidget(scroll);
  auto* rows = new QVBoxLayout(list);
  rows->setContentsMargins(0, 8, 0, 0);
  QPointer<ActivityDetailsWithQuery> self(this);
  for (std::size_t i = 0; i < activities.size(); ++i) {
    const DailyActivity& a = activities[i];
    const QString title = l10n::uiText(l10n::ActivityText::activitySourceTitle).arg(a.integration);
    const QString subtitle = l10n::uiText(l10n::ActivityText::activitySourceSubtitle)
                                 .arg(QString::number(a.score), QString::number(a.steps), QString::number(a.caloriesTotal));
    // The card captures its index rather than the record, so openCard() can check it against the
    // list loaded at the time of the click.
    const int index = static_cast<int>(i);
    rows->addWidget(new ActivitySourceCardRow(title, subtitle, [self, index] {
      if (self) self->openCard(index);
    }, list));
  }
  // Takes up the spare height, so a few cards stay together at the top instead of spreading out.
  rows->addStretch(1);
  scroll->setWidget(list);
  box->addWidget(scroll, 1);
  return holder;
}

void ActivityDetailsWithQuery::openCard(int index) {
  // The state is tested first because value() may be read only after a load has succeeded. An
  // outdated index returns before back(), which leaves an open page in place.
  if (state() != State::multiple || index < 0 || index >= static_cast<int>(page_->value()->size())) return;
  // Closes a page that is still open, so there is at most one pushed page and pushed_ does not
  // lose track of an earlier one.
  back();
  // The reference points into the list held by page_ and serves this call alone; the view's
  // controller stores its own copy of the record.
  const DailyActivity& a = (*page_->value())[static_cast<std::size_t>(index)];
  pushed_ = new QWidget(this);
  pushed_->setObjectName(QStringLiteral("activityDetailsPushedPage"));
  auto* column = new QVBoxLayout(pushed_);
  column->setContentsMargins(0, 0, 0, 0);
  auto* bar = new QHBoxLayout;
  bar->setContentsMargins(8, 8, 8, 8);
  auto* backButton = new ui::VadavuvIconButton(ui::LucideIcon::arrowLeft, 18, true, pushed_);
  backButton->setObjectName(QStringLiteral("activityDetailsBack"));
  QPointer<ActivityDetailsWithQuery> self(this);
  backButton->setOnPressed([self] {
    if (self) self->back();
  });
  bar->addWidget(backButton);
  auto* title = new QLabel(l10n::uiText(l10n::ActivityText::activitySourcePageTitle).arg(a.integration), pushed_);
  title->setObjectName(QStringLiteral("activityDetailsPushedTitle"));
  title->setFont(ui::currentTheme().titleMedium.font());
  bar->addWidget(title, 1);
  column->addLayout(bar);
  // With the shared controllers_, opening the same card again finds the controller made the first
  // time.
  pushedDetails_ = new ActivityDetailsView(a, controllers_.get(), pushed_);
  column->addWidget(pushedDetails_, 1);
  stack_->addWidget(pushed_);
  stack_->setCurrentWidget(pushed_);
}

void ActivityDetailsWithQuery::back() {
  // Callers need not check whether a page is open; without one the call does nothing.
  if (!pushed_) return;
  stack_->removeWidget(pushed_);
  // back() can be running inside the press handler of the back button, which is a child of
  // pushed_. Deleting at once would destroy the button in the middle of its own call, so the
  // deletion waits for the event loop.
  pushed_->deleteLater();
  pushed_ = nullptr;
  // Cleared now, although the widget still lives for a moment, so that details() does not return a
  // view about to be deleted.
  pushedDetails_ = nullptr;
  stack_->setCurrentWidget(page_);
}

// Runs the same loader again, for the day and provider given at construction.
void ActivityDetailsWithQuery::retry() { page_->reload(); }

}  // namespace vadavuv::activity

#include "moc_activity_details_with_query.cpp"
