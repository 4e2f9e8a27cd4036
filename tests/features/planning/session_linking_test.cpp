/*
 * Tests how performed sessions in the database are tied to planned sessions in a file, from the
 * link rows up to the service that offers matches, makes links and copies template tags. The
 * service works across three stores, the link table, the planned-sessions file and the training
 * tables, so a test usually changes one and reads the effect in another. The rule behind most
 * checks is that a planned session and a performed one have at most one link, seen from either
 * side. Link ids come from a counter and tag times are fixed, which makes the stored ids
 * predictable.
 */
#include <gtest/gtest.h>

#include "data/table/database.h"
#include "features/planning/repositories/database_session_link_repository.h"
#include "features/planning/repositories/file_planning_repositories.h"
#include "features/planning/usecases/planning_use_cases.h"
#include "features/planning/usecases/session_linking_service.h"
#include "features/tags/template_tags.h"
#include "features/training/data/save_session.h"
#include "support/training_session_fixtures.h"
#include "support/training_storage_fixture.h"

#include <QTemporaryDir>

namespace vadavuv::planning {
namespace {

// Stored performed sessions (the brick fixture moved to the times given), a planned-sessions
// file and the link table, all real.
class SessionLinkingTest : public fixtures::TrainingStorageTest {
 protected:
  void SetUp() override {
    fixtures::TrainingStorageTest::SetUp();
    // Supplies the id for a link that comes without one: "link-1" for the first, then "link-2" and
    // so on.
    links = std::make_shared<DatabaseSessionLinkRepository>(*db_, [this] { return QStringLiteral("link-%1").arg(++linkIds); });
    planned = std::make_shared<FilePlannedTrainingSessionRepository>(settingsDir.path());
    service = std::make_unique<SessionLinkingService>(links, planned, *db_);
  }
  // Stores the brick fixture under the given id with its start moved to localStart. The end moves
  // by the same number of seconds, so the length of the session stays as it was.
  void storeSession(const QString& id, const QDateTime& localStart) {
    auto s = fixtures::multiSportSession();
    fixtures::giveSessionId(s, id);
    // The same fixture is stored several times in one test. With the device ids cleared, those
    // copies do not hand the save the same device id again.
    s.device->id.reset();
    for (auto& d : *s.sessionDevices) d.device.id.reset();
    // Has to be worked out before startTime is overwritten on the next line, or the shift would
    // come out as zero.
    const qint64 shift = localStart.toSecsSinceEpoch() - s.startTime.toQDateTime().toSecsSinceEpoch();
    // The tests give local times and the record gets UTC, so the search by planned day has to
    // convert between them.
    s.startTime = DateTime::fromQDateTime(localStart.toUTC());
    s.endTime = DateTime::fromQDateTime(s.endTime.toQDateTime().addSecs(shift).toUTC());
    training::saveTrainingSession(*db_, services())(s, training::SaveTrainingSessionOptions{true, false});
  }
  // Stores a planned session at 7:00 and returns it. The hour plays no part in matching, as the
  // candidates test finds sessions at 0:00 and at 23:59 for it.
  PlannedTrainingSession plan(const QString& id, const QDate& day, const QString& templateId = QStringLiteral("tpl")) {
    PlannedTrainingSession p(id, templateId, QDateTime(day, QTime(7, 0)), QDateTime::currentDateTime());
    planned->savePlannedSession(p);
    return p;
  }
  // Keeps the order of the sessions, so comparing the result also checks how they are sorted.
  QStringList ids(const std::vector<training::TrainingSession>& sessions) {
    QStringList out;
    for (const auto& s : sessions) out << s.id;
    return out;
  }

