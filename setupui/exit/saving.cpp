#include "setupui/exit/saving.h"

#include "engine/variables/cache.h"
#include "engine/variables/save.h"
#include "engine/variables/storage.h"
#include "setupui/exit/event_log.h"
#include "setupui/session/features.h"
#include "setupui/session/session.h"

namespace ovani {
namespace {

bool SaveSettings() {
    const Status status = SaveAllVariables();
    if (status == Status::Aborted) return false;
    // Even a save that failed has written the rest, which may need its reset however setup is left.
    Changes().changesSaved = true;
    RememberEntryLanguage();
    return CheckSaved(status);
}

bool SaveLastEdits() {
    RunPhase(Features().savingToLeave);
    return SaveSettings();
}

bool WriteAll(const SetupFeatures::Writers& writers) {
    FirstFailure failure;
    for (const auto write : writers) failure.Note(write());
    return CheckSaved(failure.Result());
}

void Leave(AfterSave after) {
    if (!WriteAll(Features().saveWhenLeaving)) return;
    if (after == AfterSave::Reset) Changes().resetRequired = true;
    QuitSetup();
}

}  // namespace

bool CheckSaved(Status status) {
    if (Failed(status)) ReportSaveFailure(status);
    return Succeeded(status);
}

void SaveAndStay() { SaveSettings(); }

void SaveAndLeave(AfterSave after) {
    if (SaveLastEdits()) Leave(after);
}

void SaveLogAndReset(std::span<const std::u16string> changes) {
    if (!SaveLastEdits()) return;
    WriteEventLog(changes);
    if (WriteAll(Features().saveWithLog)) Leave(AfterSave::Reset);
}

}  // namespace ovani
