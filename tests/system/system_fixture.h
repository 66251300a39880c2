// The whole product on the fake firmware: the driver, and the reference board with its forms and protocols.
//
// A test may first add drives or put variables. Each step below takes the earlier ones unless they were taken.
#pragma once

#include <gtest/gtest.h>

#include "engine/forms/records.h"
#include "tests/fake/firmware.h"

namespace ovani::test {

class SystemTest : public testing::Test {
protected:
    /// A machine with the board's ROM, the nine languages and an otherwise empty variable store.
    SystemTest();
    ~SystemTest() override;

    /// As at power-on, up to the driver. Setup will open in the advanced mode, unless the test has put its own `Setup`.
    void InstallBoard();
    void StartDriver();
    /// Runs the POST flow as the fake's program, until it waits for a key.
    void StartPost();
    /// Runs the graphical setup as the fake's program, without POST. tests/setupui/setup_user.h has what comes next.
    void EnterSetup();
    /// For a test of the engine alone: loads the forms and their values as setup does when it opens.
    void LoadForms();

    /// Changes a stored variable of the board before the driver starts.
    template <typename Variable, typename Change>
    void Preset(Change change) {
        InstallBoard();
        auto value = firmware.variables.Get<Variable>();
        change(value);
        firmware.variables.Put(value);
    }

    /// The first live control with this English prompt, while the forms are loaded. Throws when there is none.
    ControlRecord& Control(std::u16string_view prompt);
    /// The value of a question of the board as NVRAM holds it, whether or not the forms are loaded.
    Bytes StoredBytes(std::u16string_view prompt);
    uint64_t StoredValue(std::u16string_view prompt);

    fake::Firmware& firmware = fake::PowerOn();

private:
    bool boardInstalled_ = false;
    bool driverStarted_ = false;
};

}  // namespace ovani::test
