#include "features/sleep/screens/details/sleep_details_view_with_query.h"

#include "features/sleep/screens/details/sleep_details_view.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon_svg.h"
#include "l10n/app_texts.h"

#include <QFutureWatcher>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace vadavuv::sleep {
namespace {

QLabel* sleepStateIcon(ui::LucideIcon icon, const QColor& color, QWidget* parent) {
  auto* l = new QLabel(ui::lucideGlyph(icon), parent);
  l->setFont(ui::lucideFont(48));
  l->setStyleSheet(QStringLiteral("color:%1;").arg(color.name(QColor::HexArgb)));
  l->setAlignment(Qt::AlignCenter);
  return l;
}

}  // namespace

SleepDetailsViewWithQuery::SleepDetailsViewWithQuery(QString sleepId, std::optional<QString> integration,
                                                     SleepLookupLoader loader,
                                                     std::shared_ptr<SleepChartsController> controller, QWidget* parent)
    : QWidget(parent),
      sleepId_(std::move(sleepId)),
      integration_(std::move(integration)),
      loader_(std::move(loader)),
      controller_(std::move(controller)),
      layout_(new QVBoxLayout(this)) {
  setObjectName(QStringLiteral("sleepDetailsViewWithQuery"));
  layout_->setContentsMargins(0, 0, 0, 0);
  load();
}

SleepDetailsViewWithQuery::~SleepDetailsViewWithQuery() = default;

QStringList SleepDetailsViewWithQuery::messageTexts() const { return messages_; }

void SleepDetailsViewWithQuery::clear() {
  if (content_) {
    layout_->removeWidget(content_);
    content_->deleteLater();
  }
  content_ = nullptr;
  details_ = nullptr;
  messages_.clear();
}

void SleepDetailsViewWithQuery::load() {
  ++loads_;
  const int generation = ++generation_;
  clear();
  state_ = State::loading;
  auto* artwork = new ui::VadavuvIconSvgAnimated(ui::VadavuvSvgVariant::sleep, this);
  content_ = new QWidget(this);
  auto* box = new QVBoxLayout(content_);
  box->addStretch(1);
  box->addWidget(artwork, 0, Qt::AlignCenter);
  artwork->setParent(content_);
  box->addStretch(1);
  layout_->addWidget(content_);
  if (!loader_) {
    present(SleepLookup{std::nullopt, std::nullopt});
    return;
  }
  auto* watcher = new QFutureWatcher<SleepLookup>(this);
  QPointer<SleepDetailsViewWithQuery> self(this);
  connect(watcher, &QFutureWatcher<SleepLookup>::finished, this, [self, watcher, generation] {
    watcher->deleteLater();
    if (!self || generation != self->generation_) return;
    SleepLookup result;
    try {
      result = watcher->result();
    } catch (const std::exception& e) {
      result.error = QString::fromUtf8(e.what());
    } catch (...) {
      result.error = QStringLiteral("unknown error");
    }
    self->present(result);
  });
  watcher->setFuture(loader_());
}

void SleepDetailsViewWithQuery::present(const SleepLookup& result) {
  clear();
  if (result.sleep && !result.error) {
    state_ = State::loaded;
    details_ = new SleepDetails(*result.sleep, controller_, this);
    content_ = details_;
    layout_->addWidget(content_);
    Q_EMIT finished();
    return;
  }
  content_ = new QWidget(this);
  auto* box = new QVBoxLayout(content_);
  box->addStretch(1);
  const auto& scheme = ui::currentTheme().colorScheme;
  const auto text = [&](const QString& t, bool bold) {
    auto* l = new QLabel(t, content_);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    if (bold) l->setStyleSheet(QStringLiteral("font-size:16px; font-weight:600;"));
    box->addWidget(l);
    messages_ << t;
  };
  if (result.error) {
    state_ = State::failed;
    box->addWidget(sleepStateIcon(ui::LucideIcon::circleAlert, scheme.error, content_));
    text(QString::fromLatin1(kSleepLoadErrorTitle), true);
    text(*result.error, false);
    auto* retryButton = new ui::VadavuvButton(l10n::uiText(l10n::Text::commonRetry), content_);
    retryButton->setObjectName(QStringLiteral("sleepRetryButton"));
    retryButton->setOnPressed([this] { retry(); });
    box->addWidget(retryButton, 0, Qt::AlignCenter);
  } else {
    state_ = State::notFound;
    box->addWidget(sleepStateIcon(ui::LucideIcon::moon, ui::withOpacity(scheme.onSurface, 0.6), content_));
    text(QString::fromLatin1(kSleepNotFoundTitle), true);
    text(l10n::uiText(l10n::Text::sleepDetailsNotFound).arg(sleepId_), false);
  }
  box->addStretch(1);
  layout_->addWidget(content_);
  Q_EMIT finished();
}

void SleepDetailsViewWithQuery::retry() { load(); }

}  // namespace vadavuv::sleep
