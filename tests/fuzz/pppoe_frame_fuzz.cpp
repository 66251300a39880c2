// The PPPoE client as frames from the wire reach it. The first byte picks how far the client has come (discovery,
// LCP, network phase); then each record is a kind byte, a length byte and that many bytes: 0 a discovery frame from
// the concentrator (code first), 1 the PPP payload of a session frame of our session, 2 a raw Ethernet frame, 3 a
// tick of the 0.5-second timer.
#include "tests/fake/firmware.h"
#include "tests/update/pppoe/scripted_peer.h"

using namespace ovani;
using namespace ovani::net::pppoe;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fake::PowerOn();
    ByteReader input({data, size});
    testing::ScriptedPeer peer;
    switch (input.U8() % 3) {
        case 0:
            peer.client.StartDiscovery();
            break;
        case 1:
            peer.GrantSession();
            peer.client.StartSession();
            break;
        default:
            peer.ReachNetwork();
    }
    while (!input.AtEnd()) {
        const uint8_t kind = input.U8();
        const ByteSpan record = input.Bytes(input.U8());
        if (input.Overran()) break;
        switch (kind % 4) {
            case 0:
                if (record.empty()) break;
                peer.SendDiscovery(static_cast<Code>(record[0]), testing::kSessionId, record.subspan(1));
                break;
            case 1:
                peer.client.Receive(BuildFrame(testing::kOwnMac, testing::kAcMac, kSessionEtherType, Code::Session,
                                               testing::kSessionId, record));
                break;
            case 2:
                peer.client.Receive(record);
                break;
            default:
                peer.client.Tick();
        }
    }
    return 0;
}
