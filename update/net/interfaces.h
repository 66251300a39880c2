// The clients behind the five interfaces of the internet update page (include/protocols/update_network.h): the
// tables filled with their members, the sessions they hand out, and the addresses that they share.
#pragma once

#include "include/protocols/image_verification.h"
#include "include/protocols/update_network.h"
#include "update/net/addressing.h"
#include "update/net/update_index.h"

namespace ovani::net {

using ovani::CableProtocol;
using ovani::DnsProtocol;
using ovani::DownloadProtocol;
using ovani::HttpProtocol;
using ovani::PppoeProtocol;

/// The tables, filled with the clients' members. The page installs and opens them.
CableProtocol& CableInterface();
PppoeProtocol& PppoeInterface();
DnsProtocol& DnsInterface();
HttpProtocol& HttpInterface();
DownloadProtocol& DownloadInterface();

/// Written by the page (the DNS server and station address) and by the resolver (the update server).
NetAddressSet& NetAddresses();

/// What the index said, once GET_Idx has succeeded on the session.
const UpdateIndex& IndexOf(const HttpSession& session);

/// The name under which the last download is kept: the unpacked entry's, or the archive's.
std::u16string_view DownloadedFileName(const HttpSession& session);

/// Ends the session's running download as soon as it can; from a notify function too.
void CancelDownload(HttpSession& session);

/// The largest image or archive that a download holds: what the board's verifier takes.
inline constexpr size_t kLargestDownload = ImageVerificationProtocol::kLargestCapsule;

/// Ends the DNS and HTTP sessions' connections and frees the sessions, which the page holds only until then.
void CloseNetworkSessions();

}  // namespace ovani::net
