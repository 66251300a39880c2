// Loading and starting images. An executable is a few bytes that name a function of the test; it is found through the
// same protocols as a real one: a firmware volume, a file system or Load File.
#pragma once

#include <functional>
#include <list>

#include "platform/base/device_path.h"
#include "platform/uefi/loaded_image.h"
#include "tests/fake/core/binding.h"

namespace ovani::fake {

struct ImageStart {
    std::string name;
    DevicePath path;
    Bytes loadOptions;
};

class Images : public ServiceProvider<Images> {
public:
    using Entry = std::function<Status(efi::Handle image)>;

    explicit Images(efi::BootServices& boot);

    /// The contents of a file that runs `entry`, or returns success at once.
    Bytes Application(std::string name, Entry entry = nullptr);
    /// The contents of a file that leaves boot services and ends the program as Booted.
    Bytes OperatingSystem(std::string name);

    std::vector<ImageStart> started;
    std::vector<std::string> StartedNames() const;
    size_t LoadedCount() const { return loaded_.size(); }
    /// What loading a good image answers, unless it is Success.
    Status loadFailure = Status::Success;
    /// As last set; 0 is off.
    size_t watchdogSeconds = 0;

private:
    struct Executable {
        Bytes file;
        std::string name;
        Entry entry;
    };

    struct Loaded {
        const Executable* executable;
        DevicePath path;
        DevicePath filePath;
        efi::Handle handle = nullptr;
        efi::LoadedImageProtocol protocol{};
    };

    Status LoadImage(bool bootPolicy, efi::Handle parent, const efi::DevicePath* path, const void* source,
                     size_t sourceSize, efi::Handle* image);
    Status StartImage(efi::Handle image, size_t* exitDataSize, char16_t** exitData);
    Status UnloadImage(efi::Handle image);
    Status ExitBootServices(efi::Handle image, size_t mapKey);
    Status SetWatchdogTimer(size_t seconds, uint64_t code, size_t dataSize, const char16_t* data);

    Loaded* Find(efi::Handle image);

    std::list<Executable> executables_;
    std::list<Loaded> loaded_;
};

}  // namespace ovani::fake
