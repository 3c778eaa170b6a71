/*
 * Converts the player record to and from JSON by walking its fields with ForEachRecordField, so
 * both directions share one list of names.
 */
#include "state/PlayerRecord.h"

#include "state/JsonFields.h"

namespace game {

nlohmann::ordered_json ToJson(const SaveData& record) {
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    ForEachRecordField([&](const char* name, const auto& field) { document[name] = field; }, record);
    return document;
}

void FromJson(const nlohmann::json& document, SaveData& record) {
    if (!document.is_object()) throw std::runtime_error("the file is not a JSON object");
    // A wrong type throws midway, with the earlier fields already filled in; LoadFromJson then
    // drops the whole record.
    ForEachRecordField([&](const char* name, auto& field) { ReadMember(document, name, field); }, record);
}

}  // namespace game
