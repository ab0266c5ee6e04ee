/*
 * Builds the store address for a package id, records it and either opens it on the desktop or logs
 * it. The record is shared by the whole process and grows until ClearOpened.
 */
#include "engine/sdk/StorePage.h"

#include <SDL.h>

#include <cctype>

#include "engine/app/Application.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
std::vector<std::string> g_opened;
}

std::string StorePage::DetailsAddress(const std::string& packageId) {
    std::string query;
    // Reading bytes as unsigned keeps both kHex indexes within 0 to 15 for non-ASCII text too. A
    // space (0x20) becomes "%20".
    for (unsigned char c : packageId) {
        const bool plain = std::isalnum(c) || c == '.' || c == '_' || c == '-';
        if (plain) {
            query += static_cast<char>(c);
        } else {
            static constexpr char kHex[] = "0123456789ABCDEF";
            query += '%';
            query += kHex[c >> 4];
            query += kHex[c & 15];
        }
    }
    return "https://play.google.com/store/apps/details?id=" + query;
}

void StorePage::Open(const std::string& packageId) {
    const std::string address = DetailsAddress(packageId);
    // Recorded before the mode is checked, so runs that open nothing still list the address.
    g_opened.push_back(address);
    Application* app = Application::Current();
    if (!app || app->headless() || app->options().fixedStep) {
        Log::Info("store page: {}", address);
        return;
    }
    if (SDL_OpenURL(address.c_str()) != 0)
        Log::Warn("store page {} did not open: {}", address, SDL_GetError());
}

const std::vector<std::string>& StorePage::Opened() {
    return g_opened;
}

void StorePage::ClearOpened() {
    g_opened.clear();
}

}  // namespace engine
