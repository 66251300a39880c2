/*
 * Checks the text of a GET request and the reading of a response head, with no network involved.
 * BuildGetRequest must give exact bytes or refuse, ParseHttpHead must give the fields or nothing,
 * and FindHeadEnd tells where the body starts. The cases are tables, so a new rule is mostly a new
 * row.
 */
#include <gmock/gmock.h>

#include "update/net/http_message.h"

namespace ovani::net {
namespace {

TEST(HttpRequest, IsExactlyWhatTheServerExpectsAndAsksForNoCompression) {
    EXPECT_EQ(BuildGetRequest("h", "/a.idx").value(),
              "GET /a.idx HTTP/1.1\r\nAccept: */*\r\nAccept-Encoding: identity\r\nHost: h\r\n"
              "Connection: Keep-Alive\r\n\r\n");
}

TEST(HttpRequest, RefusesTextThatWouldChangeTheRequest) {
    // 128 characters with the slash, which is refused for its length alone.
    const std::string longPath = "/" + std::string(127, 'a');
    // A space would end the path early in the request line, and a line break would let the text
    // add a header of its own.
    for (const auto& [host, path] : std::vector<std::pair<std::string_view, std::string_view>>{{"h", "/a b"},
                                                                                               {"h", "/a\r\nX: y"},
                                                                                               {"h\r\n", "/a"},
                                                                                               {"", "/a"},
                                                                                               {"h", "a"},
                                                                                               {"h", ""},
                                                                                               {"h", longPath},
                                                                                               {"h", "/\xC3\xA9"}})
        EXPECT_FALSE(BuildGetRequest(host, path)) << path;
}

TEST(HttpHead, ReadsStatusLengthAndFraming) {
    struct Case {
        std::string_view head;
        unsigned status;
        std::optional<uint64_t> length;
        bool chunked;
        bool closes;
    };
    // Header names match in any case, the space after the colon may be missing, and one after the
    // value is ignored. A length of 0 differs from no length, which stays nullopt, and a status
    // line may lack its reason phrase.
    for (const Case& test : std::vector<Case>{
             {"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\n", 200, 5, false, false},
             {"HTTP/1.1 200 OK\r\ncontent-length:7\r\nConnection: close\r\n\r\n", 200, 7, false, true},
             {"HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n", 404, 0, false, false},
             {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n", 200, std::nullopt, true, false},
             {"HTTP/1.1 200 OK\r\nServer: x\r\n\r\n", 200, std::nullopt, false, false},
             {"HTTP/1.1 200\r\nCONTENT-LENGTH: 16777216 \r\n\r\n", 200, 16777216, false, false},
         }) {
        const auto head = ParseHttpHead(test.head);
        ASSERT_TRUE(head) << test.head;
        EXPECT_EQ(head->status, test.status);
        EXPECT_EQ(head->contentLength, test.length) << test.head;
        EXPECT_EQ(head->chunked, test.chunked);
        EXPECT_EQ(head->closes, test.closes);
    }
}

TEST(HttpHead, NamesAContentCodingOtherThanIdentity) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\n", ""},
        {"HTTP/1.1 200 OK\r\nContent-Encoding: identity\r\nContent-Length: 5\r\n\r\n", ""},
        {"HTTP/1.1 200 OK\r\ncontent-encoding: gzip\r\nContent-Length: 5\r\n\r\n", "gzip"},
        {"HTTP/1.1 200 OK\r\nContent-Encoding: Identity\r\nContent-Encoding:  br \r\n\r\n", "br"},
        {"HTTP/1.1 200 OK\r\nContent-Encoding: x\x01\xFFy\r\n\r\n", "x??y"},
    };
    for (const auto& [text, coding] : cases) {
        const auto head = ParseHttpHead(text);
        ASSERT_TRUE(head) << text;
        EXPECT_EQ(head->contentEncoding, coding) << text;
    }
}

TEST(HttpHead, RefusesWhatIsNoHead) {
    // Two lengths that disagree leave the end of the body unclear. The number of twenty nines is
    // above the largest 64-bit value, about 1.8e19, and must not wrap round.
    for (const std::string_view head : {"", "HTTP/1.1\r\n\r\n", "SSH-2.0\r\n\r\n", "HTTP/1.1 2x0 OK\r\n\r\n",
                                        "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nContent-Length: 6\r\n\r\n",
                                        "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n",
                                        "HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999\r\n\r\n"})
        EXPECT_FALSE(ParseHttpHead(head)) << head;
}

TEST(HttpHead, EndsAfterTheEmptyLine) {
    const std::string_view text = "HTTP/1.1 200 OK\r\nA: b\r\n\r\nbody";
    // The result is the offset of the first body byte: 29 characters less the 4 of body gives 25.
    EXPECT_EQ(FindHeadEnd(AsBytes(text.data(), text.size())), text.size() - 4);
    // The first 20 bytes stop inside the header A: b, before the empty line.
    EXPECT_EQ(FindHeadEnd(AsBytes(text.data(), 20)), std::nullopt);
}

}  // namespace
}  // namespace ovani::net
