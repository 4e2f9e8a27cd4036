/*
 * Checks the file-backed store of saved filter sets on real files in temporary folders. A save or
 * delete reads the present file, changes the list and writes it back, so a file that cannot be
 * decoded has to stop both before anything is written. The tests therefore compare the exact bytes
 * on disk as well as the sets read back. The use cases are run on the same store to see its
 * exceptions turned into failure results.
 */
#include "features/filter/data/vadavuv_filter_repository.h"
#include "features/filter/domain/filter_use_cases.h"
#include "support/full_disk.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

namespace vadavuv::filter {
namespace {

using C = ui::QueryableItemFilterComparison;

class SavedFilterRepositoryTest : public ::testing::Test {
 protected:
  QString path() const { return dir.path() + "/saved_filters.json"; }
  // ASSERT_TRUE returns from this helper only, which is possible because it returns void; the
  // calling test carries on. The file is closed when `f` goes out of scope.
  void writeFile(const QByteArray& bytes) const {
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  QByteArray readFile() const {
    QFile f(path());
    // EXPECT is needed here because gtest's ASSERT macros cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
  }
  // Must stay declared before `repository`, whose initialiser calls `dir.path()`; members are
  // built in the order of declaration.
  QTemporaryDir dir;
  FileVadavuvFilterRepository repository{dir.path()};
  const ui::VadavuvFilter running{"training.type", C::equal, {Json("running")}, "f-1"};
};

TEST_F(SavedFilterRepositoryTest, FirstSaveCreatesTheFileAndSetsKeepTheirOrder) {
  // A file that does not exist yet reads as an empty list, not as an error.
  EXPECT_TRUE(repository.getFilters().empty());
  repository.saveFilter("Runs", {running});
  // The same name is saved twice on purpose: names need not be unique, and the ids are what tell
  // the two sets apart.
  repository.saveFilter("Runs", {});
  const auto sets = repository.getFilters();
  ASSERT_EQ(sets.size(), 2u);
  EXPECT_EQ(sets[0].name(), "Runs");
  EXPECT_NE(sets[0].id(), sets[1].id());
  // Ids are time-based UUIDs, that is version 1.
  EXPECT_EQ(QUuid::fromString(sets[0].id()).version(), QUuid::Time);
  ASSERT_EQ(sets[0].filters().size(), 1u);
  EXPECT_EQ(sets[0].filters()[0], running);
  const QByteArray text = readFile();
  EXPECT_TRUE(text.startsWith("[{\"id\":\"")) << text.constData();  // compact array
  // This holds only because none of the stored names and values contains a space itself.
  EXPECT_FALSE(text.contains(' '));
}

TEST_F(SavedFilterRepositoryTest, DeleteRemovesEveryMatchAndRewritesOtherwiseUnchanged) {
  EXPECT_NO_THROW(repository.deleteFilter("none"));
  EXPECT_FALSE(QFile::exists(path()));  // deleting leaves a missing file missing
  repository.saveFilter("a", {running});
  repository.saveFilter("b", {});
  const auto before = repository.getFilters();
  // An id that matches nothing leaves the sets as they were, and it is not an error.
  repository.deleteFilter("no such id");
  EXPECT_EQ(repository.getFilters(), before);
  repository.deleteFilter(before[0].id());
  const auto after = repository.getFilters();
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after[0].name(), "b");
}

// A file that cannot be decoded is refused in plain words (which file, kept as it is, why),
// never read as "no sets", and never written over.
TEST_F(SavedFilterRepositoryTest, UndecodableFilesAreRefusedInPlainWordsAndNeverOverwritten) {
  struct Case {
    QByteArray content;
    const char* reason;
  };
  // Each row breaks a different step of decoding: the outer shape, the fields of a set, the
  // syntax, the encoding or the depth. For the truncated text, the eleven bytes present are fine
  // and the parser fails on reaching the end, so the message counts one further and says byte 12.
  const Case cases[] = {
      {"{\"id\":\"x\"}", "it does not hold a list of saved filters"},
      {"[{\"id\":\"x\",\"name\":\"n\",\"filters\":[{\"metric\":\"a\",\"comparison\":\"~\"}]}]",
       "a saved filter in it is not in the expected form"},
      {"[{\"id\":1,\"name\":\"n\",\"filters\":[]}]", "a saved filter in it is not in the expected form"},
      {"[{\"id\":\"x\",\"name\":\"n\",\"filters\":[]}, 3]", "a saved filter in it is not in the expected form"},
      {"[{\"id\":\"x\",", "it is not valid JSON (at byte 12)"},
      {"\xff\xfe not UTF-8", "it is not UTF-8 text"},
      // Deep enough to overflow any recursive copy of the document.
      {QByteArray(20000, '[') + QByteArray(20000, ']'), "it is nested deeper than 64 levels"},
  };
  for (const auto& c : cases) {
    const QByteArray& content = c.content;
    writeFile(content);
    try {
      repository.getFilters();
      // Recorded without leaving the loop, so the remaining rows are still tried.
      ADD_FAILURE() << "read as sets: " << content.left(80).constData();
    } catch (const SavedFilterFileError& e) {
      EXPECT_EQ(QString::fromUtf8(e.what()),
                QString("saved_filters.json could not be read: %1. It is kept as it is.").arg(c.reason));
    }
    // Both changes must fail even though neither asks for the broken content: writing a new list
    // over it would lose what the file holds.
    EXPECT_THROW(repository.saveFilter("new", {running}), SavedFilterFileError) << content.constData();
    EXPECT_THROW(repository.deleteFilter("x"), SavedFilterFileError) << content.constData();
    EXPECT_EQ(readFile(), content);
  }
  // Zero bytes are the exception to the refusals above: they count as no sets, and saving is
  // allowed.
  writeFile("");
  EXPECT_TRUE(repository.getFilters().empty());
  repository.saveFilter("fresh", {});  // an empty file holds nothing to lose
  EXPECT_EQ(repository.getFilters().size(), 1u);
}

TEST_F(SavedFilterRepositoryTest, VersionFieldsAndLegacyKeysSurviveARewrite) {
  // The two raw strings join into one document. Its filter uses the older form, with `dataField`
  // in place of `metric` and a bare string in place of a list of values.
  writeFile(R"([{"id":"old","name":"Kept","filters":[{"dataField":"training.type","comparison":"=","values":"running","id":"c"}],)"
            R"("fileVersion":"3","updatedAt":"2024-05-01T10:00:00.000Z"}])");
  const auto read = repository.getFilters();
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].filters()[0].metric, "training.type");
  // Adding a set rewrites the whole array, so the older set passes through decoding and encoding
  // although it was not edited.
  repository.saveFilter("new", {});
  const QByteArray text = readFile();
  // The rewritten filter carries the name under both keys, so a reader that knows only `dataField`
  // still finds it.
  EXPECT_TRUE(text.contains(R"("metric":"training.type","dataField":"training.type")")) << text.constData();
  EXPECT_TRUE(text.contains(R"("fileVersion":"3","updatedAt":"2024-05-01T10:00:00.000Z")")) << text.constData();
  EXPECT_EQ(repository.getFilters()[0], read[0]);
}

