// While a session runs, the graphical dialogs stand in for five of the text-mode POST services. Another driver may
// copy one of ours out of the table then, or put its own entry over ours and keep ours as the next in its chain, and
// call it after the session: ours then hand each call on to the entry that they stood for.
#pragma once

#include <optional>

#include "include/protocols/post_services.h"
#include "platform/base/stand_in.h"

namespace ovani {

/// What each of ours stands for, kept for the life of the image.
struct PostBoxes {
    StandIn<decltype(PostServicesProtocol::PostMessageBox)> messageBox;
    StandIn<decltype(PostServicesProtocol::PostProgressInit)> progressInit;
    StandIn<decltype(PostServicesProtocol::PostProgressStep)> progressStep;
    StandIn<decltype(PostServicesProtocol::PostMenu)> menu;
    StandIn<decltype(PostServicesProtocol::PostProgressBox)> progressBox;
};

/// Puts the graphical boxes in the table, for the length of the session.
void StandInForPostServices();
/// Puts the text-mode entries back where ours still stand; an entry that another driver put over ours stays.
void GiveBackPostServices();

/// What the graphical boxes stood for, once a session has ended; null while one runs.
PostBoxes* PostBoxesOutsideSession();

/// What a graphical box answers outside a session: the call handed on to the entry it stood for. Empty while a
/// session runs, when the box is shown.
template <auto kBox, typename... Arguments>
std::optional<Status> HandOnOutsideSession(Arguments... arguments) {
    PostBoxes* stoodFor = PostBoxesOutsideSession();
    if (!stoodFor) return std::nullopt;
    return (stoodFor->*kBox).HandOn(arguments...);
}

}  // namespace ovani