  int linkIds = 0;
  QTemporaryDir settingsDir;
  std::shared_ptr<DatabaseSessionLinkRepository> links;
  std::shared_ptr<FilePlannedTrainingSessionRepository> planned;
  std::unique_ptr<SessionLinkingService> service;
};

const QDate kDay(2024, 5, 4);

TEST_F(SessionLinkingTest, RepositoryGivesNewLinksAnIdAndRefusesADuplicate) {
  const QDateTime at(kDay, QTime(10, 15, 30, 750));
  // An empty id asks the repository to make one, while an id that is given is kept as it is.
  EXPECT_TRUE(links->createSessionLink({QString(), QStringLiteral("p1"), QStringLiteral("s1"), SessionLinkType::manual, at, {}}));
  EXPECT_TRUE(links->createSessionLink({QStringLiteral("given"), QStringLiteral("p2"), QStringLiteral("s2"),
                                        SessionLinkType::automatic, at, QStringLiteral("n")}));
  // The planned and performed ids are both new here, so only the repeated link id can cause the
  // refusal. It comes back as false, not as an exception.
  EXPECT_FALSE(links->createSessionLink({QStringLiteral("given"), QStringLiteral("p3"), QStringLiteral("s3"),
                                         SessionLinkType::manual, at, {}}));
  const auto first = links->getLinksForPlannedSession(QStringLiteral("p1"));
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].id, "link-1");
  const auto given = links->getLinksForTrainingSession(QStringLiteral("s2"));
  ASSERT_EQ(given.size(), 1u);
  EXPECT_EQ(given[0].linkType, SessionLinkType::automatic);
  EXPECT_EQ(given[0].createdDate, QDateTime(kDay, QTime(10, 15, 30)));  // whole seconds
  EXPECT_EQ(given[0].notes, QStringLiteral("n"));
  // The same link is looked up from both ends, and an id without a link gives nullopt.
  EXPECT_EQ(links->getLinkedTrainingSession(QStringLiteral("p2")), QStringLiteral("s2"));
  EXPECT_EQ(links->getLinkedPlannedSession(QStringLiteral("s2")), QStringLiteral("p2"));
  EXPECT_EQ(links->getLinkedTrainingSession(QStringLiteral("none")), std::nullopt);
  // Deleting reports whether there was a link to delete; the next lines show that a removed link
  // also frees its performed session.
  EXPECT_FALSE(links->deleteSessionLink(QStringLiteral("none")));
  EXPECT_TRUE(links->deleteSessionLink(QStringLiteral("given")));
  EXPECT_FALSE(links->isTrainingSessionLinked(QStringLiteral("s2")));
}

TEST_F(SessionLinkingTest, CandidatesAreTheUnlinkedSessionsOfThePlannedDayMidnightToMidnight) {
  // The five starts mark the edges of the day: 0:00 belongs to it, 0:00 of the next day does not,
  // and 23:59 is tried on both sides of midnight.
  storeSession(QStringLiteral("early"), QDateTime(kDay, QTime(0, 0)));
  storeSession(QStringLiteral("taken"), QDateTime(kDay, QTime(9, 0)));
  storeSession(QStringLiteral("late"), QDateTime(kDay, QTime(23, 59)));
  storeSession(QStringLiteral("nextDay"), QDateTime(kDay.addDays(1), QTime(0, 0)));
  storeSession(QStringLiteral("dayBefore"), QDateTime(kDay.addDays(-1), QTime(23, 59)));
  const auto other = plan(QStringLiteral("other"), kDay);
  // "taken" starts on the right day and is left out only because another planned session already
  // holds it.
  ASSERT_TRUE(service->createManualLink(other.id, QStringLiteral("taken")));
  const auto p = plan(QStringLiteral("p"), kDay);
  EXPECT_EQ(ids(service->getPossibleMatchesForPlannedSession(p)), (QStringList{"early", "late"}));
}

TEST_F(SessionLinkingTest, ManualLinkKeepsOneLinkPerSessionAndCopiesTheTemplateTags) {
  storeSession(QStringLiteral("s1"), QDateTime(kDay, QTime(9, 0)));
  storeSession(QStringLiteral("s2"), QDateTime(kDay, QTime(18, 0)));
  // The time is fixed because it becomes part of the tag type's id, followed by the name in lower
  // case with underscores for spaces: 1000 and "Long Run" give template_1000_long_run.
  tags::createAndAddTemplateTag(*db_, QStringLiteral("tpl"), QStringLiteral("Long Run"), QStringLiteral("0xFF3B82F6"),
                                QDateTime::fromMSecsSinceEpoch(1000));
  tags::createAndAddTemplateTag(*db_, QStringLiteral("tpl"), QStringLiteral("Hills"), QStringLiteral("0xFF10B981"),
                                QDateTime::fromMSecsSinceEpoch(2000));
  const auto p = plan(QStringLiteral("p"), kDay);
  const auto q = plan(QStringLiteral("q"), kDay);
  ASSERT_TRUE(service->createManualLink(p.id, QStringLiteral("s1")));
  EXPECT_FALSE(service->createManualLink(p.id, QStringLiteral("s2")));  // planned session already linked
  EXPECT_FALSE(service->createManualLink(q.id, QStringLiteral("s1")));  // performed session already linked
  // Counts the table itself, so a refused call that still wrote a row would show.
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM session_links")), 1);
  EXPECT_EQ(links->getLinksForPlannedSession(p.id).front().notes, QStringLiteral("Manually linked by user"));
  // One row is expected for each of the template's two tags, marked by its comment and integration
  // as a copy.
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tags WHERE session_id = 's1' AND comment = "
                                 "'Copied from planned session template' AND integration = 'vadavuv'")),
            2);
  // A copy's id is the session's id, an underscore and the tag type's id. As it depends on nothing
  // else, linking the same session again leads to the same ids.
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tags WHERE id = ?"),
                  {QStringLiteral("s1_template_1000_long_run")}),
            1);

  // Unlinking keeps the copied tags; linking again rewrites them under the same ids.
  ASSERT_TRUE(service->removeLink(links->getLinksForPlannedSession(p.id).front().id));
  ASSERT_TRUE(service->createManualLink(p.id, QStringLiteral("s1"), QStringLiteral("felt good")));
  // Still two and not four: the second link wrote over the copies left from the first.
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tags")), 2);
  EXPECT_EQ(links->getLinksForPlannedSession(p.id).front().notes, QStringLiteral("felt good"));

  const auto status = service->getSessionLinkingStatus({p, q});
  EXPECT_EQ(status.value(p.id), (SessionLinkStatus{true, QStringLiteral("s1")}));
  // value() also gives a default for a key that is not there, so this holds whether or not the
  // unlinked session has an entry of its own.
  EXPECT_EQ(status.value(q.id), SessionLinkStatus{});
  EXPECT_TRUE(service->getSessionLinkingStatus({}).isEmpty());
  const auto details = service->getExistingLinkDetails(p.id);
  ASSERT_TRUE(details.has_value());
  EXPECT_EQ(details->trainingSession.id, "s1");
}

