/*
 * Runs the HTTP client against a local test server and checks what counts as a successful fetch:
 * status, size, time, address, certificate and redirects. A fetch returns a Pending reply that a
 * worker completes, and waitFor polls it until it is done or a minute has passed. Both fixtures
 * serve the same routes, one over plain http and one over https with certificates made for the
 * test, so a case can be tried on either. Address rules that need no server are tested on their
 * own.
 */
#include "platform/CurlHttpClient.h"

#include "TestServer.h"

#include <chrono>
#include <thread>

namespace {

using platform::CurlHttpClient;
using platform::HttpLimits;
using platform::HttpReply;
using platform::Pending;

const std::string document = R"({"gB": "unit/banner", "sC": 3})";

// Replaces just the authorities file; the other limits keep their defaults.
HttpLimits trusting(const std::filesystem::path& authorities) {
    HttpLimits limits;
    limits.certificateAuthorities = authorities;
    return limits;
}

// Waits off the game's loop, as a routine would frame by frame.
HttpReply waitFor(const Pending<HttpReply>& reply) {
    // The steady clock ignores changes to the system time, so the deadline cannot jump.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!reply.done() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(reply.done()) << "no answer within a minute";
    // The expectation above does not stop the function, so an unfinished reply is swapped for an
    // empty one instead of reading a result that is not there yet.
    return reply.done() ? reply.result() : HttpReply{};
}

// The stall handler keeps a reference to the server, so the server must outlive its routes.
void serveRoutes(TestServer& server) {
    auto& routes = server.routes();
    routes.Get("/doc", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(document, "application/json");
    });
    routes.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
        response.status = 404;
        response.set_content("no such document", "text/plain");
    });
    routes.Get("/stall", [&server](const httplib::Request&, httplib::Response& response) {
        server.stall();
        response.set_content(document, "application/json");
    });
    routes.Get("/big", [](const httplib::Request&, httplib::Response& response) {
        // 5 << 20 is 5,242,880 bytes, five times the limit of 1,048,576 that the test expects in
        // the error.
        response.set_content(std::string(5 << 20, ' '), "application/json");
    });
    routes.Get("/big-chunked", [](const httplib::Request&, httplib::Response& response) {
        // A chunked reply announces no total length, so the client can find the excess just by
        // counting what arrives.
        response.set_chunked_content_provider("application/json",
                                              [sent = 0](std::size_t, httplib::DataSink& sink) mutable {
                                                  const std::string chunk(64 << 10, ' ');
                                                  // Eighty chunks of 65,536 bytes again make 5,242,880
                                                  // bytes; the call after them ends the stream. A
                                                  // failed write returns false, which stops the
                                                  // sending once the client has hung up.
                                                  if (sent++ < 80)
                                                      return sink.write(chunk.data(), chunk.size());
                                                  sink.done();
                                                  return true;
                                              });
    });
    routes.Get("/array", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("[1, 2, 3]", "application/json");
    });
    routes.Get("/to-file", [](const httplib::Request&, httplib::Response& response) {
        response.set_redirect("file:///etc/passwd");
    });
    routes.Get(R"(/hops/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
        // The number is the count of redirects before the document: /hops/3 leads to /hops/2, then
        // /hops/1, then /doc.
        const int left = std::stoi(request.matches[1]);
        response.set_redirect(left > 1 ? "/hops/" + std::to_string(left - 1) : "/doc");
    });
}

class HttpTest : public testing::Test {
protected:
    HttpTest() : server(std::make_unique<httplib::Server>()) {
        // Routes are registered before the server starts, so no request can arrive ahead of its
        // handler.
        serveRoutes(server);
        server.start();
    }
    TestServer server;
};

class HttpsTest : public testing::Test {
protected:
    HttpsTest()
        : certificates(TestCertificates::make(testFolder())),
          server(std::make_unique<httplib::SSLServer>(certificates.certificate.c_str(),
                                                      certificates.key.c_str())) {
        serveRoutes(server);
        server.start();
    }

    // Declared before the server because members are built in this order and the server's
    // constructor reads the certificate and key paths.
    TestCertificates certificates;
    TestServer server;
};

// One fetch and its expected outcome; errorPart is a piece of the error text, and an empty one
// matches whatever the error is.
struct FetchCase {
    const char* path;
    bool ok;
    const char* errorPart;
};

} // namespace

TEST_F(HttpTest, OnlyAWhole200ReplyIsTheDocument) {
    // The array passes, so the client does not insist on a JSON object. One hop fails over plain
    // http, although the https fixture follows three.
    const FetchCase cases[] = {
        {"/doc", true, ""},
        {"/missing", false, "HTTP 404"},
        {"/big", false, "larger than 1048576 bytes"},
        {"/big-chunked", false, "larger than 1048576 bytes"},
        {"/array", true, ""},
        {"/to-file", false, ""},
        {"/hops/1", false, ""},
    };
    CurlHttpClient client;
    for (const FetchCase& given : cases) {
        const HttpReply reply = waitFor(client.get(server.address(given.path)));
        EXPECT_EQ(reply.ok, given.ok) << given.path << ": " << reply.error;
        EXPECT_NE(reply.error.find(given.errorPart), std::string::npos) << given.path << ": " << reply.error;
        if (given.ok)
            EXPECT_FALSE(reply.body.empty());
        else
            EXPECT_TRUE(reply.body.empty()) << given.path;
    }
    EXPECT_EQ(waitFor(client.get(server.address("/doc"))).body, document);
}

