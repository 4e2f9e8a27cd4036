/*
 * Declares an empty QObject subclass whose moc output folded.cpp includes itself.
 */
#pragma once

#include <QObject>

class Folded : public QObject {
  Q_OBJECT
};
