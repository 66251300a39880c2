// The internet update page over PPPoE on the fake firmware: a concentrator on one adapter's managed network, and the
// resolver and web server that the session reaches on another's UDP and TCP. What the page typed reaches the
// concentrator, and however the page ends, nothing of the connection is left once it has ended.
#include <gmock/gmock.h>

#include "engine/hii/strings.h"
#include "include/protocols/pppoe_session.h"
#include "include/variables/network_stack.h"
#include "include/variables/setup.h"
#include "platform/base/protocols.h"
#include "platform/base/strings.h"
#include "setupui/session/features.h"
#include "setupui/session/session.h"
#include "strings/flash_utility.h"
#include "strings/internet_update.h"
#include "tests/setupui/setup_user.h"
#include "tests/support/freed_memory.h"
#include "tests/system/system_fixture.h"
#include "tests/update/net/dns_server.h"
#include "tests/update/net/zip_writer.h"
#include "tests/update/pppoe/concentrator.h"
#include "update/internet/internet_update_page.h"

namespace ovani::test {
namespace {

using net::pppoe::AuthChoice;

constexpr char16_t kAccount[] = u"someone@isp";
constexpr char16_t kPassword[] = u"pass-word";

std::string IndexOf(int version) {
    return "<?xml?>\r\n<version>\t" + std::to_string(version) + "\r\n<release-date> 28/12/2026\r\n<path>\\fw\\B" +
           std::to_string(version) + ".zip\r\n";
}

class InternetUpdatePage : public SystemTest {
protected:
    InternetUpdatePage() {
        firmware.variables.Put(NetworkStackVariable{.enabled = 1});
        Preset<SetupVariable>([](SetupVariable& setup) {
            setup.csm = CsmState::Disabled;
            setup.startInEasyMode = 0;
        });
        net.dnsAddress = {{8, 8, 4, 4}};  // the concentrator's, in IPCP
        net.dns = [this](ByteSpan query) { return AnswerWith(query, net.webAddress); };
        net.web = [this](std::string_view request) {
            if (request.starts_with("GET /firmware/index/")) return fake::WebFile(AsBytes(index.data(), index.size()));
            if (request.starts_with("GET /fw/B1401.zip ")) return fake::WebFile(archive);
            return fake::WebStatus("HTTP/1.1 404 Not Found");
        };
    }

    fake::EthernetAdapter nic;  // its managed network carries the session
    net::pppoe::testing::Concentrator concentrator{nic, AuthChoice::Pap, ToUtf8(kPassword)};
    fake::NetworkAdapter& net = firmware.AddNetworkAdapter();
    std::string index = IndexOf(1401);
    Bytes archive = MakeZip({{"EFI\\B1401.cap", Bytes(4096, 0x5A)}});  // no image the board takes

    static const OvaniPppoeData* Record() { return LocateProtocol<OvaniPppoeData>(); }
    bool SessionValid() const { return Record() && Record()->valid == 1; }

    /// From the flash utility to the page's PPPoE step.
    void OpenPppoeStep() {
        EnterSetup();
        Features().openFlashUtility();
        firmware.Press(fake::kEsc);  // the source dialog: the drives
        WaitForRest();
        OpenInternetUpdate();
        WaitForRest();
        ClickText(u"PPPoE");
        ClickText(GetString(str::kNetNext));
    }

    /// The account typed into the PPPoE step, and OK, to the page's answer.
    void ConnectByPppoe() {
        if (!IsSetupRunning()) OpenPppoeStep();
        firmware.Type(kAccount);
        firmware.Press(fake::kTab);
        firmware.Type(kPassword);
        firmware.Press(fake::kTab, fake::kTab);  // Back, OK
        firmware.Press(fake::kEnter);
        WaitForRest();
    }

