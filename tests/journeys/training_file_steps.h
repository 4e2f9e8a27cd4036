#pragma once

// Steps several journeys share: a training file written by the tests' own FIT fixture, and its
// import the way a user imports it.
#include <gtest/gtest.h>

#include <QString>

#include <cstdint>

namespace vadavuv::training {
class TrainingSessionDetails;
}
namespace vadavuv::training::testing {
class FitFixture;
}

namespace vadavuv::test {

class JourneyDriver;

// The file `fit` makes, written as `name` into `folder`; its path, empty when it could not be written.
QString writeFitFile(const training::testing::FitFixture& fit, const QString& folder, const QString& name);

// A 30-minute run on 10 March 2024 at 08:00 UTC, one lap, a record every ten seconds, written as
// morning_run.fit into `folder`; its path, empty when it could not be written.
QString writeMorningRunFit(const QString& folder);
// The same run from `startMs` (UTC milliseconds), written as `name` into `folder`.
QString writeRunFit(const QString& folder, std::int64_t startMs, const QString& name);

// A 30-minute session of the FIT sport number `sport` (1 running, 2 cycling) over `metres` from
// `startMs` (UTC milliseconds), written as `name` into `folder`.
QString writeSportFit(const QString& folder, std::int64_t startMs, const QString& name, int sport, double metres);

// A 30-minute run of `metres` at a steady speed from `startMs` over a hill: `climb` metres up
// from 100 m in the first 20 minutes and `drop` metres down in the last ten, the session's and
// lap's ascent and descent written beside, as `name` into `folder`.
QString writeHillyRunFit(const QString& folder, std::int64_t startMs, const QString& name, double metres, int climb,
                         int drop);

// A 30-minute run starting at `startIso` (UTC) along one 5 km track north from Helsinki's
// centre, a record with its position every ten seconds, written as `fileName` into `folder`: two
// of them on other days are each other's similar sessions. Its path, empty when not written.
QString writeTrackRunFit(const QString& folder, const QString& fileName, const char* startIso);

// A 30-minute session of the FIT sport `sport` (2 cycling) without a profile name over `metres`
// from `startMs` (UTC milliseconds), along a track north from Helsinki's centre with a position
// every ten seconds, written as `fileName` into `folder`; its path, empty when not written.
QString writeTrackSportFit(const QString& folder, const QString& fileName, std::int64_t startMs, int sport,
                           double metres);

// Imports `path` as a user does: File › Import Training File… on the desktop, the home page's
// "Import Training File…" on a phone (which has no menu bar of its own), the picker given the path.
::testing::AssertionResult importTrainingFile(JourneyDriver& app, const QString& path);
// The same with several files chosen at once, typed into the picker's name field as its own
// multiple choice writes them (each name in quotes).
::testing::AssertionResult importTrainingFiles(JourneyDriver& app, const QStringList& paths);
// The id of the one session the store holds, once an import has stored it; empty when none
// comes (or more than one is stored).
QString storedSessionId(JourneyDriver& app);
// Presses the import's "View Session" notice and waits for the details page it opens, settled;
// null when there is no notice or no page shows.
training::TrainingSessionDetails* viewImportedSession(JourneyDriver& app);
// Waits (driving the timers) until the import's "View Session" notice has gone: on a phone it
// stands over the + button. False when it stays.
bool importNoticeGone(JourneyDriver& app);
// The training tests' pool swim (rest laps between its lengths) written to the home folder,
// imported through the window and its page opened from the notice; null when it does not open.
training::TrainingSessionDetails* importPoolSwim(JourneyDriver& app);

}  // namespace vadavuv::test
