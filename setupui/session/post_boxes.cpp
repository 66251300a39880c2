#include "setupui/session/post_boxes.h"

#include "platform/base/protocols.h"
#include "platform/base/stand_in.h"
#include "setupui/session/features.h"

namespace ovani {
namespace {

struct StoodFor {
    StandIn<decltype(PostServicesProtocol::PostMessageBox)> messageBox;
    StandIn<decltype(PostServicesProtocol::PostProgressInit)> progressInit;
    StandIn<decltype(PostServicesProtocol::PostProgressStep)> progressStep;
    StandIn<decltype(PostServicesProtocol::PostMenu)> menu;
    StandIn<decltype(PostServicesProtocol::PostProgressBox)> progressBox;
};

// Kept for the life of the image, as the boxes that another driver holds may be called at any time.
StoodFor stoodFor;
PostServicesProtocol handedOnTo{};         // the originals of stoodFor, as a table
PostServicesProtocol* services = nullptr;  // where ours stand while a session runs
bool sessionRuns = false;

// The graphical setup draws no POST progress bar.
Status ProgressInitInSetup(uint64_t x, uint64_t y, uint64_t width, uint64_t height, uint64_t steps) {
    return HandOnOutsideSession<&PostServicesProtocol::PostProgressInit>(x, y, width, height, steps)
        .value_or(Status::Success);
}
Status ProgressStepInSetup() {
    return HandOnOutsideSession<&PostServicesProtocol::PostProgressStep>().value_or(Status::Success);
}

// Visits each member that ours stand in for with our entry, which a build may leave out, its record, and the member
// of the table of what ours hand on to.
template <typename Visit>
void ForEachBox(PostServicesProtocol& table, Visit visit) {
    const SetupFeatures& features = Features();
    visit(table.PostMessageBox, features.messageBox, stoodFor.messageBox, handedOnTo.PostMessageBox);
    visit(table.PostProgressInit, ProgressInitInSetup, stoodFor.progressInit, handedOnTo.PostProgressInit);
    visit(table.PostProgressStep, ProgressStepInSetup, stoodFor.progressStep, handedOnTo.PostProgressStep);
    visit(table.PostMenu, features.popupSelect, stoodFor.menu, handedOnTo.PostMenu);
    visit(table.PostProgressBox, features.progressBox, stoodFor.progressBox, handedOnTo.PostProgressBox);
}

}  // namespace

void StandInForPostServices() {
    sessionRuns = true;
    services = LocateProtocol<PostServicesProtocol>();
    if (!services) return;
    ForEachBox(*services, [](auto& entry, auto ours, auto& standIn, auto& handedOn) {
        if (!ours) return;
        standIn.Take(entry, ours);
        handedOn = standIn.original;
    });
}

void GiveBackPostServices() {
    sessionRuns = false;
    if (!services) return;
    ForEachBox(*services, [](auto& entry, auto ours, auto& standIn, auto&) {
        if (ours) standIn.GiveBack(entry, ours);
    });
    services = nullptr;
}

const PostServicesProtocol* PostServicesStoodFor() { return sessionRuns ? nullptr : &handedOnTo; }

}  // namespace ovani
