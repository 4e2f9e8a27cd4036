#pragma once

#include <QDate>
#include <QString>

namespace vadavuv::ui {

// Ranges start and end on or after 1900-01-01: nothing is recorded earlier, and a range reaching
// back centuries would have a chart fill hundreds of thousands of empty days.
QDate earliestRangeDate();
// "Dates before 1900 are not supported."
QString earlyRangeDateMessage();

}  // namespace vadavuv::ui
