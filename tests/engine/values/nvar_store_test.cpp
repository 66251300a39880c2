/*
 * Looks up variables in store images put together record by record. Good images show how a name
 * and GUID are matched and how a chain of updates leads to the newest data; damaged ones show that
 * a bad record yields nothing and does not hide the records after it.
 */
#include "engine/variables/nvar_store.h"

#include <gtest/gtest.h>

#include <numeric>

#include "tests/engine/values/nvar_image.h"

namespace ovani {
namespace {

using namespace nvar;

constexpr Guid kFirst = MakeGuid("11111111-0000-0000-0000-000000000001");
constexpr Guid kSecond = MakeGuid("22222222-0000-0000-0000-000000000002");

std::optional<Bytes> Get(const Bytes& image, std::u16string_view name = u"A", const Guid& guid = kFirst) {
    const auto data = NvarStore(image).GetVariable(name, guid);
    return data ? std::optional(ToBytes(*data)) : std::nullopt;
}

// The checksum is the second byte of the four-byte extended header. It makes the size bytes, the
// flags and the rest of the record add up to `error` modulo 256; signature and link are left out.
// Here the others sum to 18 + 146 + 77 = 241, so 15 is right for an error of 0.
Bytes WithChecksum(uint8_t error) {
    Bytes record = Record(kInUse | kAscii | kExtended, Bytes{0, 'A', 0, 7, /* extended header: */ 1, 0, 4, 0});
    const int sum = std::accumulate(record.begin() + 9, record.end(), record[4] + record[5]);
    record[record.size() - 3] = static_cast<uint8_t>(error - sum);
    return record;
}

TEST(NvarStore, FindsAVariableByNameAndGuid) {
    // The first record has the right name and GUID but is not in use, and "AB" merely begins like
    // the name, so both must be passed over.
    const Bytes image = Image({Record(kAscii, Bytes{0, 'A', 0, 9}), Named(u"AB", kFirst, {1}),
                               Record(kInUse | kAscii, Bytes{1, 'A', 0, 2}), Named(u"A", kFirst, {3, 4})},
                              {kFirst, kSecond});
    EXPECT_EQ(Get(image), (Bytes{3, 4}));
    EXPECT_EQ(Get(image, u"A", kSecond), Bytes{2});
    EXPECT_EQ(Get(image, u"B"), std::nullopt);
    EXPECT_EQ(Get(Bytes(64, 0xFF)), std::nullopt);
}

TEST(NvarStore, FollowsUpdatesUpToATornOne) {
    const Bytes first = Named(u"A", kFirst, {1}, true);
    const Bytes second = Record(kInUse | kDataOnly, Bytes{2, 2}, true);
    Bytes third = Record(kInUse | kDataOnly, Bytes{3});
    EXPECT_EQ(Get(Image({first, second, third})), Bytes{3});
    // Breaks the signature of the newest record, as an interrupted write might. The last whole
    // update then counts, not the original value.
    third[0] = 'X';
    EXPECT_EQ(Get(Image({first, second, third})), (Bytes{2, 2}));
}

TEST(NvarStore, StepsOverARecordWithAWrongChecksum) {
    const Bytes other = Named(u"Other", kFirst, {1});
    // The data is the single 7: the extended header at the end of the record is not part of it.
    EXPECT_EQ(Get(Image({other, WithChecksum(0)}, {kFirst})), Bytes{7});
    EXPECT_EQ(Get(Image({other, WithChecksum(1), Named(u"A", kFirst, {8})}, {kFirst})), Bytes{8});
}

TEST(NvarStore, ReadsNothingOutsideARecord) {
    const Bytes damaged[] = {
        Record(kInUse | kAscii, Bytes{200, 'A', 0, 1}),                        // a GUID index before the image
        Record(kInUse | kAscii, Bytes{0, 'A'}),                                // a name without its end
        Record(kInUse | kAscii | kExtended, Bytes{0, 'A', 0, 1, 0xF0, 0xFF}),  // an extended header beyond the record
        Record(kInUse | kAscii | kExtended, Bytes{0, 'A', 0, 0, 5, 0}),        // one that covers the name
    };
    // Each record gets an image of its own, so no other record can supply the answer.
    for (const Bytes& record : damaged) EXPECT_EQ(Get(Image({record}, {kFirst})), std::nullopt);
}

}  // namespace
}  // namespace ovani
