#pragma once

#include <QString>

namespace vadavuv::integrations {

// Whether the text has the form Intervals.icu gives athlete ids ("i12345", or bare digits). The
// id goes into every athlete request's path with the API key, so another form sends nothing.
bool isIntervalsAthleteId(const QString& athleteId);
// The user's text for an athlete id of another form.
QString intervalsAthleteIdFormText();

}  // namespace vadavuv::integrations
