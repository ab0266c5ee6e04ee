/*
 * Builds the context text that JsonReader puts in front of its error messages, either from an
 * object name and component type or as the caller gives it.
 */
#include "engine/core/ConfigReader.h"

namespace engine {

ConfigReader::ConfigReader(const nlohmann::json& fields, std::string file, std::string object,
                           std::string type)
    : JsonReader(fields, std::move(file), "object '" + object + "': component " + type) {}

ConfigReader::ConfigReader(const nlohmann::json& fields, std::string file, std::string context)
    : JsonReader(fields, std::move(file), std::move(context)) {}

}  // namespace engine
