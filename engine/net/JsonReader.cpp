/*
 * Does the reader's work that does not depend on the record type, for the templates in the header
 * to call. ParseObject turns text into a JSON value for Read, and the Warn functions word the log
 * lines for values that do not fit. A parsing exception ends in ParseObject and becomes nullopt.
 */
#include "engine/net/JsonReader.h"

#include "engine/core/Log.h"

namespace engine {

std::optional<nlohmann::json> JsonReader::ParseObject(std::string_view text, std::string* error) {
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        // Not only parse_error: a number too large for a double throws out_of_range.
        if (error) {
            *error = e.what();
        }
        Log::Warning(std::string("JsonReader: malformed JSON: ") + e.what());
        return std::nullopt;
    }
    // Valid JSON can still be a list, a number or null: [1] parses, then fails here with "expected
    // a JSON object, got array".
    if (!json.is_object()) {
        if (error) {
            *error = std::string("expected a JSON object, got ") + json.type_name();
        }
        WarnNotObject(json);
        return std::nullopt;
    }
    return json;
}

void JsonReader::WarnNotObject(const nlohmann::json& json) {
    Log::Warning(std::string("JsonReader: expected a JSON object, got ") + json.type_name());
}

// The path arrives already joined, such as items[2].name for a member of a list element.
void JsonReader::WarnWrongType(const std::string& path, std::string_view expected,
                               const nlohmann::json& actual) {
    Log::Warning("JsonReader: member \"" + path + "\" should be " + std::string(expected) +
                 " but is " + actual.type_name() + "; keeping its default");
}

void JsonReader::WarnOutOfRange(const std::string& path, const nlohmann::json& actual) {
    Log::Warning("JsonReader: member \"" + path + "\" = " + actual.dump() +
                 " is out of range; keeping its default");
}

}  // namespace engine
