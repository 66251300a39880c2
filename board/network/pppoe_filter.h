// The board's network filter for the updater's PPPoE session. The platform's IPv4 stack knows nothing of PPPoE: while
// the driver's session record is valid, the filter wraps each IPv4 frame that the adapter sends into a session frame
// to the concentrator, unwraps the concentrator's IPv4 session frames into plain Ethernet ones, and answers every
// ARP request itself, since on a point-to-point link every address lies behind the concentrator.
#pragma once

#include <optional>

#include "include/protocols/pppoe_session.h"
#include "platform/base/bytes.h"

namespace ovani::board {

struct OutgoingFrame {
    enum class Kind { Unchanged, Wrapped, Answered, Dropped };
    Kind kind = Kind::Unchanged;
    /// Wrapped: what goes on the wire instead. Answered: the reply that the stack receives instead.
    Bytes frame;
};

/// What becomes of a frame that the adapter is asked to send.
OutgoingFrame FilterOutgoing(const OvaniPppoeData& session, ByteSpan frame);
/// The plain IPv4 frame inside a session frame of ours, or null for a frame to pass as it is.
std::optional<Bytes> FilterIncoming(const OvaniPppoeData& session, ByteSpan frame);

/// Hooks the filter into every Simple Network instance. It acts only while the session record is valid.
void InstallPppoeFilter();

}  // namespace ovani::board
