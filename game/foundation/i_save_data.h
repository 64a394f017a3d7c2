#pragma once
// The contract of a record that the save store persists (see save_game_manager.h).
#include <nlohmann/json.hpp>
#include <string>

class ISaveData {
  public:
    virtual ~ISaveData() = default;
    virtual nlohmann::ordered_json GetData() = 0;       // the object to serialise (member order kept)
    virtual void SetData(const std::string& data) = 0;  // empty text: nothing was stored
    virtual void OnAllDataLoaded() = 0;
    virtual void RegisterSaveData() = 0;
    virtual bool GetDataChanged() const = 0;
    virtual void SetDataChanged(bool changed) = 0;
};
