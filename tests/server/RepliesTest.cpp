/*
 * Checks the server's dates, offsets, clock, reply bodies and configuration reader by calling them
 * directly, with no connection opened. The first tests feed text to the parsers and compare the
 * formatted result, since the replies are built on those forms. The fixture then joins a
 * configuration, a word schedule and a frozen clock into one Replies object, whose answers are
 * parsed back from JSON. Some tests change the configuration after that object is built and expect
 * the next reply to follow. The last tests load configuration files from a temporary folder.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "TempFolder.h"
#include "server/CivilDate.h"
#include "server/Replies.h"
#include "server/ServerClock.h"
#include "server/ServerConfig.h"
#include "server/UtcOffset.h"

namespace {

using nlohmann::json;
using server::CivilDate;
using server::QueryParams;
using server::ServerClock;
using server::UtcOffset;

// A valid text must survive two round trips, to text and back and to a day number and back. The
// cases cover the century rule (2000 is a leap year, 1900 is not), years 1 and 9999 as the ends,
// missing zeros, stray spaces and digits that are not ASCII.
TEST(CivilDate, AcceptsOnlyRealDatesInTheExactForm) {
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"2024-05-11", true},   {"2024-02-29", true},   {"2000-02-29", true},
        {"0001-01-01", true},   {"9999-12-31", true},   {"2023-02-29", false},
        {"1900-02-29", false},  {"2024-13-40", false},  {"2024-04-31", false},
        {"2024-00-10", false},  {"2024-05-00", false},  {"0000-01-01", false},
        {"2024-5-1", false},    {"2024-05-1", false},   {"24-05-11", false},
        {"2024/05/11", false},  {"2024-05-11 ", false}, {" 2024-05-11", false},
        {"2024-05-11x", false}, {"+024-05-11", false},  {"", false},
        {"٢٠٢٤-٠٥-١١", false},
    };
    for (const Case& c : cases) {
        const auto date = CivilDate::Parse(c.text);
        EXPECT_EQ(date.has_value(), c.valid) << c.text;
        if (date) {
            EXPECT_EQ(date->ToString(), c.text);
            EXPECT_EQ(CivilDate::FromDays(date->Days()), *date) << c.text;
        }
    }
    // Days count from 1970-01-01 as 0 and go negative before it. From the start of 2024 to the
    // start of 2025 is 366 because of the leap day.
    EXPECT_EQ(CivilDate::Parse("1970-01-01")->Days(), 0);
    EXPECT_EQ(CivilDate::Parse("2024-05-12")->Days() - CivilDate::Parse("2024-05-11")->Days(), 1);
    EXPECT_EQ(CivilDate::Parse("2025-01-01")->Days() - CivilDate::Parse("2024-01-01")->Days(), 366);
    EXPECT_EQ(CivilDate::FromDays(-1).ToString(), "1969-12-31");
}

TEST(UtcOffset, ReadsSignedHoursAndMinutes) {
    // The sign covers the minutes as well as the hours: "-09:30" is -(9 * 60 + 30) = -570, not
    // -510.
    EXPECT_EQ(UtcOffset::Parse("+03:30")->minutes(), 210);
    EXPECT_EQ(UtcOffset::Parse("-09:30")->minutes(), -570);
    EXPECT_EQ(UtcOffset::Parse("+00:00")->minutes(), 0);
    EXPECT_EQ(UtcOffset::Parse("+14:00")->minutes(), 840);
    EXPECT_EQ(UtcOffset::Parse("-09:30")->ToString(), "-09:30");
    // Both fields need two digits, a sign and a colon. Minutes stop at 59 and the whole offset at
    // 14:00, so "+14:30" is refused although its hour alone would pass.
    for (const char* bad :
         {"03:30", "+3:30", "+03:60", "+15:00", "+14:30", "+0330", "+03:30 ", "Asia/Tehran", ""}) {
        EXPECT_FALSE(UtcOffset::Parse(bad).has_value()) << bad;
    }
}

TEST(ServerClock, WritesTheWallTimeAtAnOffsetAcrossMidnight) {
    struct Case {
        const char* utc;
        const char* offset;
        const char* iso;
        const char* plain;
    };
    // The first two cases lie one second apart on either side of local midnight. The others move
    // the date over a year's end, back onto a leap day, and to before 1970, where the local time
    // is below zero and the date must round down.
    const Case cases[] = {
        {"2024-05-11 20:29:59", "+03:30", "2024-05-11T23:59:59.000000+03:30",
         "2024-05-11 23:59:59"},
        {"2024-05-11 20:30:00", "+03:30", "2024-05-12T00:00:00.000000+03:30",
         "2024-05-12 00:00:00"},
        {"2024-12-31 21:00:00", "+03:30", "2025-01-01T00:30:00.000000+03:30",
         "2025-01-01 00:30:00"},
        {"2024-03-01 02:00:00", "-05:00", "2024-02-29T21:00:00.000000-05:00",
         "2024-02-29 21:00:00"},
        {"1970-01-01 00:00:00", "-00:30", "1969-12-31T23:30:00.000000-00:30",
         "1969-12-31 23:30:00"},
        {"2024-05-11 12:00:00", "+00:00", "2024-05-11T12:00:00.000000+00:00",
         "2024-05-11 12:00:00"},
    };
    for (const Case& c : cases) {
        const auto micros = ServerClock::ParseUtc(c.utc);
        ASSERT_TRUE(micros.has_value()) << c.utc;
        const UtcOffset offset = *UtcOffset::Parse(c.offset);
        EXPECT_EQ(ServerClock::FormatIso(*micros, offset), c.iso) << c.utc << " " << c.offset;
        EXPECT_EQ(ServerClock::FormatPlain(*micros, offset), c.plain) << c.utc << " " << c.offset;
    }
    // Times are counted in microseconds, so the added 123456 shows up as the six digits after the
    // point.
    const std::int64_t withFraction = *ServerClock::ParseUtc("2024-05-11 14:53:45") + 123456;
    EXPECT_EQ(ServerClock::FormatIso(withFraction, *UtcOffset::Parse("+03:30")),
              "2024-05-11T18:23:45.123456+03:30");
    // The UTC form is strict: a space and not a T, two-digit hours up to 23, minutes up to 59, a
    // real date, and the time may not be left out.
    for (const char* bad : {"2024-05-11T20:29:59", "2024-05-11 24:00:00", "2024-05-11 23:60:00",
                            "2024-05-11 1:00:00", "2024-02-30 10:00:00", "2024-05-11"}) {
        EXPECT_FALSE(ServerClock::ParseUtc(bad).has_value()) << bad;
    }
}

// Members are built in the order they are declared, so config_ and words_ must stay above
// schedule_, and replies_ below everything it is given. The schedule takes the epoch while it is
// built, so a test that changes config_.epoch later would not reach it that way.
class RepliesTest : public ::testing::Test {
protected:
    RepliesTest()
        : words_({"سلامت", "کتابی", "دریان", "بهاری", "خیارک"}),
          schedule_(words_, server::PinnedWords(), config_.epoch),
          clock_(ServerClock::Frozen(*ServerClock::ParseUtc("2024-05-11 20:45:10"))),
          replies_(config_, schedule_, clock_) {}

    // Refusals pass through here too: they travel as HTTP 200, and only the "status" inside the
    // body tells of the error. A body that is not JSON makes parse throw, which fails the test.
    static json Body(const server::Reply& reply) {
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.contentType, "application/json; charset=utf-8");
        return json::parse(reply.body);
    }

    server::ServerConfig config_;
    server::WordList words_;
    server::WordSchedule schedule_;
    ServerClock clock_;
    server::Replies replies_;
};

TEST_F(RepliesTest, DailyDataGivesTheWordOfTheDate) {
    const json body =
        Body(replies_.DailyData({{"date", "2024-05-13"}, {"packageName", "com.qavr.tirvandel"}}));
    EXPECT_EQ(body["success"], true);
    EXPECT_EQ(body["status"], 200);
    EXPECT_TRUE(body["message"].is_string());
    // Compared with the schedule and not with a fixed word, so this test holds whatever order the
    // schedule puts the words in.
    EXPECT_EQ(body["data"]["SecretWord"], schedule_.WordFor(*CivilDate::Parse("2024-05-13")));
}

TEST_F(RepliesTest, DailyDataRejectsBadQueriesWithAReason) {
    struct Case {
        QueryParams query;
        int status;
        const char* reason;  // a part of the message
    };
    const std::string package = "com.qavr.tirvandel";
    // A package the server does not serve gives 404 in the body, even when it is empty; a
    // malformed, missing or repeated parameter gives 400. The message has to name the parameter at
    // fault, or say that one was given more than once.
    const Case cases[] = {
        {{{"date", "2024-05-11"}, {"packageName", "com.other.game"}}, 404, "packageName"},
        {{{"date", "2024-05-11"}, {"packageName", ""}}, 404, "packageName"},
        {{{"date", "2024-13-40"}, {"packageName", package}}, 400, "date"},
        {{{"date", "2024-5-1"}, {"packageName", package}}, 400, "date"},
        {{{"date", "../../etc"}, {"packageName", package}}, 400, "date"},
        {{{"date", "%s%n"}, {"packageName", package}}, 400, "date"},
        {{{"date", ""}, {"packageName", package}}, 400, "date"},
        {{{"packageName", package}}, 400, "missing query parameter \"date\""},
        {{{"date", "2024-05-11"}}, 400, "missing query parameter \"packageName\""},
        {{}, 400, "missing"},
        {{{"date", "2024-05-11"}, {"date", "2024-05-12"}, {"packageName", package}},
         400,
         "more than once"},
    };
    for (const Case& c : cases) {
        const json body = Body(replies_.DailyData(c.query));
        EXPECT_EQ(body["success"], false) << body;
        EXPECT_EQ(body["status"], c.status) << body;
        EXPECT_TRUE(body["data"].is_null()) << body;
        EXPECT_NE(body["message"].get<std::string>().find(c.reason), std::string::npos) << body;
    }
}

TEST_F(RepliesTest, GameGivesTheConfiguredLastVersion) {
    // Set after replies_ was built, so the reply must read the configuration when it is asked and
    // not keep an earlier copy.
    config_.lastVersion = "1.4.2";
    const json body =
        Body(replies_.Game({{"packageName", "com.qavr.tirvandel"}, {"platform", "android"}}));
    EXPECT_EQ(body["success"], true);
    const json& game = body["data"]["game"];
    EXPECT_EQ(game["LastVersion"], "1.4.2");
    EXPECT_EQ(game["PackageName"], "com.qavr.tirvandel");
    EXPECT_EQ(game["Platform"], "android");
    // Their values are left open here; a client only needs them to be present as strings.
    for (const char* member : {"_id", "Name", "MinVersion", "ForceUpdateVersion"}) {
        EXPECT_TRUE(game[member].is_string()) << member;
    }

    // Both parameters are required and both must match: a foreign package, another platform, and
    // each one missing in turn.
    for (const QueryParams& bad :
         {QueryParams{{"packageName", "x"}, {"platform", "android"}},
          QueryParams{{"packageName", "com.qavr.tirvandel"}, {"platform", "ios"}},
          QueryParams{{"packageName", "com.qavr.tirvandel"}},
          QueryParams{{"platform", "android"}}}) {
        const json rejected = Body(replies_.Game(bad));
        EXPECT_EQ(rejected["success"], false) << rejected;
        EXPECT_TRUE(rejected["data"].is_null()) << rejected;
        EXPECT_FALSE(rejected["message"].get<std::string>().empty());
    }
}

TEST_F(RepliesTest, TimeRepliesShowTheConfiguredOffsetsWallTime) {
    const json body = Body(replies_.WorldTime());
    // The frozen 20:45:10 UTC plus 3:30 is 00:15:10 on the next day. The Unix time below stays
    // that of the UTC moment, whatever the offset.
    EXPECT_EQ(body["datetime"], "2024-05-12T00:15:10.000000+03:30");
    EXPECT_EQ(body["utc_offset"], "+03:30");
    EXPECT_EQ(body["unixtime"], 1715460310);
    const server::Reply sync = replies_.SyncText();
    EXPECT_EQ(sync.body, "2024-05-12 00:15:10");
    EXPECT_EQ(sync.contentType, "text/plain; charset=utf-8");

    // The same moment at four hours behind UTC falls back on the 11th, in both kinds of reply.
    config_.utcOffset = *UtcOffset::Parse("-04:00");
    EXPECT_EQ(Body(replies_.WorldTime())["datetime"], "2024-05-11T16:45:10.000000-04:00");
    EXPECT_EQ(replies_.SyncText().body, "2024-05-11 16:45:10");
}

TEST_F(RepliesTest, RemoteConfigIsAFlatObjectOfStrings) {
    config_.gameVersion = "2.0.0";
    const json body = Body(replies_.RemoteConfig());
    EXPECT_EQ(body["game_version"], "2.0.0");
    for (const auto& [key, value] : body.items()) {
        EXPECT_TRUE(value.is_string()) << key;
    }
}

TEST(ServerConfig, ReadsEveryMemberAndWarnsOfUnknownOnes) {
    servertest::TempFolder folder;
    const auto file = folder.Write("conf/server.json", R"({
        "packageName": "com.example.word", "lastVersion": "3.1", "gameVersion": "3.2",
        "utcOffset": "+04:30", "epoch": "2025-01-01", "words": "w.txt",
        "schedule": "/abs/pins.txt", "colour": "blue"})");
    std::vector<std::string> problems;
    const auto config = server::ServerConfig::Load(file, problems);
    ASSERT_TRUE(config.has_value());
    EXPECT_EQ(config->packageName, "com.example.word");
    EXPECT_EQ(config->lastVersion, "3.1");
    EXPECT_EQ(config->gameVersion, "3.2");
    EXPECT_EQ(config->utcOffset.minutes(), 270);
    EXPECT_EQ(config->epoch, *CivilDate::Parse("2025-01-01"));
    // A relative path is taken from the folder of the configuration file, not from the working
    // directory; an absolute one is kept as it is. The unknown "colour" is only reported, and
    // loading still succeeds.
    EXPECT_EQ(config->wordsPath, folder.path() / "conf" / "w.txt");
    EXPECT_EQ(config->schedulePath, std::filesystem::path("/abs/pins.txt"));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("\"colour\""), std::string::npos);

    const server::ServerConfig defaults;
    EXPECT_EQ(defaults.packageName, "com.qavr.tirvandel");
    EXPECT_EQ(defaults.utcOffset.ToString(), "+03:30");
}

// One bad value refuses the whole file: no configuration comes back, and at least one problem says
// why. A package name may not hold a slash; an export uses that name as a folder. Valid JSON that
// is not an object is refused like broken or empty text.
TEST(ServerConfig, RefusesValuesOfTheWrongForm) {
    servertest::TempFolder folder;
    for (const char* text : {R"({"utcOffset": "Tehran"})", R"({"epoch": "2024-5-11"})",
                             R"({"lastVersion": 3})", R"({"packageName": "../evil"})",
                             R"({"packageName": "a/b"})", R"([1, 2])", "{not json", ""}) {
        std::vector<std::string> problems;
        EXPECT_FALSE(server::ServerConfig::Load(folder.Write("c.json", text), problems)) << text;
        EXPECT_FALSE(problems.empty()) << text;
    }
}

}  // namespace
