#include "scenes/Texts.h"

namespace scenes {

const std::u16string Texts::title = u"تیروندل";
const std::u16string Texts::recordMode = u"وزرار";
const std::u16string Texts::levelsMode = u"مرحله ها";
const std::u16string Texts::dailyMode = u"چالش روزانه";
const std::u16string Texts::shop = u"فروشگاه";
const std::u16string Texts::settings = u"تنظیمات";
const std::u16string Texts::help = u"راهنما";
const std::u16string Texts::coins = u"سکه";
const std::u16string Texts::score = u"امتیاز";
const std::u16string Texts::bestScore = u"بهترین امتیاز";
const std::u16string Texts::lockedRecord = u"با حل 32 مرحله باز می شود";
const std::u16string Texts::dailyTime = u"چالش بعدی به زودی";
const std::u16string Texts::netError = u"اینترنت در دسترس نیست";
const std::u16string Texts::retry = u"دوباره";
const std::u16string Texts::fetchError = u"تاریخ امروز دریافت نشد";
const std::u16string Texts::alreadyPlayed = u"چالش امروز را بازی کرده ای";
const std::u16string Texts::toLevels = u"به سوی مرحله ها";
const std::u16string Texts::toDaily = u"به سوی چالش روزانه";
const std::u16string Texts::tutorialTitle = u"چطور بازی کنیم";
const std::u16string Texts::tutorialGoal = u"کلمه پنج حرفی را در شش حدس پیدا کن";
const std::u16string Texts::tutorialValid = u"حرف درست در جای درست";
const std::u16string Texts::tutorialPotential = u"حرف در کلمه هست، اما جای دیگر";
const std::u16string Texts::tutorialInvalid = u"این حرف در کلمه نیست";
const std::u16string Texts::tutorialHints = u"گیر کردی؟ با سکه راهنما بگیر";

const std::u16string Texts::sound = u"صدا";
const std::u16string Texts::music = u"موسیقی";
const std::u16string Texts::normalColours = u"رنگ های معمولی";
const std::u16string Texts::alternativeColours = u"رنگ های دیگر";
const std::u16string Texts::tileColours = u"رنگ کاشی ها";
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
const std::u16string Texts::give5Coins = u"با 5 سکه برگرد";
const std::u16string Texts::toMainMenu = u"منوی اصلی";
const std::u16string Texts::yourCoins = u"سکه های تو";

std::u16string Texts::Reward(int coins) {
    const std::string digits = std::to_string(coins);
    return u"جایزه تو " + std::u16string(digits.begin(), digits.end()) + u" سکه";
}

const std::u16string Texts::letterHintExplained = u"یکی از حرف های کلمه را\nدر ردیف نشانت می دهیم";
const std::u16string Texts::keyboardHintExplained =
    u"کلید یکی از حرف هایی که\nدر کلمه نیست خاکستری می شود";
const std::u16string Texts::ok = u"باشه";
const std::u16string Texts::notEnoughCoins = u"سکه کافی نداری";
const std::u16string Texts::toShop = u"خرید سکه";
const std::u16string Texts::shopSoon = u"فروشگاه به زودی باز می شود";
const std::u16string Texts::allHints = u"راهنمای دیگری نمانده";

const std::u16string Texts::shopBalance = u"موجودی تو";
const std::u16string Texts::shopClosed = u"خرید سکه به زودی باز می شود";
const std::u16string Texts::soon = u"به زودی";
const std::u16string Texts::shopEarn = u"با حل هر مرحله 10 سکه می گیری";

const std::u16string Texts::dailyStreak = u"روزهای پیاپی";
const std::u16string Texts::dailyCountdown = u"تا چالش بعدی";
const std::u16string Texts::dailyPlay = u"بزن بریم";
const std::u16string Texts::dailyLoading = u"کلمه امروز در راه است";
const std::u16string Texts::dailyWordError = u"کلمه امروز نرسید\nاینترنت را ببین و دوباره بزن";
const std::u16string Texts::dailyLeaveQuestion = u"اگر بروی، روزهای پیاپی\nاز صفر شروع می شود";
const std::u16string Texts::dailyLeave = u"می روم";
const std::u16string Texts::dailyStay = u"می مانم";
const std::u16string Texts::give400Coins = u"دوباره با 400 سکه";
const std::u16string Texts::dailyNotEnoughCoins = u"برای دوباره بازی کردن\nباید 400 سکه داشته باشی";

const std::u16string Texts::levelSelect = u"انتخاب مرحله";
const std::u16string Texts::previousPage = u"قبلی";
const std::u16string Texts::nextPage = u"بعدی";
const std::array<std::u16string, 9> Texts::pageCaptions = {
    u"باغ هویج",      u"باغ گوجه", u"باغ بادمجان", u"باغ فلفل", u"باغ پیاز",
    u"باغ سیب زمینی", u"باغ خیار", u"باغ کدو",     u"باغ سیر",
};

// --- Rewarded ads and the house ad ---
const std::u16string Texts::watchAd = u"تبلیغ ببین، سکه بگیر";
const std::u16string Texts::adExplained = u"یک تبلیغ کوتاه ببین\nو 5 سکه جایزه بگیر";
const std::u16string Texts::watchAdOk = u"دیدن تبلیغ";
const std::u16string Texts::watchWholeAd = u"برای جایزه، تبلیغ را تا آخر ببین";
const std::u16string Texts::houseAdTitle = u"با تیروندل بازی کن";
const std::u16string Texts::houseAdLine = u"هر روز یک کلمه تازه";
const std::u16string Texts::houseAdLevels = u"مرحله ها در باغ سبزی ها";
const std::u16string Texts::houseAdDaily = u"کلمه روز برای همه";
const std::u16string Texts::houseAdRecord = u"رکورد خودت را بشکن";
const std::u16string Texts::houseAdEarned = u"سکه ها مال تو شد";
const std::u16string Texts::houseAdNoReward = u"بستن بدون جایزه";

std::u16string Texts::HouseAdSecondsLeft(int seconds) {
    const std::string digits = std::to_string(seconds);
    return u"جایزه تا " + std::u16string(digits.begin(), digits.end()) + u" ثانیه دیگر";
}

// --- Entry scene ---
const std::u16string Texts::skip = u"رد شدن";
const std::u16string Texts::welcome = u"خوش آمدی";
const std::u16string Texts::permissionTitle = u"اتصال به اینترنت";
const std::u16string Texts::permissionText =
    u"برای کلمه روز و تازه ترین نسخه\nبازی به اینترنت وصل می شود";
const std::u16string Texts::permissionOk = u"قبول دارم";
const std::u16string Texts::permissionNotNow = u"الان نه";
const std::array<std::u16string, 4> Texts::tips = {
    u"خانه سبز یعنی حرف درست سر جایش است",
    u"خانه زرد یعنی حرف در کلمه هست ولی جای دیگر",
    u"با سکه ها می توانی راهنما بگیری",
    u"هر روز یک کلمه روز تازه منتظر توست",
};
const std::array<std::u16string, 5> Texts::storyLines = {
    u"در باغ سبزی ها یک کلمه گم شده", u"هویج دنبالش می گردد",
    u"گوجه و بادمجان هم کمک می کنند", u"هر حرف درست یک خانه سبز",
    u"بیا با هم کلمه را پیدا کنیم",
};
const std::u16string Texts::updateTitle = u"نسخه تازه";
const std::u16string Texts::updateText = u"نسخه تازه تیروندل آمده";
const std::u16string Texts::update = u"به روز رسانی";
const std::u16string Texts::later = u"بعدا";

// --- The six tutorial pages ---
const std::array<std::u16string, 6> Texts::tutorialPageTitles = {
    u"چطور بازی کنیم", u"خانه سبز", u"خانه زرد", u"خانه خاکستری", u"راهنما", u"سکه ها",
};
const std::array<std::u16string, 6> Texts::tutorialPages = {
    u"یک کلمه پنج حرفی پنهان است\nدر شش ردیف پیدایش کن",
    u"این حرف در کلمه هست\nو درست سر جایش است",
    u"این حرف در کلمه هست\nولی جایش جای دیگری است",
    u"این حرف در کلمه نیست\nکلیدش هم خاکستری می شود",
    u"با سکه یک حرف کلمه را ببین\nیا یک کلید اضافه را خاکستری کن",
    u"با حل هر مرحله 10 سکه\nو با دیدن هر تبلیغ 5 سکه می گیری",
};
const std::u16string Texts::tutorialSample = u"گلدان";

// --- The record mode's tutorial ---
const std::u16string Texts::recordTutorialLine = u"کلمه پشت کلمه، تا کجا پیش می روی؟";
const std::array<std::u16string, 3> Texts::recordTutorialGuesses = {
    u"حدس اول",
    u"حدس دوم",
    u"حدس ششم",
};
const std::u16string Texts::recordTutorialWin =
    u"پیدا کردن کلمه در حدس دوم 5 امتیاز دارد\nحدس اول 6 امتیاز و حدس ششم 1 امتیاز";
const std::u16string Texts::recordTutorialCoins = u"هر کلمه 10 سکه هم دارد";
const std::u16string Texts::recordTutorialLoss =
    u"شش حدس تمام شد و کلمه پیدا نشد؟\nامتیاز صفر می شود، بهترین امتیاز می ماند";
const std::u16string Texts::recordSampleSecret = u"لبخند";
const std::u16string Texts::recordSampleFirst = u"گلدان";
const std::u16string Texts::recordSampleLast = u"بخرند";

}  // namespace scenes
