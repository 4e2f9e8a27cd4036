// What the chat keeps: conversation files the app can always read back (tool results bounded,
// nesting flattened, the whole file within the reader's size), a history folder whose odd
// entries (links, pipes, huge files, files holding another conversation) never hold the worker
// or show under the wrong id, and the answer saved as it streams.
#include "features/assistant/agent_chat_session.h"
#include "features/assistant/api/assistant_backend.h"
#include "features/assistant/engine/mcp.h"
#include "features/assistant/engine/mcp_service.h"
#include "features/assistant/history/chat_history_provider.h"
#include "features/assistant/history/chat_history_repository.h"
#include "features/assistant/model/stored_values.h"
#include "features/assistant/state/agent_chat_state.h"
#include "support/event_driving.h"
#include "streaming_chat_fixture.h"
#include "support/fake_assistant_backend.h"
#include "support/manual_http_timers.h"
#include "utils/json_reader.h"
#include "utils/storage_folder.h"
#include "support/full_disk.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <set>

#include <gtest/gtest.h>

namespace vadavuv::assistant {
namespace {

using test::FakeAssistantBackend;
using test::pumpUntil;

std::optional<AgentConversation> load(ChatHistoryRepository& history, const QString& id, QString* error = nullptr) {
  bool answered = false;
  std::optional<AgentConversation> out;
  history.loadConversation(id, [&](std::optional<AgentConversation> c, const QString& e) {
    out = std::move(c);
    if (error) *error = e;
    answered = true;
  });
  EXPECT_TRUE(pumpUntil([&] { return answered; }));
  return out;
}

QString save(ChatHistoryRepository& history, const AgentConversation& c) {
  std::optional<QString> result;
  history.saveConversation(c, [&](const QString& e) { result = e; });
  EXPECT_TRUE(pumpUntil([&] { return result.has_value(); }));
  return result.value_or("no answer");
}

std::vector<ConversationMetadata> listing(ChatHistoryRepository& history) {
  std::optional<std::vector<ConversationMetadata>> out;
  history.getAllMetadata([&](std::vector<ConversationMetadata> l) { out = std::move(l); });
  EXPECT_TRUE(pumpUntil([&] { return out.has_value(); }));
  return out.value_or(std::vector<ConversationMetadata>{});
}

Json nested(int levels) {
  Json value = "bottom";
  for (int i = 0; i < levels; ++i) value = Json{{"level", std::move(value)}};
  return value;
}

AgentToolResult toolResult(const QString& callId, Json result) {
  AgentToolResult r;
  r.toolName = "sqlite_query";
  r.success = true;
  r.result = std::move(result);
  r.timestamp = DateTime::now();
  r.arguments = Json{{"sql", "SELECT 1"}};
  r.toolCallId = callId;
  return r;
}

// The stored files replaced, by name, counted at the writer's rename; a name in `refused` has its
// rename fail as a kill before it would leave it (the new bytes never take the old file's place).
class StoredWrites {
 public:
  StoredWrites() {
    setStoredFileFault([this](const QString& path, StoredFileStep step) {
      if (step != StoredFileStep::rename) return 0;
      std::lock_guard lock(mutex_);
      const QString name = QFileInfo(path).fileName();
      if (refused_.count(name)) return EIO;
      ++counts_[name];
      return 0;
    });
  }
  ~StoredWrites() { setStoredFileFault({}); }
  int of(const QString& name) const {
    std::lock_guard lock(mutex_);
    const auto it = counts_.find(name);
    return it == counts_.end() ? 0 : it->second;
  }
  void reset() {
    std::lock_guard lock(mutex_);
    counts_.clear();
  }
  void refuse(const QString& name, bool refused) {
    std::lock_guard lock(mutex_);
    if (refused) {
      refused_.insert(name);
    } else {
      refused_.erase(name);
    }
  }

