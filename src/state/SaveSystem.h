#pragma once
#include <exception>
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/io/Log.h"

namespace game {

// Records kept as JSON files in the persistent data folder. Every failure is
// logged and turned into a normal return.
//
// A record type is saved through ToJson(record) -> nlohmann::ordered_json and
// loaded through FromJson(const nlohmann::json&, record&), which throws when
// the document does not fit.
class SaveSystem {
public:
    // Replaces the file with the record's compact JSON, atomically: a failed
    // or interrupted save leaves the previous file whole. Logs "存储成功" or
    // "存储失败".
    template <class Record>
    static void SaveByJson(const std::string& fileName, const Record& jsonData) {
        std::string text;
        try {
            text = ToJson(jsonData).dump();
        } catch (const std::exception& e) {  // for example a text that is not UTF-8
            ReportSaveFailure(fileName, e.what(), false);
            return;
        }
        SaveText(fileName, text);
    }

    // The record in the file, or nothing ("读取失败") when there is no file or
    // it cannot be read or parsed. A file that exists but is unusable is moved
    // aside to "<fileName>.unreadable-<date>", so that the next save cannot
    // destroy it.
    template <class Record>
    static std::optional<Record> LoadFromJson(const std::string& fileName) {
        auto document = ReadDocument(fileName);
        if (!document) return std::nullopt;
        try {
            Record record;
            FromJson(*document, record);
            engine::Log::Write("读取成功");
            return record;
        } catch (const std::exception& e) {
            RejectFile(fileName, e.what());
            return std::nullopt;
        }
    }

    // Logs "删除成功" (also when there was no file) or "删除失败".
    static void DeleteSaveFile(const std::string& fileName);

    static std::filesystem::path PathOf(const std::string& fileName);

private:
    static void SaveText(const std::string& fileName, const std::string& text);
    static void ReportSaveFailure(const std::string& fileName, const std::string& reason, bool repeated);
    static std::optional<nlohmann::json> ReadDocument(const std::string& fileName);
    static void RejectFile(const std::string& fileName, const std::string& reason);
};

}  // namespace game
