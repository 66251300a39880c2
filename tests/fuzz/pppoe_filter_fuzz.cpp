// The board's PPPoE filter, both ways: the first 22 bytes are the session record as the driver published it, the rest
// one frame, from the wire to unwrap and from the stack to wrap or answer.
#include <cstdlib>
#include <cstring>

#include "board/network/pppoe_filter.h"

using namespace ovani;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    OvaniPppoeData session{};
    if (size < sizeof(session)) return 0;
    std::memcpy(&session, data, sizeof(session));
    const ByteSpan frame{data + sizeof(session), size - sizeof(session)};

    if (const auto inner = board::FilterIncoming(session, frame); inner && inner->size() > frame.size()) std::abort();
    // A wrapped or answered frame carries what goes out instead; the others carry nothing.
    const board::OutgoingFrame outgoing = board::FilterOutgoing(session, frame);
    const bool carries =
        outgoing.kind == board::OutgoingFrame::Kind::Wrapped || outgoing.kind == board::OutgoingFrame::Kind::Answered;
    if (carries == outgoing.frame.empty()) std::abort();
    return 0;
}
