#include "post/controls/delete_option.h"

#include <algorithm>

#include "engine/hii/strings.h"
#include "engine/variables/cache.h"
#include "include/protocols/post_services.h"
#include "platform/base/protocols.h"
#include "post/boot/entries.h"
#include "post/boot/order.h"
#include "strings/boot_manager.h"

namespace ovani {
namespace {

// A disabled option is in the edit copy only as one of the markers.
void RemoveFromEditedOrder(LoadOptionList& list, uint16_t number) {
    std::vector<uint16_t> order = OrderFromBytes(VariableCacheCopy(list.orderVariable));
    auto place = std::find(order.begin(), order.end(), number);
    if (place == order.end()) place = std::find(order.begin(), order.end(), list.disabledMarker);
    if (place != order.end()) order.erase(place);
    MoveHiddenOptionsBack(list, order);
    WorkingCache().Entry(list.orderVariable) = ToBytes(BytesOfElements(order));
}

Status DeleteOption(LoadOptionList& list, uint16_t number, uint32_t countVariable) {
    if (!LocateProtocol<PostServicesProtocol>()) return Status::NotFound;
    LoadOptionEntry* option = list.Find(number);
    if (!option || WorkingCache().View(list.orderVariable).empty()) return Status::NotFound;
    if (option->IsLegacy()) return Status::Unsupported;

    RemoveFromEditedOrder(list, number);
    list.deleted.push_back(std::move(*option));
    list.Remove(*option);
    return VariableFieldSet(countVariable, 0, BytesOf(static_cast<uint16_t>(list.options.size())));
}

Status ReportDeletion(StringId text) {
    uint8_t button = 0;
    return LocateProtocol<PostServicesProtocol>()->PostMessageBox(GetString(str::kDeletionSucceeded).c_str(),
                                                                  GetString(text).c_str(), BoxType::Ok, &button);
}

}  // namespace

Status DeleteBootOptionAction(uint16_t number) {
    RETURN_IF_FAILED(DeleteOption(BootOptions(), number, var::kBootOptionCount));
    RETURN_IF_FAILED(VariableFieldSet(var::kBootEntryCount, 0, BytesOf(CountBootEntries())));
    return ReportDeletion(str::kBootOptionDeleted);
}

Status DeleteDriverOptionAction(uint16_t number) {
    RETURN_IF_FAILED(DeleteOption(DriverOptions(), number, var::kDriverOptionCount));
    return ReportDeletion(str::kDriverOptionDeleted);
}

}  // namespace ovani
