#include "features/training/screens/details_view/training_session_details_with_query.h"

#include "features/training/screens/components/details_text.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon_svg.h"

#include <QLabel>
#include <QPointer>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <exception>
#include "l10n/app_texts.h"

namespace vadavuv::training {

namespace {

QWidget* centredColumn(QWidget* parent, QVBoxLayout*& column) {
  auto* box = new QWidget(parent);
  column = new QVBoxLayout(box);
  column->setAlignment(Qt::AlignCenter);
  column->setSpacing(0);
  return box;
}

}  // namespace

TrainingSessionDetailsWithQuery::TrainingSessionDetailsWithQuery(QString sessionId, SessionByIdLoader loader,
                                                                 SessionDetailsBuilder builder, QWidget* parent)
    : QWidget(parent), sessionId_(std::move(sessionId)), loader_(std::move(loader)), builder_(std::move(builder)) {
  setObjectName(QStringLiteral("trainingSessionDetailsWithQuery"));
  stack_ = new QStackedLayout(this);
  stack_->setContentsMargins(0, 0, 0, 0);
  startLoad();
}

TrainingSessionDetailsWithQuery::~TrainingSessionDetailsWithQuery() = default;

void TrainingSessionDetailsWithQuery::retry() { startLoad(); }

void TrainingSessionDetailsWithQuery::startLoad() {
  ++loadsStarted_;
  const int generation = ++generation_;
  present(State::pending, buildPending());
  // Queued, so the pending state is on screen before the read runs.
  QPointer<TrainingSessionDetailsWithQuery> self(this);
  QMetaObject::invokeMethod(
      this, [self, generation] { if (self) self->runLoad(generation); }, Qt::QueuedConnection);
}

void TrainingSessionDetailsWithQuery::runLoad(int generation) {
  if (generation != generation_) return;  // a later load replaced this one
  std::optional<TrainingSession> session;
  try {
    if (!loader_) throw std::runtime_error("session storage is not available");
    session = loader_(sessionId_);
  } catch (const std::exception& e) {
    error_ = QString::fromUtf8(e.what());
    getLogger().error(QStringLiteral("Error loading training session %1").arg(sessionId_), error_);
    present(State::failed, buildFailed());
    return;
  }
  if (!session) {
    present(State::notFound, buildNotFound());
    return;
  }
  error_.clear();
  QWidget* details = builder_ ? builder_(*session, this) : new QWidget(this);
  details->setObjectName(QStringLiteral("with_query_") + session->id);
  present(State::loaded, details);
}

void TrainingSessionDetailsWithQuery::present(State state, QWidget* content) {
  if (content_) {
    stack_->removeWidget(content_);
    content_->deleteLater();
  }
  content_ = content;
  stack_->addWidget(content_);
  stack_->setCurrentWidget(content_);
  state_ = state;
  Q_EMIT stateChanged(state);
}

QWidget* TrainingSessionDetailsWithQuery::buildPending() {
  QVBoxLayout* column = nullptr;
  QWidget* box = centredColumn(this, column);
  box->setObjectName(QStringLiteral("pending"));
  column->addWidget(new ui::VadavuvIconSvgAnimated(ui::VadavuvSvgVariant::bike, box), 0, Qt::AlignCenter);
  return box;
}

QWidget* TrainingSessionDetailsWithQuery::buildFailed() {
  const auto& theme = ui::currentTheme();
  QVBoxLayout* column = nullptr;
  QWidget* box = centredColumn(this, column);
  box->setObjectName(QStringLiteral("failed"));
  auto* icon = new ui::VadavuvIcon(ui::LucideIcon::circleAlert, 48, box);
  icon->setColor(theme.colorScheme.error);
  column->addWidget(icon, 0, Qt::AlignCenter);
  column->addSpacing(16);
  column->addWidget(styledLabel(l10n::uiText(l10n::Text::detailsLoadError), theme.titleMedium, box), 0,
                    Qt::AlignCenter);
  column->addSpacing(8);
  auto* text = styledLabel(error_, theme.bodyMedium, box);
  text->setObjectName(QStringLiteral("errorText"));
  text->setAlignment(Qt::AlignCenter);
  text->setWordWrap(true);
  column->addWidget(text, 0, Qt::AlignCenter);
  column->addSpacing(16);
  auto* retryButton = new ui::VadavuvButton(l10n::uiText(l10n::Text::commonRetry), box);
  retryButton->setObjectName(QStringLiteral("retryButton"));
  retryButton->setOnPressed([this] {
    // The button goes away with the state it belongs to.
    QMetaObject::invokeMethod(this, &TrainingSessionDetailsWithQuery::retry, Qt::QueuedConnection);
  });
  column->addWidget(retryButton, 0, Qt::AlignCenter);
  return box;
}

QWidget* TrainingSessionDetailsWithQuery::buildNotFound() {
  const auto& theme = ui::currentTheme();
  QVBoxLayout* column = nullptr;
  QWidget* box = centredColumn(this, column);
  box->setObjectName(QStringLiteral("notFound"));
  auto* icon = new ui::VadavuvIcon(ui::LucideIcon::search, 48, box);
  icon->setColor(ui::withOpacity(theme.colorScheme.onSurface, 0.6));
  column->addWidget(icon, 0, Qt::AlignCenter);
  column->addSpacing(16);
  column->addWidget(styledLabel(l10n::uiText(l10n::Text::detailsNotFound), theme.titleMedium, box), 0,
                    Qt::AlignCenter);
  column->addSpacing(8);
  auto* text = styledLabel(
      l10n::uiText(l10n::Text::detailsNotFoundOpen) + sessionId_ + l10n::uiText(l10n::Text::detailsNotFoundClose),
      theme.bodyMedium, box);
  text->setObjectName(QStringLiteral("notFoundText"));
  text->setAlignment(Qt::AlignCenter);
  text->setWordWrap(true);
  column->addWidget(text, 0, Qt::AlignCenter);
  return box;
}

}  // namespace vadavuv::training
