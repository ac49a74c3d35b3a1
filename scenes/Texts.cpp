/*
 * Gives the on-screen Persian strings their values and builds the three captions that carry a
 * number at run time. Fixed texts are plain UTF-16 constants in reading order; TutorialBook, for
 * one, hands them to UiBuilder::Label, which shapes them for display. The constants are set up
 * from top to bottom within this file, and the share headings join earlier ones, so the order of
 * definitions matters there. Amounts written inside a literal are ordinary text, not tied to the
 * values the game uses, so a change of price or prize has to be repeated here by hand.
 */
#include "scenes/Texts.h"

namespace scenes {

// The formatter counts the zero-width non-joiners as wide and would cut these texts apart.
// clang-format off

const std::u16string Texts::title = u"تیروندل";
const std::u16string Texts::recordMode = u"رکورد";
const std::u16string Texts::levelsMode = u"مرحله‌ها";
const std::u16string Texts::dailyMode = u"چالش روزانه";
const std::u16string Texts::shop = u"فروشگاه";
const std::u16string Texts::settings = u"تنظیمات";
const std::u16string Texts::help = u"راهنما";
const std::u16string Texts::coins = u"سکه";
const std::u16string Texts::score = u"امتیاز";
const std::u16string Texts::bestScore = u"بهترین امتیاز";
// The 32 is part of the sentence and is not computed, so it has to be kept equal to the number of
// levels that really unlocks the mode.
const std::u16string Texts::lockedRecord = u"با حل 32 مرحله باز می‌شود";
const std::u16string Texts::dailyTime = u"چالش بعدی به‌زودی";
const std::u16string Texts::netError = u"اینترنت در دسترس نیست";
const std::u16string Texts::retry = u"دوباره";
const std::u16string Texts::fetchError = u"تاریخ امروز دریافت نشد";
const std::u16string Texts::alreadyPlayed = u"چالش امروز را بازی کرده‌ای";
const std::u16string Texts::toLevels = u"به سوی مرحله‌ها";
const std::u16string Texts::toDaily = u"به سوی چالش روزانه";
// TutorialBook heads its first page with tutorialPageTitles[0], which repeats these words as a
// separate literal; rewording one leaves the other as it was.
const std::u16string Texts::tutorialTitle = u"چطور بازی کنیم؟";
const std::u16string Texts::tutorialGoal =
    u"کلمه‌ی پنج‌حرفی را در شش حدس پیدا کن";
const std::u16string Texts::tutorialValid = u"حرف درست در جای درست";
const std::u16string Texts::tutorialPotential = u"حرف در کلمه هست، اما جای دیگری";
const std::u16string Texts::tutorialInvalid = u"این حرف در کلمه نیست";
const std::u16string Texts::tutorialHints = u"گیر کردی؟ با سکه راهنمایی بگیر";

const std::u16string Texts::sound = u"صدا";
const std::u16string Texts::music = u"موسیقی";
const std::u16string Texts::normalColours = u"رنگ‌های معمولی";
const std::u16string Texts::alternativeColours = u"رنگ‌های دیگر";
const std::u16string Texts::tileColours = u"رنگ کاشی‌ها";
const std::u16string Texts::close = u"بستن";

const std::u16string Texts::tryWord = u"ثبت";
const std::u16string Texts::back = u"بازگشت";
const std::u16string Texts::notAccepted = u"این کلمه در فهرست نیست";
const std::u16string Texts::letterHint = u"یک حرف";
const std::u16string Texts::keyboardHint = u"حذف کلید";

const std::u16string Texts::levelComplete = u"آفرین، پیدایش کردی";
const std::u16string Texts::secretWordWas = u"کلمه این بود";
const std::u16string Texts::next = u"بعدی";
const std::u16string Texts::gameover = u"این بار نشد";
const std::u16string Texts::playAgain = u"دوباره";
const std::u16string Texts::give5Coins = u"بازگشت با 5 سکه";
const std::u16string Texts::toMainMenu = u"منوی اصلی";
const std::u16string Texts::yourCoins = u"سکه‌های تو";

std::u16string Texts::Reward(int coins) {
    const std::string digits = std::to_string(coins);
    // std::to_string gives chars, but the text needs char16_t. Copying through the iterator range
    // widens each char on its own, which is correct because digits and a minus sign are ASCII and
    // have the same value in UTF-16. The spaces belong to the literals; without them the number
    // would touch the words.
    return u"جایزه‌ی تو: " + std::u16string(digits.begin(), digits.end()) + u" سکه";
}

// The line break is placed by hand, so a longer wording needs its break moved to keep both halves
// within the width of the popup's message box.
const std::u16string Texts::letterHintExplained =
    u"یکی از حرف‌های کلمه را\nدر ردیف نشانت می‌دهیم";
const std::u16string Texts::keyboardHintExplained =
    u"کلید یکی از حرف‌هایی که\nدر کلمه نیست خاکستری می‌شود";
// Works like Reward, with the price between the label and the unit: HintPrice(5) reads "قیمت: 5
// سکه". Zero gives "0" and is not treated as a special case.
std::u16string Texts::HintPrice(int coins) {
    const std::string digits = std::to_string(coins);
    return u"قیمت: " + std::u16string(digits.begin(), digits.end()) + u" سکه";
}
const std::u16string Texts::ok = u"باشه";
const std::u16string Texts::notEnoughCoins = u"سکه کافی نداری";
const std::u16string Texts::toShop = u"خرید سکه";
const std::u16string Texts::shopSoon = u"فروشگاه به‌زودی باز می‌شود";
const std::u16string Texts::allHints = u"راهنمایی دیگری نمانده";

const std::u16string Texts::shopBalance = u"موجودی تو";
const std::u16string Texts::shopClosed = u"خرید سکه به‌زودی باز می‌شود";
const std::u16string Texts::soon = u"به‌زودی";
const std::u16string Texts::shopEarn = u"با حل هر مرحله 10 سکه می‌گیری";

const std::u16string Texts::dailyStreak = u"روزهای پیاپی";
const std::u16string Texts::dailyCountdown = u"تا چالش بعدی";
const std::u16string Texts::dailyPlay = u"بزن بریم";
const std::u16string Texts::dailyLoading = u"کلمه‌ی امروز در راه است";
const std::u16string Texts::dailyWordError =
    u"کلمه‌ی امروز نرسید\nاینترنت را بررسی کن و دوباره بزن";
const std::u16string Texts::dailyLeaveQuestion =
    u"اگر بروی، روزهای پیاپی\nاز صفر شروع می‌شود";
const std::u16string Texts::dailyLeave = u"می‌روم";
const std::u16string Texts::dailyStay = u"می‌مانم";
// The same 400 stands in dailyNotEnoughCoins just below, so both texts have to change together
// when the price does.
const std::u16string Texts::give400Coins = u"دوباره با 400 سکه";
const std::u16string Texts::dailyNotEnoughCoins = u"برای دوباره بازی کردن\nباید 400 سکه داشته باشی";

const std::u16string Texts::levelSelect = u"انتخاب مرحله";
const std::u16string Texts::previousPage = u"قبلی";
// Also the caption of the forward button in TutorialBook, so a new wording shows up there too. The
// constant next holds the same word but is independent of this one.
const std::u16string Texts::nextPage = u"بعدی";
// The array length is fixed by the declaration. Leaving out an entry still compiles and makes the
// last caption an empty string, while one too many is a compile error.
const std::array<std::u16string, 9> Texts::pageCaptions = {
    u"باغ هویج", u"باغ گوجه", u"باغ بادمجان",
    u"باغ فلفل", u"باغ پیاز", u"باغ سیب‌زمینی",
    u"باغ خیار", u"باغ کدو",  u"باغ سیر",
};

// --- Rewarded ads and the house ad ---
const std::u16string Texts::watchAd = u"تبلیغ ببین، سکه بگیر";
const std::u16string Texts::adExplained = u"یک تبلیغ کوتاه ببین\nو 5 سکه جایزه بگیر";
const std::u16string Texts::watchAdOk = u"دیدن تبلیغ";
const std::u16string Texts::watchWholeAd = u"برای جایزه، تبلیغ را تا آخر ببین";
const std::u16string Texts::houseAdTitle = u"با تیروندل بازی کن";
const std::u16string Texts::houseAdLine = u"هر روز یک کلمه تازه";
const std::u16string Texts::houseAdLevels = u"مرحله‌ها در باغ سبزی‌ها";
const std::u16string Texts::houseAdDaily = u"کلمه‌ی روز برای همه";
const std::u16string Texts::houseAdRecord = u"رکورد خودت را بشکن";
const std::u16string Texts::houseAdEarned = u"سکه‌ها مال تو شد";
const std::u16string Texts::houseAdNoReward = u"بستن بدون جایزه";

// Same widening of ASCII digits as in Reward. The number is fixed when the string is built, so a
// countdown has to call this again for each new second: 3, then 2, then 1.
std::u16string Texts::HouseAdSecondsLeft(int seconds) {
    const std::string digits = std::to_string(seconds);
    return u"جایزه تا " + std::u16string(digits.begin(), digits.end()) + u" ثانیه دیگر";
}

// --- Entry scene ---
const std::u16string Texts::skip = u"رد شدن";
const std::u16string Texts::welcome = u"خوش آمدی";
const std::u16string Texts::permissionTitle = u"اتصال به اینترنت";
const std::u16string Texts::permissionText =
    u"برای کلمه‌ی روز و تازه‌ترین نسخه\nبازی به اینترنت وصل می‌شود";
const std::u16string Texts::permissionOk = u"قبول دارم";
const std::u16string Texts::permissionNotNow = u"الان نه";
// A tip removed without lowering the size here and in the header would leave an empty string at
// the end, which still counts towards size().
const std::array<std::u16string, 4> Texts::tips = {
    u"خانه سبز یعنی حرف درست سر جایش است",
    u"خانه زرد یعنی حرف در کلمه هست ولی جای دیگر",
    u"با سکه‌ها می‌توانی راهنمایی بگیری",
    u"هر روز یک کلمه‌ی تازه منتظر توست",
};
const std::array<std::u16string, 5> Texts::storyLines = {
    u"در باغ سبزی‌ها یک کلمه گم شده",
    u"هویج دنبالش می‌گردد",
    u"گوجه و بادمجان هم کمک می‌کنند",
    u"هر حرف درست یک خانه سبز",
    u"بیا با هم کلمه را پیدا کنیم",
};
const std::u16string Texts::updateTitle = u"نسخه تازه";
const std::u16string Texts::updateText = u"نسخه‌ی تازه‌ی تیروندل آمده";
const std::u16string Texts::update = u"به‌روزرسانی";
const std::u16string Texts::later = u"بعدا";

// --- The six tutorial pages ---
const std::array<std::u16string, 6> Texts::tutorialPageTitles = {
    u"چطور بازی کنیم؟", u"خانه سبز", u"خانه زرد", u"خانه خاکستری", u"راهنمایی", u"سکه‌ها",
};
// Runs parallel to tutorialPageTitles: TutorialBook uses one index for both, so entry 3 here
// explains the heading at entry 3 there. Reordering one array means reordering the other, and also
// the pictures that TutorialBook chooses by page number.
const std::array<std::u16string, 6> Texts::tutorialPages = {
    u"یک کلمه‌ی پنج‌حرفی پنهان است\nدر شش ردیف پیدایش کن",
    u"این حرف در کلمه هست\nو درست سر جایش است",
    u"این حرف در کلمه هست\nولی جایش جای دیگری است",
    u"این حرف در کلمه نیست\nکلیدش هم خاکستری می‌شود",
    u"با سکه یک حرف کلمه را ببین\nیا یک کلید اضافه را خاکستری کن",
    u"با حل هر مرحله 10 سکه\nو با دیدن هر تبلیغ 5 سکه می‌گیری",
};
// Has to be exactly five UTF-16 units, because TutorialBook draws word[0] to word[4], one unit per
// tile. These letters take one unit each; a zero-width non-joiner would use up a tile of its own.
const std::u16string Texts::tutorialSample = u"گلدان";
// The first index is the tile scheme and the second the colour page: right place, elsewhere, not
// in the word. [1][2] is therefore the red title of the alternative scheme. Row 0 repeats
// tutorialPageTitles[1] to [3], so the two have to agree. The double braces are needed because
// std::array wraps a plain array.
const std::array<std::array<std::u16string, 3>, 3> Texts::tutorialColourTitles = {{
    {u"خانه سبز", u"خانه زرد", u"خانه خاکستری"},
    {u"خانه سبز", u"خانه نارنجی", u"خانه قرمز"},
    {u"خانه نارنجی با نقطه", u"خانه آبی با حلقه", u"خانه خاکستری"},
}};

// --- Statistics and sharing ---
const std::u16string Texts::statistics = u"آمار";
const std::u16string Texts::statisticsPlayed = u"بازی‌ها";
const std::u16string Texts::statisticsWins = u"بردها";
const std::u16string Texts::statisticsWinRate = u"درصد برد";
const std::u16string Texts::statisticsCurrentStreak = u"برد پیاپی";
const std::u16string Texts::statisticsBestStreak = u"بیشترین برد پیاپی";
const std::u16string Texts::statisticsDistribution = u"در کدام ردیف بردی";
const std::u16string Texts::share = u"اشتراک‌گذاری";
const std::u16string Texts::shared = u"نتیجه کپی شد، برای دوستانت بفرست";
// Reads title while the program starts up, which works because title is defined higher up in this
// same file; moved above it, this would join a string not yet constructed. There is no space at
// the end, so a number appended directly would touch the last word.
const std::u16string Texts::shareLevels = Texts::title + u" · مرحله";
// Depends on both title and dailyMode being defined earlier, and comes out as "تیروندل · چالش
// روزانه · شب".
const std::u16string Texts::shareDaily = Texts::title + u" · " + Texts::dailyMode + u" · شب";
const std::u16string Texts::shareRecord = Texts::title + u" · " + Texts::recordMode;
const std::u16string Texts::shareOf = u"از";
const std::u16string Texts::contrastColours = u"نارنجی و آبی با نشانه";

// --- The record mode's tutorial ---
const std::u16string Texts::recordTutorialLine = u"کلمه پشت کلمه، تا کجا پیش می‌روی؟";
const std::array<std::u16string, 3> Texts::recordTutorialGuesses = {
    u"حدس اول",
    u"حدس دوم",
    u"حدس ششم",
};
// The three scores fit 7 minus the number of the guess: 7 - 2 = 5, 7 - 1 = 6 and 7 - 6 = 1. They
// are typed out, so a new scoring rule means rewriting the text.
const std::u16string Texts::recordTutorialWin =
    u"پیدا کردن کلمه در حدس دوم 5 امتیاز دارد\nحدس اول 6 امتیاز و حدس ششم 1 امتیاز";
const std::u16string Texts::recordTutorialCoins = u"هر کلمه 10 سکه هم دارد";
const std::u16string Texts::recordTutorialLoss =
    u"شش حدس تمام شد و کلمه پیدا نشد؟\nامتیاز صفر می‌شود، بهترین امتیاز می‌ماند";
const std::u16string Texts::recordSampleSecret = u"لبخند";
// Against the secret "لبخند" this guess has three letters that occur elsewhere in the word, ل, د
// and ن, and none in its right place. Replacing either word changes what the sample row can show.
const std::u16string Texts::recordSampleFirst = u"گلدان";
// Shares four letters with the secret and still misses it: ن and د are in place, ب and خ stand one
// place too early, and ر does not occur.
const std::u16string Texts::recordSampleLast = u"بخرند";

// clang-format on

}  // namespace scenes
