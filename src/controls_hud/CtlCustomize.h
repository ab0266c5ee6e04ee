#pragma once

#include <functional>
#include <string>
#include <vector>

#include "controls_hud/CtlCustomizeDataRecord.h"
#include "engine/core/Component.h"
#include "engine/core/InstanceSlot.h"
#include "engine/ui/UiEvent.h"

namespace engine {
class RectTransform;
}

class UICtlCustomizeItemBase;

// The control layout of the whole run (made at start-up, it survives scene changes). It reads the
// records (`layoutFile`, one per control's layout id, with the factory layout) when it wakes and
// then loads them from the profile: the stored layout when one was ever written
// ("HasCustomButtonSize"), else the defaults, which it writes to the profile at once. The records
// then mirror the profile; SaveCustom writes the editor's handles into both and raises
// OnCustomConfigSaved, on which the editor handles and the real controls lay themselves out again.
// A broken layout file stops the program (engine::ContentError).
class CtlCustomize : public engine::Component {
public:
    static constexpr const char* kPX = "PX";
    static constexpr const char* kPY = "PY";
    static constexpr const char* kPZ = "PZ";
    static constexpr const char* kScale = "Scale";

    static inline engine::InstanceSlot<CtlCustomize> Instance;

    std::string layoutFile = "content/controllayout.json";
    std::vector<CtlCustomizeDataRecord> CtlCustomizeDataList;
    engine::UiEvent<> OnCustomConfigSaved;

    // Fields: layoutFile.
    void Configure(engine::ConfigReader& r) override;
    void Awake() override;
    void OnDestroy() override;

    // Null when no record has that id.
    CtlCustomizeDataRecord* GetCustomRecord(int id);
    // The rectangle takes the record's (PX, PY) and (Scale, Scale, 1); nothing without a record.
    void SetSizeAndPosition(int id, engine::RectTransform& rect);
    // Stores each handle's anchored position and scale x (PZ unchanged), then raises
    // OnCustomConfigSaved. Handles without a record are skipped.
    void SaveCustom(const std::vector<UICtlCustomizeItemBase*>& items);

    // The records of a layout file, defaults only; throws engine::ContentError naming the file.
    static std::vector<CtlCustomizeDataRecord> ReadRecords(const std::string& file);

private:
    void Load();
    static void Store(const CtlCustomizeDataRecord& record);
};