 private:
  mutable std::mutex mutex_;
  std::map<QString, int> counts_;
  std::set<QString> refused_;
};

// ---- what is written can be read ----

TEST(StoredValues, ToolValuesAreCutWithAMarkerAndFlattenedPastTheReadersDepth) {
  // A 30 MB result keeps its start and says it was cut.
  const Json big{{"rows", std::string(30u * 1024 * 1024, 'x')}};
  const Json cut = boundedToolValue(big);
  ASSERT_TRUE(cut.is_string());
  EXPECT_LE(cut.get<std::string>().size(), kMaxStoredToolValueBytes + std::strlen(kStoredCutMarker));
  EXPECT_TRUE(cut.get<std::string>().starts_with(R"({"rows":"xxx)"));
  EXPECT_TRUE(isCutToolValue(cut));
  // A cut never splits a character.
  Json umlauts = Json::array();
  for (int i = 0; i < 200000; ++i) umlauts.push_back("ä");
  EXPECT_FALSE(readJson(boundedToolValue(umlauts).dump()).isFailure());
  // Small values stay as they are.
  EXPECT_EQ(boundedToolValue(Json{{"rows", {1, 2, 3}}}), (Json{{"rows", {1, 2, 3}}}));
  EXPECT_FALSE(isCutToolValue(Json("just text")));
  // Nesting past the allowance becomes text at the allowance; the value keeps its shape above.
  Json deep = boundedToolValue(nested(100));
  EXPECT_TRUE(jsonDepthWithin(deep, kStoredToolValueDepth));
  const Json* at = &deep;
  for (std::size_t i = 1; i < kStoredToolValueDepth; ++i) {
    ASSERT_TRUE(at->is_object()) << "flattened above the allowance, at level " << i;
    at = &(*at)["level"];
  }
  ASSERT_TRUE(at->is_object());
  at = &(*at)["level"];
  ASSERT_TRUE(at->is_string());
  EXPECT_TRUE(at->get<std::string>().starts_with(R"({"level":{"level":)"));
}

// The file's text is the library's two-space layout, byte for byte, whatever the texts hold.
TEST(StoredValues, TheFileTextIsTheTwoSpaceLayoutOfTheConversation) {
  AgentConversation c = AgentConversation::create(Json{{"page", "metrics"}, {"empty", Json::object()}, {"list", Json::array()}});
  c.title = "Päivän \"juoksu\" \\ tab\t";
  c = c.addMessage(AgentMessage::user("Hyvää huomenta 🏃 \u0001 line\nbreak"));
  AgentMessage answer = AgentMessage::assistant();
  answer.content = "plain ascii answer";
  answer.toolResults.push_back(toolResult("c1", Json{{"n", 1.5}, {"i", -3}, {"none", nullptr}, {"yes", true}, {"bad", std::string("\xff\xfe")}}));
  c = c.addMessage(answer);
  const auto text = encodeConversationFile(c);
  ASSERT_TRUE(text.isSuccess());
  EXPECT_EQ(text.value(), c.toJson().dump(2, ' ', false, Json::error_handler_t::replace));
  EXPECT_FALSE(readJson(text.value()).isFailure());

  // A value deeper than the reader takes is its compact text at the reader's depth.
  AgentMessage deep = AgentMessage::assistant();
  deep.toolResults.push_back(toolResult("c2", nested(80)));
  deep.toolResults.push_back(toolResult("c3", Json{{"empty", Json::object()}, {"ä \"key\"", {1, -2.5, nullptr}}}));
  c = c.addMessage(deep);
  Json flattened = c.toJson();
  flattenPastDepth(flattened, kMaxStoredDepth);
  const auto deepText = encodeConversationFile(c);
  ASSERT_TRUE(deepText.isSuccess());
  EXPECT_EQ(deepText.value(), flattened.dump(2, ' ', false, Json::error_handler_t::replace));
  EXPECT_FALSE(readJson(deepText.value()).isFailure());

  // Written in pieces to the disk: they join into the same text, none of them near the whole.
  AgentMessage longer = AgentMessage::assistant();
  for (int i = 0; i < 8; ++i) {
    longer.toolResults.push_back(toolResult(QString("l%1").arg(i), Json{{"rows", std::string(100 * 1024, 'x') + "ä\n"}, {"n", i}}));
  }
  c = c.addMessage(longer);
  std::vector<std::string> pieces;
  const auto written = writeConversationFile(
      c, [&](std::string_view piece) { pieces.emplace_back(piece); return true; }, [] { return false; });
  ASSERT_TRUE(written.isSuccess());
  flattened = c.toJson();
  flattenPastDepth(flattened, kMaxStoredDepth);
  std::string joined;
  for (const auto& piece : pieces) joined += piece;
  EXPECT_EQ(joined, flattened.dump(2, ' ', false, Json::error_handler_t::replace));
  EXPECT_EQ(written.value(), joined.size());
  EXPECT_GE(pieces.size(), 3u);
  for (const auto& piece : pieces) EXPECT_LT(piece.size(), 400u * 1024);
  // A write the disk refuses stops the work; the caller says why.
  int tries = 0;
  const auto refused = writeConversationFile(
      c, [&](std::string_view) { ++tries; return false; }, [] { return true; });
  ASSERT_TRUE(refused.isFailure());
  EXPECT_TRUE(refused.error().isEmpty());
  EXPECT_EQ(tries, 1);
}

// What goes to the backend is the library's own compact text, and fails where it fails.
TEST(StoredValues, CompactTextIsTheLibrarysDump) {
  std::vector<Json> values{Json{{"rows", std::string(100000, 'x')}, {"n", 1.5}, {"u", 18446744073709551615ull}},
                           Json::array({"tab\t", "quote \" and \\", "ä 🏃", "\x7f", nullptr, true, -3, Json::object()}),
                           Json("plain"), Json(nullptr), nested(30)};
  std::string ascii;
  for (int c = 0; c < 128; ++c) ascii += static_cast<char>(c);
  values.push_back(Json{{ascii, ascii + "ä" + ascii}});
  // Long plain runs with a character past ASCII, or an escape, at their end.
  values.push_back(Json{{std::string(40, 'k') + "ä", std::string(100, 'a') + "ä"}, {"e", std::string(33, 'b') + "\n"}});
  for (const auto& v : values) EXPECT_EQ(compactJsonText(v), v.dump()) << v.dump().substr(0, 80);
  for (const std::string& bad : {std::string("bad \xff"), std::string(100, 'a') + "\xff"}) {
    const Json value{{"text", bad}};
    EXPECT_THROW(compactJsonText(value), Json::type_error);
    EXPECT_THROW((void)value.dump(), Json::type_error);
  }
  // Cut at any length, the start of the text whole to its last character.
  const Json mixed{{"t", std::string(20, 'a') + "ä\n\"" + std::string(20, 'b') + "🏃" + std::string(10, 'c')}};
  const std::string whole = mixed.dump();
  for (std::size_t cap = 1; cap < whole.size() + 2; ++cap) {
    const Json cut = boundedToolValue(mixed, cap);
    if (cap >= whole.size()) {
      EXPECT_EQ(cut, mixed) << cap;
      continue;
    }
    ASSERT_TRUE(isCutToolValue(cut)) << cap;
    const std::string start = cut.get<std::string>().substr(0, cut.get<std::string>().size() - std::strlen(kStoredCutMarker));
    EXPECT_TRUE(whole.starts_with(start)) << cap;
    EXPECT_LE(start.size(), cap);
    EXPECT_GE(start.size() + 4, cap) << cap;
    EXPECT_NO_THROW((void)Json(start).dump()) << cap;  // whole characters only
  }
}

// The reader of conversation files against the library's reader and the same decoding (the
// reference): texts another version, a peer or a damaged disk may leave come back as the same
// conversation or are refused by both.
TEST(StoredValues, ConversationFilesReadAsTheLibrarysReaderReadsThem) {
  const auto reference = [](const std::string& text) -> std::optional<AgentConversation> {
    auto json = readJson(text);
    if (json.isFailure()) return std::nullopt;
    try {
      return AgentConversation::fromJson(json.value());
    } catch (const std::exception&) {
      return std::nullopt;
    }
  };
  const std::string head = R"({"schemaVersion": 2, "id": "1700000000000", "title": "T", "createdAt": "2026-01-01T10:00:00.000",
                               "updatedAt": "2026-01-01T10:00:00.000", "messages": [)";
  const auto file = [&](const std::string& fields, const std::string& after = "") {
    return head + R"({"id": "m1", "type": "assistant", "content": "c", "status": "completed",
                      "timestamp": "2026-01-01T10:00:00.000")" + fields + "}]" + after + "}";
  };
  AgentConversation rich = AgentConversation::create(Json{{"page", "metrics"}, {"n", 18446744073709551615ull}});
  rich.title = "Päivän \"juoksu\" 🏃";
  rich = rich.addMessage(AgentMessage::user("Hyvää huomenta \u0001 line\nbreak"));
  AgentMessage answer = AgentMessage::assistant();
  answer.content = "vastaus ä";
  answer.toolResults.push_back(toolResult("c1", Json{{"real", 1.0}, {"int", -3}, {"big", 18446744073709551615ull}, {"t", "🏃 \"q\""}}));
  answer.metadata = Json{{"streamProtocol", "assistant-v2"}};
  rich = rich.addMessage(answer);
  const std::string written = encodeConversationFile(rich).value();
  const std::vector<std::string> texts = {
      written,
      written.substr(0, written.size() / 2),  // cut short
      written + " x",
      file(""),  // every optional field absent
      file(R"(, "toolResults": [], "metadata": null, "processingTime": null, "attachments": [], "planSteps": [])"),
      file(R"(, "content": "\u00e4 \uD83C\uDFC3 \u0000 \/ \" \\ \t")"),  // escapes, a surrogate pair, NUL
      file(R"(, "content": "\uD83C")"),                                  // half a pair
      file(", \"content\": \"\xff\""),                                   // not UTF-8
      file(R"(, "metadata": {"big": 18446744073709551616, "min": -9223372036854775808, "real": 1.0e2, "tiny": 1e-400})"),
      file(R"(, "metadata": {"huge": 1e400})"),
      file(R"(, "processingTime": 1.5)"),                                // a real where a whole number goes
      file(R"(, "processingTime": 18446744073709551615)"),
      file(R"(, "content": 5)"),
      file(R"(, "isStreaming": "yes")"),
      file(R"(, "toolResults": [1])"),
      file(R"(, "toolResults": {})"),
      file(R"(, "toolResults": [{"toolName": "q", "success": true, "timestamp": "2026-01-01T10:00:00.000", "result": )" +
           std::string(70, '[') + std::string(70, ']') + "}]"),  // past the depth
      file(R"(, "toolResults": [{"toolName": "q", "success": true, "timestamp": "2026-01-01T10:00:00.000", "result": )" +
           std::string(58, '[') + std::string(58, ']') + "}]"),  // just within it
      file("", R"(, "id": "1700000000001", "conversationRevision": 7)"),  // a repeated key takes the later value
      file(R"(, "type": "robot")"),
      "\xef\xbb\xbf" + file(""),
  };
  int readBack = 0;
  for (const auto& text : texts) {
    const auto expected = reference(text);
    const auto read = decodeConversationFile(text);
    ASSERT_EQ(read.isSuccess(), expected.has_value()) << text.substr(0, 300) << (read.isFailure() ? read.error().toStdString() : "");
    if (!expected) {
      EXPECT_FALSE(read.error().isEmpty());
      continue;
    }
    EXPECT_EQ(read.value(), *expected) << text.substr(0, 300);
    EXPECT_EQ(read.value().toJson().dump(), expected->toJson().dump());
    ++readBack;
  }
  EXPECT_EQ(readBack, 9);
  EXPECT_EQ(decodeConversationFile(written).value(), rich);
  EXPECT_EQ(decodeConversationFile(file(", \"content\": 5")).error(), QString("\"content\" must be text"));
}

