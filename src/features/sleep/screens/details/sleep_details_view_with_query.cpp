/*
 * Shows one night, looked up by its id, in a LoadingPage whose four states get their widgets from
 * the builders made here. The lookup is wrapped so that its error field becomes an exception in
 * the future handed to the page. The builders also record what they put up, the details widget or
 * the message texts, and the accessors read those records back. The first load starts in the
 * constructor, and a retry runs the same load again.
 */
#include "features/sleep/screens/details/sleep_details_view_with_query.h"

#include "features/sleep/screens/details/sleep_details_view.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/sleep_texts.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon_svg.h"

#include <QLabel>
#include <QVBoxLayout>

#include <stdexcept>

namespace vadavuv::sleep {
namespace {

QLabel* sleepStateIcon(ui::LucideIcon icon, const QColor& color, QWidget* parent) {
  auto* l = new QLabel(ui::lucideGlyph(icon), parent);
  l->setFont(ui::lucideFont(48));
  l->setStyleSheet(QStringLiteral("color:%1;").arg(color.name(QColor::HexArgb)));
  l->setAlignment(Qt::AlignCenter);
  return l;
}

// The lookup's failure as the page's failure.
ui::LoadingPage<Sleep>::Load sleepLoad(SleepLookupLoader loader) {
  return [loader = std::move(loader)]() -> QFuture<std::optional<Sleep>> {
    // Calling an empty std::function would throw std::bad_function_call, so an unset loader
    // resolves at once to no night.
    if (!loader) return QtFuture::makeReadyFuture(std::optional<Sleep>());
    return loader().then([](SleepLookup lookup) {
      // An error wins even when a night is set too. Thrown inside the continuation, it is stored
      // in the returned future and rethrown to whoever takes the result.
      if (lookup.error) throw std::runtime_error(lookup.error->toStdString());
      return lookup.sleep;
    });
  };
}

}  // namespace

// views() runs in the initialiser list, before details_ and messages_ are constructed, so it may
// only create lambdas and must not touch those two itself.
SleepDetailsViewWithQuery::SleepDetailsViewWithQuery(QString sleepId, std::optional<QString> integration,
                                                     SleepLookupLoader loader,
                                                     std::shared_ptr<SleepChartsController> controller, QWidget* parent)
    : QWidget(parent),
      sleepId_(std::move(sleepId)),
      integration_(std::move(integration)),
      controller_(std::move(controller)),
      page_(new ui::LoadingPage<Sleep>(sleepLoad(std::move(loader)), views(), this)) {
  setObjectName(QStringLiteral("sleepDetailsViewWithQuery"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(page_);
  // Connected ahead of the first reload(), so that an outcome reported during that call is not
  // missed. finished() covers loaded, not found and failed alike, and is emitted again after a
  // retry.
  connect(page_, &ui::LoadingPageBase::stateChanged, this, [this](ui::LoadingState state) {
    if (state != ui::LoadingState::pending) Q_EMIT finished();
  });
  page_->reload();
}

SleepDetailsViewWithQuery::~SleepDetailsViewWithQuery() = default;

SleepDetailsViewWithQuery::State SleepDetailsViewWithQuery::state() const {
  switch (page_->state()) {
    case ui::LoadingState::pending: return State::loading;
    case ui::LoadingState::loaded: return State::loaded;
    case ui::LoadingState::notFound: return State::notFound;
    case ui::LoadingState::failed: return State::failed;
  }
  return State::loading;
}

QStringList SleepDetailsViewWithQuery::messageTexts() const { return messages_; }

ui::LoadingPage<Sleep>::Views SleepDetailsViewWithQuery::views() {
  ui::LoadingPage<Sleep>::Views v;
  v.pending = [this](QWidget* parent) {
    // While a new load is pending, details() gives null and messageTexts() an empty list instead
    // of the previous outcome.
    details_ = nullptr;
    messages_.clear();
    auto* content = new QWidget(parent);
    auto* box = new QVBoxLayout(content);
    box->addStretch(1);
    box->addWidget(new ui::VadavuvIconSvgAnimated(ui::VadavuvSvgVariant::sleep, content), 0, Qt::AlignCenter);
    box->addStretch(1);
    return content;
  };
  v.loaded = [this](const Sleep& sleep, QWidget* parent) {
    details_ = new SleepDetails(sleep, controller_, parent);
    return details_;
  };
  v.failed = [this](const QString& error, QWidget* parent) {
    QWidget* content = messageView(parent, sleepStateIcon(ui::LucideIcon::circleAlert, ui::currentTheme().colorScheme.error, nullptr),
                                   {l10n::uiText(l10n::SleepText::sleepDetailsLoadError), error});
    auto* retryButton = new ui::VadavuvButton(l10n::uiText(l10n::CommonText::commonRetry), content);
    retryButton->setObjectName(QStringLiteral("sleepRetryButton"));
    retryButton->setOnPressed([this] { retry(); });
    // messageView() ends its column with a stretch, and the button belongs above it: stretch,
    // icon, two labels and stretch make 5 items, so it goes in at index 4. The cast relies on
    // messageView() installing a QVBoxLayout.
    static_cast<QVBoxLayout*>(content->layout())->insertWidget(content->layout()->count() - 1, retryButton, 0, Qt::AlignCenter);
    return content;
  };
  v.notFound = [this](QWidget* parent) {
    const auto& scheme = ui::currentTheme().colorScheme;
    return messageView(parent, sleepStateIcon(ui::LucideIcon::moon, ui::withOpacity(scheme.onSurface, 0.6), nullptr),
                       {l10n::uiText(l10n::SleepText::sleepDetailsNotFoundTitle), l10n::uiText(l10n::SleepText::sleepDetailsNotFound).arg(sleepId_)});
  };
  return v;
}

// The icon, a bold title and the lines under it, centred.
QWidget* SleepDetailsViewWithQuery::messageView(QWidget* parent, QLabel* icon, const QStringList& texts) {
  auto* content = new QWidget(parent);
  auto* box = new QVBoxLayout(content);
  box->addStretch(1);
  // The callers create the icon without a parent; from here on content owns it.
  icon->setParent(content);
  box->addWidget(icon);
  for (int i = 0; i < texts.size(); ++i) {
    auto* l = new QLabel(texts[i], content);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    if (i == 0) l->setStyleSheet(QStringLiteral("font-size:16px; font-weight:600;"));
    box->addWidget(l);
  }
  messages_ = texts;
  box->addStretch(1);
  return content;
}

void SleepDetailsViewWithQuery::retry() { page_->reload(); }

}  // namespace vadavuv::sleep

#include "moc_sleep_details_view_with_query.cpp"
