#include "frontend/windows/UIResourceDefines.h"

#include <stdexcept>
#include <string_view>

#include "frontend/services/ResourceManager.h"

namespace {

// Every enumerator, in value order; a value with no name is not a window type.
std::map<UIType, std::string> BuildTable() {
    std::map<UIType, std::string> table;
    const ResourceManager& resources = ResourceManager::GetInstance();
    const std::string_view prefix = UIResourceDefines::UIRelativePath;
    for (int value = 1; value <= static_cast<int>(UIType::DailyTaskPlane); ++value) {
        const auto type = static_cast<UIType>(value);
        if (UITypeName(type).empty()) continue;
        std::string path;
        try {
            path = resources.GetWindowTemplatePath(type);
        } catch (const std::out_of_range&) {
            continue;  // a type the table gives no template
        }
        if (std::string_view(path).starts_with(prefix)) path.erase(0, prefix.size());
        table.emplace(type, std::move(path));
    }
    return table;
}

}  // namespace

const std::map<UIType, std::string>& UIResourceDefines::windowTemplatePathDic() {
    static const std::map<UIType, std::string> table = BuildTable();
    return table;
}
