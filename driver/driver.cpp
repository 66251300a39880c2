#include "driver/driver.h"

#include "build_settings.h"
#include "driver/hook_table.h"
#include "driver/setup_features.h"
#include "engine/boot_order/load_options.h"
#include "engine/core/startup.h"
#include "engine/post_state.h"
#include "post/boxes/boxes.h"

namespace ovani {
namespace {

// Not constant: the graphical setup exchanges some operations while it runs.
PostServicesProtocol postServices{
    .PostMessageBox = PostMessageBoxText,
    .PostStateGet = CurrentPostState,
    .PostInfoBox = PostInfoBoxText,
    .PostMenu = PostMenuText,
    .PostMessageBoxEx = PostMessageBoxKeys,
    .PostProgressBox = PostProgressBoxText,
    .PostEditBox = PostEditBoxText,
};

BootLogoInvalidateProtocol bootLogo{};

}  // namespace

Status StartDriver(efi::Handle image) {
    SetHookTable(HookTable());
    BindGraphicalSetup();
    FilterHiddenOptions() = settings::kFilterHiddenOptions;
    return SetupEngineEntry(image, {.services = postServices, .bootLogo = bootLogo});
}

}  // namespace ovani
