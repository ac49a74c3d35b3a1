/*
 * Checks how JsonReader fills a struct from JSON text or from an already parsed value. Word and
 * Reply list their members through Describe(), and the tests compare the result with the defaults.
 * Two kinds of failure are told apart: a member of the wrong type keeps its default and logs a
 * warning while Read() still succeeds, but text that is malformed or not an object makes the call
 * fail. Warnings() empties the captured log as it reads, so it is called after the reads it should
 * count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/JsonReader.h"
#include "tests/support/ExpectLog.h"

namespace engine {
namespace {

struct Word {
    std::string SecretWord = "unset";
    int length = -1;

    static auto Describe() {
        return std::tuple{JsonMember{"SecretWord", &Word::SecretWord},
                          JsonMember{"length", &Word::length}};
    }
};

// Most defaults differ from what zero-initialisation would give, such as -1, 7 and {9}, so a
// member that was reset instead of left alone shows up in a comparison. data starts empty while
// word always exists, which covers both ways of nesting a described struct.
struct Reply {
    bool success = false;
    int status = -1;
    std::string message = "none";
    long long big = 7;
    double ratio = 0.5;
    float scale = 2.0f;
    std::optional<Word> data;
    Word word;
    std::vector<int> counts = {9};

    static auto Describe() {
        return std::tuple{
            JsonMember{"success", &Reply::success}, JsonMember{"status", &Reply::status},
            JsonMember{"message", &Reply::message}, JsonMember{"big", &Reply::big},
            JsonMember{"ratio", &Reply::ratio},     JsonMember{"scale", &Reply::scale},
            JsonMember{"data", &Reply::data},       JsonMember{"word", &Reply::word},
            JsonMember{"counts", &Reply::counts}};
    }
};

// Keeps the text of warnings and discards entries of other levels. Each call takes the log, so a
// second call sees only what was logged in between.
std::vector<std::string> Warnings() {
    std::vector<std::string> out;
    for (const LogEntry& entry : Log::TakeCaptured()) {
        if (entry.level == LogLevel::Warning) {
            out.push_back(entry.text);
        }
    }
    return out;
}

class JsonReaderTest : public ::testing::Test {
protected:
    void SetUp() override { Log::TakeCaptured(); }
};

TEST_F(JsonReaderTest, FillsEveryListedMemberByName) {
    const char* text = R"({
        "success": true, "status": 200, "message": "ok", "big": 9007199254740993,
        "ratio": 0.25, "scale": 3, "data": {"SecretWord": "سلام", "length": 5},
        "word": {"SecretWord": "x"}, "counts": [1, 2, 3], "unknown": {"ignored": [1]}
    })";
    Reply reply;
    ASSERT_TRUE(JsonReader::Read(text, reply));
    EXPECT_TRUE(reply.success);
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.message, "ok");
    // The value is 2^53 + 1, which a double cannot hold: going through one would give
    // 9007199254740992.
    EXPECT_EQ(reply.big, 9007199254740993LL) << "64-bit integers are not rounded through double";
    EXPECT_DOUBLE_EQ(reply.ratio, 0.25);
    EXPECT_FLOAT_EQ(reply.scale, 3.0f) << "an integer fills a floating-point member";
    ASSERT_TRUE(reply.data.has_value());
    EXPECT_EQ(reply.data->SecretWord, "سلام");
    EXPECT_EQ(reply.data->length, 5);
    EXPECT_EQ(reply.word.SecretWord, "x");
    EXPECT_EQ(reply.word.length, -1) << "missing nested member keeps its default";
    EXPECT_EQ(reply.counts, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(JsonReaderTest, MissingAndNullMembersKeepDefaults) {
    for (const char* text : {R"({})", R"({"status": null, "data": null, "word": null})"}) {
        const std::optional<Reply> reply = JsonReader::Parse<Reply>(text);
        ASSERT_TRUE(reply.has_value()) << text;
        EXPECT_FALSE(reply->success);
        EXPECT_EQ(reply->status, -1);
        EXPECT_EQ(reply->message, "none");
        EXPECT_EQ(reply->big, 7);
        EXPECT_FALSE(reply->data.has_value()) << text;
        EXPECT_EQ(reply->word.SecretWord, "unset");
        EXPECT_EQ(reply->counts, std::vector<int>{9});
        EXPECT_TRUE(Warnings().empty()) << text;
    }
}

TEST_F(JsonReaderTest, WrongTypeKeepsDefaultAndNamesTheMember) {
    testing_support::ExpectLog expected(engine::LogLevel::Warning, "JsonReader: member");
    struct Case {
        const char* text;
        const char* member;
    };
    // Each text breaks one member, and the second field is the quoted path the warning must
    // contain. 4294967296 is 2^32, which would become 0 if cut to 32 bits. A bad array element is
    // reported by its index, as counts[1], and the whole array keeps {9} rather than a partial {1,
    // 3}.
    const Case cases[] = {
        {R"({"success": "true"})", "\"success\""},
        {R"({"success": 1})", "\"success\""},
        {R"({"status": "200"})", "\"status\""},
        {R"({"status": true})", "\"status\""},
        {R"({"status": 2.5})", "\"status\""},
        {R"({"status": 4294967296})", "\"status\""},  // out of range for int
        {R"({"message": 5})", "\"message\""},
        {R"({"ratio": "0.5"})", "\"ratio\""},
        {R"({"data": "word"})", "\"data\""},
        {R"({"data": {"SecretWord": 12345}})", "\"data.SecretWord\""},
        {R"({"word": [1]})", "\"word\""},
        {R"({"counts": {"a": 1}})", "\"counts\""},
        {R"({"counts": [1, "two", 3]})", "\"counts[1]\""},
    };
    for (const Case& c : cases) {
        Reply reply;
        ASSERT_TRUE(JsonReader::Read(c.text, reply)) << c.text;
        EXPECT_FALSE(reply.success) << c.text;
        EXPECT_EQ(reply.status, -1) << c.text;
        EXPECT_EQ(reply.message, "none") << c.text;
        EXPECT_DOUBLE_EQ(reply.ratio, 0.5) << c.text;
        EXPECT_EQ(reply.word.SecretWord, "unset") << c.text;
        EXPECT_EQ(reply.counts, std::vector<int>{9}) << c.text;
        // data may have been created before its inner SecretWord was refused, so its content is
        // checked only if it exists.
        if (reply.data) {
            EXPECT_EQ(reply.data->SecretWord, "unset") << c.text;
        }
        const std::vector<std::string> warnings = Warnings();
        ASSERT_EQ(warnings.size(), 1u) << c.text;
        EXPECT_NE(warnings[0].find(c.member), std::string::npos) << warnings[0];
    }
}

TEST_F(JsonReaderTest, BadMemberDoesNotStopTheOthers) {
    testing_support::ExpectLog expected(engine::LogLevel::Warning, "JsonReader: member");
    Reply reply;
    // Describe() lists success before status and message after it, so members on both sides of the
    // refused one are checked.
    ASSERT_TRUE(JsonReader::Read(R"({"status": "x", "message": "kept", "success": true})", reply));
    EXPECT_EQ(reply.status, -1);
    EXPECT_EQ(reply.message, "kept");
    EXPECT_TRUE(reply.success);
    EXPECT_EQ(Warnings().size(), 1u);
}

TEST_F(JsonReaderTest, MalformedOrNonObjectTextFailsWithAReason) {
    testing_support::ExpectLog expected(engine::LogLevel::Warning, "JsonReader:");
    const char* cases[] = {
        "",
        "not json",
        "<html>502 Bad Gateway</html>",
        R"({"success": true)",
        R"({"success": })",
        R"({"message": "\xff\xfe"})",  // not UTF-8
        "[1, 2]",
        "\"text\"",
        "null",
        R"({"ratio": 1e400})",  // a number no double holds
        R"({"ratio": -1e400})",
    };
    for (const char* text : cases) {
        Reply reply;
        // Differs from the default "none", so the later check catches a reset of the struct as
        // well as a partial fill.
        reply.message = "untouched";
        std::string error;
        EXPECT_FALSE(JsonReader::Read(text, reply, &error)) << text;
        EXPECT_EQ(reply.message, "untouched") << text;
        EXPECT_FALSE(error.empty()) << text;
        const std::vector<std::string> warnings = Warnings();
        EXPECT_EQ(warnings.size(), 1u) << text;
        EXPECT_FALSE(JsonReader::Parse<Reply>(text).has_value()) << text;
        // Discards what Parse() logged for the same text, so the next pass counts only the warning
        // from its own Read().
        Warnings();
    }
}

TEST_F(JsonReaderTest, PersianTextSurvivesEscapedOrRaw) {
    const std::string expected = "\xD8\xAE\xD8\xB7\xD8\xA7\xD8\xB7\xDB\x8C";  // خطاطی
    for (const char* text :
         {R"({"SecretWord": "خطاطی"})", R"({"SecretWord": "\u062e\u0637\u0627\u0637\u06cc"})"}) {
        const std::optional<Word> word = JsonReader::Parse<Word>(text);
        ASSERT_TRUE(word.has_value()) << text;
        EXPECT_EQ(word->SecretWord, expected);
    }
}

TEST_F(JsonReaderTest, ReadsAlreadyParsedValues) {
    testing_support::ExpectLog expected(engine::LogLevel::Warning,
                                        "JsonReader: expected a JSON object, got array");
    Word word;
    // The inner braces hold a name and a value, which nlohmann::json turns into an object rather
    // than an array.
    EXPECT_TRUE(JsonReader::ReadValue(nlohmann::json{{"length", 5}}, word));
    EXPECT_EQ(word.length, 5);
    EXPECT_FALSE(JsonReader::ReadValue(nlohmann::json::array(), word));
    EXPECT_EQ(Warnings().size(), 1u);
}

}  // namespace
}  // namespace engine
