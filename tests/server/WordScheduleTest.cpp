#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "server/CivilDate.h"
#include "server/PinnedWords.h"
#include "server/WordList.h"
#include "server/WordSchedule.h"

namespace {

using server::CivilDate;
using server::PinnedWords;
using server::WordList;
using server::WordSchedule;

CivilDate Date(const char* text) {
    return *CivilDate::Parse(text);
}

const CivilDate kEpoch = Date("2024-05-11");

WordList GameList() {
    std::vector<std::string> problems;
    auto list =
        WordList::Load(std::string(TIRVANDEL_SOURCE_DIR) + "/assets/words/record.txt", problems);
    EXPECT_TRUE(list.has_value());
    EXPECT_TRUE(problems.empty()) << problems.front();
    return list.value_or(WordList({}));
}

// The words of `count` days from `first`.
std::vector<std::string> WordsOf(const WordSchedule& schedule, CivilDate first, int count) {
    std::vector<std::string> words;
    for (int i = 0; i < count; ++i) {
        words.push_back(schedule.WordFor(CivilDate::FromDays(first.Days() + i)));
    }
    return words;
}

std::size_t Distinct(const std::vector<std::string>& words) {
    return std::set<std::string>(words.begin(), words.end()).size();
}

TEST(WordSchedule, GivesTheSameWordForADateInEveryInstance) {
    const WordList list = GameList();
    const WordSchedule first(list, PinnedWords(), kEpoch);
    const WordSchedule second(GameList(), PinnedWords(), kEpoch);
    for (const char* date :
         {"2024-05-11", "2024-05-12", "2025-03-21", "2031-12-31", "2020-01-01"}) {
        EXPECT_EQ(first.WordFor(Date(date)), second.WordFor(Date(date))) << date;
    }
    // A fixed reference: the shuffle must not change between builds or standard libraries, or
    // every player's word of the day would change with a server update.
    EXPECT_EQ(first.WordFor(Date("2024-05-11")), "منطقه");
}

TEST(WordSchedule, RepeatsNoWordWithinTheListLengthOnEitherSideOfTheEpoch) {
    const WordList list = GameList();
    const WordSchedule schedule(list, PinnedWords(), kEpoch);
    const int n = static_cast<int>(list.words().size());
    ASSERT_EQ(schedule.period(), list.words().size());
    // Windows of n days that start before the epoch, at it, and straddle it.
    for (int start : {-2 * n, -n, -n / 2, -1, 0, 1, 7 * n + 3}) {
        const auto words = WordsOf(schedule, CivilDate::FromDays(kEpoch.Days() + start), n);
        EXPECT_EQ(Distinct(words), std::size_t(n)) << "window starting at day " << start;
    }
    // The order is a real shuffle, not the file's order.
    EXPECT_NE(WordsOf(schedule, kEpoch, 5),
              std::vector<std::string>(list.words().begin(), list.words().begin() + 5));
    // It cycles.
    EXPECT_EQ(schedule.WordFor(CivilDate::FromDays(kEpoch.Days() - 1)),
              schedule.WordFor(CivilDate::FromDays(kEpoch.Days() + n - 1)));
}

TEST(WordSchedule, PinnedDatesTakeTheirWordAndTheRunStillHasNoRepeats) {
    const WordList list = GameList();
    const int n = static_cast<int>(list.words().size());
    const WordSchedule plain(list, PinnedWords(), kEpoch);
    const CivilDate pinnedDay = Date("2024-06-01");
    const CivilDate beforeEpoch = Date("2024-05-01");
    // One word of the list (it would have come later in the run) and one from outside it.
    const std::string fromList = plain.WordFor(CivilDate::FromDays(kEpoch.Days() + 100));
    const std::string outside = "خیارک";
    ASSERT_EQ(std::count(list.words().begin(), list.words().end(), outside), 0);
    const WordSchedule pinned(list, PinnedWords({{pinnedDay, fromList}, {beforeEpoch, outside}}),
                              kEpoch);

    EXPECT_EQ(pinned.WordFor(pinnedDay), fromList);
    EXPECT_EQ(pinned.WordFor(beforeEpoch), outside);
    // The day that had the pinned word now has the one it displaced.
    EXPECT_EQ(pinned.WordFor(CivilDate::FromDays(kEpoch.Days() + 100)), plain.WordFor(pinnedDay));
    EXPECT_EQ(Distinct(WordsOf(pinned, kEpoch, n)), std::size_t(n));
    EXPECT_EQ(Distinct(WordsOf(pinned, CivilDate::FromDays(kEpoch.Days() - n), n)), std::size_t(n));
    // Other runs are untouched.
    const CivilDate later = CivilDate::FromDays(pinnedDay.Days() + n);
    EXPECT_EQ(pinned.WordFor(later), plain.WordFor(later));
}

TEST(WordSchedule, TheSameWordPinnedTwiceInARunKeepsBothPins) {
    const WordList list({"سلامت", "کتابی", "دریان", "بهاری"});
    const WordSchedule schedule(
        list, PinnedWords({{Date("2024-05-11"), "دریان"}, {Date("2024-05-13"), "دریان"}}), kEpoch);
    EXPECT_EQ(schedule.WordFor(Date("2024-05-11")), "دریان");
    EXPECT_EQ(schedule.WordFor(Date("2024-05-13")), "دریان");
}

TEST(PinnedWords, ReportsEachBadLineAndKeepsTheGoodOnes) {
    servertest::TempFolder folder;
    const auto file = folder.Write("schedule.txt",
                                   "# pinned words\r\n"
                                   "2024-05-20 سلامت\r\n"
                                   "\n"
                                   "2024-13-40 سلامت\n"          // line 4: no such date
                                   "2024-5-1 سلامت\n"            // line 5: malformed date
                                   "2024-05-21 hello\n"          // line 6: not Persian
                                   "2024-05-22 سلام\n"           // line 7: four letters
                                   "2024-05-20 کتابی\n"          // line 8: date again
                                   "2024-05-23\n"                // line 9: no word
                                   "  2024-05-24\tبهاری  \n"     // blanks around are fine
                                   "2024-05-25 سلامت اضافه\n");  // line 11: two words
    std::vector<std::string> problems;
    const auto pins = PinnedWords::Load(file, problems);
    ASSERT_TRUE(pins.has_value());
    EXPECT_EQ(pins->pins(), (std::map<CivilDate, std::string>{{Date("2024-05-20"), "سلامت"},
                                                              {Date("2024-05-24"), "بهاری"}}));
    ASSERT_EQ(problems.size(), 7u);
    const char* lines[] = {
        "line 4:", "line 5:", "line 6:", "line 7:", "line 8:", "line 9:", "line 11:"};
    for (std::size_t i = 0; i < problems.size(); ++i) {
        EXPECT_NE(problems[i].find(lines[i]), std::string::npos) << problems[i];
    }
}

TEST(WordList, SkipsWordsTheGameCannotPlayAndRepeats) {
    servertest::TempFolder folder;
    const auto file = folder.Write("words.txt", "سلامت\r\nکتاب\r\nسلامت\r\nبهاری\r\nبهاري\r\n");
    std::vector<std::string> problems;
    const auto list = WordList::Load(file, problems);
    ASSERT_TRUE(list.has_value());
    // "بهاري" ends in Arabic yeh, which the keyboard does not have.
    EXPECT_EQ(list->words(), (std::vector<std::string>{"سلامت", "بهاری"}));
    EXPECT_EQ(problems.size(), 3u);

    problems.clear();
    EXPECT_FALSE(WordList::Load(folder.Write("empty.txt", "\r\n"), problems).has_value());
    EXPECT_FALSE(WordList::Load(folder.path() / "missing.txt", problems).has_value());
    EXPECT_EQ(problems.size(), 2u);
}

}  // namespace
