/*
 * Tests the game's WebSocket client against small servers living in the test itself. Each server
 * takes one connection on a thread of its own and plays a script on it, while the test's thread
 * drains the client socket until a Closed event comes. The tests then read the list of events: a
 * connection that opened gives Opened, its messages and Closed, and one that never opened gives
 * Closed alone, with the reason in its text. The secure tests do the same over TLS, with
 * certificates made for the run.
 */
#include "platform/BeastSocket.h"

#include "TestServer.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

namespace {

namespace net = boost::asio;
namespace ssl = boost::asio::ssl;
namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;
using tcp = boost::asio::ip::tcp;
using platform::SocketEvent;

// One client's server on 127.0.0.1 at a free port, on a thread of its own: it accepts one connection (over
// TLS when given a context), takes its WebSocket handshake unless told not to, and plays `script` on it.
class OneClientServer {
public:
    using Script = std::function<void(websocket::stream<beast::tcp_stream>&)>;
    using SecureScript = std::function<void(websocket::stream<beast::ssl_stream<beast::tcp_stream>>&)>;

    // The acceptor is a member and already listens when this body starts, so a client may connect
    // before the thread reaches `accept`. Errors are taken as codes throughout, since an exception
    // leaving the thread would end the test program.
    explicit OneClientServer(Script script) {
        thread = std::thread([this, script] {
            beast::error_code error;
            tcp::socket peer = acceptor.accept(error);
            if (error)
                return;
            websocket::stream<beast::tcp_stream> ws{std::move(peer)};
            ws.accept(error);
            if (!error)
                script(ws);
        });
    }

    // Keeps a reference to `tls`, which must outlive the server. The layers come up in order, TCP,
    // TLS, then WebSocket, and a failure at one skips the rest, so the script runs only on a full
    // connection.
    OneClientServer(ssl::context& tls, SecureScript script) {
        thread = std::thread([this, &tls, script] {
            beast::error_code error;
            tcp::socket peer = acceptor.accept(error);
            if (error)
                return;
            websocket::stream<beast::ssl_stream<beast::tcp_stream>> ws{std::move(peer), tls};
            ws.next_layer().handshake(ssl::stream_base::server, error);
            if (!error)
                ws.accept(error);
            if (!error)
                script(ws);
        });
    }

    // Accepts the connection and says nothing at all until the test ends.
    static std::unique_ptr<OneClientServer> silent() {
        // The default constructor is private, out of reach of `make_unique`, hence the plain
        // `new`.
        auto server = std::unique_ptr<OneClientServer>(new OneClientServer);
        server->thread = std::thread([raw = server.get()] {
            beast::error_code error;
            // Held in a member because a local socket would close as the lambda ends, and the
            // client would see a closed connection instead of silence.
            raw->held = raw->acceptor.accept(error);
        });
        return server;
    }

    ~OneClientServer() {
        beast::error_code ignored;
        acceptor.close(ignored);
        io.stop();
        // The thread uses the acceptor and `held`, so it must end before they are destroyed; a
        // thread still joinable at its destruction would end the program.
        if (thread.joinable())
            thread.join();
    }

    // The acceptor asked for port 0, so the real port is read back from it.
    std::string url(const std::string& scheme = "ws") const {
        return scheme + "://127.0.0.1:" + std::to_string(acceptor.local_endpoint().port()) + "/play";
    }

private:
    OneClientServer() = default;

