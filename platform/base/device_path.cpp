#include "platform/base/device_path.h"

#include <algorithm>

#include "platform/base/pool.h"
#include "platform/base/protocols.h"
#include "platform/base/services.h"
#include "platform/base/strings.h"

namespace ovani {
namespace {

constexpr size_t kHeaderSize = sizeof(efi::DevicePath);
constexpr size_t kMaxPathSize = 0xFFFF;
constexpr uint8_t kTypeMask = 0x7F;
constexpr efi::DevicePath kEnd{static_cast<uint8_t>(efi::kEndNode.type), efi::kEndNode.subType, kHeaderSize};

std::optional<DevicePathNode> ReadNode(ByteReader& reader) {
    const auto header = reader.Read<efi::DevicePath>();
    if (header.length < kHeaderSize) return std::nullopt;
    const ByteSpan data = reader.Bytes(header.length - kHeaderSize);
    if (reader.Overran()) return std::nullopt;
    return DevicePathNode{static_cast<efi::DevicePathType>(header.type & kTypeMask), header.subType, data};
}

}  // namespace

DevicePath::DevicePath() : bytes_(ToBytes(BytesOf(kEnd))) {}

std::optional<DevicePath> DevicePath::Parse(ByteSpan bytes) {
    ByteReader reader(bytes.first(std::min(bytes.size(), kMaxPathSize)));
    for (;;) {
        const size_t start = reader.Position();
        const auto node = ReadNode(reader);
        if (!node) return std::nullopt;
        if (node->Is(efi::kEndNode)) {
            DevicePath path;
            path.bytes_ = ByteWriter().Append(bytes.first(start)).Write(kEnd).Take();
            return path;
        }
    }
}

std::optional<DevicePath> DevicePath::Copy(const efi::DevicePath* path) {
    if (!path) return std::nullopt;
    return Parse(AsBytes(path, kMaxPathSize));  // the walk reads nothing behind the end node
}

std::optional<DevicePath> DevicePath::Of(efi::Handle handle) { return Copy(ProtocolOn<efi::DevicePath>(handle)); }

std::vector<DevicePathNode> DevicePath::Nodes() const {
    std::vector<DevicePathNode> nodes;
    ByteReader reader(WithoutEnd());
    while (const auto node = ReadNode(reader)) nodes.push_back(*node);
    return nodes;
}

std::optional<DevicePathNode> DevicePath::First() const {
    ByteReader reader(WithoutEnd());
    return ReadNode(reader);
}

std::optional<DevicePathNode> DevicePath::Find(efi::DevicePathKind kind) const {
    for (const DevicePathNode& node : Nodes()) {
        if (node.Is(kind)) return node;
    }
    return std::nullopt;
}

bool DevicePath::IsEmpty() const { return WithoutEnd().empty(); }

bool DevicePath::IsListedIn(ByteSpan paths) const {
    while (const std::optional<DevicePath> listed = Parse(paths)) {
        if (*listed == *this) return true;
        paths = paths.subspan(listed->View().size());
    }
    return false;
}

bool DevicePath::StartsWith(const DevicePath& prefix) const {
    const auto head = Slice(WithoutEnd(), 0, prefix.WithoutEnd().size());
    return head && SameBytes(*head, prefix.WithoutEnd());
}

DevicePath& DevicePath::Append(efi::DevicePathKind kind, ByteSpan data) {
    data = data.first(std::min(data.size(), kMaxPathSize - kHeaderSize));
    const efi::DevicePath header{static_cast<uint8_t>(kind.type), kind.subType,
                                 static_cast<uint16_t>(kHeaderSize + data.size())};
    bytes_ = ByteWriter().Append(WithoutEnd()).Write(header).Append(data).Write(kEnd).Take();
    return *this;
}

DevicePath& DevicePath::Append(const DevicePath& tail) {
    bytes_ = ByteWriter().Append(WithoutEnd()).Append(tail.bytes_).Take();
    return *this;
}

DevicePath& DevicePath::AppendFile(std::u16string_view fileName) {
    return Append(efi::kFilePathNode, TerminatedBytes(fileName));
}

std::u16string DevicePath::ToText(bool displayOnly, bool allowShortcuts) const {
    auto* toText = LocateProtocol<efi::DevicePathToTextProtocol>();
    if (!toText) return {};
    const PoolPtr<char16_t> text(toText->ConvertDevicePathToText(Get(), displayOnly, allowShortcuts));
    return std::u16string(ViewOf(text.Get()));
}

ByteSpan DevicePath::WithoutEnd() const { return View().first(bytes_.size() - kHeaderSize); }

std::optional<LocatedDevice> LocateDevice(const Guid& protocol, const DevicePath& path) {
    const efi::DevicePath* rest = path.Get();
    efi::Handle handle = nullptr;
    if (Failed(Boot().LocateDevicePath(&protocol, &rest, &handle))) return std::nullopt;
    const std::optional<DevicePath> remainder = DevicePath::Copy(rest);
    return LocatedDevice{handle, remainder && remainder->IsEmpty()};
}

}  // namespace ovani
