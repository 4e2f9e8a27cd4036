#pragma once

#include "features/sleep/model/sleep.h"
#include "vadavuv_ui_library/loading_page/loading_page.h"

#include <QFuture>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;

namespace vadavuv::sleep {

class SleepChartsController;
class SleepDetails;

// A night looked up by id: found, not there, or the lookup failed with a message.
struct SleepLookup {
  std::optional<Sleep> sleep;
  std::optional<QString> error;
};
using SleepLookupLoader = std::function<QFuture<SleepLookup>()>;

// The details page of a night reached by its id (the palette, the explorer, a dashboard row):
// the sleep artwork while it loads, the night's page, its error with "Retry", or a not-found text.
class SleepDetailsViewWithQuery : public QWidget {
  Q_OBJECT

 public:
  SleepDetailsViewWithQuery(QString sleepId, std::optional<QString> integration, SleepLookupLoader loader,
                            std::shared_ptr<SleepChartsController> controller, QWidget* parent = nullptr);
  ~SleepDetailsViewWithQuery() override;

  enum class State { loading, loaded, notFound, failed };
  State state() const;
  const QString& sleepId() const { return sleepId_; }
  const std::optional<QString>& integration() const { return integration_; }
  SleepDetails* details() const { return details_; }
  // The texts of the error or not-found state, top to bottom.
  QStringList messageTexts() const;
  // "Retry" of the error state.
  void retry();
  int loadCount() const { return page_->loadsStarted(); }

 Q_SIGNALS:
  void finished();

 private:
  ui::LoadingPage<Sleep>::Views views();
  QWidget* messageView(QWidget* parent, QLabel* icon, const QStringList& texts);

  QString sleepId_;
  std::optional<QString> integration_;
  std::shared_ptr<SleepChartsController> controller_;
  ui::LoadingPage<Sleep>* page_;
  SleepDetails* details_ = nullptr;
  QStringList messages_;
};

}  // namespace vadavuv::sleep
