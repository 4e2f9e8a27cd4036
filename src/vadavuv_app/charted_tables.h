#pragma once

#include <QStringList>

namespace vadavuv::app {

// The stored tables the metric query's domains read: the sessions and what the availability
// checks of the domains name. A write to one of them changes what a chart or tile shows.
QStringList chartedTables();

}  // namespace vadavuv::app
