#pragma once

#include <filesystem>

namespace engine {

// How the in-process games service behaves. "--games-service ok|unsupported|fail" sets `mode`,
// "--cloud-dir DIR" the cloud folder; tests shorten the delays.
struct GamesServicesSettings {
    enum class Mode {
        Ok,           // sign-in succeeds (with a network)
        Unsupported,  // this device has no games service
        Fail,         // the service is there but every sign-in is refused
    };
    Mode mode = Mode::Ok;
    // The service's side: the account, its saved games and the posted scores. Every data folder
    // given the same cloud folder is one more device of the same account. Empty: no cloud folder,
    // every call that needs it fails.
    std::filesystem::path cloudDir;
    // Seconds of real time from a call to its answer.
    double signInSeconds = 1.2;
    double answerSeconds = 0.4;
};

}  // namespace engine
