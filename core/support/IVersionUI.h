#pragma once
// An object whose texts follow the UI language: Update sets every caption, menu item, tool
// tip and title it shows to the current language. Called through LanguageManager::UpdateUI.

class IVersionUI {
public:
    virtual ~IVersionUI() = default;
    virtual void Update() = 0;
};
