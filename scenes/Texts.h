#pragma once

#include <array>
#include <string>

namespace scenes {

// Every Persian text of the screens, in logical order, unshaped; the builders shape them when
// they set a label (RtlText, so a number at either end keeps its space on the reader's side).
// Kept in one place so they can be read and corrected together. Zero-width non-joiners stand
// where Persian writes them; digits are ASCII, drawn in their Persian shapes.
class Texts {
public:
    // Main menu
    static const std::u16string title;
    static const std::u16string recordMode;
    static const std::u16string levelsMode;
    static const std::u16string dailyMode;
    static const std::u16string shop;
    static const std::u16string settings;
    static const std::u16string help;
    static const std::u16string coins;
    static const std::u16string score;
    static const std::u16string bestScore;
    static const std::u16string lockedRecord;
    static const std::u16string dailyTime;
    static const std::u16string netError;
    static const std::u16string retry;
    static const std::u16string fetchError;
    static const std::u16string alreadyPlayed;
    static const std::u16string toLevels;
    static const std::u16string toDaily;
    static const std::u16string tutorialTitle;
    static const std::u16string tutorialGoal;
    static const std::u16string tutorialValid;
    static const std::u16string tutorialPotential;
    static const std::u16string tutorialInvalid;
    static const std::u16string tutorialHints;

    // Settings
    static const std::u16string sound;
    static const std::u16string music;
    static const std::u16string normalColours;
    static const std::u16string alternativeColours;
    static const std::u16string tileColours;
    static const std::u16string close;

    // Game screen
    static const std::u16string tryWord;
    static const std::u16string back;
    static const std::u16string notAccepted;
    static const std::u16string letterHint;
    static const std::u16string keyboardHint;

    // End of a puzzle
    static const std::u16string levelComplete;
    static const std::u16string secretWordWas;
    static const std::u16string next;
    static const std::u16string gameover;
    static const std::u16string playAgain;
    static const std::u16string give5Coins;
    static const std::u16string toMainMenu;
    static const std::u16string yourCoins;
    // "Your prize: N coins".
    static std::u16string Reward(int coins);

    // Hint popups
    static const std::u16string letterHintExplained;
    static const std::u16string keyboardHintExplained;
    // "Price: N coins", under a hint's explanation.
    static std::u16string HintPrice(int coins);
    static const std::u16string ok;
    static const std::u16string notEnoughCoins;
    static const std::u16string toShop;
    static const std::u16string shopSoon;
    static const std::u16string allHints;

    // Shop
    static const std::u16string shopBalance;
    static const std::u16string shopClosed;
    static const std::u16string shopEarn;
    static const std::u16string soon;

    // Daily mode
    static const std::u16string dailyStreak;
    static const std::u16string dailyCountdown;
    static const std::u16string dailyPlay;
    static const std::u16string dailyLoading;
    static const std::u16string dailyWordError;
    static const std::u16string dailyLeaveQuestion;
    static const std::u16string dailyLeave;
    static const std::u16string dailyStay;
    static const std::u16string give400Coins;
    static const std::u16string dailyNotEnoughCoins;

    // Level select
    static const std::u16string levelSelect;
    static const std::u16string previousPage;
    static const std::u16string nextPage;
    // One caption per page, in the order of the page pictures.
    static const std::array<std::u16string, 9> pageCaptions;

    // --- Rewarded ads and the house ad ---
    static const std::u16string watchAd;
    static const std::u16string adExplained;
    static const std::u16string watchAdOk;
    static const std::u16string watchWholeAd;
    static const std::u16string houseAdTitle;
    static const std::u16string houseAdLine;
    static const std::u16string houseAdLevels;
    static const std::u16string houseAdDaily;
    static const std::u16string houseAdRecord;
    static const std::u16string houseAdEarned;
    static const std::u16string houseAdNoReward;
    // "N seconds to your coins".
    static std::u16string HouseAdSecondsLeft(int seconds);

    // --- Entry scene ---
    static const std::u16string skip;
    static const std::u16string welcome;
    static const std::u16string permissionTitle;
    static const std::u16string permissionText;
    static const std::u16string permissionOk;
    static const std::u16string permissionNotNow;
    static const std::array<std::u16string, 4> tips;
    // The scenario's lines, one per scene of the story.
    static const std::array<std::u16string, 5> storyLines;
    static const std::u16string updateTitle;
    static const std::u16string updateText;
    static const std::u16string update;
    static const std::u16string later;

    // --- The six tutorial pages ---
    static const std::array<std::u16string, 6> tutorialPageTitles;
    static const std::array<std::u16string, 6> tutorialPages;
    static const std::u16string tutorialSample;  // the five-letter word of the sample rows
    // Titles of the three colour pages, per tile scheme (normal, alternative, high contrast).
    static const std::array<std::array<std::u16string, 3>, 3> tutorialColourTitles;

    // --- Statistics and sharing ---
    static const std::u16string statistics;
    static const std::u16string statisticsPlayed;
    static const std::u16string statisticsWins;
    static const std::u16string statisticsWinRate;
    static const std::u16string statisticsCurrentStreak;
    static const std::u16string statisticsBestStreak;
    static const std::u16string statisticsDistribution;
    static const std::u16string share;
    static const std::u16string shared;
    // The first line of a shared result, before the level or night number.
    static const std::u16string shareLevels;
    static const std::u16string shareDaily;
    static const std::u16string shareRecord;
    static const std::u16string shareOf;  // "4 of 6"
    static const std::u16string contrastColours;

    // --- The record mode's tutorial ---
    static const std::u16string recordTutorialLine;
    static const std::array<std::u16string, 3> recordTutorialGuesses;  // beside each sample row
    static const std::u16string recordTutorialWin;
    static const std::u16string recordTutorialCoins;
    static const std::u16string recordTutorialLoss;
    // The sample rows: the word to find, the first guess and a wrong sixth guess.
    static const std::u16string recordSampleSecret;
    static const std::u16string recordSampleFirst;
    static const std::u16string recordSampleLast;
};

}  // namespace scenes
