// Feeds arbitrary text to JsonReader for every reply record the game reads. The first byte
// picks the record; a new reply record is one more line in kReaders.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/JsonReader.h"

namespace {

using engine::JsonMember;

// Every member kind the reader fills, nested, optional and in lists, so the reader's whole
// surface is reached even before the game has a reply of each kind.
struct Inner {
    std::string text;
    int number = 0;
    static auto Describe() {
        return std::tuple{JsonMember{"text", &Inner::text}, JsonMember{"number", &Inner::number}};
    }
};

struct EveryKind {
    bool flag = false;
    std::int8_t tiny = 0;
    std::uint16_t small = 0;
    int number = 0;
    long long big = 0;
    unsigned long long huge = 0;
    float ratio = 0;
    double precise = 0;
    std::string text;
    Inner inner;
    std::optional<Inner> maybe;
    std::optional<int> maybeNumber;
    std::vector<int> numbers;
    std::vector<std::string> texts;
    std::vector<Inner> inners;
    std::vector<std::vector<double>> grid;

    static auto Describe() {
        return std::tuple{JsonMember{"flag", &EveryKind::flag},
                          JsonMember{"tiny", &EveryKind::tiny},
                          JsonMember{"small", &EveryKind::small},
                          JsonMember{"number", &EveryKind::number},
                          JsonMember{"big", &EveryKind::big},
                          JsonMember{"huge", &EveryKind::huge},
                          JsonMember{"ratio", &EveryKind::ratio},
                          JsonMember{"precise", &EveryKind::precise},
                          JsonMember{"text", &EveryKind::text},
                          JsonMember{"inner", &EveryKind::inner},
                          JsonMember{"maybe", &EveryKind::maybe},
                          JsonMember{"maybeNumber", &EveryKind::maybeNumber},
                          JsonMember{"numbers", &EveryKind::numbers},
                          JsonMember{"texts", &EveryKind::texts},
                          JsonMember{"inners", &EveryKind::inners},
                          JsonMember{"grid", &EveryKind::grid}};
    }
};

template <class Record>
void ReadAs(std::string_view text) {
    std::string error;
    std::optional<Record> record = engine::JsonReader::Parse<Record>(text, &error);
    Record filled{};
    engine::JsonReader::Read(text, filled, nullptr);
}

using Reader = void (*)(std::string_view);
// One line per reply record.
constexpr std::array<Reader, 2> kReaders = {
    &ReadAs<EveryKind>,
    &ReadAs<Inner>,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    kReaders[data[0] % kReaders.size()](text);
    engine::Log::TakeCaptured();
    return 0;
}
