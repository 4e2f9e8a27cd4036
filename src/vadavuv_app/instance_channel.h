#pragma once

#include <QObject>
#include <QString>

#include "utils/json.h"

class QLocalServer;

namespace vadavuv::app {

// The analytical file admits one process, so one Vadavuv runs per user and application folder:
// a later start hands what it was asked for to the first one and ends.

// The per-user name of the first instance's channel for the application folder.
QString instanceServerName(const QString& applicationDirectory);

// What a later start asks of the first instance.
struct InstanceRequest {
  enum class Kind { activate, openWindow, deepLink };
  Kind kind = Kind::activate;
  // deepLink: the "vadavuv://" link the later start was given (a browser's OAuth return).
  QString link;
  // openWindow: the JSON argument of "multi_window" (an object, possibly empty).
  Json windowArguments = Json::object();
};

// The first instance's end: answers every request it can read and announces it.
class InstanceChannel : public QObject {
  Q_OBJECT

 public:
  explicit InstanceChannel(QString serverName, QObject* parent = nullptr);
  ~InstanceChannel() override;

  // Starts listening (a channel left by a process that died is taken over); false with
  // errorText() when the name cannot be taken.
  bool listen();
  QString errorText() const { return error_; }

 Q_SIGNALS:
  void requested(const vadavuv::app::InstanceRequest& request);

 private:
  void acceptConnection();

  QString name_;
  QLocalServer* server_;
  QString error_;
};

enum class HandOverOutcome { delivered, nobodyListening, noAnswer };

// A later start's end: sends the request to the instance listening on `serverName` and waits for
// its answer (blocking, at most `timeoutMs` per step).
HandOverOutcome handOverToFirstInstance(const QString& serverName, const InstanceRequest& request,
                                        int timeoutMs = 5000);

}  // namespace vadavuv::app
