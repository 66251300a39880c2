#include "setupui/session/post_boxes.h"

#include "platform/base/protocols.h"
#include "setupui/session/features.h"

namespace ovani {
namespace {

PostBoxes stoodFor;
PostServicesProtocol* services = nullptr;  // where ours stand while a session runs
bool sessionRuns = false;

// The graphical setup draws no POST progress bar.
Status ProgressInitInSetup(uint64_t x, uint64_t y, uint64_t width, uint64_t height, uint64_t steps) {
    return HandOnOutsideSession<&PostBoxes::progressInit>(x, y, width, height, steps).value_or(Status::Success);
}
Status ProgressStepInSetup() { return HandOnOutsideSession<&PostBoxes::progressStep>().value_or(Status::Success); }

// Visits each member that ours stand in for with our entry, which a build may leave out, and its record.
template <typename Visit>
void ForEachBox(PostServicesProtocol& table, Visit visit) {
    const SetupFeatures& features = Features();
    visit(table.PostMessageBox, features.messageBox, stoodFor.messageBox);
    visit(table.PostProgressInit, ProgressInitInSetup, stoodFor.progressInit);
    visit(table.PostProgressStep, ProgressStepInSetup, stoodFor.progressStep);
    visit(table.PostMenu, features.popupSelect, stoodFor.menu);
    visit(table.PostProgressBox, features.progressBox, stoodFor.progressBox);
}

}  // namespace

void StandInForPostServices() {
    sessionRuns = true;
    services = LocateProtocol<PostServicesProtocol>();
    if (!services) return;
    ForEachBox(*services, [](auto& entry, auto ours, auto& standIn) {
        if (ours) standIn.Take(entry, ours);
    });
}

void GiveBackPostServices() {
    sessionRuns = false;
    if (!services) return;
    ForEachBox(*services, [](auto& entry, auto ours, auto& standIn) {
        if (ours) standIn.GiveBack(entry, ours);
    });
    services = nullptr;
}

PostBoxes* PostBoxesOutsideSession() { return sessionRuns ? nullptr : &stoodFor; }

}  // namespace ovani
