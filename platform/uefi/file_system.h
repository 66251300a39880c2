// Simple File System and File: volumes, directories and files.
#pragma once

#include "platform/uefi/types.h"

namespace efi {

inline constexpr uint64_t kFileModeRead = 0x01;
inline constexpr uint64_t kFileModeWrite = 0x02;
inline constexpr uint64_t kFileModeCreate = uint64_t{1} << 63;

inline constexpr uint64_t kFileReadOnly = 0x01;
inline constexpr uint64_t kFileHidden = 0x02;
inline constexpr uint64_t kFileSystem = 0x04;
inline constexpr uint64_t kFileDirectory = 0x10;
inline constexpr uint64_t kFileArchive = 0x20;

/// The terminated file name follows.
struct FileInfo {
    static constexpr Guid kGuid = MakeGuid("09576E92-6D3F-11D2-8E39-00A0C969723B");

    uint64_t size;
    uint64_t fileSize;
    uint64_t physicalSize;
    Time createTime;
    Time lastAccessTime;
    Time modificationTime;
    uint64_t attribute;
};
static_assert(sizeof(FileInfo) == 80);

/// The terminated volume label follows.
struct FileSystemInfo {
    static constexpr Guid kGuid = MakeGuid("09576E93-6D3F-11D2-8E39-00A0C969723B");

    uint64_t size;
    bool readOnly;
    uint8_t padding[7];
    uint64_t volumeSize;
    uint64_t freeSpace;
    uint32_t blockSize;
} __attribute__((packed));
static_assert(sizeof(FileSystemInfo) == 36);

/// The information type whose data is just the terminated label.
inline constexpr Guid kVolumeLabelInfoGuid = MakeGuid("DB47D7D3-FE81-11D3-9A35-0090273FC14D");

struct FileProtocol {
    uint64_t revision;
    Status (*Open)(FileProtocol* self, FileProtocol** file, const char16_t* name, uint64_t mode, uint64_t attributes);
    Status (*Close)(FileProtocol* self);
    Status (*Delete)(FileProtocol* self);
    Status (*Read)(FileProtocol* self, size_t* size, void* buffer);
    Status (*Write)(FileProtocol* self, size_t* size, const void* buffer);
    Status (*GetPosition)(FileProtocol* self, uint64_t* position);
    Status (*SetPosition)(FileProtocol* self, uint64_t position);
    Status (*GetInfo)(FileProtocol* self, const Guid* type, size_t* size, void* buffer);
    Status (*SetInfo)(FileProtocol* self, const Guid* type, size_t size, const void* buffer);
    Status (*Flush)(FileProtocol* self);
};

struct SimpleFileSystemProtocol {
    static constexpr Guid kGuid = MakeGuid("964E5B22-6459-11D2-8E39-00A0C969723B");

    uint64_t revision;
    Status (*OpenVolume)(SimpleFileSystemProtocol* self, FileProtocol** root);
};

}  // namespace efi
