#pragma once
// The add-in's settings: the live search condition (also offered as ICondInfo), the options,
// the search and replace histories, and their persistence in the per-user settings store
// (application "Trovex插件", section "Settings"): Load once at start-up, Save once at
// shut-down, with events that let other objects keep their own keys in the same section.
#include "core/settings/SettingEnums.h"
#include "core/support/CondInfoFields.h"
#include "core/support/Enums.h"
#include "core/support/ObjStat.h"
#include "vbrt/Event.h"

#include <QString>

#include <cstdint>
#include <memory>

class PositionInfo;
class StringCollection;

class GlobalSetting : public CondInfoFields {
    ObjStatEntry mobjStat{"GlobalSetting"};

public:
    // The store's application name and section.
    static const QString AppName;      // "Trovex插件"
    static const QString SectionName;  // "Settings"

    // Makes the two histories. The options keep their zero values until Load.
    GlobalSetting();
    ~GlobalSetting() override;
    GlobalSetting(const GlobalSetting&) = delete;
    GlobalSetting& operator=(const GlobalSetting&) = delete;

    // Fields, read and written directly (the search condition's are held by CondInfoFields
    // and made public here).
    int16_t mintRelativeLineCount = 0;
    std::shared_ptr<StringCollection> mcolSearchHistory;
    std::shared_ptr<StringCollection> mcolReplaceHistory;
    using CondInfoFields::mstrSearchStr;
    QString mstrReplaceStr;
    using CondInfoFields::mblnMatchCase;
    using CondInfoFields::mblnRegSingleLine;
    using CondInfoFields::mblnWholeWord;
    using CondInfoFields::menumArea;
    using CondInfoFields::menumIgnoreComment;
    using CondInfoFields::menumMode;
    int32_t menumAutoHideSearchDlg = 0;  // 0 when a task begins, 1 when it ends, 2 never
    int32_t menumDefaultSearchTo = 0;    // 0 new tab, 1 current tab, 2 as last time
    int32_t menumSearchTo = 0;           // 0 new tab, 1 current tab
    bool mblnMaximizeWhenLocate = false;

    // Always 12.
    int16_t DefaultRelativeLineCount() const;
    // Deletes the section, writes the options and histories, raises SaveSetting; every error
    // is ignored. Other processes see the store before all of it or after.
    void Save();
    // Resets the condition, reads the options and histories, raises LoadSetting. A stored
    // value that does not convert ends it at that step with the conversion error.
    void Load();
    // Whether a Load has run to its end on this object (a shut-down after a start-up that
    // ended before it can leave the store alone).
    bool Loaded() const { return mblnLoaded; }
    // The built-in style sheet.
    QString DefaultXSL() const;
    QString XSL() const { return mstrXSL; }
    // Stores the text and raises PropertyChange("XSL") when it differs from the stored one.
    void SetXSL(const QString& value);

    // Events, in declaration order.
    vb::Event<QString /*appname*/, QString /*section*/> SaveSetting;
    vb::Event<QString /*appname*/, QString /*section*/> LoadSetting;
    vb::Event<QString /*PropName*/> PropertyChange;

    // The live condition (the search text, area, mode and flags are answered by
    // CondInfoFields from the fields above).
    QString ReplaceStr() override;
    // The area's range, taken from the host's active code pane at every read; the same object
    // every time.
    std::shared_ptr<PositionInfo> PosInfo() override;

private:
    void SaveSteps();

    QString mstrXSL;
    std::shared_ptr<PositionInfo> mobjPosInfo;
    bool mblnLoaded = false;
};
