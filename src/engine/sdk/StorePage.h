#pragma once

#include <string>
#include <vector>

namespace engine {

// Opens the app store's page of a package. In a window the desktop opens the address
// (SDL_OpenURL); a headless run, a fixed-step window run (tests) or a run without an application
// only logs it. Every address asked for is kept for tests.
class StorePage {
public:
    // The store's details page with the package id as its `id` query value.
    static std::string DetailsAddress(const std::string& packageId);
    static void Open(const std::string& packageId);
    static const std::vector<std::string>& Opened();
    static void ClearOpened();
};

}  // namespace engine
