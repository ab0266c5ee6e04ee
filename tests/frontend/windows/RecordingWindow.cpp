/*
 * Keeps the hook log in one static list, in call order, which lasts from test to test until
 * someone clears it.
 */
#include "RecordingWindow.h"

#include "engine/core/ComponentRegistry.h"

namespace windowstest {

REGISTER_COMPONENT(RecordingWindow);

std::vector<std::string>& RecordingWindow::Log() {
    static std::vector<std::string> log;
    return log;
}

void RecordingWindow::Note(const char* hook) {
    Log().push_back(std::string(UITypeName(selfUIType)) + ":" + hook);
}

// Noted before the base runs, so hooks the base may trigger come later in the log.
void RecordingWindow::OnWindowEnable() {
    Note("Enable");
    UIBaseWindow::OnWindowEnable();
}

void RecordingWindow::OnWindwoDisable() {
    Note("Disable");
    UIBaseWindow::OnWindwoDisable();
}

void RecordingWindow::OnWindowEnter() {
    Note("Enter");
}
void RecordingWindow::OnWindowExit() {
    Note("Exit");
}

}  // namespace windowstest
