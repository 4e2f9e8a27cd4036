/*
 * Turns a change of sign-in state into one delayed reloadDue, using a single-shot timer that
 * restarts at a further change.
 */
#include "features/home/controllers/home_sign_in_reload.h"

#include <QTimer>

namespace vadavuv::home {

HomeSignInReload::HomeSignInReload(QObject* parent) : QObject(parent) {
  timer_ = new QTimer(this);
  timer_->setSingleShot(true);
  timer_->setInterval(300);
  connect(timer_, &QTimer::timeout, this, &HomeSignInReload::reloadDue);
}

void HomeSignInReload::signInChanged(bool signedIn) {
  timer_->stop();
  // The first report only sets the state to compare with; it starts no reload.
  if (lastSignedIn_ && *lastSignedIn_ != signedIn) timer_->start();
  lastSignedIn_ = signedIn;
}

void HomeSignInReload::stop() { timer_->stop(); }

}  // namespace vadavuv::home

#include "moc_home_sign_in_reload.cpp"
