#pragma once

#include "features/sleep/model/sleep.h"

#include <QFuture>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace vadavuv::sleep {

class SleepChartsController;
class SleepDetails;

// A night looked up by id: found, not there, or the lookup failed with a message.
struct SleepLookup {
  std::optional<Sleep> sleep;
  std::optional<QString> error;
};
using SleepLookupLoader = std::function<QFuture<SleepLookup>()>;

inline constexpr const char* kSleepLoadErrorTitle = "Error loading sleep session";
inline constexpr const char* kSleepNotFoundTitle = "Sleep session not found";

// The details page of a night reached by its id (the palette, the explorer, a dashboard row):
// the sleep artwork while it loads, the night's page, its error with "Retry", or a not-found text.
class SleepDetailsViewWithQuery : public QWidget {
  Q_OBJECT

 public:
  SleepDetailsViewWithQuery(QString sleepId, std::optional<QString> integration, SleepLookupLoader loader,
                            std::shared_ptr<SleepChartsController> controller, QWidget* parent = nullptr);
  ~SleepDetailsViewWithQuery() override;

  enum class State { loading, loaded, notFound, failed };
  State state() const { return state_; }
  const QString& sleepId() const { return sleepId_; }
  const std::optional<QString>& integration() const { return integration_; }
  SleepDetails* details() const { return details_; }
  // The texts of the error or not-found state, top to bottom.
  QStringList messageTexts() const;
  // "Retry" of the error state.
  void retry();
  int loadCount() const { return loads_; }

 Q_SIGNALS:
  void finished();

 private:
  void load();
  void present(const SleepLookup& result);
  void clear();

  QString sleepId_;
  std::optional<QString> integration_;
  SleepLookupLoader loader_;
  std::shared_ptr<SleepChartsController> controller_;
  QVBoxLayout* layout_;
  QWidget* content_ = nullptr;
  SleepDetails* details_ = nullptr;
  State state_ = State::loading;
  QStringList messages_;
  int loads_ = 0;
  int generation_ = 0;
};

}  // namespace vadavuv::sleep
