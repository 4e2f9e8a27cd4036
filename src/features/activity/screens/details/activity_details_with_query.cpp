#include "features/activity/screens/details/activity_details_with_query.h"

#include "features/activity/screens/details/activity_details_view.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/card/vadavuv_card.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon_svg.h"

#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace vadavuv::activity {

namespace {

// Lucide's "search-x": a magnifier crossed out.
constexpr char16_t kActivitySearchOffGlyph = 0xE4AD;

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
    t->setFont(ui::currentTheme().titleMedium.font());
    auto* s = new QLabel(subtitle, body);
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
  QString text = QStringLiteral("No activity data found for ") + day.toString(QStringLiteral("yyyy-MM-dd"));
  if (integration) text += QStringLiteral(" in ") + *integration;
  return text;
}

ActivityDetailsWithQuery::ActivityDetailsWithQuery(QDate day, std::optional<QString> integration,
                                                   ActivityDayLoader loader,
                                                   std::shared_ptr<ActivityDetailsControllers> controllers,
                                                   QWidget* parent)
    : QWidget(parent),
      day_(day),
      integration_(std::move(integration)),
      loader_(std::move(loader)),
      controllers_(std::move(controllers)),
      stack_(new QStackedLayout(this)) {
  setObjectName(QStringLiteral("activityDetailsWithQuery"));
  stack_->setContentsMargins(0, 0, 0, 0);
  load();
}

ActivityDetailsView* ActivityDetailsWithQuery::details() const { return pushedDetails_ ? pushedDetails_ : details_; }

void ActivityDetailsWithQuery::setContent(QWidget* content) {
  back();
  if (content_) {
    stack_->removeWidget(content_);
    content_->deleteLater();
  }
  content_ = content;
  details_ = nullptr;
  messages_.clear();
  cards_.clear();
  if (content_) {
    stack_->addWidget(content_);
    stack_->setCurrentWidget(content_);
  }
}

void ActivityDetailsWithQuery::load() {
  ++loads_;
  const int generation = ++generation_;
  state_ = State::loading;
  auto* holder = new QWidget(this);
  auto* box = new QVBoxLayout(holder);
  box->addStretch(1);
  box->addWidget(new ui::VadavuvIconSvgBouncySpinAnimated(holder), 0, Qt::AlignCenter);
  box->addStretch(1);
  setContent(holder);
  if (!loader_) {
    present(ActivityDayLoad{});
    return;
  }
  auto* watcher = new QFutureWatcher<ActivityDayLoad>(this);
  QPointer<ActivityDetailsWithQuery> self(this);
  connect(watcher, &QFutureWatcher<ActivityDayLoad>::finished, this, [self, watcher, generation] {
    watcher->deleteLater();
    // Only the latest load shows.
    if (!self || generation != self->generation_) return;
    ActivityDayLoad result;
    try {
      result = watcher->result();
    } catch (const std::exception& e) {
      result.error = QString::fromUtf8(e.what());
    } catch (...) {
      result.error = QStringLiteral("unknown error");
    }
    self->present(std::move(result));
  });
  watcher->setFuture(loader_());
}

void ActivityDetailsWithQuery::present(ActivityDayLoad result) {
  activities_ = std::move(result.activities);
  if (!result.error && activities_.size() == 1) {
    auto* view = new ActivityDetailsView(activities_.front(), controllers_.get(), this);
    setContent(view);
    details_ = view;
    state_ = State::single;
    Q_EMIT finished();
    return;
  }
  auto* holder = new QWidget(this);
  setContent(holder);
  auto* box = new QVBoxLayout(holder);
  const auto& theme = ui::currentTheme();
  const auto text = [&](const QString& t, bool title) {
    auto* l = new QLabel(t, holder);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    l->setFont(title ? theme.titleMedium.font() : theme.bodyMedium.font());
    box->addWidget(l);
    messages_ << t;
  };
  if (result.error) {
    state_ = State::failed;
    box->addStretch(1);
    box->addWidget(activityStateIcon(ui::lucideGlyph(ui::LucideIcon::circleAlert), theme.colorScheme.error, holder));
    text(QString::fromLatin1(kActivityLoadErrorTitle), true);
    text(*result.error, false);
    auto* retryButton = new ui::VadavuvButton(QStringLiteral("Retry"), holder);
    retryButton->setObjectName(QStringLiteral("activityRetryButton"));
    QPointer<ActivityDetailsWithQuery> self(this);
    retryButton->setOnPressed([self] {
      if (self) self->retry();
    });
    box->addWidget(retryButton, 0, Qt::AlignCenter);
    box->addStretch(1);
  } else if (activities_.empty()) {
    state_ = State::empty;
    box->addStretch(1);
    box->addWidget(activityStateIcon(QString(QChar(kActivitySearchOffGlyph)),
                                     ui::withOpacity(theme.colorScheme.onSurface, 0.5), holder));
    text(QString::fromLatin1(kActivityNotFoundTitle), true);
    text(activityNotFoundText(day_, integration_), false);
    box->addStretch(1);
  } else {
    state_ = State::multiple;
    box->setContentsMargins(16, 16, 16, 16);
    auto* heading = new QLabel(QString::fromLatin1(kActivityMultipleTitle), holder);
    heading->setFont(theme.titleMedium.font());
    heading->setWordWrap(true);
    box->addWidget(heading);
    messages_ << heading->text();
    auto* scroll = new QScrollArea(holder);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* list = new QWidget(scroll);
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 8, 0, 0);
    QPointer<ActivityDetailsWithQuery> self(this);
    for (std::size_t i = 0; i < activities_.size(); ++i) {
      const DailyActivity& a = activities_[i];
      const QString title = a.integration + QStringLiteral(" Activity Data");
      const QString subtitle = QStringLiteral("Score: ") + QString::number(a.score) + QStringLiteral(" | Steps: ") +
                               QString::number(a.steps) + QStringLiteral(" | Calories: ") +
                               QString::number(a.caloriesTotal);
      cards_.emplace_back(title, subtitle);
      const int index = static_cast<int>(i);
      rows->addWidget(new ActivitySourceCardRow(title, subtitle, [self, index] {
        if (self) self->openCard(index);
      }, list));
    }
    rows->addStretch(1);
    scroll->setWidget(list);
    box->addWidget(scroll, 1);
  }
  Q_EMIT finished();
}

void ActivityDetailsWithQuery::openCard(int index) {
  if (state_ != State::multiple || index < 0 || index >= static_cast<int>(activities_.size())) return;
  back();
  const DailyActivity& a = activities_[static_cast<std::size_t>(index)];
  pushedTitle_ = a.integration + QStringLiteral(" Activity Details");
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
  auto* title = new QLabel(pushedTitle_, pushed_);
  title->setFont(ui::currentTheme().titleMedium.font());
  bar->addWidget(title, 1);
  column->addLayout(bar);
  pushedDetails_ = new ActivityDetailsView(a, controllers_.get(), pushed_);
  column->addWidget(pushedDetails_, 1);
  stack_->addWidget(pushed_);
  stack_->setCurrentWidget(pushed_);
}

void ActivityDetailsWithQuery::back() {
  if (!pushed_) return;
  stack_->removeWidget(pushed_);
  pushed_->deleteLater();
  pushed_ = nullptr;
  pushedDetails_ = nullptr;
  pushedTitle_.clear();
  if (content_) stack_->setCurrentWidget(content_);
}

void ActivityDetailsWithQuery::retry() { load(); }

}  // namespace vadavuv::activity
