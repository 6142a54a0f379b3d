#pragma once
// The generated structures as JSON, field by field under their own names: the
// form the balance data is authored in and the form tools print.
//   - enumerations by value name ("COMMON"); numbers are accepted on input;
//   - nested structures as objects of their fields;
//   - polymorphic structures as objects whose "class" names their class;
//   - a uint32 given as a string ("@skins/classic") is a reference that the
//     caller's resolver turns into a config id.
// Fields left out of an input object keep their defaults; unknown names are errors.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/metagen/IMetaStruct.h"

namespace game {

class AutogenJson {
public:
    // Keeps keys in the order written: "class" first, then the fields in wire order.
    using Json = nlohmann::ordered_json;
    using RefResolver = std::function<std::optional<uint32_t>(const std::string& ref)>;

    // {"class": name, field: value, ...}
    static Json ToJson(metagen::IMetaStruct& s);
    // Only the fields, without "class".
    static Json FieldsToJson(metagen::IMetaStruct& s);

    // Fills `s` (already reset) from an object of its fields; a "class" key, when
    // present, must name the class of `s`. `where` is the JSON pointer of `j` for
    // messages. Raises engine::FormatException naming the faulty value.
    static void FromJson(const Json& j, metagen::IMetaStruct& s, const RefResolver& refs, const std::string& where = "");
    // A new structure of the class that "class" names.
    static std::shared_ptr<metagen::IMetaStruct> CreateFromJson(const Json& j, const RefResolver& refs,
                                                                const std::string& where = "");
};

} // namespace game
