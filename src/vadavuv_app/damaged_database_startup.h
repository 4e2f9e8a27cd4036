#pragma once

#include <QString>

#include <stdexcept>

namespace vadavuv::db {
struct DamagedFile;
}

namespace vadavuv::app {

enum class DamagedDatabaseChoice { startFresh, quit };

// Tells the user which database file is damaged and asks whether to go on with a fresh one.
class DamagedDatabasePrompt {
 public:
  virtual ~DamagedDatabasePrompt() = default;
  // `asidePath`: where the damaged file is kept when the user starts afresh.
  virtual DamagedDatabaseChoice ask(const db::DamagedFile& damage, const QString& asidePath) = 0;
  // The file could not be moved aside; start-up quits after this.
  virtual void reportSetAsideFailure(const db::DamagedFile& damage, const QString& error) = 0;
};

// The user chose to quit (or the damaged file could not be moved): start-up stops and the
// process ends with every file as it was.
class StartupQuitRequested : public std::runtime_error {
 public:
  StartupQuitRequested() : std::runtime_error("the user chose to quit") {}
};

// What start-up does with a damaged file: asks; on "start fresh" moves the file and its companions
// aside under a dated name so that the store starts a new one. Throws StartupQuitRequested when
// the user quits or the move fails. Without a prompt (a secondary window) nothing is moved and
// the damage is only logged.
void resolveDamagedFile(const db::DamagedFile& damage, DamagedDatabasePrompt* prompt);

// The title of every word about a damaged file, at start-up and after, in the language in effect.
QString damagedDatabaseTitle();

// The sentence naming the damaged file and the store's reason, in the language in effect (the
// data library's own sentence stays the log's, in English).
QString damagedFileShown(const db::DamagedFile& damage);

// The notice for damage a store came upon after start: the start-up dialog's sentence and what
// it means for what the user sees.
QString damagedAfterStartMessage(const db::DamagedFile& damage);

// The text the prompt shows for `damage`, naming the file and where it will be kept.
QString damagedDatabaseQuestion(const db::DamagedFile& damage, const QString& asidePath);

}  // namespace vadavuv::app
