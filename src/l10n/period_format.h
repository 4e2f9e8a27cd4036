#pragma once

// Short spans of time as the language in effect writes them beside a session, a split or a
// planned block: "1h 15m", "45m", "75m 30s" in English; "1 h 15 min", "45 min", "75 min 30 s" in
// Finnish. Stored and exported durations keep their own forms.
#include <QDate>
#include <QString>
#include <QtGlobal>


namespace vadavuv::l10n {

// "1h 15m", or "1h" when `omitZeroMinutes` and there are none.
QString hoursMinutesText(qint64 hours, qint64 minutes, bool omitZeroMinutes = false);
QString minutesText(qint64 minutes);
// Seconds with two digits ("75m 05s") as the split card shows them.
QString minutesSecondsText(qint64 minutes, qint64 seconds);
QString secondsText(qint64 seconds);

// The planning week's title, Monday to Sunday, in the language's own order: "March 17-23, 2025",
// "December 29 - January 4, 2025" (the Monday's year); "Viikko 12, 17.–23.3.2025",
// "Viikko 1, 29.12.2025–4.1.2026".
QString weekRangeTitle(const QDate& monday);
// The dashboard calendar's week title from its first day: "March 3 - 9, 2025"; "Viikko 10,
// 3.–9.3.2025".
QString calendarWeekTitle(const QDate& first);
// The dashboard calendar's day title: "Friday, March 7, 2025"; "perjantai 7.3.2025".
QString calendarDayTitle(const QDate& day);

}  // namespace vadavuv::l10n