    // First of the members, as the acceptor and the socket are built on it and must be destroyed
    // before it.
    net::io_context io;
    tcp::acceptor acceptor{io, {net::ip::make_address("127.0.0.1"), 0}};
    tcp::socket held{io};
    std::thread thread;
};

// Drains the socket as the game does each frame until it closes (or a minute passes).
std::vector<SocketEvent> untilClosed(platform::OnlineSocket& socket) {
    // Returns the events in the order they came, with Closed last unless time ran out.
    std::vector<SocketEvent> all;
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < until) {
        for (SocketEvent& event : socket.drain())
            all.push_back(std::move(event));
        if (!all.empty() && all.back().kind == SocketEvent::Kind::Closed)
            return all;
        // A short sleep keeps the wait from taking a whole core.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Does not stop the test: what came so far is still returned, for the caller's own checks to
    // report on.
    ADD_FAILURE() << "the socket did not close within a minute";
    return all;
}

// The test server's message after an echo of the client's, then a close with a reason.
void echoOnceAndClose(websocket::stream<beast::tcp_stream>& ws) {
    beast::flat_buffer buffer;
    beast::error_code error;
    ws.read(buffer, error);
    ws.text(true);
    // The joined string is a temporary; it lives to the end of this statement, which is enough
    // because the write blocks until done.
    ws.write(net::buffer("echo " + beast::buffers_to_string(buffer.data())), error);
    ws.close({websocket::close_code::going_away, "server stops"}, error);
    while (!error)
        ws.read(buffer, error);
}

TEST(BeastSocket, SendsReceivesAndTellsWhyTheServerClosed) {
    OneClientServer server{echoOnceAndClose};
    platform::BeastSocketConnector connector;
    const auto socket = connector.connect(server.url());
    // Sent straight after `connect`, with no wait for Opened; the echo among the events shows that
    // the message still got through.
    socket->send(R"({"type":"hello"})");
    const std::vector<SocketEvent> events = untilClosed(*socket);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, SocketEvent::Kind::Opened);
    EXPECT_EQ(events[1].text, R"(echo {"type":"hello"})");
    EXPECT_EQ(events[2].text, "the server closed the connection (server stops)");
    // 1001 is the code of `going_away`, sent by the server's script.
    EXPECT_EQ(events[2].closeCode, 1001);
}

TEST(BeastSocket, AMessageOverTheLimitClosesTheSocket) {
    OneClientServer server{[](websocket::stream<beast::tcp_stream>& ws) {
        beast::error_code error;
        // The limit is met from both sides: 4096 bytes arrive as a message, and one byte more
        // closes the socket with 1009, the code for a message too big.
        ws.write(net::buffer(std::string(4096, 'x')), error);
        ws.write(net::buffer(std::string(4097, 'y')), error);
        beast::flat_buffer buffer;
        // The server goes on reading so that it takes part in the close the client begins.
        while (!error)
            ws.read(buffer, error);
    }};
    platform::BeastSocketConnector connector;
    const auto socket = connector.connect(server.url());
    const std::vector<SocketEvent> events = untilClosed(*socket);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1].text.size(), 4096u);
    EXPECT_EQ(events[2].closeCode, 1009);
    EXPECT_NE(events[2].text.find("larger than the game reads"), std::string::npos) << events[2].text;
}