// The writer's worst case: results at the most a message keeps, nested 100 levels, arguments
// nested past the reader's depth, and more of them than one file holds. What is written reads
// back; the oldest results are left out so that it fits, the newest stay whole.
TEST(ChatHistory, TheWritersWorstCaseReadsBack) {
  QTemporaryDir dir;
  ChatHistoryRepository history(chatsOf(dir));
  AgentConversation c = AgentConversation::create(std::nullopt);
  const std::string chunk(kMaxStoredToolValueBytes - 64, 'r');
  const int messages = int(kMaxConversationFileBytes / kMaxStoredToolValueBytes) + 8;
  for (int i = 0; i < messages; ++i) {
    // Moved along, not copied: a copy of the conversation per message costs the square of it.
    c = std::move(c).addMessage(AgentMessage::user(QString("question %1").arg(i)));
    AgentMessage answer = AgentMessage::assistant();
    answer.status = AgentMessageStatus::completed;
    answer.isStreaming = false;
    answer.content = QString("answer %1").arg(i);
    AgentToolResult r = toolResult(QString("call-%1").arg(i), boundedToolValue(Json{{"rows", chunk}}));
    if (i == messages - 1) {
      r.result = nested(100);
      r.arguments = Json{{"deep", nested(80)}};
    }
    answer.toolResults.push_back(boundedToolResult(std::move(r)));
    c = std::move(c).addMessage(std::move(answer));
  }
  EXPECT_FALSE(compactTextWithin(c.toJson(), kMaxConversationFileBytes)) << "the case must be over one file";
  ASSERT_EQ(save(history, c), "");
  const QString path = QDir(chatsOf(dir)).filePath(c.id + ".json");
  EXPECT_LE(std::size_t(QFileInfo(path).size()), kMaxConversationFileBytes);

  QString error;
  const auto back = load(history, c.id, &error);
  ASSERT_TRUE(back) << error.toStdString();
  ASSERT_EQ(back->messages.size(), c.messages.size());
  EXPECT_EQ(back->messages[1].toolResults[0].result, Json("[left out: the conversation had grown past what one file keeps]"));
  const AgentToolResult& newest = back->messages.back().toolResults[0];
  EXPECT_EQ(newest.result, boundedToolValue(nested(100)));
  EXPECT_EQ(newest.toolCallId, QString("call-%1").arg(messages - 1));
  EXPECT_EQ(back->messages[back->messages.size() - 3].toolResults[0].result, (Json{{"rows", chunk}}));
  // And the rebuilt index lists it.
  QFile::remove(QDir(chatsOf(dir)).filePath("_index.json"));
  {
    QFile index(QDir(chatsOf(dir)).filePath("_index.json"));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.write("not json");
  }
  const auto list = listing(history);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].id, c.id);
}

