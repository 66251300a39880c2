// The pictures that all pages share, by their ids in the board's image package (board/artwork/).
#pragma once

#include "gui/image/image_source.h"

namespace ovani::art {

inline constexpr auto kBackdrop = ImageSource::FromPackage(16384);      // 1024x768, opaque
inline constexpr auto kMakerLogo = ImageSource::FromPackage(2593);      // 89x35
inline constexpr auto kAdvancedTitle = ImageSource::FromPackage(4111);  // 360x19
inline constexpr auto kDivider = ImageSource::FromPackage(768);         // 3x24
inline constexpr auto kHelpIcon = ImageSource::FromPackage(4100);       // 26x26
inline constexpr auto kFaqPicture = ImageSource::FromPackage(4108);     // 81x81
inline constexpr auto kSelectedTab = ImageSource::FromPackage(4109);
inline constexpr auto kHoveredTab = ImageSource::FromPackage(4110);

// 18x18
inline constexpr auto kLanguageIcon = ImageSource::FromPackage(4101);
inline constexpr auto kFavouritesIcon = ImageSource::FromPackage(4102);
inline constexpr auto kFanIcon = ImageSource::FromPackage(4103);
inline constexpr auto kSearchIcon = ImageSource::FromPackage(4104);
inline constexpr auto kLedIcon = ImageSource::FromPackage(4105);
inline constexpr auto kMonitorIcon = ImageSource::FromPackage(4106);
inline constexpr auto kClockIcon = ImageSource::FromPackage(4107);

inline constexpr auto kRowArrow = ImageSource::FromPackage(4096);   // 15x25
inline constexpr auto kBackArrow = ImageSource::FromPackage(4097);  // 27x25
inline constexpr auto kDropArrow = ImageSource::FromPackage(4098);  // 20x20
inline constexpr auto kActiveDropArrow = ImageSource::FromPackage(4099);

// 126x32
inline constexpr auto kSwitchOn = ImageSource::FromPackage(4112);
inline constexpr auto kSwitchOff = ImageSource::FromPackage(4113);
inline constexpr auto kActiveSwitchOn = ImageSource::FromPackage(4114);
inline constexpr auto kActiveSwitchOff = ImageSource::FromPackage(4115);
inline constexpr auto kDisabledSwitchOn = ImageSource::FromPackage(4116);
inline constexpr auto kDisabledSwitchOff = ImageSource::FromPackage(4117);

// 120x26
inline constexpr auto kSmallButton = ImageSource::FromPackage(4124);
inline constexpr auto kActiveSmallButton = ImageSource::FromPackage(4125);

// 80x20
inline constexpr auto kStepUp = ImageSource::FromPackage(4120);
inline constexpr auto kActiveStepUp = ImageSource::FromPackage(4121);
inline constexpr auto kStepDown = ImageSource::FromPackage(4122);
inline constexpr auto kActiveStepDown = ImageSource::FromPackage(4123);

// The tree of the favourites page, 16x16, and the mark that removes a favourite, 10x10
inline constexpr auto kTreeCollapsed = ImageSource::FromPackage(4130);
inline constexpr auto kTreeExpanded = ImageSource::FromPackage(4131);
inline constexpr auto kActiveTreeCollapsed = ImageSource::FromPackage(4132);
inline constexpr auto kActiveTreeExpanded = ImageSource::FromPackage(4133);
inline constexpr auto kRemoveMark = ImageSource::FromPackage(4134);
inline constexpr auto kActiveRemoveMark = ImageSource::FromPackage(4135);

// 160x200: the tiles of the Start page, and as they look when they have the focus or the pointer
inline constexpr auto kSetupTile = ImageSource::FromPackage(4136);
inline constexpr auto kActiveSetupTile = ImageSource::FromPackage(4137);
inline constexpr auto kExitTile = ImageSource::FromPackage(4138);
inline constexpr auto kActiveExitTile = ImageSource::FromPackage(4139);
inline constexpr auto kShellTile = ImageSource::FromPackage(4140);
inline constexpr auto kActiveShellTile = ImageSource::FromPackage(4141);
inline constexpr auto kBootOrderTile = ImageSource::FromPackage(4142);
inline constexpr auto kActiveBootOrderTile = ImageSource::FromPackage(4143);
inline constexpr auto kBbsTile = ImageSource::FromPackage(4144);
inline constexpr auto kActiveBbsTile = ImageSource::FromPackage(4145);

// 24x24: what kind of device a boot option starts from
inline constexpr auto kFloppyOption = ImageSource::FromPackage(4146);
inline constexpr auto kDriveOption = ImageSource::FromPackage(4147);
inline constexpr auto kDiscOption = ImageSource::FromPackage(4148);
inline constexpr auto kUsbOption = ImageSource::FromPackage(4149);

}  // namespace ovani::art
