/*
 * Checks the shipped word lists against the rules the game depends on, then tries the scenes' file
 * loader on temporary files. The first fixture reads accepted.txt and record.txt once and shares
 * them, decoded, with all its tests. These compare the two lists with each other and with the
 * builder's input lists for level words, stop words and names. The loader fixture instead gives
 * each test a fresh asset folder through an environment variable. Both rely on draining the
 * captured log before a step, so that whatever is captured afterwards belongs to that step.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Utf.h"
#include "scenes/AssetFiles.h"
#include "tests/support/ExpectLog.h"

namespace {

// The keyboard's 33 letters: 32 Persian letters and alef-madda as a key of its own.
constexpr std::u16string_view kKeyLetters = u"آابپتثجچحخدذرزژسشصضطظعغفقکگلمنوهی";
constexpr std::size_t kWordLength = 5;
// Counted in UTF-16 units, not bytes. Each key letter is one unit, so word k starts at unit 7 * k.
constexpr std::size_t kRecordStride = kWordLength + 2;  // word + CR LF

// A file that cannot be opened fails the test but does not stop it; the caller then gets an empty
// string.
std::string ReadBytes(const std::string& relativePath) {
    std::ifstream in(std::string(TIRVANDEL_SOURCE_DIR) + "/" + relativePath, std::ios::binary);
    EXPECT_TRUE(in.good()) << "cannot open " << relativePath;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Decodes the file as the game does and fails on any ill-formed UTF-8.
std::u16string ReadUtf16(const std::string& relativePath) {
    const std::string bytes = ReadBytes(relativePath);
    EXPECT_FALSE(bytes.starts_with("\xEF\xBB\xBF")) << relativePath << " starts with a BOM";
    // Throws away earlier log lines, so anything captured after the decoding comes from this file.
    engine::Log::TakeCaptured();
    std::u16string text = engine::Utf::ToUtf16(bytes);
    EXPECT_TRUE(engine::Log::TakeCaptured().empty()) << relativePath << " is not valid UTF-8";
    return text;
}

bool IsGameWord(std::u16string_view word) {
    if (word.size() != kWordLength) {
        return false;
    }
    for (char16_t ch : word) {
        if (kKeyLetters.find(ch) == std::u16string_view::npos) {
            return false;
        }
    }
    return true;
}

// A final line break adds no empty line: "a\nb\n" gives "a" and "b". Blank lines in between are
// kept, and so is a '\r' before the break, which lets the tests notice them.
std::vector<std::u16string> SplitLines(std::u16string_view text) {
    std::vector<std::u16string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(u'\n', start);
        if (end == std::u16string_view::npos) {
            end = text.size();
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Input lists of the builder: '#' starts a comment, blank lines are skipped.
std::vector<std::u16string> ReadListFile(const std::string& relativePath) {
    std::vector<std::u16string> words;
    for (std::u16string line : SplitLines(ReadUtf16(relativePath))) {
        // Without a '#', find returns npos and the whole line stays. Trimming comes after the cut
        // so that the spaces before a comment go too; leading spaces are kept.
        line = line.substr(0, line.find(u'#'));
        while (!line.empty() && (line.back() == u' ' || line.back() == u'\r')) {
            line.pop_back();
        }
        if (!line.empty()) {
            words.push_back(line);
        }
    }
    return words;
}

// The lists are static because GoogleTest makes a new fixture object for each test. The tests only
// read them, so their order does not matter.
class WordListsTest : public ::testing::Test {
protected:
    // Runs once before the suite's first test. The texts must be read first, since the word list
    // is split from acceptedText and the set is built from that list.
    static void SetUpTestSuite() {
        acceptedText = new std::u16string(ReadUtf16("assets/words/accepted.txt"));
        recordText = new std::u16string(ReadUtf16("assets/words/record.txt"));
        accepted = new std::vector<std::u16string>(SplitLines(*acceptedText));
        acceptedSet = new std::set<std::u16string>(accepted->begin(), accepted->end());
    }

    static void TearDownTestSuite() {
        delete acceptedSet;
        delete accepted;
        delete recordText;
        delete acceptedText;
    }

    // The record words as the game reads them: five units at every multiple of seven.
    static std::vector<std::u16string> RecordWords() {
        std::vector<std::u16string> words;
        // Adding 2 makes up for a missing final CR LF. Two words without it take 12 units, and 14
        // / 7 gives 2; with it they take 14, and 16 / 7 is still 2.
        const std::size_t count = (recordText->size() + 2) / kRecordStride;
        for (std::size_t k = 0; k < count; ++k) {
            words.push_back(recordText->substr(k * kRecordStride, kWordLength));
        }
        return words;
    }

    static std::string Utf8(std::u16string_view text) { return engine::Utf::ToUtf8(text); }

    static inline std::u16string* acceptedText = nullptr;
    static inline std::u16string* recordText = nullptr;
    static inline std::vector<std::u16string>* accepted = nullptr;
    static inline std::set<std::u16string>* acceptedSet = nullptr;
};

TEST_F(WordListsTest, AcceptedWordsAreFiveKeyLettersOneALine) {
    // Must stop the test here, because back() on an empty string is undefined.
    ASSERT_FALSE(acceptedText->empty());
    EXPECT_EQ(acceptedText->back(), u'\n') << "last line has no line break";
    EXPECT_EQ(acceptedText->find(u'\r'), std::u16string::npos) << "lines must end in LF only";

    std::size_t bad = 0;
    std::set<char16_t> lettersSeen;
    for (std::size_t i = 0; i < accepted->size(); ++i) {
        const std::u16string& word = (*accepted)[i];
        // Every bad word is counted, but just the first ten are printed, so a broken list does not
        // flood the output. The check on bad after the loop gives the full number.
        if (!IsGameWord(word) && ++bad <= 10) {
            ADD_FAILURE() << "line " << i + 1 << " is not five key letters: \"" << Utf8(word)
                          << "\"";
        }
        lettersSeen.insert(word.begin(), word.end());
    }
    EXPECT_EQ(bad, 0u);
    // A letter no word uses points at a folding fault (alef-madda merged into alef, say).
    for (char16_t key : kKeyLetters) {
        EXPECT_TRUE(lettersSeen.contains(key)) << "no word uses " << Utf8(std::u16string(1, key));
    }
}

TEST_F(WordListsTest, AcceptedWordsAreSortedDistinctAndEnough) {
    EXPECT_GE(accepted->size(), 15000u);
    // The set drops repeats, so equal sizes mean there were none. The sort check alone would let
    // equal neighbours pass.
    EXPECT_EQ(acceptedSet->size(), accepted->size()) << "accepted.txt holds duplicates";
    // The order is by UTF-16 unit value, which is not the order of the Persian alphabet.
    EXPECT_TRUE(std::is_sorted(accepted->begin(), accepted->end()));
}

TEST_F(WordListsTest, RecordListKeepsTheSevenUnitStride) {
    const std::size_t size = recordText->size();
    ASSERT_GE(size, kWordLength);
    // Every word is followed by CR LF; only the last one may go without.
    EXPECT_TRUE(size % kRecordStride == 0 || size % kRecordStride == kWordLength)
        << "length " << size << " does not fit the stride";

    std::size_t bad = 0;
    for (std::size_t start = 0; start < size; start += kRecordStride) {
        const std::u16string_view entry =
            std::u16string_view(*recordText).substr(start, kRecordStride);
        const std::u16string_view word = entry.substr(0, kWordLength);
        // substr throws when it starts past the end, so the start is capped for a last entry
        // shorter than five units.
        const std::u16string_view lineBreak = entry.substr(std::min(entry.size(), kWordLength));
        // True just for a word that ends exactly at the end of the text, such as the one at unit 7
        // of 12.
        const bool lastWithoutBreak = start + kWordLength == size;
        if ((!IsGameWord(word) || (lineBreak != u"\r\n" && !lastWithoutBreak)) && ++bad <= 10) {
            ADD_FAILURE() << "bad record entry at unit " << start << ": \"" << Utf8(entry) << "\"";
        }
    }
    EXPECT_EQ(bad, 0u);
}

TEST_F(WordListsTest, RecordWordsAreDistinctEnoughAndAllAccepted) {
    const std::vector<std::u16string> words = RecordWords();
    // Only words the frequency list ranks: fewer, but every one of them in common use.
    EXPECT_GE(words.size(), 600u);
    EXPECT_EQ(std::set<std::u16string>(words.begin(), words.end()).size(), words.size())
        << "record.txt holds duplicates";
    // A secret word missing from the accepted list would leave the player with a round that cannot
    // be won.
    for (const std::u16string& word : words) {
        EXPECT_TRUE(acceptedSet->contains(word))
            << "record word \"" << Utf8(word) << "\" could never be guessed";
    }
}

TEST_F(WordListsTest, EveryLevelWordIsAnAcceptedGuess) {
    const std::vector<std::u16string> levelWords = ReadListFile("tools/wordlists/level-words.txt");
    // The exact count means that adding or removing a level word needs a change here too.
    EXPECT_EQ(levelWords.size(), 144u);
    for (const std::u16string& word : levelWords) {
        EXPECT_TRUE(acceptedSet->contains(word))
            << "level word \"" << Utf8(word) << "\" could never be guessed";
    }
}

TEST_F(WordListsTest, RecordWordsLeaveOutTheStopList) {
    const std::vector<std::u16string> stop = ReadListFile("tools/wordlists/secret-stop.txt");
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(stop.empty());
    const std::vector<std::u16string> words = RecordWords();
    const std::set<std::u16string> recordSet(words.begin(), words.end());
    for (const std::u16string& word : stop) {
        EXPECT_FALSE(recordSet.contains(word)) << "\"" << Utf8(word) << "\" is on the stop list";
    }
}

// With the ZWNJ the word would be six units long and contain a character that is not a key letter,
// so the list has to hold the joined form.
TEST_F(WordListsTest, AcceptedWordsTakeZwnjWordsAsTypedWithoutIt) {
    // The keyboard has no ZWNJ key: بن‌بست is typed بنبست.
    for (const std::u16string word : {u"بنبست", u"دستکم", u"پاککن"}) {
        EXPECT_TRUE(acceptedSet->contains(word)) << Utf8(word);
    }
}

// A four-letter name plus a one-letter ending has five key letters, so it passes the form checks
// above and has to be looked for by word.
TEST_F(WordListsTest, AcceptedWordsLeaveOutPossessivesOfNamesButNotLookAlikes) {
    for (const std::u16string word : {u"ژاپنم", u"ژاپنش", u"اردنش", u"اردنم", u"مریمش", u"مشهدم"}) {
        EXPECT_FALSE(acceptedSet->contains(word)) << Utf8(word);
    }
    // A possessive of a common noun, and words that only look like a name's possessive.
    for (const std::u16string word : {u"کتابم", u"مسکوت", u"ریاضت"}) {
        EXPECT_TRUE(acceptedSet->contains(word)) << Utf8(word);
    }
}

TEST_F(WordListsTest, RecordWordsLeaveOutTheNames) {
    const std::vector<std::u16string> names = ReadListFile("tools/wordlists/names.txt");
    // Guards against a names file that is empty or all comments, with which the loop would prove
    // nothing.
    ASSERT_FALSE(names.empty());
    const std::vector<std::u16string> words = RecordWords();
    const std::set<std::u16string> recordSet(words.begin(), words.end());
    for (const std::u16string& name : names) {
        EXPECT_FALSE(recordSet.contains(name)) << "\"" << Utf8(name) << "\" is a name";
    }
}

// The scenes' word-list loader on lists of the test's own.
class WordListLoading : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tirvandel-words-XXXXXX").string();
        // mkdtemp writes the final name over the X's in place, so it needs a writable buffer, and
        // pattern holds the real folder name afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        std::filesystem::create_directories(dir / "words");
        ::setenv("TIRVANDEL_ASSETS", dir.c_str(), 1);
        // Clears lines left by earlier tests; the test below counts the captured lines exactly.
        engine::Log::TakeCaptured();
    }
    void TearDown() override {
        ::unsetenv("TIRVANDEL_ASSETS");
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the teardown.
        std::filesystem::remove_all(dir, ec);
    }

    std::filesystem::path dir;
};

TEST_F(WordListLoading, AListOverTheSizeLimitIsRefusedWithAClearError) {
    // 64 MiB of nothing (a sparse file): far past any real list.
    const std::filesystem::path huge = dir / "words" / "huge.txt";
    // resize_file needs an existing file. The temporary stream closes at the end of this
    // statement, before the resize.
    std::ofstream(huge) << "";
    // 64 << 20 is 67108864, the size the expected message names; its limit of 8388608 is 8 << 20,
    // or 8 MiB.
    std::filesystem::resize_file(huge, std::uintmax_t{64} << 20);
    testing_support::ExpectLog expected(engine::LogLevel::Error,
                                        "huge.txt is 67108864 bytes, over the limit of 8388608");
    EXPECT_FALSE(scenes::AssetFiles::ReadText("words/huge.txt").has_value());
    const std::vector<engine::LogEntry> lines = engine::Log::TakeCaptured();
    // Stops the test unless there is exactly one line, since lines[0] is read next.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, engine::LogLevel::Error);
    EXPECT_NE(lines[0].text.find("huge.txt"), std::string::npos) << lines[0].text;
    EXPECT_NE(lines[0].text.find("limit"), std::string::npos) << lines[0].text;

    // The real lists are read as before.
    std::ofstream(dir / "words" / "small.txt") << "\xD8\xB3\xD8\xAA\xD8\xA7\xD8\xB1\xD9\x87\n";
    // The ten bytes written before the line break decode to five letters, and the loader keeps the
    // line break.
    EXPECT_EQ(scenes::AssetFiles::ReadText("words/small.txt"), std::u16string(u"ستاره\n"));
    EXPECT_TRUE(engine::Log::TakeCaptured().empty());
}

}  // namespace
