/*
 * Builds a WordDictionary from a text with one word per line and checks which words it then
 * accepts. Ensure makes the text ready for questions before they are asked, while BuildAsync works
 * on another thread, and Contains waits for it to finish. The threading tests hold that worker at
 * a gate made from a promise, so the state during a build can be observed without relying on
 * timing.
 */
#include "game/core/WordDictionary.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <thread>
#include <vector>

namespace game {
namespace {

const std::u16string kText = u"سلامت\r\nکتاب\nدرختان\nپنجره\n\nآبیها";

TEST(WordDictionaryTest, HoldsExactlyTheFiveUnitLines) {
    struct Case {
        std::u16string word;
        bool accepted;
    };
    // The last case is also five units long and does occur in the text, but it spans a line end,
    // so a plain substring search would wrongly accept it.
    const std::vector<Case> cases = {
        {u"سلامت", true},   // before a CRLF
        {u"پنجره", true},   // before an LF
        {u"آبیها", true},   // the last line, with no line end
        {u"کتاب", false},   // too short a line
        {u"درختا", false},  // the start of a longer line
        {u"مت\r\nک", false},
    };
    WordDictionary dictionary;
    dictionary.Ensure(kText);
    EXPECT_TRUE(dictionary.IsReady());
    EXPECT_EQ(dictionary.Size(), 3u);
    for (const Case& c : cases) {
        EXPECT_EQ(dictionary.Contains(c.word), c.accepted);
    }
}

TEST(WordDictionaryTest, AWordListedTwiceOrOutOfOrderIsOneWordFoundAsAnyOther) {
    WordDictionary dictionary;
    // Six lines give three words: two are repeats and the last has four letters.
    dictionary.Ensure(u"پنجره\nسلامت\nآبیها\nسلامت\nآبیها\nابری");
    EXPECT_EQ(dictionary.Size(), 3u);
    for (const std::u16string word : {u"پنجره", u"سلامت", u"آبیها"}) {
        EXPECT_TRUE(dictionary.Contains(word)) << "listed";
    }
    // In turn: empty, listed but four units long, six units long, and five units that differ from
    // a listed word in the last one.
    for (const std::u16string word : {u"", u"ابری", u"پنجرها", u"آبیهآ"}) {
        EXPECT_FALSE(dictionary.Contains(word)) << "not listed";
    }
}

TEST(WordDictionaryTest, AQuestionAskedWhileBuildingWaitsForTheWholeDictionary) {
    std::promise<void> gate;
    std::shared_future<void> opened = gate.get_future().share();
    WordDictionary dictionary;
    dictionary.BuildAsync(kText, [opened] { opened.wait(); });
    EXPECT_FALSE(dictionary.IsReady()) << "held at the gate";
    // Contains blocks this thread until the build ends, so another thread has to open the gate.
    std::thread opener([&] { gate.set_value(); });
    EXPECT_TRUE(dictionary.Contains(u"آبیها"));
    EXPECT_FALSE(dictionary.Contains(u"کتاب"));
    opener.join();
    EXPECT_TRUE(dictionary.IsReady());
}

TEST(WordDictionaryTest, ANewTextIsBuiltAgainTheSameTextIsNot) {
    WordDictionary dictionary;
    EXPECT_FALSE(dictionary.IsReady()) << "nothing built yet";
    dictionary.BuildAsync(kText);
    dictionary.Ensure(kText);
    EXPECT_TRUE(dictionary.Contains(u"سلامت"));
    dictionary.Ensure(u"کتابی\n");
    // A new text replaces the old words instead of adding to them.
    EXPECT_FALSE(dictionary.Contains(u"سلامت"));
    EXPECT_TRUE(dictionary.Contains(u"کتابی"));
}

TEST(WordDictionaryTest, DestroyingItWhileBuildingWaitsForTheWorker) {
    std::promise<void> gate;
    std::shared_future<void> opened = gate.get_future().share();
    // Declared outside the block because the dictionary's destructor waits there for the worker,
    // which needs this thread to open the gate. The join can follow once the dictionary is gone.
    std::thread opener;
    {
        WordDictionary dictionary;
        dictionary.BuildAsync(kText, [opened] { opened.wait(); });
        opener = std::thread([&] { gate.set_value(); });
    }  // ASan would see the worker read freed text
    opener.join();
}

}  // namespace
}  // namespace game
