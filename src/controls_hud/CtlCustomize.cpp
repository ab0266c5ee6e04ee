/*
 * Keeps one in-memory list of control layouts in step with the profile. Awake builds the list from
 * the layout file and Load then fills in the current values, so the file decides which ids exist
 * and the profile only supplies their numbers. Lookups, layout and saving all go through that
 * list, which is why it stays usable when no settings store is open.
 */
#include "controls_hud/CtlCustomize.h"

#include <optional>
#include <set>

#include "controls_hud/UICtlCustomizeItemBase.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/JsonReader.h"
#include "engine/resources/Resources.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/RectTransform.h"
#include "profile/ArchiveData.h"

REGISTER_COMPONENT(CtlCustomize);

void CtlCustomize::Configure(engine::ConfigReader& r) {
    r.Field("layoutFile", layoutFile);
}

void CtlCustomize::Awake() {
    Instance.Set(this);
    CtlCustomizeDataList = ReadRecords(layoutFile);
    Load();
}

void CtlCustomize::OnDestroy() {
    Instance.Clear(this);
}

std::vector<CtlCustomizeDataRecord> CtlCustomize::ReadRecords(const std::string& file) {
    engine::JsonReader r(engine::Resources::LoadJson(file), file);
    r.Comment();
    r.Require({"controls"});
    std::vector<CtlCustomizeDataRecord> records;
    std::set<int> ids;
    for (engine::JsonReader& c : r.Objects("controls", "Id")) {
        c.Comment();
        c.Require({"Id", "DefaultPosition", "DefaultScale"});
        CtlCustomizeDataRecord record;
        c.Field("Id", record.Id, 0, 1000);
        // insert reports false for an id already in the set, so ids 4, 7, 4 fail at the third
        // control. Ids must be unique because GetCustomRecord stops at the first match and the
        // profile values are stored by id.
        if (!ids.insert(record.Id).second) c.Fail("Id", "the id is used by an earlier control");
        c.Field("DefaultPosition", record.DefaultPosition);
        c.Field("DefaultScale", record.DefaultScale);
        // Only x is checked because only x becomes the uniform Scale.
        if (record.DefaultScale.x <= 0) c.Fail("DefaultScale", "the scale must be more than 0");
        records.push_back(record);
    }
    r.Finish();
    return records;
}

void CtlCustomize::Load() {
    if (!engine::SettingsStore::HasCurrent()) {
        // With no store open the defaults live in memory alone and nothing is written.
        for (CtlCustomizeDataRecord& rec : CtlCustomizeDataList) {
            rec.PX = rec.DefaultPosition.x;
            rec.PY = rec.DefaultPosition.y;
            rec.PZ = rec.DefaultPosition.z;
            rec.Scale = rec.DefaultScale.x;
        }
        return;
    }
    ArchiveData& profile = ArchiveData::GetInstance();
    // Must be read before SetHasCustomButtonSize below; afterwards a first run would look like a
    // stored layout and its defaults would never be written.
    const bool stored = profile.GetHasCustomButtonSize() == 1;
    // Flag and defaults go to the disk together: a crash between them would read zeros later.
    engine::SettingsStore::Group group(engine::SettingsStore::Current());
    profile.SetHasCustomButtonSize();
    for (CtlCustomizeDataRecord& rec : CtlCustomizeDataList) {
        if (stored) {
            rec.PX = profile.GetCustomButtonSize(rec.Id, kPX);
            rec.PY = profile.GetCustomButtonSize(rec.Id, kPY);
            rec.PZ = profile.GetCustomButtonSize(rec.Id, kPZ);
            rec.Scale = profile.GetCustomButtonSize(rec.Id, kScale);
        } else {
            rec.PX = rec.DefaultPosition.x;
            rec.PY = rec.DefaultPosition.y;
            rec.PZ = rec.DefaultPosition.z;
            rec.Scale = rec.DefaultScale.x;
            Store(rec);
        }
    }
    group.Commit();
}

// Commits nothing itself; both callers wrap their calls in one settings group.
void CtlCustomize::Store(const CtlCustomizeDataRecord& rec) {
    ArchiveData& profile = ArchiveData::GetInstance();
    profile.SetCustomButtonSize(rec.Id, kPX, rec.PX);
    profile.SetCustomButtonSize(rec.Id, kPY, rec.PY);
    profile.SetCustomButtonSize(rec.Id, kPZ, rec.PZ);
    profile.SetCustomButtonSize(rec.Id, kScale, rec.Scale);
}

// The pointer leads into CtlCustomizeDataList, so it is valid only while that vector is not
// refilled or resized.
CtlCustomizeDataRecord* CtlCustomize::GetCustomRecord(int id) {
    for (CtlCustomizeDataRecord& rec : CtlCustomizeDataList)
        if (rec.Id == id) return &rec;
    return nullptr;
}

void CtlCustomize::SetSizeAndPosition(int id, engine::RectTransform& rect) {
    const CtlCustomizeDataRecord* rec = GetCustomRecord(id);
    if (!rec) return;
    rect.anchoredPosition = engine::Vector2(rec->PX, rec->PY);
    rect.transform().SetLocalScale(rec->localScale());
}

void CtlCustomize::SaveCustom(const std::vector<UICtlCustomizeItemBase*>& items) {
    const bool store = engine::SettingsStore::HasCurrent();
    // A group needs an open store, so it is created only when there is one; without it the records
    // still change in memory.
    std::optional<engine::SettingsStore::Group> group;
    if (store) group.emplace(engine::SettingsStore::Current());
    for (UICtlCustomizeItemBase* item : items) {
        if (!item) continue;
        CtlCustomizeDataRecord* rec = GetCustomRecord(item->id);
        engine::RectTransform* rect = item->rectTransform;
        if (!rec || !rect) continue;
        rec->PX = rect->anchoredPosition.x;
        rec->PY = rect->anchoredPosition.y;
        // The scale is uniform, so x stands for both axes: a handle at (1.2, 1.2, 1) is kept as
        // 1.2.
        rec->Scale = rect->transform().GetLocalScale().x;
        if (store) Store(*rec);
    }
    if (group) group->Commit();
    // Raised last, when the records and the group are complete, because listeners lay themselves
    // out from the new values. It is raised without a store too.
    OnCustomConfigSaved.Invoke();
}
