// The image entry point, and what the compiler and the C++ library expect of a run-time.
#include <cstdlib>
#include <memory>
#include <utility>

#include "platform/base/debug.h"
#include "platform/base/services.h"
#include "platform/hardware/hardware.h"
#include "platform/libc/image.h"

using Procedure = void (*)();

/// Made by the linker: a placeholder, the constructors, and a null.
extern "C" Procedure __CTOR_LIST__[];

namespace {

struct ExitHandler {
    Procedure run;
    ExitHandler* next;
};

ExitHandler* exitHandlers;

void ConstructGlobals() {
    size_t count = 0;
    while (__CTOR_LIST__[count + 1]) ++count;
    for (; count != 0; --count) __CTOR_LIST__[count]();
}

void DestroyGlobals() {
    while (exitHandlers) {
        const ExitHandler handler = *exitHandlers;
        delete std::exchange(exitHandlers, handler.next);
        handler.run();
    }
}

[[noreturn]] void Panic(const char* reason) {
    static bool reported;  // reporting allocates, which may be what failed
    if (!std::exchange(reported, true)) ovani::DebugPrint("Fatal error: %a\n", reason);
    ovani::NativeHardware().Halt();
    __builtin_unreachable();
}

}  // namespace

extern "C" {

efi::Status ImageEntry(efi::Handle image, efi::SystemTable* table) {
    asm volatile("fninit");  // the mathematical functions use the x87 unit
    ovani::InitializeServices(image, table);
    ConstructGlobals();
    const efi::Status status = ovani::ImageMain();
    if (efi::Failed(status)) DestroyGlobals();
    return status;
}

int atexit(Procedure run) {
    exitHandlers = new ExitHandler{run, exitHandlers};
    return 0;
}

int _CRT_MT = 0;  // no threads, so shared_ptr counts without locking

void abort() { Panic("abort"); }
void _assert(const char* condition, const char*, unsigned) { Panic(condition); }
void __cxa_pure_virtual() { Panic("pure virtual call"); }

}  // extern "C"

namespace std {

void __throw_bad_alloc() { Panic("out of memory"); }
void __throw_bad_array_new_length() { Panic("array too long"); }
void __throw_bad_function_call() { Panic("empty function called"); }
void __throw_length_error(const char* what) { Panic(what); }
void __throw_logic_error(const char* what) { Panic(what); }
void __throw_out_of_range(const char* what) { Panic(what); }
void __throw_out_of_range_fmt(const char* what, ...) { Panic(what); }
void terminate() noexcept { Panic("terminate"); }

// The library's own would bring in run-time type information.
bool _Sp_make_shared_tag::_S_eq(const type_info& type) noexcept { return &type == &_S_ti(); }

}  // namespace std
