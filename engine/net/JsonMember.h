#pragma once

#include <string_view>

namespace engine {

// One named member of a record read by JsonReader: the JSON member name, exactly as it appears
// in the reply (case-sensitive), and the field it fills.
template <class Record, class Value>
struct JsonMember {
    std::string_view name;
    Value Record::*field;
};

template <class Record, class Value>
JsonMember(const char*, Value Record::*) -> JsonMember<Record, Value>;

}  // namespace engine
