#include "engine/ui/application_host.h"

namespace ovani {
namespace {

UiApplicationHost* currentApplication = nullptr;

}  // namespace

UiApplicationHost* CurrentUiApplication() { return currentApplication; }
void SetCurrentUiApplication(UiApplicationHost* application) { currentApplication = application; }

}  // namespace ovani
