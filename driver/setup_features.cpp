#include "driver/setup_features.h"

#include "engine/browser/hosts.h"
#include "post/controls/marked_control_actions.h"
#include "setupui/advanced/frame.h"
#include "setupui/capture/screen_capture.h"
#include "setupui/dialogs/dialogs.h"
#include "setupui/easy/easy_mode.h"
#include "setupui/exit/exit_actions.h"
#include "setupui/fans/fan_page.h"
#include "setupui/favourites/favourite_list.h"
#include "setupui/favourites/favourites_page.h"
#include "setupui/keyboard/keyboard_bridge.h"
#include "setupui/monitor/hardware_monitor.h"
#include "setupui/questions/marked_control_actions.h"
#include "setupui/search/search_page.h"
#include "setupui/session/features.h"
#include "setupui/session/hosts.h"
#include "setupui/start/start_pages.h"
#include "update/flash/flash_utility.h"
#include "update/internet/internet_update_page.h"

namespace ovani {
namespace {

// Within each phase of a session, features run in this order.
constexpr void (*kFeatures[])(SetupFeatures&) = {
    BindAdvancedMode,  BindDialogs,    BindExitActions,    BindFlashUtility,     BindHardwareMonitor,
    BindEasyMode,      BindFanPage,    BindSearch,         BindFavouriteList,    BindFavouritesPage,
    BindScreenCapture, BindStartPages, BindInternetUpdate, BindOnScreenKeyboard,
};

}  // namespace

void BindGraphicalSetup() {
    Hosts().setup = &GraphicalSetupHost();
    SpecialActions().runExitAction = RunExitAction;
    for (const auto bind : kFeatures) bind(Features());
}

}  // namespace ovani
