// A small firmware for host tests. It behaves as OVMF does with the reference board on top; where the two differ, this
// one is wrong.
//
//     fake::Firmware& firmware = fake::PowerOn();
//     firmware.Start([&] { answer = AskSomething(); });  // runs until it waits for a key
//     EXPECT_TRUE(firmware.console.Shows(u"Are you sure?"));
//     firmware.Press(fake::kRight, fake::kEnter);        // each runs until it waits again, or ends
//     EXPECT_EQ(firmware.GetState(), fake::State::Returned);
//
// Code that does not block is simply called; keys for it go into `keyboard.Queue`.
#pragma once

#include "platform/base/protocols.h"
#include "platform/uefi/hob.h"
#include "platform/uefi/status_code.h"
#include "platform/uefi/system_table.h"
#include "tests/fake/core/events.h"
#include "tests/fake/core/handles.h"
#include "tests/fake/core/images.h"
#include "tests/fake/core/memory.h"
#include "tests/fake/core/program.h"
#include "tests/fake/core/real_time_clock.h"
#include "tests/fake/core/variables.h"
#include "tests/fake/devices/drive.h"
#include "tests/fake/devices/firmware_volume.h"
#include "tests/fake/devices/graphics.h"
#include "tests/fake/devices/keyboard.h"
#include "tests/fake/devices/mouse.h"
#include "tests/fake/devices/network.h"
#include "tests/fake/devices/registers.h"
#include "tests/fake/devices/text_console.h"
#include "tests/fake/hii/config_routing.h"
#include "tests/fake/hii/database.h"
#include "tests/fake/hii/font.h"

namespace ovani::fake {

struct StatusCode {
    uint32_t type;
    uint32_t value;
    bool operator==(const StatusCode&) const = default;
};

class Firmware {
public:
    /// The file of `volume` from which the image under test counts as loaded.
    static constexpr Guid kImageFile = MakeGuid("7A1E40C2-5B8D-4E96-A3F1-0C6D92B7E458");

    efi::SystemTable system{};
    efi::BootServices boot{};
    efi::RuntimeServices runtime{};
    efi::Handle image = nullptr;

    Program program;
    Memory memory{boot};
    Events events{boot};
    Handles handles{boot};
    Images images{boot};
    /// Starts with `PlatformLang` and `PlatformLangCodes`, both "en-US".
    Variables variables{runtime};
    RealTimeClock clock{runtime};
    Registers hardware;
    TextConsole console;
    Keyboard keyboard;
    Mouse mouse;
    Graphics graphics;
    FirmwareVolume volume{MakeGuid("3C9D07F4-61B2-4A8E-B5D3-E84F1A26C970")};
    HiiDatabase hii;
    HiiFont font;
    ConfigRouting routing;

    std::string debugLog;
    std::vector<StatusCode> statusCodes;
    std::optional<efi::ResetType> resetType;

    /// Runs `body` as the program until it waits for input or ends.
    void Start(std::function<void()> body);
    /// Runs `body` to its end, without input.
    State Run(std::function<void()> body);
    /// Lets the program run to its end.
    State Finish();
    State GetState() const { return program.GetState(); }

    /// Lets the program run until `condition` holds; false when it ends first or the time is up.
    [[nodiscard]] bool RunUntil(const std::function<bool()>& condition, uint64_t milliseconds = 60'000);
    /// Lets time pass: timers fire, and the program runs if there is one.
    void RunFor(uint64_t milliseconds);
    uint64_t Milliseconds() const { return events.Now() / efi::kTimerUnitsPerMillisecond; }

    /// What a user does. After each key and each gesture the program runs until it waits for input again.
    template <typename... Keys>
    void Press(Key first, Keys... more) {
        for (const Key key : {first, Key(more)...}) {
            keyboard.Queue(key);
            program.Settle();
        }
    }
    void Type(std::u16string_view text);
    /// With the button as it is.
    void MoveMouse(int32_t x, int32_t y);
    void SetMouseButton(MouseButton button);
    /// Also turns the wheel by one notch.
    void Click(int32_t x, int32_t y, MouseButton button = MouseButton::Primary);
    void Drag(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY);

    Drive& AddDrive(const DevicePath& path, bool removable);
    /// On the next free port.
    Drive& AddUsbDrive() { return AddDrive(UsbPath(usbPorts_++), true); }
    Drive& AddSataDrive() { return AddDrive(SataPath(sataPorts_++), false); }
    /// With its DHCP4, UDP4 and TCP4 services, and no peers yet.
    NetworkAdapter& AddNetworkAdapter();

    /// Replaces the HII Package List protocol of the image, which at first holds the driver's own strings.
    void SetImagePackageList(ByteSpan list);
    /// The record of the hand-off list, whose boot mode a test may set.
    efi::HandoffHob& Handoff() { return *reinterpret_cast<efi::HandoffHob*>(hobs_.data()); }
    /// Adds a block, header included, to the hand-off list.
    void AddHob(ByteSpan hob);

    /// Uninstalls the first instance of a protocol, for a platform that lacks it or gets it later. Returns its handle.
    template <typename Protocol>
    efi::Handle Remove() {
        efi::Handle handle = HandlesWith<Protocol>().at(0);
        UninstallProtocol(handle, *ProtocolOn<Protocol>(handle));
        return handle;
    }

private:
    friend Firmware& PowerOn();

    Firmware() = default;
    void FillTables();
    void InstallImage();
    void InstallDevices();
    Status InstallConfigurationTable(const Guid& guid, void* table);

    efi::LoadedImageProtocol loadedImage_{};
    DevicePath imagePath_;
    Bytes packageList_;
    Bytes hobs_;
    std::vector<efi::ConfigurationTable> configurationTables_;
    std::list<Drive> drives_;
    std::list<NetworkAdapter> networkAdapters_;
    uint8_t usbPorts_ = 0;
    uint16_t sataPorts_ = 0;
};

/// A fresh firmware in place of the last one, with the base library initialised on it. It outlives the test, since the
/// destructors of the driver's globals still call it.
Firmware& PowerOn();
Firmware& Current();

}  // namespace ovani::fake
