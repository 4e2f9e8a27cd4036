/*
 * Builds an account header for each of three accounts and looks inside it for the tile, the avatar
 * and the chevron, comparing each with the expected values in the table. A missing tile or avatar
 * ends the test, as the later checks read through those pointers.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include "features/settings_pages/mobile/ios_user_account_header.h"
#include "vadavuv_ui_library/form/ios_settings_list_tile.h"

namespace vadavuv::settings {
namespace {

authentication::VadavuvUserInfo user(const char* name, const char* email) {
  authentication::VadavuvUserInfo info;
  info.user.displayName = QString::fromUtf8(name);
  info.user.email = QString::fromUtf8(email);
  return info;
}

TEST(IosUserAccountHeader, ShowsTheNameOrTheSignInRow) {
  const struct {
    std::optional<authentication::VadavuvUserInfo> info;
    bool withTap;
    const char* title;
    // The first two words give the initials, so "Ada Byron Lovelace" reads AB, not AL. An empty
    // name falls back to the email in the title and the initials.
    const char* initials;
    // Signed out, the chevron shows even without a tap handler; signed in, it needs one.
    bool chevron;
  } cases[] = {
      {std::nullopt, false, "Sign in to Vadavuv", "", true},
      {user("Ada Byron Lovelace", "ada@x.org"), true, "Ada Byron Lovelace", "AB", true},
      {user("", "mary@x.org"), false, "mary@x.org", "M", false},
  };
  for (const auto& c : cases) {
    IosUserAccountHeader header(c.info, std::nullopt, c.withTap ? std::function<void()>([] {}) : std::function<void()>());
    auto* tile = header.findChild<ui::IosSettingsListTile*>();
    ASSERT_TRUE(tile);
    bool titled = false;
    for (auto* label : tile->findChildren<QLabel*>()) titled = titled || label->text() == c.title;
    EXPECT_TRUE(titled) << c.title;
    auto* avatar = header.findChild<QWidget*>("accountAvatar");
    ASSERT_TRUE(avatar);
    EXPECT_EQ(avatar->accessibleName(), QString::fromUtf8(c.initials)) << c.title;
    EXPECT_EQ(tile->findChild<QWidget*>(QStringLiteral("settingsTileChevron")) != nullptr, c.chevron) << c.title;
  }
}

}  // namespace
}  // namespace vadavuv::settings