// The storage folder moved away while the app runs (a drive unmounted): the save fails naming
// it, and no empty folder takes its place.
TEST(ChatHistory, ASaveIntoAStorageFolderThatWentAwayFailsAndMakesNoFolder) {
  QTemporaryDir dir;
  const QString root = dir.filePath("storage");
  ASSERT_TRUE(QDir().mkpath(root));
  setStorageRoots({root});
  ChatHistoryRepository history(root + "/chats");
  AgentConversation c = AgentConversation::create(std::nullopt).addMessage(AgentMessage::user("first"));
  ASSERT_EQ(save(history, c), "");
  ASSERT_TRUE(QDir().rename(root, dir.filePath("away")));

  const QString error = save(history, c.addMessage(AgentMessage::user("second")));
  EXPECT_TRUE(error.contains("the storage folder " + root + " is gone")) << error.toStdString();
  EXPECT_FALSE(QFileInfo::exists(root));
  setStorageRoots({});
}

TEST(ChatHistory, TextAloneTooLargeForOneFileIsRefusedAndTheFileBeforeItStays) {
  QTemporaryDir dir;
  ChatHistoryRepository history(chatsOf(dir));
  AgentConversation c = AgentConversation::create(std::nullopt);
  c = c.addMessage(AgentMessage::user("first"));
  ASSERT_EQ(save(history, c), "");
  AgentMessage huge = AgentMessage::assistant();
  huge.content = QString(int(kMaxConversationFileBytes / 2 + 1024), QChar(0x00E4));  // two bytes each
  const QString error = save(history, c.addMessage(huge));
  EXPECT_TRUE(error.contains("too large to keep")) << error.toStdString();
  const auto back = load(history, c.id);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->messages.size(), 1u);
}

