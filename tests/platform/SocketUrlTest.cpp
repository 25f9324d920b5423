/*
 * Runs a table of addresses through the socket URL parser. An accepted address must come apart
 * into host, port, target and security; a refused one must give no result and leave a reason in
 * the string passed along.
 */
#include "platform/OnlineSocket.h"

#include <gtest/gtest.h>

namespace {

struct UrlCase {
    const char* url;
    // Empty when the address is refused, then `whyPart` says why.
    const char* host;
    // Without a port in the address, ws gives 80 and wss 443. The refused rows hold a 0 that is
    // not compared.
    int port;
    // Path and query together. A missing path becomes "/", so "?room=ABCDEF" right after the host
    // reads as "/?room=ABCDEF".
    const char* target;
    bool secure;
    // A fragment of the message is enough, so its wording can change around it.
    const char* whyPart;
};

TEST(SocketUrl, ReadsGameServerAddressesAndNamesWhatIsWrongWithOthers) {
    const UrlCase cases[] = {
        {"ws://127.0.0.1:8765/play", "127.0.0.1", 8765, "/play", false, ""},
        {"wss://duel.example.org/play", "duel.example.org", 443, "/play", true, ""},
        {"ws://example.org", "example.org", 80, "/", false, ""},
        {"ws://example.org?room=ABCDEF", "example.org", 80, "/?room=ABCDEF", false, ""},
        {"wss://[::1]:9000/play", "::1", 9000, "/play", true, ""},
        {"http://example.org/play", "", 0, "", false, "not a ws:// or wss://"},
        {"ws://", "", 0, "", false, "no host"},
        {"ws://:80/play", "", 0, "", false, "no host"},
        {"ws://example.org:0/play", "", 0, "", false, "port \"0\""},
        {"ws://example.org:70000/play", "", 0, "", false, "port \"70000\""},
        {"ws://example.org:/play", "", 0, "", false, "port \"\""},
        {"ws://example.org:8x/play", "", 0, "", false, "port \"8x\""},
        {"ws://user@example.org/play", "", 0, "", false, "names a user"},
        {"ws://exa mple.org/play", "", 0, "", false, "space"},
        {"ws://example.org/pl\nay", "", 0, "", false, "control character"},
        {"ws://example.org/play#x", "", 0, "", false, "fragment"},
        {"ws://[::1/play", "", 0, "", false, "no closing ]"},
        {"ws://exa$mple.org/", "", 0, "", false, "not a host name"},
    };
    for (const UrlCase& c : cases) {
        std::string why;
        const std::optional<platform::SocketUrl> read = platform::parseSocketUrl(c.url, why);
        if (*c.host) {
            // ASSERT leaves the test on failure, which keeps the lines below from dereferencing an
            // empty optional.
            ASSERT_TRUE(read) << c.url << ": " << why;
            EXPECT_EQ(read->host, c.host) << c.url;
            EXPECT_EQ(read->port, c.port) << c.url;
            EXPECT_EQ(read->target, c.target) << c.url;
            EXPECT_EQ(read->secure, c.secure) << c.url;
        } else {
            EXPECT_FALSE(read) << c.url;
            EXPECT_NE(why.find(c.whyPart), std::string::npos) << c.url << ": " << why;
        }
    }
}

} // namespace
