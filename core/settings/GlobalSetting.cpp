/*
 * Carries the options and histories between the fields and one section of the per-user store, and
 * supplies the replace text and range of the live condition. Load overwrites the fields and then
 * lets listeners read their own keys; Save deletes the section, writes the fields back and then
 * lets listeners add theirs. The two must agree on key names, and a Save without a completed Load
 * before it would store the constructor's zero values over the user's options.
 */
#include "core/settings/GlobalSetting.h"

#include "core/addin/Globals.h"
#include "core/search/PositionInfo.h"
#include "core/settings/SettingEnums.h"
#include "core/settings/StringCollection.h"
#include "core/support/ErrorManager.h"
#include "vbrt/Conversions.h"
#include "vbrt/Error.h"
#include "vbrt/Settings.h"

// Part of the address of every stored value: with another text here or in SectionName, Load no
// longer finds what was saved before and falls back to the defaults.
const QString GlobalSetting::AppName = QStringLiteral("Trovex插件");
const QString GlobalSetting::SectionName = QStringLiteral("Settings");

namespace {

const QString CrLf = QStringLiteral("\r\n");
constexpr int32_t HistoryLimit = 50;

QString Read(const QString& key, const QString& defaultValue)
{
    return vb::GetSetting(GlobalSetting::AppName, GlobalSetting::SectionName, key, defaultValue);
}

void Write(const QString& key, const QString& value)
{
    vb::SaveSetting(GlobalSetting::AppName, GlobalSetting::SectionName, key, value);
}

}  // namespace

GlobalSetting::GlobalSetting()
{
    ShowingErrors([this] {
        mcolSearchHistory = std::make_shared<StringCollection>();
        mcolReplaceHistory = std::make_shared<StringCollection>();
    });
}

GlobalSetting::~GlobalSetting() = default;

int16_t GlobalSetting::DefaultRelativeLineCount() const
{
    return 12;
}

void GlobalSetting::Load()
{
    // 1. The condition starts afresh at every start.
    menumArea = gsCurProject;
    menumMode = gsCommon;
    menumIgnoreComment = gsExcludeComment;
    mblnWholeWord = false;
    mblnMatchCase = false;
    mblnRegSingleLine = false;
    mstrSearchStr = QString();
    mstrReplaceStr = QString();

    // 2, 3. The histories.
    QString value = Read(QStringLiteral("SearchItem"), QString());
    // Emptied first, so that entries from before this Load do not stay beside the stored ones.
    vb::Obj(mcolSearchHistory).RemoveAll();
    mcolSearchHistory->AddSplit(value, CrLf);
    value = Read(QStringLiteral("ReplaceItem"), QString());
    vb::Obj(mcolReplaceHistory).RemoveAll();
    mcolReplaceHistory->AddSplit(value, CrLf);

    // 4.
    mintRelativeLineCount = vb::CInt(Read(QStringLiteral("RelativeLineCount"), vb::CStr(DefaultRelativeLineCount())));

    // 5. The style sheet as stored, then the built-in one in place of an empty text.
    mstrXSL = Read(QStringLiteral("XSL"), DefaultXSL());
    // A missing key has already given the default above; this catches a key stored with an empty
    // text. Only this path raises PropertyChange, since the read fills the field directly.
    if (mstrXSL.isEmpty())
        SetXSL(DefaultXSL());

    // 6 to 9.
    menumAutoHideSearchDlg = vb::CLng(Read(QStringLiteral("AutoHideSearchDlg"), QString::number(ahNever)));
    menumDefaultSearchTo = vb::CLng(Read(QStringLiteral("DefaultSearchTo"), QString::number(stCurrentTab)));
    mblnMaximizeWhenLocate = vb::CBool(Read(QStringLiteral("MaximizeWhenLocate"), vb::CStr(true)));
    // The stored SearchTo counts only when the default is 2 (as last time). With DefaultSearchTo 0
    // the field becomes 0, even if SearchTo was saved as 1.
    if (menumDefaultSearchTo == stLastChoice)
        menumSearchTo = vb::CLng(Read(QStringLiteral("SearchTo"), QString::number(stCurrentTab)));
    else
        menumSearchTo = menumDefaultSearchTo;

    // 10.
    LoadSetting.Raise(AppName, SectionName);
    // Reached only when no step above raised. A failed first Load leaves it false, while a failed
    // later one keeps the earlier true.
    mblnLoaded = true;
}

