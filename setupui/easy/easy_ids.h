// The rows of the easy mode that its two files look up.
#pragma once

#include "setupui/tree/item_node.h"

namespace ovani::easy {

enum : NodeId {
    kLogo = 1,
    kInformation,
    kModelLine,
    kProcessorLine,
    kSpeedLine,
    kMemoryLine,
    kTemperatureGroup,
    kTemperatureGraph,
    kTemperatureText,
    kVoltageGroup,
    kCoreVoltage,
    kBoardTemperature,
    kDram,
    kFirstDimm,
    kSata = kFirstDimm + 4,
    kSataList,
    kFirstStorageLine,
    kMemoryProfile = kFirstStorageLine + 7,
    kProfileDropDown,
    kProfileText,
    kFans,
    kFanRows,
    kFirstFanRow,
    kFanChart = kFirstFanRow + 3,
    kRightColumn,
    kTuning,
    kPresetPicture,
    kPresetScene,
    kPresetName,
    kBootPanel,
    kBootGrid,
    kBottomBar,
};

}  // namespace ovani::easy
