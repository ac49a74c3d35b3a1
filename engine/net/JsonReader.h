#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/net/JsonMember.h"

namespace engine {

// A record JsonReader can fill: it lists its members once, by name.
//
//     struct TimeData {
//         std::string datetime;
//         static auto Describe() { return std::tuple{engine::JsonMember{"datetime",
//                                                    &TimeData::datetime}}; }
//     };
//
// Member types: bool, integers, float, double, std::string, other described records (nested
// objects), std::optional of any of these, std::vector of any of these.
template <class T>
concept JsonRecord = requires {
    T::Describe();
};

// Fills a record from JSON text by member name, never throwing:
// - a member that is absent or null keeps the record's default (an optional stays empty);
// - a member of the wrong type (or an integer out of range) keeps its default, with a warning
//   naming it; a list with one bad element keeps the whole list's default;
// - members the record does not list are ignored;
// - text that is not JSON, or not a JSON object, fails with a warning and an error message.
class JsonReader {
public:
    // Returns false for text that is not a JSON object; `error` (when given) then gets the
    // reason. The record is untouched in that case.
    template <JsonRecord T>
    static bool Read(std::string_view text, T& record, std::string* error = nullptr) {
        std::optional<nlohmann::json> json = ParseObject(text, error);
        if (!json) {
            return false;
        }
        ReadMembers(*json, record, {});
        return true;
    }

    // A default record filled from `text`, or nullopt when it is not a JSON object.
    template <JsonRecord T>
    static std::optional<T> Parse(std::string_view text, std::string* error = nullptr) {
        T record{};
        if (!Read(text, record, error)) {
            return std::nullopt;
        }
        return record;
    }

    // For JSON already parsed; false (with a warning) when it is not an object.
    template <JsonRecord T>
    static bool ReadValue(const nlohmann::json& json, T& record) {
        if (!json.is_object()) {
            WarnNotObject(json);
            return false;
        }
        ReadMembers(json, record, {});
        return true;
    }

private:
    static std::optional<nlohmann::json> ParseObject(std::string_view text, std::string* error);
    static void WarnNotObject(const nlohmann::json& json);
    static void WarnWrongType(const std::string& path, std::string_view expected,
                              const nlohmann::json& actual);
    static void WarnOutOfRange(const std::string& path, const nlohmann::json& actual);

    template <class T>
    struct IsOptional : std::false_type {};
    template <class T>
    struct IsOptional<std::optional<T>> : std::true_type {};
    template <class T>
    struct IsVector : std::false_type {};
    template <class T, class A>
    struct IsVector<std::vector<T, A>> : std::true_type {};
    template <class>
    static constexpr bool kUnsupported = false;

    static std::string Join(const std::string& path, std::string_view name) {
        return path.empty() ? std::string(name) : path + "." + std::string(name);
    }

    template <class T>
    static void ReadMembers(const nlohmann::json& json, T& record, const std::string& path) {
        std::apply([&](const auto&... members) { (ReadMember(json, record, path, members), ...); },
                   T::Describe());
    }

    template <class T, class Value>
    static void ReadMember(const nlohmann::json& json, T& record, const std::string& path,
                           const JsonMember<T, Value>& member) {
        auto found = json.find(member.name);
        if (found == json.end() || found->is_null()) {
            return;
        }
        Assign(*found, record.*(member.field), Join(path, member.name));
    }

    template <class T>
    static constexpr std::string_view ExpectedName() {
        if constexpr (std::is_same_v<T, bool>) {
            return "boolean";
        } else if constexpr (std::is_integral_v<T>) {
            return "integer";
        } else if constexpr (std::is_floating_point_v<T>) {
            return "number";
        } else if constexpr (std::is_same_v<T, std::string>) {
            return "string";
        } else if constexpr (IsOptional<T>::value) {
            return ExpectedName<typename T::value_type>();
        } else if constexpr (IsVector<T>::value) {
            return "array";
        } else {
            return "object";
        }
    }

    // Stores `json` into `out` when its type fits; otherwise warns and leaves `out` as it was.
    template <class T>
    static bool Assign(const nlohmann::json& json, T& out, const std::string& path) {
        if constexpr (std::is_same_v<T, bool>) {
            if (!json.is_boolean()) {
                return Mismatch<T>(path, json);
            }
            out = json.get<bool>();
        } else if constexpr (std::is_integral_v<T>) {
            // nlohmann keeps non-negative integers as unsigned, negative ones as signed.
            if (json.is_number_unsigned()) {
                const auto value = json.get<std::uint64_t>();
                if (!std::in_range<T>(value)) {
                    WarnOutOfRange(path, json);
                    return false;
                }
                out = static_cast<T>(value);
            } else if (json.is_number_integer()) {
                const auto value = json.get<std::int64_t>();
                if (!std::in_range<T>(value)) {
                    WarnOutOfRange(path, json);
                    return false;
                }
                out = static_cast<T>(value);
            } else {
                return Mismatch<T>(path, json);
            }
        } else if constexpr (std::is_floating_point_v<T>) {
            if (!json.is_number()) {
                return Mismatch<T>(path, json);
            }
            out = static_cast<T>(json.get<double>());
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!json.is_string()) {
                return Mismatch<T>(path, json);
            }
            out = json.get_ref<const std::string&>();
        } else if constexpr (IsOptional<T>::value) {
            using Inner = typename T::value_type;
            Inner value = out ? *out : Inner{};
            if (!Assign(json, value, path)) {
                return false;
            }
            out = std::move(value);
        } else if constexpr (IsVector<T>::value) {
            if (!json.is_array()) {
                return Mismatch<T>(path, json);
            }
            T items;
            items.reserve(json.size());
            for (std::size_t i = 0; i < json.size(); ++i) {
                typename T::value_type item{};
                if (!Assign(json[i], item, path + "[" + std::to_string(i) + "]")) {
                    return false;
                }
                items.push_back(std::move(item));
            }
            out = std::move(items);
        } else if constexpr (JsonRecord<T>) {
            if (!json.is_object()) {
                return Mismatch<T>(path, json);
            }
            ReadMembers(json, out, path);
        } else {
            static_assert(kUnsupported<T>, "JsonReader cannot fill a member of this type");
        }
        return true;
    }

    template <class T>
    static bool Mismatch(const std::string& path, const nlohmann::json& json) {
        WarnWrongType(path, ExpectedName<T>(), json);
        return false;
    }
};

}  // namespace engine
