#include "tests/update/net/zip_writer.h"

#include <zlib.h>

namespace ovani::test {
namespace {

Bytes Deflate(ByteSpan contents) {
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    Bytes output(deflateBound(&stream, contents.size()));
    stream.next_in = const_cast<Bytef*>(contents.data());
    stream.avail_in = uInt(contents.size());
    stream.next_out = output.data();
    stream.avail_out = uInt(output.size());
    deflate(&stream, Z_FINISH);
    output.resize(stream.total_out);
    deflateEnd(&stream);
    return output;
}

}  // namespace

Bytes MakeZip(std::initializer_list<ZipFile> files) {
    ByteWriter zip;
    for (const ZipFile& file : files) {
        const Bytes data = file.stored ? ToBytes(file.contents) : Deflate(file.contents);
        zip.U32(0x04034B50).U16(20).U16(0).U16(file.stored ? 0 : 8).U16(0).U16(0);
        zip.U32(uint32_t(crc32_z(0, file.contents.data(), file.contents.size())));
        zip.U32(uint32_t(data.size())).U32(uint32_t(file.contents.size()));
        zip.U16(uint16_t(file.name.size())).U16(0).Append(AsBytes(file.name.data(), file.name.size())).Append(data);
    }
    return zip.Take();
}

}  // namespace ovani::test
