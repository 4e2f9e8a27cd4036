/*
 * Declares an empty QObject subclass whose Q_OBJECT macro needs moc output.
 */
#pragma once

#include <QObject>

class Probe : public QObject {
  Q_OBJECT
};
