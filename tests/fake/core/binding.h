// Turns methods of the fake's parts into the plain function pointers of UEFI tables.
#pragma once

#include <string_view>
#include <utility>

namespace ovani::fake {

/// Ends the test, with the text screen and the call stack, where real firmware would hang, assert or crash.
[[noreturn]] void Fail(std::string_view reason);

/// A protocol interface that knows the object behind it.
template <typename Protocol, typename Owner>
struct Bound : Protocol {
    explicit Bound(Owner* object) : Protocol{}, owner(object) {}
    Owner* owner;
};

/// Base of a part that serves members of a service table, which get no `self`.
template <typename Owner>
struct ServiceProvider {
    ServiceProvider() { instance = this; }
    ServiceProvider(const ServiceProvider&) = delete;
    static inline ServiceProvider* instance = nullptr;
};

template <auto kMethod>
struct Thunk;

template <typename Owner, typename Result, typename... Arguments, Result (Owner::*kMethod)(Arguments...)>
struct Thunk<kMethod> {
    template <typename Protocol>
    static Result Member(Protocol* self, Arguments... arguments) {
        return (static_cast<Bound<Protocol, Owner>*>(self)->owner->*kMethod)(arguments...);
    }

    static Result Service(Arguments... arguments) {
        return (static_cast<Owner*>(ServiceProvider<Owner>::instance)->*kMethod)(arguments...);
    }
};

}  // namespace ovani::fake
