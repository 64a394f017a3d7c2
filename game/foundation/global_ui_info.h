/*
 * Gathers the texts that select a screen, in three groups by folder: main menus, popups and mini
 * tasks. CanvasManager appends the text to its data path to find the template and also uses it as
 * the cache key, so a change here must go together with the template's path.
 */
#pragma once
// The identifiers of the screens. A screen's template is CanvasManager's data path + identifier
// ("Prefabs/UI/" + "Popup/WinPopup").

struct GlobalUIInfo {
    // The closing slash is needed, since Push joins path and identifier without adding a
    // separator.
    static constexpr const char* UIDefaultPath = "Prefabs/UI/";

    // The folder does not decide the layer; that comes from the _UILayer of the template's screen
    // component.
    static constexpr const char* HomeMenu = "MainUI/HomeMenu";
    static constexpr const char* GamePlayMenu = "MainUI/GamePlayMenu";
    static constexpr const char* SplMenu = "MainUI/SplMenu";
    static constexpr const char* WatingRoomMenu = "MainUI/WatingRoomMenu";
    static constexpr const char* BattleMenu = "MainUI/BattleMenu";
    static constexpr const char* RunModeMenu = "MainUI/RunModeMenu";
    // Holds the same text as HomeMenu, so both constants open the same template, share one cache
    // list and match the same open screen in CanvasManager::Pop.
    static constexpr const char* SelectModePopup = "MainUI/HomeMenu";
    static constexpr const char* TutorialPlayMenu = "MainUI/TutorialPlayMenu";

    static constexpr const char* LosePopup = "Popup/LosePopup";
    static constexpr const char* WinPopup = "Popup/WinPopup";
    static constexpr const char* NotEnoughCoinPopup = "Popup/NotEnoughCoinPopup";
    static constexpr const char* DailyRewardPopup = "Popup/DailyRewardPopup";
    static constexpr const char* SpinPopup = "Popup/SpinPopup";
    static constexpr const char* SkinPopup = "Popup/SkinPopup";
    static constexpr const char* FistProfilePopup = "Popup/FistProfilePopup";
    static constexpr const char* NewSkinPopup = "Popup/NewSkinPopup";
    // The text counts, not the constant's name: this one loads ShopBoosterPopup, and log messages
    // show that name too.
    static constexpr const char* SkillPopup = "Popup/ShopBoosterPopup";
    static constexpr const char* FirstEditProfilePopup = "Popup/FirstEditProfilePopup";
    static constexpr const char* MoreTimePopup = "Popup/MoreTimePopup";
    static constexpr const char* SettingPopup = "Popup/SettingPopup";
    static constexpr const char* OpenSettingPopup = "Popup/OpenSettingPopup";
    static constexpr const char* RevivePopup = "Popup/RevivePopup";

    // Names in this group end in Popup only in part, so copy the text exactly; an identifier
    // without a template makes Push log an error and return null.
    static constexpr const char* BeverageTaskPopup = "MiniTask/BeverageTaskPopup";
    static constexpr const char* RebootWifiPopup = "MiniTask/RebootWifiPopup";
    static constexpr const char* UploadFilePopup = "MiniTask/UploadFilePopup";
    static constexpr const char* ConveyorBeltTaskPopup = "MiniTask/ConveyorBeltTaskPopup";
    static constexpr const char* EmptyGarbageTaskPopup = "MiniTask/EmptyGarbageTaskPopup";
    static constexpr const char* WashingMachinePopup = "MiniTask/WashingMachinePopup";
    static constexpr const char* ChangeTemperaturePopup = "MiniTask/ChangeTemperaturePopup";
    static constexpr const char* MonitorTreePopup = "MiniTask/MonitorTreePopup";
    static constexpr const char* ReplaceWaterJug = "MiniTask/ReplaceWaterJug";
    static constexpr const char* CameraTaskPopup = "MiniTask/CameraTaskPopup";
    static constexpr const char* WiringTask = "MiniTask/WiringTask";
    static constexpr const char* MemoButtonPopup = "MiniTask/MemoButtonPopup";
    static constexpr const char* MemoButtonPopup2 = "MiniTask/MemoButtonPopup2";
    static constexpr const char* PianoMemory = "MiniTask/PianoMemory";
    static constexpr const char* CameraTivi = "MiniTask/CameraTivi";
    static constexpr const char* CharcoalDisc = "MiniTask/CharcoalDisc";
    static constexpr const char* FindBear = "MiniTask/FindBear";
    static constexpr const char* PutBox = "MiniTask/PutBox";
    static constexpr const char* CloseBox = "MiniTask/CloseBox";
};
