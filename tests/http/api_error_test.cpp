/*
 * Checks how a failed backend call becomes an ApiError and then a text for the user. A response, a
 * missing response or a client exception goes through parseApiError, which settles on a code, a
 * message and a status. The code then drives both getUserFriendlyMessage and needsUserAction, so a
 * wrong code misleads everything after it. The last test covers the JSON form, which does not
 * restore every field when read back.
 */
#include <gtest/gtest.h>

#include "http/api_error.h"
#include "http/http_client_error.h"

namespace vadavuv::http {
namespace {

HttpResponse answerOf(int status, QByteArray body) {
  HttpResponse r;
  r.status = status;
  r.body = std::move(body);
  return r;
}

TEST(ApiErrorTest, ParsingFollowsTheBodyFirstAndTheStatusOtherwise) {
  struct Case {
    // Empty means that no answer arrived at all, which is different from an answer with an empty
    // body.
    std::optional<HttpResponse> answer;
    QString code;
    QString message;
    std::optional<int> status;
  };
  // Without a usable error object the status picks the code. 502 and 503 share a text, 500 has its
  // own, and an unlisted status such as 418 ends as proxyError. The 403 case sends valid JSON that
  // is an array, not an object, so its status decides too.
  const std::vector<Case> cases = {
      {std::nullopt, "proxyError", "No response from server", std::nullopt},
      {answerOf(503, "Service Unavailable"), "providerApiError", "Service temporarily unavailable", 503},
      {answerOf(500, ""), "providerApiError", "Server error - please try again later", 500},
      {answerOf(418, ""), "proxyError", "An error occurred", 418},
      {answerOf(400, ""), "badRequest", "Bad request to API", 400},
      {answerOf(401, ""), "integrationUnauthorized", "Unauthorized - token may be expired", 401},
      {answerOf(403, "[]"), "integrationForbidden", "Forbidden - insufficient permissions", 403},
      {answerOf(404, ""), "resourceNotFound", "Resource not found", 404},
      {answerOf(409, ""), "versionConflict", "Conflict - the resource was modified by another client", 409},
      {answerOf(429, ""), "rateLimitExceeded", "Rate limit exceeded - please try again later", 429},
      {answerOf(400, R"({"errorCode": "integrationTokenExpired", "message": "x"})"), "integrationTokenExpired", "x", 400},
      // An object without a code wins over the status.
      {answerOf(401, R"({"detail": "nope"})"), "proxyError", "An unknown error occurred", 401},
      // A code of the wrong kind falls back to the status table.
      {answerOf(502, R"({"errorCode": 7})"), "providerApiError", "Service temporarily unavailable", 502},
  };
  for (const Case& c : cases) {
    const ApiError e = parseApiError(c.answer);
    EXPECT_EQ(e.errorCode(), c.code) << c.message.toStdString();
    EXPECT_EQ(e.message(), c.message);
    // The status is kept even when the body supplied the code, and is empty only when there was no
    // answer.
    EXPECT_EQ(e.httpStatus(), c.status) << c.message.toStdString();
  }

  const ApiError expired =
      parseApiError(answerOf(400, R"({"errorCode": "integrationTokenExpired", "message": "x", "details": {"a": 1}})"));
  EXPECT_TRUE(needsUserAction(expired));
  EXPECT_EQ(expired.details()->at("a"), 1);
  // The text form holds the code and message only; details and status are left out.
  EXPECT_EQ(expired.toString(), "ApiError(integrationTokenExpired): x");

  // The client's error of a 5xx carries its answer; a transport failure has none.
  EXPECT_EQ(parseApiError(HttpClientError(HttpClientError::Kind::serverError, "HTTP 504", answerOf(504, ""))).httpStatus(), 504);
  // A transport failure carries no response, so it ends in the same message as the empty answer in
  // the table above.
  EXPECT_EQ(parseApiError(HttpClientError(HttpClientError::Kind::noConnection, "refused")).message(),
            "No response from server");
}

TEST(ApiErrorTest, APeersHugeMessageIsCutToAFewKilobytes) {
  const std::string huge(256 * 1024, 'm');
  const ApiError error = parseApiError(answerOf(403, QByteArray::fromStdString(
                                                         Json{{"errorCode", "integrationNotActive"}, {"message", huge}}.dump())));
  EXPECT_EQ(error.errorCode(), "integrationNotActive");
  EXPECT_LE(error.message().size(), 2049);
  EXPECT_TRUE(error.message().startsWith("mmmm"));
  // The prefix "ApiError(integrationNotActive): " adds 32 characters, so a message at its limit of
  // 2,049 gives 2,081, within this bound.
  EXPECT_LE(error.toString().size(), 2200);
}

// The text and the action flag are separate decisions. integrationTokenExpired and
// integrationUnauthorized show the same sentence, yet only the first asks for user action.
TEST(ApiErrorTest, UserTextsAndUserActionFollowTheCodeTable) {
  struct Case {
    QString code;
    QString text;
    bool userAction;
  };
  const std::vector<Case> cases = {
      {"integrationNotActive", "Please connect your Oura account first", true},
      {"integrationTokenExpired", "Your Oura connection has expired. Please reconnect.", true},
      {"integrationUnauthorized", "Your Oura connection has expired. Please reconnect.", false},
      {"integrationForbidden", "You need to grant additional permissions for Oura", true},
      {"rateLimitExceeded", "Too many requests to Oura. Please try again in a few moments.", false},
      {"providerApiError", "The Oura service is temporarily unavailable. Please try again.", false},
      {"invalidProxyPath", "Invalid request to Oura API", false},
      {"badRequest", "Invalid request to Oura API", false},
      {"resourceNotFound", "Resource not found in Oura", false},
      {"versionConflict", "An error occurred with Oura", false},
      {"proxyError", "An unexpected error occurred. Please try again later.", false},
      {"somethingNew", "An error occurred with Oura", false},
  };
  for (const Case& c : cases) {
    // The text is built from the code and the provider name alone, so a message sent by the server
    // cannot reach the user this way.
    EXPECT_EQ(getUserFriendlyMessage(c.code, "Oura"), c.text);
    EXPECT_EQ(needsUserAction(ApiError(c.code, "m")), c.userAction) << c.code.toStdString();
  }
  // versionConflict has no text of its own and shares the fallback of unknown codes, with the
  // given provider name filled in.
  EXPECT_EQ(getUserFriendlyMessage("versionConflict", "Polar"), "An error occurred with Polar");
}

TEST(ApiErrorTest, JsonFormKeepsAllFourKeysAndRefusesWrongKinds) {
  const ApiError e("badRequest", "m", Json{{"k", "v"}}, 400);
  const Json json = e.toJson();
  // Comparing the dumped string also fixes the key order, which is not alphabetical. Absent
  // details and status are written as null on the next line, not dropped.
  EXPECT_EQ(json.dump(), R"({"errorCode":"badRequest","message":"m","details":{"k":"v"},"httpStatus":400})");
  EXPECT_EQ(ApiError("c", "m").toJson().dump(), R"({"errorCode":"c","message":"m","details":null,"httpStatus":null})");
  // fromJson does not read the status.
  EXPECT_EQ(ApiError::fromJson(json), ApiError("badRequest", "m", Json{{"k", "v"}}));
  // A missing key takes a default, while a key holding the wrong kind of value throws, as the next
  // two checks show.
  EXPECT_EQ(ApiError::fromJson(Json::object()).errorCode(), "proxyError");
  EXPECT_THROW(ApiError::fromJson(Json{{"message", 5}}), std::runtime_error);
  EXPECT_THROW(ApiError::fromJson(Json{{"details", "text"}}), std::runtime_error);
  // Called without an argument, copyWith keeps the current status instead of clearing it.
  EXPECT_EQ(e.copyWith().httpStatus(), 400);
  EXPECT_EQ(e.copyWith(502).httpStatus(), 502);
}

}  // namespace
}  // namespace vadavuv::http