TEST(BeastSocket, ASocketLetGoWhileOpenClosesWithTheServer) {
    // Declared before the server, whose thread sets it, so it is still there when the server's
    // destructor joins that thread.
    std::promise<int> closeCode;
    OneClientServer server{[&closeCode](websocket::stream<beast::tcp_stream>& ws) {
        beast::flat_buffer buffer;
        beast::error_code error;
        while (!error)
            ws.read(buffer, error);
        // The close reason means something only if the stream ended by a close; any other error
        // gives -1, which fails the test.
        closeCode.set_value(error == websocket::error::closed ? ws.reason().code : -1);
    }};
    platform::BeastSocketConnector connector;
    auto socket = connector.connect(server.url());
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    bool open = false;
    // Waits for Opened, so that the socket let go below is an open one and not one still
    // connecting.
    while (!open && std::chrono::steady_clock::now() < until) {
        for (const SocketEvent& event : socket->drain())
            open = open || event.kind == SocketEvent::Kind::Opened;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(open);
    // Destroying the socket is the whole act under test: no close is called, yet the server must
    // hear code 1000, a normal close.
    socket.reset();
    std::future<int> said = closeCode.get_future();
    // A bounded wait: if no close came, the test would fail here and not hang on `get`.
    ASSERT_EQ(said.wait_for(std::chrono::minutes(1)), std::future_status::ready);
    EXPECT_EQ(said.get(), 1000);
}

// `whyPart` is a piece of the text that the Closed event must hold for this address.
struct Unreachable {
    const char* name;
    std::function<std::string()> url;
    const char* whyPart;
};

TEST(BeastSocket, ServersThatCannotBeReachedAreNamed) {
    std::unique_ptr<OneClientServer> silent = OneClientServer::silent();
    int freePort = 0;
    {
        net::io_context io;
        tcp::acceptor probe{io, {net::ip::make_address("127.0.0.1"), 0}};
        // The probe closes at the end of this block, so the port was free a moment ago and nothing
        // listens on it.
        freePort = probe.local_endpoint().port();
    }
    const Unreachable cases[] = {
        {"nothing listening", [&] { return "ws://127.0.0.1:" + std::to_string(freePort) + "/play"; },
         "cannot reach 127.0.0.1"},
        {"no answer to the handshake", [&] { return silent->url(); }, "did not answer"},
        {"not a game address", [] { return std::string{"http://127.0.0.1/play"}; }, "not a ws:// or wss://"},
    };
    platform::SocketLimits quick;
    // The silent server never answers, so its case lasts as long as this limit; 300 ms keeps it
    // short.
    quick.connectTimeoutMs = 300;
    platform::BeastSocketConnector connector{quick};
    for (const Unreachable& unreachable : cases) {
        const auto socket = connector.connect(unreachable.url());
        const std::vector<SocketEvent> events = untilClosed(*socket);
        // Closed alone: none of these may report Opened first.
        ASSERT_EQ(events.size(), 1u) << unreachable.name;
        EXPECT_NE(events[0].text.find(unreachable.whyPart), std::string::npos)
            << unreachable.name << ": " << events[0].text;
    }
}

class SecureSocketTest : public testing::Test {
protected:
    // `tls` is the server's side, and presents the certificate and key written to the test's
    // folder.
    SecureSocketTest() : certificates(TestCertificates::make(testFolder())) {
        tls.use_certificate_chain_file(certificates.certificate.string());
        tls.use_private_key_file(certificates.key.string(), ssl::context::pem);
    }

    // One message and a normal close, then reads until the stream ends.
    static void greet(websocket::stream<beast::ssl_stream<beast::tcp_stream>>& ws) {
        beast::error_code error;
        ws.write(net::buffer(std::string{"over TLS"}), error);
        ws.close(websocket::close_code::normal, error);
        beast::flat_buffer buffer;
        while (!error)
            ws.read(buffer, error);
    }

    TestCertificates certificates;
    ssl::context tls{ssl::context::tls_server};
};

TEST_F(SecureSocketTest, OpensWithATrustedCertificateForItsHost) {
    OneClientServer server{tls, greet};
    platform::SocketLimits trusting;
    // The certificate is signed by an authority made for the test, which the client accepts only
    // when told of it here.
    trusting.certificateAuthorities = certificates.authority;
    platform::BeastSocketConnector connector{trusting};
    const auto socket = connector.connect(server.url("wss"));
    const std::vector<SocketEvent> events = untilClosed(*socket);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1].text, "over TLS");
}

TEST_F(SecureSocketTest, RefusesACertificateForAnotherHost) {
    OneClientServer server{tls, greet};
    platform::SocketLimits trusting;
    trusting.certificateAuthorities = certificates.authority;
    platform::BeastSocketConnector connector{trusting};
    // The certificate names 127.0.0.1 alone.
    std::string url = server.url("wss");
    url.replace(url.find("127.0.0.1"), 9, "localhost");
    const auto socket = connector.connect(url);
    const std::vector<SocketEvent> events = untilClosed(*socket);
    // The refusal comes during the TLS handshake, before any WebSocket opens, so `greet` never
    // runs.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].text.find("secure connection"), std::string::npos) << events[0].text;
}

TEST_F(SecureSocketTest, RefusesACertificateNoTrustedAuthoritySigned) {
    OneClientServer server{tls, greet};
    // Default limits, so the test's authority is unknown to the client; the host does match, which
    // leaves trust as the only ground for refusal.
    platform::BeastSocketConnector connector;
    const auto socket = connector.connect(server.url("wss"));
    const std::vector<SocketEvent> events = untilClosed(*socket);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].text.find("secure connection"), std::string::npos) << events[0].text;
}

} // namespace
