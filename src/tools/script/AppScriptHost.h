#pragma once

#include <string>

#include "tools/script/ScriptHost.h"

class RunContext;

// The script driver's host in the program: the run's application, started as the game starts
// (GameMode::Start) and started again on a restart (RunContext::Restart).
class AppScriptHost : public ScriptHost {
public:
    explicit AppScriptHost(RunContext& run);

    // Opens the start-up scene with the run-wide services.
    void Start();

    engine::World& world() override;
    bool RunFrame() override;
    std::string Restart() override;
    // Needs a window: a headless run has no picture.
    std::string Screenshot(const std::string& file) override;

private:
    RunContext& run_;
};
