#pragma once

#include <QObject>

#include <functional>
#include <memory>

namespace vadavuv::home {

class HomePageController;

// Where the dashboards' controller is found for the whole run. The controller itself is made at
// its first need (Home built, a dashboard command, the assistant's widget tool), once Home's
// services are registered; what needs it holds this slot, made at the start, instead of
// searching for the controller at each use.
class HomeControllerSlot : public QObject {
  Q_OBJECT

 public:
  using Maker = std::function<std::shared_ptr<HomePageController>()>;

  explicit HomeControllerSlot(QObject* parent = nullptr);

  // Home's wiring, once what the controller needs is there: how it is made. The maker hands
  // what it made to `fill`.
  void setMaker(Maker maker);
  bool canMake() const { return static_cast<bool>(maker_); }

  // The controller made so far; null while nothing has needed it.
  std::shared_ptr<HomePageController> current() const { return controller_.lock(); }
  // The controller, made now (its dashboards then start loading) when nothing made it yet; null
  // before Home's services are registered.
  std::shared_ptr<HomePageController> make();

  // Called by the maker with the controller it made; `ready` follows.
  void fill(const std::shared_ptr<HomePageController>& controller);

  // Runs `use` with the controller: at once when it is there, and with each one filled later,
  // while `context` lives.
  void whenReady(QObject* context, std::function<void(const std::shared_ptr<HomePageController>&)> use);

 Q_SIGNALS:
  void ready();

 private:
  Maker maker_;
  // Its maker's owner keeps the controller (and closes it at the end of the run).
  std::weak_ptr<HomePageController> controller_;
};

}  // namespace vadavuv::home
