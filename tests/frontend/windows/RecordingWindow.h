#pragma once

#include <string>
#include <vector>

#include "frontend/windows/UIBaseWindow.h"

namespace windowstest {

// A window that writes each framework hook it receives as "<type>:<hook>" into one shared log,
// then does what the base does.
class RecordingWindow : public UIBaseWindow {
public:
    static std::vector<std::string>& Log();

    void OnWindowEnable() override;
    void OnWindwoDisable() override;
    void OnWindowEnter() override;
    void OnWindowExit() override;

private:
    void Note(const char* hook);
};

}  // namespace windowstest
