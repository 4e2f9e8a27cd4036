#pragma once

#include "features/activity/model/daily_activity.h"
#include "vadavuv_ui_library/loading_page/loading_page.h"

#include <QDate>
#include <QFuture>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QStackedLayout;

namespace vadavuv::activity {

class ActivityDetailsControllers;
class ActivityDetailsView;

// A day's summaries (one provider's, or Oura's, Polar's and Garmin's), or the failure's text.
struct ActivityDayLoad {
  std::vector<DailyActivity> activities;
  std::optional<QString> error;
};
using ActivityDayLoader = std::function<QFuture<ActivityDayLoad>()>;

// "No activity data found for 2024-05-03", and " in oura" when a provider was asked for.
QString activityNotFoundText(const QDate& day, const std::optional<QString>& integration);

// A day's activity looked up by date (and provider): the loading artwork, the error with
// "Retry", a not-found notice, the one summary's details, or a card per provider that opens
// its details on a page of its own.
class ActivityDetailsWithQuery : public QWidget {
  Q_OBJECT

 public:
  // `controllers` keeps the details' controllers (may be null).
  ActivityDetailsWithQuery(QDate day, std::optional<QString> integration, ActivityDayLoader loader,
                           std::shared_ptr<ActivityDetailsControllers> controllers, QWidget* parent = nullptr);

  enum class State { loading, failed, empty, single, multiple };
  State state() const;
  const QDate& day() const { return day_; }
  const std::optional<QString>& integration() const { return integration_; }
  // The texts of the error, not-found or choice state, top to bottom.
  QStringList messageTexts() const { return messages_; }
  // The details of the one summary, or of the provider chosen from the list.
  ActivityDetailsView* details() const;
  // A card's tap: its provider's details on a page titled "<provider> Activity Details".
  void openCard(int index);
  // Back from the pushed page to the list.
  void back();
  // "Retry" of the error state: loads again.
  void retry();
  int loadCount() const { return page_->loadsStarted(); }

 Q_SIGNALS:
  void finished();

 private:
  using Page = ui::LoadingPage<std::vector<DailyActivity>>;
  Page::Views views();
  QWidget* messageView(QWidget* parent, QWidget* icon, const QStringList& texts);
  QWidget* choiceView(const std::vector<DailyActivity>& activities, QWidget* parent);

  QDate day_;
  std::optional<QString> integration_;
  std::shared_ptr<ActivityDetailsControllers> controllers_;
  QStackedLayout* stack_;
  Page* page_;
  QWidget* pushed_ = nullptr;
  ActivityDetailsView* details_ = nullptr;
  ActivityDetailsView* pushedDetails_ = nullptr;
  QStringList messages_;
};

}  // namespace vadavuv::activity