TEST_F(SavedFilterRepositoryTest, UseCasesReportFailuresWithTheirPrefix) {
  writeFile("not json");
  // The use cases take a shared pointer, so they get a repository of their own on the fixture's
  // folder; both work on the same file.
  auto shared = std::make_shared<FileVadavuvFilterRepository>(dir.path());
  const auto saved = SaveFilterUseCase(shared).call({"x", {}});
  ASSERT_TRUE(saved.isFailure());
  EXPECT_TRUE(saved.error().message.startsWith("Failed to save filter: ")) << saved.error().message.toStdString();
  const auto deleted = DeleteFilterUseCase(shared).call({"x"});
  ASSERT_TRUE(deleted.isFailure());
  EXPECT_TRUE(deleted.error().message.startsWith("Failed to delete filter: "));
  EXPECT_EQ(readFile(), "not json");

  // With the broken file gone, the same repository object saves normally, so the earlier failure
  // has left nothing behind in it.
  QFile::remove(path());
  EXPECT_TRUE(SaveFilterUseCase(shared).call({"x", {running}}).isSuccess());
  EXPECT_EQ(shared->getFilters().size(), 1u);

  // A settings folder that cannot be created.
  writeFile("");
  // `path()` is a regular file at this point, so no folder can be made beneath it and the save has
  // to fail.
  auto blocked = std::make_shared<FileVadavuvFilterRepository>(path() + "/inside");
  EXPECT_TRUE(SaveFilterUseCase(blocked).call({"x", {}}).isFailure());
}

TEST(SavedFiltersOnAFullDisk, ASaveIsRefusedInTheDisksWordsAndTheFileKeepsEveryByte) {
  QTemporaryDir dir;
  FileVadavuvFilterRepository repository{dir.path()};
  repository.saveFilter("Runs", {});
  // Taken after a successful save, so there is real content that a failed write could damage.
  const QByteArray before = test::bytesOnDisk(repository.filePath());
  {
    // The inner block limits how long `full` lives; it is gone before the bytes are read back and
    // compared.
    test::FullDisk full;
    try {
      repository.saveFilter("Rides", {});
      ADD_FAILURE() << "a save onto a full disk was taken as saved";
    } catch (const std::exception& e) {
      // This is the system's own text for a full disk, so the cause must reach the caller and not
      // be replaced by a general message.
      EXPECT_NE(std::string(e.what()).find("No space left on device"), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(test::bytesOnDisk(repository.filePath()), before);
  // A newly built repository has to read from disk, so the count cannot come from anything the
  // first one may remember.
  ASSERT_EQ(FileVadavuvFilterRepository(dir.path()).getFilters().size(), 1u);
}

}  // namespace
}  // namespace vadavuv::filter
