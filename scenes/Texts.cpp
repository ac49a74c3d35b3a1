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

}  // namespace scenes
