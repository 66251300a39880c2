// While a session runs, the graphical dialogs stand in for five of the text-mode POST services. Another driver may
// copy one of ours out of the table then, or put its own entry over ours and keep ours as the next in its chain, and
// call it after the session: ours then hand each call on to the entry that they stood for.
#pragma once

#include <optional>

#include "include/protocols/post_services.h"

namespace ovani {

/// Puts the graphical boxes in the table, for the length of the session.
void StandInForPostServices();
/// Puts the text-mode entries back where ours still stand; an entry that another driver put over ours stays.
void GiveBackPostServices();

/// The entries that the graphical boxes stood for, once a session has ended; null while one runs. A member that
/// never had one of ours in its place is null.
const PostServicesProtocol* PostServicesStoodFor();

/// What a graphical box answers outside a session: the call handed on to the entry it stood for. Empty while a
/// session runs, when the box is shown.
template <auto kMember, typename... Arguments>
std::optional<Status> HandOnOutsideSession(Arguments... arguments) {
    const PostServicesProtocol* stoodFor = PostServicesStoodFor();
    if (!stoodFor) return std::nullopt;
    const auto entry = stoodFor->*kMember;
    return entry ? entry(arguments...) : Status::NotReady;
}

}  // namespace ovani
