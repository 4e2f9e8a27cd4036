/*
 * Connects a session id to a loading page by supplying the load to run and a widget for each
 * outcome. The load has two stages: the loader is called first and makes a read, then the read
 * runs on the shared work pool and delivers a session, nothing or an exception. The constructor
 * installs the views and then starts the first load. A retry goes through the same load function
 * again, so it asks the loader for a fresh read.
 */
#include "features/training/screens/details_view/training_session_details_with_query.h"

#include "features/training/screens/components/details_text.h"
#include "utils/work_pool.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon_svg.h"

#include <QLabel>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>
#include <QVBoxLayout>

#include <exception>
#include <stdexcept>
#include "l10n/texts/common_texts.h"
#include "l10n/texts/session_texts.h"

namespace vadavuv::training {

namespace {

// Hands back two things: the box as the result and its layout through `column`. The layout belongs
// to the box. Its spacing is zero, so the views set every gap themselves with addSpacing.
QWidget* centredColumn(QWidget* parent, QVBoxLayout*& column) {
  auto* box = new QWidget(parent);
  column = new QVBoxLayout(box);
  column->setAlignment(Qt::AlignCenter);
  column->setSpacing(0);
  return box;
}

}  // namespace

namespace {

// The returned function keeps its own copies of the id and the loader, so it can run more than
// once and does not depend on the page's members.
ui::LoadingPage<TrainingSession>::Load sessionLoad(const QString& sessionId, SessionByIdLoader loader) {
  return [sessionId, loader = std::move(loader)] {
    // Raised while the load is being started, before any future exists, so it reaches the caller
    // of the load function directly and not through the future.
    if (!loader) throw std::runtime_error("session storage is not available");
    SessionByIdRead read = loader(sessionId);
    // The worker gets the id and the read by value and touches no widget, which matters because
    // widgets may only be used on the GUI thread.
    return QtConcurrent::run(workPool(), [sessionId, read = std::move(read)] {
      try {
        // An empty read gives an empty optional, the same result as an id with no stored session,
        // and does not count as an error.
        return read ? read() : std::optional<TrainingSession>();
      } catch (const std::exception& e) {
        // Logged here, where the id is at hand, then rethrown so that the future still carries the
        // failure to the page.
        getLogger().error(QStringLiteral("Error loading training session %1").arg(sessionId), QString::fromUtf8(e.what()));
        throw;
      }
    });
  };
}

}  // namespace

// The base class is initialised before sessionId_, so sessionLoad copies the id before it is moved
// into the member. The base starts with empty views because the real ones capture `this` and are
// set in the body.
TrainingSessionDetailsWithQuery::TrainingSessionDetailsWithQuery(QString sessionId, SessionByIdLoader loader,
                                                                 SessionDetailsBuilder builder, QWidget* parent)
    : LoadingPage(sessionLoad(sessionId, std::move(loader)), {}, parent), sessionId_(std::move(sessionId)) {
  setObjectName(QStringLiteral("trainingSessionDetailsWithQuery"));
  // Must come before reload, so that the views are in place when the load begins.
  setViews(views(std::move(builder)));
  reload();
}

TrainingSessionDetailsWithQuery::Views TrainingSessionDetailsWithQuery::views(SessionDetailsBuilder builder) {
  Views v;
  v.pending = [](QWidget* parent) { return pendingView(parent); };
  v.failed = [this](const QString& error, QWidget* parent) { return failedView(error, parent); };
  // The id is read from the member when the view is built, not copied when the views are set up.
  v.notFound = [this](QWidget* parent) { return notFoundView(sessionId_, parent); };
  v.loaded = [builder = std::move(builder)](const TrainingSession& session, QWidget* parent) {
    // Without a builder a loaded session shows an empty widget, so the line below always has an
    // object to name.
    QWidget* details = builder ? builder(session, parent) : new QWidget(parent);
    // Set after the builder has run, so it replaces any object name given there. A session with
    // the id "42" gives "with_query_42".
    details->setObjectName(QStringLiteral("with_query_") + session.id);
    return details;
  };
  return v;
}

QWidget* TrainingSessionDetailsWithQuery::pendingView(QWidget* parent) {
  QVBoxLayout* column = nullptr;
  QWidget* box = centredColumn(parent, column);
  box->setObjectName(QStringLiteral("pending"));
  column->addWidget(new ui::VadavuvIconSvgAnimated(ui::VadavuvSvgVariant::bike, box), 0, Qt::AlignCenter);
  return box;
}

QWidget* TrainingSessionDetailsWithQuery::failedView(const QString& error, QWidget* parent) {
  const auto& theme = ui::currentTheme();
  QVBoxLayout* column = nullptr;
  QWidget* box = centredColumn(parent, column);
  box->setObjectName(QStringLiteral("failed"));
  auto* icon = new ui::VadavuvIcon(ui::LucideIcon::circleAlert, 48, box);
  icon->setColor(theme.colorScheme.error);
  column->addWidget(icon, 0, Qt::AlignCenter);
  column->addSpacing(16);
  column->addWidget(styledLabel(l10n::uiText(l10n::SessionText::detailsLoadError), theme.titleMedium, box), 0,
                    Qt::AlignCenter);
  column->addSpacing(8);
  auto* text = styledLabel(error, theme.bodyMedium, box);
  text->setObjectName(QStringLiteral("errorText"));
  text->setAlignment(Qt::AlignCenter);
  // The error text comes from the failure and can be of any length, so it wraps.
  text->setWordWrap(true);
  column->addWidget(text, 0, Qt::AlignCenter);
  column->addSpacing(16);
  auto* retryButton = new ui::VadavuvButton(l10n::uiText(l10n::CommonText::commonRetry), box);
  retryButton->setObjectName(QStringLiteral("retryButton"));
  // The queued call runs from the event loop once the press handler has returned, so the button is
  // not removed while its own handler is still running. With the page as context object, the call
  // is dropped if the page is destroyed first.
  retryButton->setOnPressed([this] {
    // The button goes away with the state it belongs to.
    QMetaObject::invokeMethod(this, [this] { retry(); }, Qt::QueuedConnection);
  });
  column->addWidget(retryButton, 0, Qt::AlignCenter);
  return box;
}

QWidget* TrainingSessionDetailsWithQuery::notFoundView(const QString& sessionId, QWidget* parent) {
  const auto& theme = ui::currentTheme();
  QVBoxLayout* column = nullptr;
  QWidget* box = centredColumn(parent, column);
  box->setObjectName(QStringLiteral("notFound"));
  auto* icon = new ui::VadavuvIcon(ui::LucideIcon::search, 48, box);
  icon->setColor(ui::withOpacity(theme.colorScheme.onSurface, 0.6));
  column->addWidget(icon, 0, Qt::AlignCenter);
  column->addSpacing(16);
  column->addWidget(styledLabel(l10n::uiText(l10n::SessionText::detailsNotFound), theme.titleMedium, box), 0,
                    Qt::AlignCenter);
  column->addSpacing(8);
  // The id stands between two translated pieces, so a translation must keep the opening and
  // closing parts matched.
  auto* text = styledLabel(
      l10n::uiText(l10n::SessionText::detailsNotFoundOpen) + sessionId + l10n::uiText(l10n::SessionText::detailsNotFoundClose),
      theme.bodyMedium, box);
  text->setObjectName(QStringLiteral("notFoundText"));
  text->setAlignment(Qt::AlignCenter);
  text->setWordWrap(true);
  column->addWidget(text, 0, Qt::AlignCenter);
  return box;
}

}  // namespace vadavuv::training