// ---- a folder with odd entries ----

// A file 300 MB large, a link to a pipe, a pipe itself, a link to a conversation outside the
// folder and a file that holds another conversation than its name says: none is read past its
// size, none holds the worker, none is listed or loaded, and saves go on.
TEST(ChatHistory, OddEntriesOfTheFolderNeverHoldTheWorkerNorShowUnderAnotherId) {
  QTemporaryDir dir;
  QTemporaryDir outside;
  ChatHistoryRepository history(chatsOf(dir));
  AgentConversation good = AgentConversation::create(std::nullopt).addMessage(AgentMessage::user("kept"));
  ASSERT_EQ(save(history, good), "");
  const QDir chats(chatsOf(dir));
  {
    QFile huge(chats.filePath("111.json"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.resize(300LL * 1024 * 1024));  // sparse: no disk is used
  }
  ASSERT_EQ(::mkfifo(QFile::encodeName(chats.filePath("pipe")).constData(), 0600), 0);
  ASSERT_TRUE(QFile::link(chats.filePath("pipe"), chats.filePath("222.json")));
  ASSERT_EQ(::mkfifo(QFile::encodeName(chats.filePath("333.json")).constData(), 0600), 0);
  AgentConversation away = AgentConversation::create(std::nullopt).addMessage(AgentMessage::user("elsewhere"));
  away.id = "444";
  {
    QFile f(outside.filePath("444.json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromStdString(away.toJson().dump()));
  }
  ASSERT_TRUE(QFile::link(outside.filePath("444.json"), chats.filePath("444.json")));
  AgentConversation other = AgentConversation::create(std::nullopt).addMessage(AgentMessage::user("not mine"));
  other.id = "666";
  {
    QFile f(chats.filePath("555.json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromStdString(other.toJson().dump()));
  }

  struct Case {
    const char* id;
    const char* says;
  };
  for (const Case& c : std::vector<Case>{{"111", "larger than 64 MiB"},
                                         {"222", "link"},
                                         {"333", "not a regular file"},
                                         {"444", "link"},
                                         {"555", "holds the conversation \"666\""}}) {
    QString error;
    EXPECT_FALSE(load(history, c.id, &error)) << c.id;
    EXPECT_TRUE(error.contains(c.says)) << c.id << ": " << error.toStdString();
  }
  // The index rebuilt from the folder lists the one true conversation.
  {
    QFile index(chats.filePath("_index.json"));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.write("[{");
  }
  const auto list = listing(history);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].id, good.id);
  // An index that is itself a pipe is rebuilt too.
  ASSERT_TRUE(QFile::remove(chats.filePath("_index.json")));
  ASSERT_EQ(::mkfifo(QFile::encodeName(chats.filePath("_index.json")).constData(), 0600), 0);
  ASSERT_EQ(listing(history).size(), 1u);

  // Saves still run; one saved under a link's name replaces the link, never writes through it.
  AgentConversation next = good.addMessage(AgentMessage::user("still saved"));
  ASSERT_EQ(save(history, next), "");
  EXPECT_EQ(load(history, good.id)->messages.size(), 2u);
  AgentConversation linked = AgentConversation::create(std::nullopt).addMessage(AgentMessage::user("mine now"));
  linked.id = "444";
  ASSERT_EQ(save(history, linked), "");
  EXPECT_FALSE(QFileInfo(chats.filePath("444.json")).isSymLink());
  EXPECT_EQ(readFile(outside.filePath("444.json"))["messages"][0]["content"], "elsewhere");
  EXPECT_EQ(load(history, "444")->messages[0].content, "mine now");
  // The pipes and the huge file are left as they were.
  EXPECT_EQ(QFileInfo(chats.filePath("111.json")).size(), 300LL * 1024 * 1024);
  EXPECT_TRUE(QFileInfo(chats.filePath("222.json")).isSymLink());
}

TEST(ChatHistory, AMissingIndexIsRebuiltFromTheFilesAndTheNextSaveKeepsThemListed) {
  QTemporaryDir dir;
  ChatHistoryRepository history(chatsOf(dir));
  AgentConversation first = AgentConversation::create(std::nullopt).addMessage(AgentMessage::user("first"));
  first.id = "101";
  AgentConversation second = AgentConversation::create(std::nullopt).addMessage(AgentMessage::user("second"));
  second.id = "102";
  ASSERT_EQ(save(history, first), "");
  ASSERT_EQ(save(history, second), "");
  ASSERT_TRUE(QFile::remove(QDir(chatsOf(dir)).filePath("_index.json")));

  EXPECT_EQ(listing(history).size(), 2u);
  ASSERT_TRUE(QFile::remove(QDir(chatsOf(dir)).filePath("_index.json")));
  AgentConversation third = AgentConversation::create(std::nullopt).addMessage(AgentMessage::user("third"));
  third.id = "103";
  ASSERT_EQ(save(history, third), "");
  std::vector<QString> ids;
  for (const auto& m : listing(history)) ids.push_back(m.id);
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<QString>{"101", "102", "103"}));
  // Read again from the index the save wrote.
  ChatHistoryRepository again(chatsOf(dir));
  EXPECT_EQ(listing(again).size(), 3u);
}

// ---- saving off the window's thread ----

// A save copies the conversation: what changes after it is asked is not in that file. Saves of
// one conversation asked before the worker begins them write only the newest copy, once.
TEST(ChatHistory, ASaveWritesTheCopyItWasGivenAndLaterCopiesTakeItsPlace) {
  QTemporaryDir dir;
  ChatHistoryRepository history(chatsOf(dir));
  AgentConversation c = AgentConversation::create(std::nullopt).addMessage(AgentMessage::user("one"));
  ASSERT_EQ(save(history, c), "");
  int answers = 0;
  AgentConversation changing = c;
  for (const char* text : {"two", "three", "four"}) {
    changing = changing.addMessage(AgentMessage::user(text));
    history.saveConversation(changing, [&](const QString& e) {
      EXPECT_EQ(e, "");
      ++answers;
    });
  }
  changing = changing.addMessage(AgentMessage::user("never saved"));
  ASSERT_TRUE(pumpUntil([&] { return answers == 3; }));
  history.waitForIdle();
  const Json stored = readFile(QDir(chatsOf(dir)).filePath(c.id + ".json"));
  ASSERT_EQ(stored["messages"].size(), 4u);
  EXPECT_EQ(stored["messages"][3]["content"], "four");
}

// A send asks for one save of the conversation: the question and the answer's placeholder in one
// file write, and the index written once for the entry they change.
TEST(ChatHistory, ASendIsOneSaveWritingItsFileAndTheIndexOnce) {
  StreamingChat e;
  FakeAssistantBackend::Turn open;
  open.body = FakeAssistantBackend::data(Json{{"type", "assistant_message_start"}});
  open.stayOpen = true;
  e.fake.queueTurn(open);
  auto chat = e.chat();
  ChatHistoryProvider provider(e.history);
  chat->notifier().setHistoryProvider(&provider);
  // The chat outlives this provider: it saves through the repository again once the test ends.
  struct Detach {
    AgentChatStateNotifier& notifier;
    ~Detach() { notifier.setHistoryProvider(nullptr); }
  } detach{chat->notifier()};
  int saves = 0;
  QObject::connect(&provider, &ChatHistoryProvider::changed, [&] { ++saves; });
  const QString id = chat->conversation()->id;
  StoredWrites writes;
  ASSERT_TRUE(chat->send("  How was my week?  ", {}));
  e.history->waitForIdle();
  test::processPendingEvents();
  EXPECT_EQ(saves, 1) << "saves asked for one send";
  EXPECT_EQ(writes.of(id + ".json"), 1);
  EXPECT_EQ(writes.of("_index.json"), 1);
  const Json file = e.stored(id);
  ASSERT_EQ(file["messages"].size(), 2u);
  EXPECT_EQ(file["messages"][0]["content"], "How was my week?");
  ASSERT_TRUE(pumpUntil([&] { return e.server.openCount() == 1; }));
  e.server.sendMore(FakeAssistantBackend::done());
  ASSERT_TRUE(pumpUntil([&] { return !chat->isBusy(); }));
}

// A save that changes nothing the index holds leaves the index file alone. An index write killed
// before its file took the old one's place: the index reads back whole as it was, and the next
// save writes the entry the killed one did not (nothing believes it written).
TEST(ChatHistory, TheIndexIsWrittenOnlyForAChangedEntryAndAKilledWriteLeavesItWhole) {
  QTemporaryDir dir;
  ChatHistoryRepository history(chatsOf(dir));
  AgentConversation first = AgentConversation::create(std::nullopt).addMessage(AgentMessage::user("first"));
  first.id = "201";
  AgentConversation second = AgentConversation::create(std::nullopt).addMessage(AgentMessage::user("second"));
  second.id = "202";
  StoredWrites writes;
  ASSERT_EQ(save(history, first), "");
  ASSERT_EQ(save(history, first), "");
  EXPECT_EQ(writes.of("201.json"), 2);
  EXPECT_EQ(writes.of("_index.json"), 1);
  // Another program's index in its place is read again, not overwritten from memory.
  {
    ChatHistoryRepository other(chatsOf(dir));
    ASSERT_EQ(save(other, second), "");
  }
  first.title = "Renamed";
  ASSERT_EQ(save(history, first), "");
  EXPECT_EQ(listing(history).size(), 2u);
  AgentConversation third = AgentConversation::create(std::nullopt).addMessage(AgentMessage::user("third"));
  third.id = "203";
  const QString indexPath = QDir(chatsOf(dir)).filePath("_index.json");
  const QByteArray before = test::bytesOnDisk(indexPath);
  writes.refuse("_index.json", true);
  EXPECT_NE(save(history, third), "");
  EXPECT_EQ(test::bytesOnDisk(indexPath), before);
  auto ids = [&] {
    ChatHistoryRepository reader(chatsOf(dir));
    std::vector<QString> out;
    for (const auto& m : listing(reader)) out.push_back(m.id);
    std::sort(out.begin(), out.end());
    return out;
  };
  EXPECT_EQ(ids(), (std::vector<QString>{"201", "202"}));
  writes.refuse("_index.json", false);
  writes.reset();
  ASSERT_EQ(save(history, third), "");
  EXPECT_EQ(writes.of("_index.json"), 1);
  EXPECT_EQ(ids(), (std::vector<QString>{"201", "202", "203"}));
}

// ---- the answer kept as it streams ----

// Deltas every 300 ms never let the half-second wait run out; the answer is still written at
// least every 1.5 s. A kill then (the file as it is, no save at quit) comes back with the
// words seen, marked interrupted.
TEST(ChatHistory, AStreamedAnswerIsSavedAsItGrowsAndAfterAKillComesBackMarked) {
  StreamingChat e;
  FakeAssistantBackend::Turn open;
  open.body = FakeAssistantBackend::data(Json{{"type", "assistant_message_start"}});
  open.stayOpen = true;
  e.fake.queueTurn(open);
  auto chat = e.store->session("kill");
  chat->startNewConversation(std::nullopt);
  const QString id = chat->conversation()->id;
  ASSERT_TRUE(chat->send("Tell me about my week", {}));
  ASSERT_TRUE(pumpUntil([&] { return e.server.openCount() == 1; }));
  QString seen;
  for (int piece = 0; piece < 7; ++piece) {
    const QString text = QString("piece %1 ").arg(piece);
    seen += text;
    e.server.sendMore(FakeAssistantBackend::delta(text));
    ASSERT_TRUE(pumpUntil([&] { return chat->conversation()->messages.back().content == seen; }));
    e.timers->advance(std::chrono::milliseconds(300));
    test::processPendingEvents();
  }
  // 2.1 s of deltas: the file holds what was shown at 1.5 s.
  const Json file = e.stored(id);
  ASSERT_EQ(file["messages"].size(), 2u);
  const QString kept = QString::fromStdString(file["messages"][1]["content"].get<std::string>());
  EXPECT_EQ(kept, "piece 0 piece 1 piece 2 piece 3 piece 4 ");
  EXPECT_EQ(file["messages"][1]["status"], "streaming");

  // Killed: a new start reads the file as it is.
  QTemporaryDir copy;
  ASSERT_TRUE(QFile::copy(QDir(e.chats()).filePath(id + ".json"), copy.filePath(id + ".json")));
  AgentChatStateNotifier notifier(std::make_shared<ChatHistoryRepository>(copy.path()), e.timers);
  std::optional<bool> loaded;
  notifier.loadConversationFromHistory(id, [&](bool ok) { loaded = ok; });
  ASSERT_TRUE(pumpUntil([&] { return loaded.has_value(); }));
  ASSERT_TRUE(*loaded);
  const AgentMessage& answer = notifier.current()->messages.back();
  EXPECT_EQ(answer.status, AgentMessageStatus::cancelled);
  EXPECT_TRUE(answer.content.startsWith(kept)) << answer.content.toStdString();
  EXPECT_TRUE(answer.content.endsWith(kInterruptionNotice)) << answer.content.toStdString();
  e.server.sendMore(FakeAssistantBackend::done());
  ASSERT_TRUE(pumpUntil([&] { return !chat->isBusy(); }));
}

// A conversation saved onto a full disk is refused in the disk's words; its earlier text stays
// whole and is what the next read gives.
TEST(ChatHistoryOnAFullDisk, ASaveIsRefusedAndTheConversationKeepsItsEarlierText) {
  QTemporaryDir dir;
  ChatHistoryRepository history(dir.path());
  AgentConversation c = AgentConversation::create(std::nullopt);
  c = c.addMessage(AgentMessage::user("first question"));
  ASSERT_EQ(save(history, c), QString());
  const QString path = QDir(dir.path()).filePath(c.id + ".json");
  const QByteArray before = test::bytesOnDisk(path);
  ASSERT_NE(before, "<missing>");
  {
    test::FullDisk full;
    EXPECT_EQ(save(history, c.addMessage(AgentMessage::user("second question"))), QStringLiteral("No space left on device"));
  }
  EXPECT_EQ(test::bytesOnDisk(path), before);
  const auto loaded = load(history, c.id);
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(loaded->messages.size(), 1u);
}

}  // namespace
}  // namespace vadavuv::assistant
