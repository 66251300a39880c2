// A concentrator and PPP server on a fake adapter, which follows the client wherever it is right: discovery, LCP,
// PAP or CHAP with one password, and IPCP with the addresses below.
#pragma once

#include <mbedtls/md5.h>

#include <string>
#include <vector>

#include "tests/fake/devices/ethernet.h"
#include "tests/update/pppoe/scripted_peer.h"

namespace ovani::net::pppoe::testing {

inline const Bytes kAssigned{100, 64, 1, 2};
inline const Bytes kDns{8, 8, 4, 4};

class Concentrator {
public:
    Concentrator(fake::EthernetAdapter& nic, AuthChoice auth, std::string password)
        : nic_(nic), auth_(auth), password_(std::move(password)) {
        nic.wire = [this](ByteSpan frame) { Answer(frame); };
    }

    bool answersDiscovery = true;
    std::vector<Code> discoverySeen;
    std::string nameSeen;

private:
    void Send(uint16_t etherType, Code code, uint16_t session, ByteSpan payload) {
        nic_.Deliver(BuildFrame(kOwnMac, kAcMac, etherType, code, session, payload));
    }
    void SendControl(Protocol protocol, uint8_t code, uint8_t identifier, ByteSpan data) {
        ByteWriter payload;
        payload.U16BigEndian(static_cast<uint16_t>(protocol)).Append(BuildControlPacket(code, identifier, data));
        Send(kSessionEtherType, Code::Session, kSessionId, payload.View());
    }

    void Answer(ByteSpan bytes) {
        const Frame frame = ReadFrame(bytes).value();
        if (frame.etherType == kDiscoveryEtherType) return AnswerDiscovery(frame);
        const auto ppp = ReadPppPacket(frame.payload).value();
        const auto packet = ReadControlPacket(ppp.information).value();
        switch (static_cast<Protocol>(ppp.protocol)) {
            case Protocol::Lcp:
                return AnswerLcp(packet);
            case Protocol::Pap:
                return AnswerPap(packet);
            case Protocol::Chap:
                return AnswerChap(packet);
            case Protocol::Ipcp:
                return AnswerIpcp(packet);
            default:
                return;
        }
    }

    void AnswerDiscovery(const Frame& frame) {
        discoverySeen.push_back(frame.code);
        if (!answersDiscovery) return;
        Bytes uniq;
        const auto tags = ReadTags(frame.payload).value();
        for (const Tag& tag : tags) {
            if (tag.type == TagType::HostUniq) uniq = ToBytes(tag.value);
        }
        if (frame.code == Code::Padi) {
            Send(
                kDiscoveryEtherType, Code::Pado, 0,
                Tags({{TagType::ServiceName, Text("BIOS")}, {TagType::AcName, Text("ac")}, {TagType::HostUniq, uniq}}));
        } else if (frame.code == Code::Padr) {
            Send(kDiscoveryEtherType, Code::Pads, kSessionId,
                 Tags({{TagType::ServiceName, Text("BIOS")}, {TagType::HostUniq, uniq}}));
        }
    }

    void AnswerLcp(const ControlPacket& packet) {
        if (packet.code == 1) {
            SendControl(Protocol::Lcp, 2, packet.identifier, packet.data);
            const Bytes auth = auth_ == AuthChoice::Pap ? Bytes{0xC0, 0x23} : Bytes{0xC2, 0x23, 0x05};
            SendControl(Protocol::Lcp, 1, 0x60, Options({{3, auth}, {5, {7, 7, 7, 7}}}));
        } else if (packet.code == 2 && auth_ == AuthChoice::Chap) {
            ByteWriter challenge;
            challenge.U8(16).Append(Bytes(16, 0x5A)).Append(Text("ac"));
            SendControl(Protocol::Chap, 1, 0x33, challenge.View());
        }
    }

    void Authenticated(bool good) {
        if (good) SendControl(Protocol::Ipcp, 1, 0x70, Options({{3, {10, 0, 0, 1}}}));
    }

    void AnswerPap(const ControlPacket& packet) {
        ByteReader reader(packet.data);
        const ByteSpan name = reader.Bytes(reader.U8());
        const ByteSpan password = reader.Bytes(reader.U8());
        See(name);
        const bool good = SameBytes(password, BytesOfElements(password_));
        SendControl(Protocol::Pap, good ? 2 : 3, packet.identifier, {});
        Authenticated(good);
    }

    void AnswerChap(const ControlPacket& packet) {
        Bytes hashed(1 + password_.size() + 16, 0x5A);
        hashed[0] = packet.identifier;
        CopyBytes(MutableByteSpan(hashed).subspan(1), BytesOfElements(password_));
        uint8_t digest[16];
        mbedtls_md5(hashed.data(), hashed.size(), digest);
        Wipe(hashed);
        const bool good = SameBytes(packet.data.subspan(1, 16), digest);
        See(packet.data.subspan(17));
        SendControl(Protocol::Chap, good ? 3 : 4, packet.identifier, {});
        Authenticated(good);
    }

    /// Without a copy of its own that the tests of wiping would take for the client's.
    void See(ByteSpan name) { nameSeen.assign(reinterpret_cast<const char*>(name.data()), name.size()); }

    void AnswerIpcp(const ControlPacket& packet) {
        if (packet.code != 1) return;
        const Bytes wanted = Options({{3, kAssigned}, {129, kDns}, {131, {1, 1, 1, 1}}});
        if (SameBytes(packet.data, wanted)) return SendControl(Protocol::Ipcp, 2, packet.identifier, packet.data);
        SendControl(Protocol::Ipcp, 3, packet.identifier, wanted);
    }

    fake::EthernetAdapter& nic_;
    AuthChoice auth_;
    std::string password_;
};

}  // namespace ovani::net::pppoe::testing
