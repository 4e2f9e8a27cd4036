/*
 * Builds the content of a secondary window from its JSON arguments. buildSubWindow returns a plain
 * message for unusable arguments, else a SubWindowContent, which shows a loading body and polls
 * the application services until the database is there. It then swaps in the record's page, or an
 * error with a close button if that throws. Each change of view goes through setBody, which
 * replaces title bar and body together.
 */
#include "vadavuv_app/sub_window_page.h"
#include "vadavuv_app/app_services.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <map>

#include "data/vadavuv_database.h"
#include "l10n/texts/notice_texts.h"
#include "vadavuv_app/app_loading_placeholder.h"
#include "vadavuv_app/startup_services.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/theme/theme_controller.h"

namespace vadavuv::app {
namespace {

// A missing key and a value that isn't a string both give none, so the callers need no type
// checks.
std::optional<QString> text(const Json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return std::nullopt;
  return QString::fromStdString(it->get<std::string>());
}

QLabel* centredText(const QString& value, QWidget* parent = nullptr) {
  auto* label = new QLabel(value, parent);
  // Messages can carry exception text; as plain text, any markup in it is shown and not
  // interpreted.
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  label->setFont(ui::currentTheme().bodyMedium.font());
  return label;
}

}  // namespace

db::DomainType subWindowDomainType(const Json& arguments) {
  const std::optional<QString> value = text(arguments, "domainType");
  if (value) {
    for (db::DomainType type : db::allDomainTypes()) {
      // The full text has to match: "DomainType.sleep" selects sleep, while "sleep" alone falls
      // through to training.
      if (toString(type) == *value) return type;
    }
  }
  return db::DomainType::training;
}

QWidget* buildSubWindow(const Json* windowArguments, const std::optional<QString>& /*windowId*/, QWidget* parent) {
  if (!windowArguments) return centredText(l10n::uiText(l10n::NoticeText::windowArgumentsNotFound), parent);
  const Json& arguments = *windowArguments;
  // The id has to be present, but its value isn't read here; the page works from "data".
  if (arguments.is_object() && arguments.contains("domainType") && arguments.contains("id")) {
    std::optional<Json> data;
    // A JSON null is treated like a missing key, so the page shows its "data required" text
    // instead of passing null on.
    if (auto it = arguments.find("data"); it != arguments.end() && !it->is_null()) data = *it;
    return new SubWindowContent(subWindowDomainType(arguments), std::move(data), text(arguments, "header"), parent);
  }
  return centredText(l10n::uiText(l10n::NoticeText::failureLoadWindowContent), parent);
}

SubWindowContent::SubWindowContent(db::DomainType domainType, std::optional<Json> data, std::optional<QString> header,
                                   QWidget* parent)
    : QWidget(parent), domainType_(domainType), data_(std::move(data)), header_(std::move(header)), poll_(new QTimer(this)) {
  // The layout has to exist before showLoading, because setBody fetches it from the widget.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // One shot per check: checkInitialization starts the timer again only while the database is
  // missing, so polling ends by itself.
  poll_->setSingleShot(true);
  poll_->setInterval(kPollIntervalMs);
  // The timer belongs to this page, so a page that is gone stops checking.
  connect(poll_, &QTimer::timeout, this, &SubWindowContent::checkInitialization);
  showLoading();
  // The first check runs at once, so with a database already there the loading body is replaced
  // before the constructor returns.
  checkInitialization();
}

QString SubWindowContent::title() const { return header_.value_or(l10n::uiText(l10n::NoticeText::windowDefaultTitle)); }

void SubWindowContent::checkInitialization() {
  try {
    if (!appServices().database) {
      poll_->start();
      return;
    }
    // Set before the page is built, so it stays true when building fails; error() tells the two
    // outcomes apart.
    isInitialized_ = true;
    showContent();
  } catch (const std::exception& e) {
    error_ = QString::fromUtf8(e.what());
    showError();
  } catch (...) {
    error_ = QStringLiteral("unknown error");
    showError();
  }
}

void SubWindowContent::showLoading() {
  setBody(new AppLoadingPlaceholder(l10n::uiText(l10n::NoticeText::windowLoading)), false);
}

void SubWindowContent::showError() {
  setBody(centredText(l10n::uiText(l10n::NoticeText::failureErrorPrefix).arg(error_.value_or(QString()))), true);
}

void SubWindowContent::showContent() { setBody(contentForDomain(), false); }

// Returns a widget without a parent for the messages made here; setBody adopts whatever comes
// back.
QWidget* SubWindowContent::contentForDomain() {
  auto pages = appServices().seams.subWindowPages;
  switch (domainType_) {
    case db::DomainType::training:
      // Data is checked before the seam, so a window without data says so even when no detail
      // pages are registered.
      if (!data_) return centredText(l10n::uiText(l10n::NoticeText::windowTrainingSessionDataRequired));
      if (pages) return pages->trainingSessionDetails(*data_);
      return centredText(l10n::uiText(l10n::NoticeText::windowTrainingNotImplemented));
    case db::DomainType::activity: {
      if (!data_) return centredText(l10n::uiText(l10n::NoticeText::windowActivityDataRequired));
      const std::optional<QString> date = data_->is_object() ? text(*data_, "date") : std::nullopt;
      // Takes the day from the front of a timestamp: "2024-03-05T07:30:00" is cut to "2024-03-05".
      // Without a readable date the day is an invalid QDate, and it is passed on as such.
      const QDate day = date ? QDate::fromString(date->left(10), Qt::ISODate) : QDate();
      if (pages) return pages->dailyActivityDetails(day);
      return centredText(l10n::uiText(l10n::NoticeText::windowActivityNotImplemented));
    }
    case db::DomainType::sleep:
      return centredText(l10n::uiText(l10n::NoticeText::windowSleepNotImplemented));
    case db::DomainType::sensing:
      return centredText(l10n::uiText(l10n::NoticeText::windowSensingNotImplemented));
    case db::DomainType::stress:
      return centredText(l10n::uiText(l10n::NoticeText::windowStressNotImplemented));
  }
  // Reached just for a value that none of the cases names.
  return centredText(l10n::uiText(l10n::NoticeText::failureLoadWindowContent));
}

// Takes ownership of body, which must not be the body now shown, since that one is deleted first.
void SubWindowContent::setBody(QWidget* body, bool withCloseButton) {
  // The cast relies on the constructor having installed a QVBoxLayout.
  auto* layout = static_cast<QVBoxLayout*>(this->layout());
  // Both are null on the first call, where delete does nothing. Deleting a widget also takes it
  // out of the layout, so the new pair doesn't pile up below the old one.
  delete appBar_;
  delete body_;
  appBar_ = new QWidget(this);
  appBar_->setObjectName(QStringLiteral("subWindowAppBar"));
  auto* bar = new QHBoxLayout(appBar_);
  bar->setContentsMargins(12, 8, 12, 8);
  if (withCloseButton) {
    auto* close = new ui::VadavuvIconButton(ui::LucideIcon::x, 16, false, appBar_);
    close->setObjectName(QStringLiteral("subWindowClose"));
    connect(close, &ui::VadavuvIconButton::clicked, this, [this] {
      Q_EMIT closeRequested();
      // Closes the window that surrounds this page. When the page is itself the top-level window,
      // only the signal goes out and closing is left to whoever listens.
      if (QWidget* top = window(); top && top != this) top->close();
    });
    bar->addWidget(close);
  }
  auto* titleLabel = new QLabel(title(), appBar_);
  titleLabel->setTextFormat(Qt::PlainText);
  titleLabel->setObjectName(QStringLiteral("subWindowTitle"));
  titleLabel->setFont(ui::currentTheme().titleMedium.font());
  bar->addWidget(titleLabel, 1);
  body_ = body;
  body_->setParent(this);
  layout->addWidget(appBar_);
  // The stretch of 1 gives the body all the height the title bar leaves.
  layout->addWidget(body_, 1);
}

}  // namespace vadavuv::app

#include "moc_sub_window_page.cpp"
