// The internet update page over a PPPoE concentrator: the account and password that the user types are the ones the
// concentrator is asked with.
#include <gmock/gmock.h>

#include "engine/hii/strings.h"
#include "strings/internet_update.h"
#include "tests/fake/devices/ethernet.h"
#include "tests/setupui/setup_user.h"
#include "tests/system/system_fixture.h"
#include "tests/update/pppoe/concentrator.h"
#include "update/internet/internet_update_page.h"

namespace ovani::test {
namespace {

using InternetUpdatePage = SystemTest;
using net::pppoe::testing::Concentrator;

TEST_F(InternetUpdatePage, SignsInWithTheTypedAccountAndPassword) {
    for (const auto* typed : {u"pass-word", u"wrong-word"}) {
        fake::EthernetAdapter nic;
        Concentrator server(nic, net::pppoe::AuthChoice::Pap, "pass-word");
        EnterSetup();
        OpenInternetUpdate();
        ClickText(u"PPPoE");
        ClickText(GetString(str::kNetNext));
        firmware.Type(u"ovani");
        firmware.Press(fake::kDown);
        firmware.Type(typed);
        firmware.Press(fake::kEnter);
        firmware.debugLog.clear();
        ClickText(GetString(str::kNetOk));
        EXPECT_EQ(server.nameSeen, "ovani");
        const bool refused = firmware.debugLog.find("ovanipppoe->Session") != std::string::npos;
        EXPECT_EQ(refused, std::u16string_view(typed) != u"pass-word") << firmware.debugLog;
        CloseSetup();
    }
}

}  // namespace
}  // namespace ovani::test