TEST_F(SessionLinkingTest, ALinkToADeletedSessionStillCountsButHasNoDetails) {
  const auto p = plan(QStringLiteral("p"), kDay);
  ASSERT_TRUE(service->createManualLink(p.id, QStringLiteral("gone")));  // no such row: no tags, still a link
  // The status looks at the link alone, while the details need the row of the performed session.
  // With that row absent, one says linked and the other gives nothing.
  EXPECT_TRUE(service->getSessionLinkingStatus({p}).value(p.id).isLinked);
  EXPECT_FALSE(service->getExistingLinkDetails(p.id).has_value());
  // The link still takes up the planned session's one place, so a second one is refused.
  EXPECT_FALSE(service->createManualLink(p.id, QStringLiteral("other")));
}

TEST_F(SessionLinkingTest, DeletingAPlannedSessionRemovesItsLinksSoItsSessionCanBeLinkedAgain) {
  storeSession(QStringLiteral("s1"), QDateTime(kDay, QTime(9, 0)));
  const auto p = plan(QStringLiteral("p"), kDay);
  ASSERT_TRUE(service->createManualLink(p.id, QStringLiteral("s1")));
  // The link repository is passed as second argument so that the use case can remove the links
  // along with the file entry. If they stayed, "s1" would count as linked and be missing from the
  // matches below.
  ASSERT_TRUE(DeletePlannedTrainingSessionUseCase(planned, links).call(p.id).isSuccess());
  EXPECT_TRUE(planned->getPlannedSessions().empty());
  EXPECT_FALSE(links->isTrainingSessionLinked(QStringLiteral("s1")));
  const auto again = plan(QStringLiteral("again"), kDay);
  EXPECT_EQ(ids(service->getPossibleMatchesForPlannedSession(again)), QStringList{"s1"});
}

TEST_F(SessionLinkingTest, TemplateTagsFindExistingTypesWithoutCaseAndAttachOnce) {
  // The two spaces in the name become two underscores in the id; they are not drawn together into
  // one.
  const QString first = tags::createAndAddTemplateTag(*db_, QStringLiteral("tpl"), QStringLiteral("Long  Run"),
                                                      QStringLiteral("0xFF3B82F6"), QDateTime::fromMSecsSinceEpoch(7));
  EXPECT_EQ(first, "template_7_long__run");
  // Differs from the first call in case, colour and time. The type already stored wins: its id is
  // returned, its colour stays 0xFF3B82F6, and the template still has one tag attached.
  const QString again = tags::createAndAddTemplateTag(*db_, QStringLiteral("tpl"), QStringLiteral("LONG  RUN"),
                                                      QStringLiteral("0xFFEF4444"), QDateTime::fromMSecsSinceEpoch(9));
  EXPECT_EQ(again, first);
  const auto attached = tags::getTemplateTagsWithAbstractTag(*db_, QStringLiteral("tpl"));
  ASSERT_EQ(attached.size(), 1u);
  EXPECT_EQ(attached[0].color(), "0xFF3B82F6");
  EXPECT_EQ(attached[0].templateTag.createdDate, QDateTime::fromMSecsSinceEpoch(0));  // 9 ms stored in whole seconds
  EXPECT_EQ(tags::getDefaultTagColor(8 * 5 + 3), "0xFFEF4444");
}

}  // namespace
}  // namespace vadavuv::planning
