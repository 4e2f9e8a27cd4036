#pragma once

#include <QDateTime>
#include <QString>

namespace vadavuv::training {

// Told the first and last sample time of each session graph once it is drawn, under the
// graph's chart id (the sessions explorer keeps them for elapsed-time hover sync).
class GraphTimeSpanListener {
 public:
  virtual ~GraphTimeSpanListener() = default;
  virtual void setSessionStartTime(const QString& chartId, const QDateTime& time) = 0;
  virtual void setSessionEndTime(const QString& chartId, const QDateTime& time) = 0;
};

}  // namespace vadavuv::training
