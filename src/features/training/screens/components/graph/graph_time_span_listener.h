#pragma once

#include <QDateTime>
#include <QString>

#include <memory>

namespace vadavuv::training {

// Told the first and last sample time of each session graph once it is drawn, under the
// graph's chart id (the sessions explorer keeps them for elapsed-time hover sync).
class GraphTimeSpanListener {
 public:
  virtual ~GraphTimeSpanListener() = default;
  virtual void setSessionStartTime(const QString& chartId, const QDateTime& time) = 0;
  virtual void setSessionEndTime(const QString& chartId, const QDateTime& time) = 0;
};

// The run's one listener, handed to every details page: the sessions explorer puts its own in
// when its page is built; before that the spans go nowhere.
class GraphTimeSpanSlot : public GraphTimeSpanListener {
 public:
  void use(std::shared_ptr<GraphTimeSpanListener> listener) { listener_ = std::move(listener); }
  bool hasListener() const { return listener_ != nullptr; }
  void setSessionStartTime(const QString& chartId, const QDateTime& time) override {
    if (listener_) listener_->setSessionStartTime(chartId, time);
  }
  void setSessionEndTime(const QString& chartId, const QDateTime& time) override {
    if (listener_) listener_->setSessionEndTime(chartId, time);
  }

 private:
  std::shared_ptr<GraphTimeSpanListener> listener_;
};

}  // namespace vadavuv::training