    /// Nothing of the connection is left: the session ended with a PADT, no child of any adapter lives.
    void ExpectNothingLeft() {
        EXPECT_FALSE(SessionValid());
        EXPECT_EQ(concentrator.discoverySeen.back(), net::pppoe::Code::Padt);
        EXPECT_EQ(nic.LiveChildren(), 0u);
        EXPECT_EQ(nic.ArmedReceives(), 0u);
        EXPECT_EQ(net.LiveChildren(), 0u);
    }
};

TEST_F(InternetUpdatePage, TheAccountTypedReachesTheConcentrator) {
    ConnectByPppoe();
    EXPECT_EQ(concentrator.nameSeen, ToUtf8(kAccount));
    EXPECT_TRUE(ShowsText(GetString(str::kNetDownloadQuestion).substr(0, 20)));
    EXPECT_TRUE(SessionValid());
    EXPECT_EQ(firmware.debugLog.find(ToUtf8(kPassword)), std::string::npos);
    CloseSetup();
}

TEST_F(InternetUpdatePage, NoCopyOfTheAccountStaysInFreedMemory) {
    const std::string account = ToUtf8(kAccount), password = ToUtf8(kPassword);
    {
        // The account's box showed the name a character at a time as it was typed, in room that grew as it went.
        const std::u16string_view nameAsTyped = std::u16string_view(kAccount).substr(0, 6);
        const FreedMemoryWatch watch({kAccount, nameAsTyped, kPassword}, {account, password});
        ConnectByPppoe();
        ASSERT_TRUE(SessionValid());
        ClickText(GetString(str::kNetCancel));
        ExpectNothingLeft();
        CloseSetup();
        EXPECT_EQ(watch.Found(), 0u);
    }
    EXPECT_EQ(concentrator.nameSeen, account);
}

TEST_F(InternetUpdatePage, TheBoxesTakeWhatTheClientUsesOfAnAccount) {
    OpenPppoeStep();
    firmware.Type(std::u16string(45, u'a'));
    EXPECT_TRUE(ShowsText(std::u16string(40, u'a')));
    EXPECT_FALSE(ShowsText(std::u16string(41, u'a')));
    firmware.Press(fake::kTab);
    firmware.Type(std::u16string(45, u'p'));
    EXPECT_TRUE(ShowsText(std::u16string(40, u'*')));
    EXPECT_FALSE(ShowsText(std::u16string(41, u'*')));
    CloseSetup();
}

TEST_F(InternetUpdatePage, CancelOnTheOfferEndsTheConnection) {
    OpenPppoeStep();
    const size_t events = firmware.events.OpenCount();
    ConnectByPppoe();
    ASSERT_TRUE(SessionValid());
    ClickText(GetString(str::kNetCancel));
    ExpectNothingLeft();
    EXPECT_EQ(firmware.events.OpenCount(), events);  // no timer or token of the connection is left
    EXPECT_TRUE(ShowsText(GetString(str::kFlashInternetOffline)));
    CloseSetup();
}

TEST_F(InternetUpdatePage, ADownloadEndsTheConnectionBeforeTheImageIsChecked) {
    ConnectByPppoe();
    ASSERT_TRUE(SessionValid());
    ClickText(GetString(str::kNetOk));
    ExpectNothingLeft();
    CloseSetup();
}

TEST_F(InternetUpdatePage, EscEndsADownloadThatTheServerHasNotAnsweredAndTheConnectionWithIt) {
    uint64_t escaped = 0;
    net.web = [this, &escaped, web = net.web](std::string_view request) {
        if (!request.starts_with("GET /fw/B1401.zip ")) return web(request);
        firmware.keyboard.Queue(fake::kEsc);
        escaped = firmware.Milliseconds();
        return fake::WebReply{.stall = true};
    };
    ConnectByPppoe();
    ASSERT_TRUE(SessionValid());
    ClickText(GetString(str::kNetOk));
    ASSERT_NE(escaped, 0u);
    EXPECT_LT(firmware.Milliseconds() - escaped, 1'000u);
    EXPECT_THAT(firmware.debugLog, testing::HasSubstr("HTTP download cancelled"));
    EXPECT_TRUE(ShowsText(GetString(str::kNetFileNotFound)));
    ExpectNothingLeft();
    CloseSetup();
}

TEST_F(InternetUpdatePage, UpToDateKeepsTheConnectionForTheNextCheckUntilSetupEnds) {
    index = IndexOf(1200);
    ConnectByPppoe();
    ASSERT_TRUE(ShowsText(GetString(str::kNetUpToDate)));
    firmware.Press(fake::kEnter);
    WaitForRest();
    EXPECT_TRUE(SessionValid());
    OpenInternetUpdate();  // checks at once, on the same session
    WaitForRest();
    EXPECT_TRUE(ShowsText(GetString(str::kNetUpToDate)));
    EXPECT_EQ(std::count(concentrator.discoverySeen.begin(), concentrator.discoverySeen.end(), net::pppoe::Code::Padi),
              1);
    firmware.Press(fake::kEnter);
    CloseSetup();
    ExpectNothingLeft();
}

}  // namespace
}  // namespace ovani::test
