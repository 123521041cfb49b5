#pragma once

// Names the installer pane reads from its package: the string table and its keys, the rule's
// property list and its keys, and the tool argument and version key it uses.
namespace Quarel {

inline constexpr char PVKLocalizedStringsTableName[] = "InstallerStrings";
inline constexpr char PVKMsgKeyPanelTitle[] = "PaneTitle";
inline constexpr char PVKMsgKeyLookingForApp[] = "CheckingForApp";
inline constexpr char PVKMsgKeySuccess[] = "CheckingForAppSuccess";
inline constexpr char PVKMsgKeyFoundAppPath[] = "TargetAppPath";
inline constexpr char PVKMsgKeyFailure[] = "CheckingForAppFail";
inline constexpr char PVKMsgMoreThanOneAppFound[] = "MoreThanOneApp";
inline constexpr char PVKInstallScriptResourceName[] = "InstallScript";
inline constexpr char PVKInstallScriptResourceType[] = "plist";
inline constexpr char PVK_IS_ApplicationRule[] = "Application Rule";
inline constexpr char PVK_IS_AppBundleNameRegex[] = "Application Bundle Name Regex";
inline constexpr char PVK_IS_AppBundleInfoPlistPredicate[] = "Info.plist Predicate";
inline constexpr char PVK_IS_TargetAppPathEchoShellScriptName[] = "Target Path Shell Script Name";
inline constexpr char PVK_IS_VPDEntryRegex[] = "VPD Entry Regex";
inline constexpr char PVK_SystemProfilerApplicationsDataType[] = "SPApplicationsDataType";
inline constexpr char PVKInfoPlist_CFBundleShortVersionString[] = "CFBundleShortVersionString";
inline constexpr char PVKInfoPlist_CFBundleVersion[] = "CFBundleVersion";

} // namespace Quarel