TEST_F(HttpTest, AStalledReplyEndsAtTheTimeoutWithoutHoldingTheCaller) {
    HttpLimits impatient;
    impatient.requestTimeoutMs = 500;
    CurlHttpClient client{impatient};
    const Pending<HttpReply> reply = client.get(server.address("/stall"));
    // Checked straight after get, with no wait: a client that fetched on the calling thread would
    // already be done here.
    EXPECT_FALSE(reply.done()) << "the request runs on a worker thread";
    const HttpReply answered = waitFor(reply);
    EXPECT_FALSE(answered.ok);
    // The first letter is left out so that both "Timed out" and "timed out" match.
    EXPECT_NE(answered.error.find("imed out"), std::string::npos) << answered.error;
}

TEST_F(HttpTest, AClientGoingAwayCancelsItsRequests) {
    // Declared outside the block so that it outlives the client whose destruction is being tested.
    Pending<HttpReply> reply;
    {
        CurlHttpClient client;
        reply = client.get(server.address("/stall"));
    }
    // There is no waiting here: the client's destructor has to complete the reply before it
    // returns, or a caller would poll it for ever.
    ASSERT_TRUE(reply.done());
    EXPECT_FALSE(reply.result().ok);
}

TEST(HttpAddresses, OnlyHttpsOrLoopbackHttpIsFetched) {
    // The second value lists the protocols allowed for the address, empty when it is refused. The
    // host 127.0.0.1.example.org merely begins like a loopback address, so a prefix comparison
    // would let it through.
    const std::pair<const char*, const char*> cases[] = {
        {"https://example.org/apps/x.json", "https"},
        {"http://127.0.0.1:8080/x.json", "http,https"},
        {"http://localhost/x.json", "http,https"},
        {"http://[::1]:80/x.json", "http,https"},
        {"http://example.org/x.json", ""},
        {"http://127.0.0.1.example.org/x.json", ""},
        {"file:///etc/passwd", ""},
        {"ftp://example.org/x.json", ""},
        {"not an address", ""},
        {"", ""},
    };
    for (const auto& [address, protocol] : cases) {
        std::string why;
        EXPECT_EQ(platform::allowedProtocol(address, why), protocol) << address;
        // The reason is filled in exactly when the address is refused.
        EXPECT_EQ(why.empty(), std::string{protocol} != "") << address;
    }
    CurlHttpClient client;
    const Pending<HttpReply> refused = client.get("http://example.org/x.json");
    ASSERT_TRUE(refused.done()) << "refused at once, nothing sent";
    EXPECT_NE(refused.result().error.find("Only https"), std::string::npos);
}

TEST_F(HttpsTest, ACertificateNothingTrustsIsRefused) {
    CurlHttpClient client{trusting("/nonexistent/no-authority.pem")};
    const HttpReply reply = waitFor(client.get(server.address("/doc", "https")));
    EXPECT_FALSE(reply.ok);
    EXPECT_TRUE(reply.body.empty());

    // A client with default limits covers the other case, where the authorities are real but the
    // test's is not among them.
    CurlHttpClient systemTrust;
    EXPECT_FALSE(waitFor(systemTrust.get(server.address("/doc", "https"))).ok)
        << "the system does not know the test's authority";
}

TEST_F(HttpsTest, TheTestsOwnAuthorityIsTrustedWhenGiven) {
    CurlHttpClient client{trusting(certificates.authority)};
    const HttpReply reply = waitFor(client.get(server.address("/doc", "https")));
    EXPECT_TRUE(reply.ok) << reply.error;
    EXPECT_EQ(reply.body, document);
}

TEST_F(HttpsTest, TheHostNameMustMatchTheCertificate) {
    // The authority is accepted here, so the refusal cannot be put down to an unknown issuer.
    CurlHttpClient client{trusting(certificates.authority)};
    const HttpReply reply = waitFor(client.get("https://localhost:" + std::to_string(server.port) + "/doc"));
    EXPECT_FALSE(reply.ok);
}

TEST_F(HttpsTest, AtMostThreeRedirectsAreFollowedAndOnlyToHttps) {
    CurlHttpClient client{trusting(certificates.authority)};
    // Three hops are the most that still reach the document; /hops/4 needs a fourth redirect and
    // fails with an error that names the cause.
    EXPECT_TRUE(waitFor(client.get(server.address("/hops/3", "https"))).ok);
    const HttpReply tooMany = waitFor(client.get(server.address("/hops/4", "https")));
    EXPECT_FALSE(tooMany.ok);
    EXPECT_NE(tooMany.error.find("redirect"), std::string::npos) << tooMany.error;
    EXPECT_FALSE(waitFor(client.get(server.address("/to-file", "https"))).ok);
}
