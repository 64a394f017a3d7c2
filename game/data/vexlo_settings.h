#pragma once
// Build settings: build and service identifiers. They are configuration, authored in
// content/config/VexloSettings.json, never written in code.
#include <array>
#include <string>

struct VexloSettings {
    std::string buildVersion;  // shown on the loading curtain
    std::string afDevKey;      // attribution service: developer key
    std::string afAppID;       // attribution service: application id
    std::string adAppKey;      // ad mediation: application key
    // App-open ad units: 0..2 floor-priced from the highest floor down, 3 without a floor.
    std::array<std::string, 4> appOpenAdUnitIds;
    std::string adsService;        // selects the ads back end
    std::string analyticsService;  // selects the analytics back end
    std::string remoteConfigUrl;   // remote configuration document; empty: bundled defaults only
    std::string analyticsUrl;      // analytics batches are posted here; empty: local event files only
};

inline constexpr const char* kVexloSettingsFile = "config/VexloSettings.json";

// Reads a settings document: members by name, absent ones keep out's values; a member of the
// wrong type fails the whole document (false, error names file and member, out unchanged).
// Unknown members are logged (a misspelt key would otherwise be silently ignored). Never throws.
bool LoadVexloSettings(const std::string& path, VexloSettings& out, std::string& error);

// The settings from the content folder; logs a warning and returns empty settings on failure.
VexloSettings LoadVexloSettings();
