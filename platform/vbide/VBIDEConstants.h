/*
 * Plain enums on a fixed int32_t base: they convert implicitly to the integers the host uses, and
 * their names land directly in vbide, so the prefixes keep them apart. Window.h takes its window
 * type and state from here.
 */
#pragma once
// The host object model's enumerations, with the host's own numbers.
#include <cstdint>

namespace vbide {

enum vbext_ComponentType : int32_t {
    vbext_ct_StdModule = 1,
    vbext_ct_ClassModule = 2,
    vbext_ct_MSForm = 3,
    vbext_ct_ResFile = 4,
    vbext_ct_VBForm = 5,
    vbext_ct_VBMDIForm = 6,
    vbext_ct_PropPage = 7,
    vbext_ct_UserControl = 8,
    vbext_ct_DocObject = 9,
    vbext_ct_RelatedDocument = 10,
    vbext_ct_ActiveXDesigner = 11,
    // Jumps from 11 to 100, so a component type cannot serve as a dense table index; 0 is no
    // component type either.
    vbext_ct_Document = 100,
};

// A property's Let, Set and Get procedures share one name, so only the kind tells them apart.
enum vbext_ProcKind : int32_t {
    vbext_pk_Proc = 0,
    vbext_pk_Let = 1,
    vbext_pk_Set = 2,
    vbext_pk_Get = 3,
};

enum ext_ConnectMode : int32_t {
    ext_cm_AfterStartup = 0,
    ext_cm_Startup = 1,
    ext_cm_External = 2,
    ext_cm_CommandLine = 3,
};

enum ext_DisconnectMode : int32_t {
    ext_dm_HostShutdown = 0,
    ext_dm_UserClosed = 1,
};

enum vbext_WindowState : int32_t {
    vbext_ws_Normal = 0,
    vbext_ws_Minimize = 1,
    vbext_ws_Maximize = 2,
};

enum vbext_WindowType : int32_t {
    vbext_wt_CodeWindow = 0,
    vbext_wt_Designer = 1,
    vbext_wt_Browser = 2,
    vbext_wt_Watch = 3,
    vbext_wt_Locals = 4,
    vbext_wt_Immediate = 5,
    vbext_wt_ProjectWindow = 6,
    vbext_wt_PropertyWindow = 7,
    vbext_wt_Find = 8,
    vbext_wt_FindReplace = 9,
    vbext_wt_Toolbox = 10,
    vbext_wt_LinkedWindowFrame = 11,
    vbext_wt_MainWindow = 12,
    // 13 and 14 have no name here.
    vbext_wt_ToolWindow = 15,
};

// Command-bar control types: the add-in appends plain buttons.
enum MsoControlType : int32_t {
    msoControlCustom = 0,
    msoControlButton = 1,
    msoControlPopup = 10,
};

}  // namespace vbide
