/*
 * Fetches the daily word over HTTP and puts it in secretWord, with the play button and popups
 * following the outcome. SetNewSecretWord builds the address from the network date and starts
 * GetDailySecretWord as a coroutine; RetryButton goes the same way. Requests may overlap, so a
 * running number lets only the newest reply change the word and the panels. An accepted word is
 * remembered with its date and outlasts a later failure for that date.
 */
#include "game/flow/WordManagerDaily.h"

#include "engine/core/Utf.h"
#include "engine/net/Http.h"
#include "engine/net/JsonReader.h"
#include "engine/ui/Appear.h"
#include "game/flow/GameManagerDaily.h"
#include "game/flow/WordManagerT.inl"
#include "game/online/DailyWordResponse.h"
#include "game/online/WorldTimeAPI.h"
#include "game/services/BuildSettings.h"

namespace game {

template class WordManagerT<DailyMode, WordManagerDaily>;

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    engine::Appear::SetShown(object.get(), shown);
}

}  // namespace

std::string WordManagerDaily::DailyWordUrl(const std::string& date) {
    // The date and the package name are ours and go in as written.
    return engine::Http::BuildUrl(BuildSettings::BackendUrl(), BuildSettings::kDailyWordPath) +
           "?date=" + date + "&packageName=" + std::string(BuildSettings::kPackageName);
}

// Compares UTF-16 units with no normalisation, so a letter written with another code point than
// the keyboard's is rejected.
bool WordManagerDaily::IsPlayableWord(std::u16string_view word) {
    if (word.size() != 5) {
        return false;
    }
    for (char16_t letter : word) {
        if (kKeyboardLetters.find(letter) == std::u16string_view::npos) {
            return false;
        }
    }
    return true;
}

void WordManagerDaily::SetNewSecretWord() {
    StartCoroutine(GetDailySecretWord(DailyWordUrl(WorldTimeAPI::GetCurrentDateStringForDaily())));
}

void WordManagerDaily::RetryButton() {
    Show(retryButton, true);
    if (retryAnimator) {
        retryAnimator->Play("Rounding");
    }
    SetNewSecretWord();
}

void WordManagerDaily::ShowSuccess() {
    if (dailyButton) {
        dailyButton->SetInteractable(true);
    }
    Show(errorPopup, false);
    Show(retryButton, false);
    Show(loadingWordPopup, false);
}

// The play button stays disabled here until a later fetch ends in ShowSuccess.
void WordManagerDaily::ShowFailure() {
    if (dailyButton) {
        dailyButton->SetInteractable(false);
    }
    Show(errorPopup, true);
    Show(retryButton, true);
    Show(loadingWordPopup, false);
}

// Takes the address by value: the coroutine keeps its own copy, which stays valid across the
// co_await.
engine::Task WordManagerDaily::GetDailySecretWord(std::string url) {
    const std::uint64_t fetch = ++latestFetch_;
    ++fetchesInFlight_;
    // The date this request asks for: the text after "date=".
    const std::size_t dateAt = url.find("?date=");
    // Cuts out what lies between "date=" and the first ampersand, so
    // "?date=yyyy-MM-dd&packageName=..." gives "yyyy-MM-dd". Without an ampersand the huge length
    // makes substr run to the end.
    const std::string date = dateAt == std::string::npos
                                 ? std::string()
                                 : url.substr(dateAt + 6, url.find('&') - dateAt - 6);
    Show(loadingWordPopup, true);
    const engine::HttpResponse response = co_await engine::Http::Get(url);
    // Counts down before the check for a newer request, so a dropped reply does not leave
    // IsFetching true.
    --fetchesInFlight_;
    if (fetch != latestFetch_) {
        // A newer request was started meanwhile; its answer decides.
        engine::Log::Debug("Daily word: dropping the reply of an older request");
        co_return;
    }

    std::u16string word;
    bool ok = false;
    if (!response.IsSuccess()) {
        engine::Log::Error("API Error: " + response.error);
        word = kFailedWord;
    } else {
        DailyWordResponse reply;
        std::string readError;
        if (!engine::JsonReader::Read(response.body, reply, &readError)) {
            engine::Log::Error("Parsing Error: " + readError);
            word = kFailedWord;
        } else if (!reply.success || !reply.data) {
            engine::Log::Warning("API Warning: " + reply.message);
            word = kNoWordWord;
        } else {
            word = engine::Utf::ToUtf16(reply.data->SecretWord);
            if (IsPlayableWord(word)) {
                ok = true;
            } else {
                // Scoring and hints assume five keyboard letters.
                engine::Log::Error("API Error: the daily word \"" + reply.data->SecretWord +
                                   "\" is not five letters of the keyboard");
                word = kFailedWord;
            }
        }
    }

    if (ok) {
        // Copied here because the move into secretWord below leaves word unspecified.
        receivedWord_ = word;
        receivedDate_ = date;
        ShowSuccess();
        secretWord = std::move(word);
    } else if (!receivedWord_.empty() && receivedDate_ == date) {
        // Today's word already arrived: a round under way keeps it.
        engine::Log::Warning("Daily word: keeping the word already received for " + date);
        ShowSuccess();
        secretWord = receivedWord_;
    } else {
        ShowFailure();
        // Here word is kFailedWord or kNoWordWord, so secretWord is overwritten even though the
        // fetch brought no playable word.
        secretWord = std::move(word);
    }
    engine::Log::Debug("Secret Word: " + engine::Utf::ToUtf8(secretWord));
}

}  // namespace game
