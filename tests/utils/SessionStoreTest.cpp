/*
 * Saves sessions for a user and reads them back as one JSON array, and checks how the settings key
 * is built from the user id. Both tests run on a fixture that owns a TemporaryHome, so each starts
 * with one of its own.
 */
#include "InstallationSettings.h"
#include "TemporaryHome.h"
#include "mtRegUtils.h"
#include "mtUtils.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace mtUtils;

class UtilsSessionStore : public ::testing::Test
{
protected:
    TemporaryHome FHome;
};

TEST_F(UtilsSessionStore, KeyIsStableAndHidesTheUserId)
{
    const QString key = GetSessionRegKey(QStringLiteral("captain"));
    EXPECT_TRUE(key.startsWith(QStringLiteral("Software\\Halvex\\Halvex Common\\Session\\")));
    EXPECT_FALSE(key.contains(QStringLiteral("captain")));
    EXPECT_EQ(GetSessionRegKey(QStringLiteral("captain")), key);
    // The id is taken case-sensitively: captain and Captain get different keys.
    EXPECT_NE(GetSessionRegKey(QStringLiteral("Captain")), key);
}

TEST_F(UtilsSessionStore, SessionsOfEveryProductInStoredOrder)
{
    EXPECT_EQ(GetSessionsJson(QStringLiteral("captain")), QStringLiteral("[]"));
    SaveSession(QStringLiteral("captain"), QStringLiteral("DT"), QStringLiteral("s-1"));
    SaveSession(QStringLiteral("captain"), QStringLiteral("SW"), QStringLiteral("s-2"));
    // The second DT save replaces s-1 in place, so the array holds two entries and DT stays first.
    SaveSession(QStringLiteral("captain"), QStringLiteral("DT"), QStringLiteral("s-3"));
    SaveSession(QStringLiteral("mate"), QStringLiteral("DT"), QStringLiteral("other"));

    const auto sessions = nlohmann::json::parse(GetSessionsJson(QStringLiteral("captain")).toStdString());
    ASSERT_EQ(sessions.size(), 2u);
    EXPECT_EQ(sessions[0]["productCode"], "DT");
    EXPECT_EQ(sessions[0]["sessionId"], "s-3");
    EXPECT_EQ(sessions[1]["productCode"], "SW");
    EXPECT_EQ(sessions[1]["sessionId"], "s-2");
    // The parser sorts object keys, so only the raw text shows that productCode is written first:
    // it starts two characters after the brace, behind its opening quote.
    EXPECT_EQ(GetSessionsJson(QStringLiteral("captain")).indexOf(QStringLiteral("productCode")),
              GetSessionsJson(QStringLiteral("captain")).indexOf(QStringLiteral("{")) + 2);
}
