// Device paths. A path is checked once, where it is wrapped; after that it is safe to walk and to hand to the firmware.
#pragma once

#include <string>
#include <string_view>

#include "platform/base/bytes.h"
#include "platform/uefi/device_path.h"

namespace ovani {

struct DevicePathNode {
    efi::DevicePathType type;  // without bit 7, which old firmware sets
    uint8_t subType;
    ByteSpan data;  // what follows the header

    bool Is(efi::DevicePathKind kind) const { return type == kind.type && subType == kind.subType; }

    /// The node's fields, from platform/uefi/device_path_nodes.h. Those that it is too short for read as zero.
    template <PlainData Fields>
    Fields As() const {
        Fields fields{};
        CopyBytes(MutableBytesOf(fields), data);
        return fields;
    }
};

/// A well-formed path in a buffer of its own. It always has its end node.
class DevicePath {
public:
    /// The empty path.
    DevicePath();

    /// The path at the start of outside bytes; nothing when a node is too short or too long, or the end is missing.
    static std::optional<DevicePath> Parse(ByteSpan bytes);
    /// A path that the firmware or a driver gave without a size; nothing for null or a malformed one.
    static std::optional<DevicePath> Copy(const efi::DevicePath* path);
    static std::optional<DevicePath> Of(efi::Handle handle);

    /// The nodes before the end node. They point into this path.
    std::vector<DevicePathNode> Nodes() const;
    std::optional<DevicePathNode> First() const;
    std::optional<DevicePathNode> Find(efi::DevicePathKind kind) const;
    bool IsEmpty() const;
    bool StartsWith(const DevicePath& prefix) const;
    /// Whether it is among `paths`, which lie one behind the other. A malformed one ends the search.
    bool IsListedIn(ByteSpan paths) const;

    DevicePath& Append(efi::DevicePathKind kind, ByteSpan data);
    DevicePath& Append(const DevicePathNode& node) { return Append({node.type, node.subType}, node.data); }
    DevicePath& Append(const DevicePath& tail);
    DevicePath& AppendFile(std::u16string_view fileName);

    const efi::DevicePath* Get() const { return reinterpret_cast<const efi::DevicePath*>(bytes_.data()); }
    /// With the end node.
    ByteSpan View() const { return bytes_; }
    /// Empty without the Device Path To Text protocol.
    std::u16string ToText(bool displayOnly = false, bool allowShortcuts = false) const;

    friend bool operator==(const DevicePath&, const DevicePath&) = default;

private:
    ByteSpan WithoutEnd() const;

    Bytes bytes_;
};

struct LocatedDevice {
    efi::Handle handle;
    bool exact;  // the handle's own path is the whole path, not just its beginning
};

/// The handle with `protocol` whose path is the longest beginning of `path`.
std::optional<LocatedDevice> LocateDevice(const Guid& protocol, const DevicePath& path);

}  // namespace ovani