void GlobalSetting::Save()
{
    // Another host reading the store meanwhile sees the old settings or the new ones, never
    // the section deleted and half written again.
    vb::SettingsTogether([this] { SaveSteps(); });
    // The errors were ignored; none is left behind for the caller.
    vb::Err().Clear();
}

void GlobalSetting::SaveSteps()
{
    // Separate steps, so that a failing one, such as deleting a section that does not exist yet,
    // does not keep the others from running. The deletion must stay first and the event last, or
    // keys written by the handlers would be deleted again.
    vb::IgnoreErrors({
        [] { vb::DeleteSetting(AppName, SectionName); },
        [this] { Write(QStringLiteral("SearchItem"), vb::Obj(mcolSearchHistory).Join(CrLf, HistoryLimit)); },
        [this] { Write(QStringLiteral("ReplaceItem"), vb::Obj(mcolReplaceHistory).Join(CrLf, HistoryLimit)); },
        [this] { Write(QStringLiteral("RelativeLineCount"), vb::CStr(mintRelativeLineCount)); },
        [this] { Write(QStringLiteral("XSL"), mstrXSL); },
        [this] { Write(QStringLiteral("AutoHideSearchDlg"), vb::CStr(menumAutoHideSearchDlg)); },
        [this] { Write(QStringLiteral("DefaultSearchTo"), vb::CStr(menumDefaultSearchTo)); },
        [this] { Write(QStringLiteral("SearchTo"), vb::CStr(menumSearchTo)); },
        [this] { Write(QStringLiteral("MaximizeWhenLocate"), vb::CStr(mblnMaximizeWhenLocate)); },
        [this] { SaveSetting.Raise(AppName, SectionName); },
    });
}

QString GlobalSetting::DefaultXSL() const
{
    static const char* const lines[] = {
        "<?xml version='1.0' encoding='gb2312'?>",
        "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>",
        "    <xsl:output omit-xml-declaration='yes' />",
        "    <xsl:template match='MatchItem'>",
        "        <xsl:value-of select='@ProjectName' />",
        "        <xsl:text>\\</xsl:text>",
        "        <xsl:value-of select='@ComponentName' />",
        "        <xsl:text>\\</xsl:text>",
        "        <xsl:value-of select='@ProcType' />",
        "        <xsl:text>\\</xsl:text>",
        "        <xsl:value-of select='@ProcName' />",
        "        <xsl:text>[</xsl:text>",
        "        <xsl:value-of select='@Y1' />",
        "        <xsl:text>,</xsl:text>",
        "        <xsl:value-of select='@X1' />",
        "        <xsl:text>]</xsl:text>",
        "        <xsl:value-of disable-output-escaping='yes' select='@Line' />",
        "    </xsl:template>",
        "</xsl:stylesheet>",
    };
    QString text;
    for (const char* line : lines) {
        text += QString::fromLatin1(line);
        text += CrLf;
    }
    return text;
}

void GlobalSetting::SetXSL(const QString& value)
{
    if (value == mstrXSL)
        return;
    // Stored before the event, so that a handler reading XSL() gets the new text.
    mstrXSL = value;
    PropertyChange.Raise(QStringLiteral("XSL"));
}

QString GlobalSetting::ReplaceStr()
{
    return mstrReplaceStr;
}

std::shared_ptr<PositionInfo> GlobalSetting::PosInfo()
{
    if (!mobjPosInfo)
        mobjPosInfo = std::make_shared<PositionInfo>();
    // Overwrites the one shared object, so a range that a caller still holds from an earlier call
    // changes too; a caller needing a fixed range must copy it.
    mobjPosInfo->GetSelInfo(menumArea);
    return mobjPosInfo;
}
