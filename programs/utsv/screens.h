// UTSV's screen strings, windows and fixed texts.
#pragma once

#include <string_view>

namespace desk::programs::utsv {

// The program table's screen strings, in their order (1-8).
inline constexpr std::string_view kHeadingScreen =
    "[M0323KL]MODULE NAME[M0050]BACKUP [M0423]=========================================";
// The count covers the whole string, bracketed codes included: 9 characters of [M0323KL], 11 of
// MODULE NAME and 7 of [M0050] put the word at 28. The blank after BACKUP makes both words seven
// characters long.
inline constexpr int kHeadingWordPosition = 28;  // 1-based: "BACKUP " or "RESTORE"
// Eight lines for seven answers: receivables and invoicing share one field, so kSelectionFields
// goes from row 06 straight to 08.
inline constexpr std::string_view kModuleNamesScreen =
    "[RM0023]GENERAL LEDGER[RM0023]ACCOUNTS PAYABLE[RM0023]ACCOUNTS RECEIVABLE/[RM0023]INVOICING"
    "[RM0023]INVENTORY[RM0023]PAYROLL[RM0023]FIXED ASSETS[RM0023]JOB COST<>";
// The last character is set to ">" to enter the fields, "!" to show them.
inline constexpr std::string_view kSelectionFields =
    "<Y055201010Y065201010Y085201010Y095201010Y105201010Y115201010Y125201010>";
inline constexpr std::string_view kAcceptScreen =
    "[M1423KL]ACCEPT (Y/N):[M0043]('ESC' TO END)[H]<Y003701>";
inline constexpr std::string_view kBackupDriveScreen =
    "[M1623KL]WHICH DRIVE WILL THE FILES BE BACKED UP TO.:[H]<C006801011>";
// The field's column follows the text: 45 characters from column 23 end at 67, and a blank leaves
// 69. The backup question is one character shorter, hence its 68.
inline constexpr std::string_view kRestoreDriveScreen =
    "[M1623KL]WHICH DRIVE WILL THE FILES BE RESTORED FROM.:[H]<C006901011>";
inline constexpr std::string_view kBackingUpScreen = "[M1830KH]BACKING UP FILES - PLEASE WAIT...<>";
inline constexpr std::string_view kRestoringScreen = "[M1830KH]RESTORING FILES - PLEASE WAIT...<>";
// Has the same position, 1830, as both wait texts, so the three must move together. It is shown
// before the outcome is reported, and also when the operator gives up on a wrong disk.
inline constexpr std::string_view kClearWaitLine = "[M1830K]<>";

// The main choice.
inline constexpr std::string_view kClearWorkArea = "[M0101C]<>";
// The letters BR match those that open the two rows below.
inline constexpr std::string_view kOptionsList = "01Y00022032509550102BR<< PROGRAM OPTIONS >";
inline constexpr std::string_view kBackupRow = " B - BACKUP DATA FILES ";
inline constexpr std::string_view kRestoreRow = " R - RESTORE DATA FILES ";
inline constexpr std::string_view kBackupHeading = "[M0301KL]BACKUP DATA FILES<>";
inline constexpr std::string_view kRestoreHeading = "[M0301KL]RESTORE DATA FILES<>";

// The drive question.
inline constexpr std::string_view kDriveLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// The formatting offer.
inline constexpr std::string_view kOfferWindow = "070218082472<>";
inline constexpr std::string_view kOfferNotice =
    "[W07M0202KL]YOU MUST HAVE FORMATTED DISKS TO RUN THIS PROGRAM<>";
inline constexpr std::string_view kOfferQuestion =
    "[W07M0402B]DO YOU NEED TO FORMAT ANY DISKS NOW (Y/N):<Y004501012>";
// Its leading 08 is the number the [W08...] texts carry.
inline constexpr std::string_view kDensityWindow = "080214082472<>";
inline constexpr std::string_view kDensityLines[] = {
    "[W08M0112KL]WHAT DENSITY DISK WILL YOU BE FORMATTING?<>",
    "[W08M0305]'1' = 5 1/4 360KB<>",
    "[W08M0405]'2' = 5 1/4 1.2MB<>",
    "[W08M0505]'3' = 3 1/2 740KB (USE ONLY WITH DOS 3.2)<>",
    "[W08M0605]'4' = 3 1/2 740KB (USE ONLY WITH DOS 3.3 OR HIGHER)<>",
    "[W08M0705]'5' = 3 1/2 1.44MB (USE ONLY WITH DOS 3.3 OR HIGHER)<>",
};
inline constexpr std::string_view kDensitySelection = "[W08M0923]ENTER SELECTION:<C004001013>";
// One digit for each line after the heading in kDensityLines, so a choice is also its line's index
// there.
inline constexpr std::string_view kDensityChoices = "12345";

// The module windows.
inline constexpr std::string_view kModuleWindow = "070218082472<>";
// Escape here ends the backup run's step with false, but a restore only deselects the module.
inline constexpr std::string_view kContinueOrEnd =
    "[W07M0502]PRESS 'ENTER' TO CONTINUE OR 'ESC' TO END<I004401>";
// The key pressed here is not examined; the module is deselected either way.
inline constexpr std::string_view kContinue = "[W07M0502B]PRESS 'ENTER' TO CONTINUE<I002801>";
// The prompt's key field stands just after its text: column 72 lies outside
// the message window.
inline constexpr std::string_view kRetryPrompt = "PRESS 'ESC' TO END.<I002201>";

}  // namespace desk::programs::utsv
