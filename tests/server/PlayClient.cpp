/*
 * A blocking WebSocket client for the tests, over plain TCP or TLS, built on Beast. Writes are
 * synchronous, while reads run asynchronously on a private io_context so that a silent server
 * makes the test fail instead of hanging it. The reading methods share one read that leaves its
 * bytes in a buffer, and each of them must consume those bytes before it reads again.
 */
#include "PlayClient.h"

#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <variant>

namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace net = boost::asio;
namespace ssl = net::ssl;
using tcp = net::ip::tcp;

namespace {

using PlainSocket = websocket::stream<beast::tcp_stream>;
using TlsSocket = websocket::stream<beast::ssl_stream<beast::tcp_stream>>;

// Must be called before the WebSocket handshake, because the decorator edits the upgrade request.
// The origin is captured by copy since the stream keeps the lambda; an empty one adds no header.
void withOrigin(auto& socket, const std::string& origin) {
    if (!origin.empty())
        socket.set_option(websocket::stream_base::decorator(
            [origin](websocket::request_type& request) { request.set(http::field::origin, origin); }));
}

} // namespace

// The order of members matters: the socket uses the network and the TLS context, so it is declared
// after them and destroyed before them.
struct PlayClient::Connection {
    net::io_context network;
    ssl::context tls{ssl::context::tls_client};
    std::variant<std::unique_ptr<PlainSocket>, std::unique_ptr<TlsSocket>> socket;
    beast::flat_buffer incoming;

    // The action must compile for both kinds of stream and return the same type for each. The
    // pointer inside is null until the constructor has stored a socket.
    template <class Action> auto visit(Action action) {
        return std::visit([&](auto& stream) { return action(*stream); }, socket);
    }

    // Runs one read until it completes or the patience runs out.
    beast::error_code read() {
        // Stands for "not finished yet": a completed asynchronous read does not report this code,
        // so finding it unchanged later means the time ran out.
        beast::error_code result = net::error::would_block;
        visit([&](auto& stream) {
            stream.async_read(incoming, [&](beast::error_code failure, std::size_t) { result = failure; });
        });
        // An io_context that has run out of work stays stopped, and without a restart the second
        // read would return at once with nothing done.
        network.restart();
        network.run_for(playClientPatience);
        if (result == net::error::would_block) {
            // The handler writes to the local result by reference, so the cancelled read has to
            // finish here, before the exception ends this function.
            visit([](auto& stream) { beast::get_lowest_layer(stream).cancel(); });
            network.restart();
            network.run();
            throw std::runtime_error("no message from the server in time");
        }
        return result;
    }
};

PlayClient::PlayClient(unsigned short port, const Options& options)
    : connection(std::make_unique<Connection>()) {
    auto& parts = *connection;
    const tcp::endpoint server{net::ip::make_address("127.0.0.1"), port};
    const std::string host = "127.0.0.1:" + std::to_string(port);
    if (options.tlsAuthority) {
        // With verify_peer the TLS handshake throws unless the server's certificate leads back to
        // this authority.
        parts.tls.load_verify_file(options.tlsAuthority->string());
        parts.tls.set_verify_mode(ssl::verify_peer);
        auto socket = std::make_unique<TlsSocket>(parts.network, parts.tls);
        beast::get_lowest_layer(*socket).connect(server);
        socket->next_layer().handshake(ssl::stream_base::client);
        withOrigin(*socket, options.origin);
        // Comes last, after TCP and TLS are up. This overload throws when the server declines the
        // upgrade, so a constructed client is always connected.
        socket->handshake(host, "/play");
        parts.socket = std::move(socket);
    } else {
        auto socket = std::make_unique<PlainSocket>(parts.network);
        beast::get_lowest_layer(*socket).connect(server);
        withOrigin(*socket, options.origin);
        socket->handshake(host, "/play");
        parts.socket = std::move(socket);
    }
}

// Defined here because destroying the unique_ptr needs the complete Connection type.
PlayClient::~PlayClient() = default;

int PlayClient::upgradeStatus(unsigned short port, const std::string& origin) {
    // Beast's own handshake keeps the answer to itself when the upgrade is declined: this asks by hand.
    net::io_context network;
    beast::tcp_stream stream{network};
    stream.connect({net::ip::make_address("127.0.0.1"), port});
    http::request<http::empty_body> upgrade{http::verb::get, "/play", 11};
    upgrade.set(http::field::host, "127.0.0.1:" + std::to_string(port));
    upgrade.set(http::field::connection, "Upgrade");
    upgrade.set(http::field::upgrade, "websocket");
    upgrade.set(http::field::sec_websocket_key, "dGhlIHNhbXBsZSBub25jZQ==");
    upgrade.set(http::field::sec_websocket_version, "13");
    if (!origin.empty())
        upgrade.set(http::field::origin, origin);
    http::write(stream, upgrade);
    beast::flat_buffer incoming;
    http::response<http::string_body> answer;
    http::read(stream, incoming, answer);
    // 101 when the server accepts the upgrade, otherwise the status it declined with.
    return static_cast<int>(answer.result_int());
}

void PlayClient::send(const nlohmann::json& message) { sendText(message.dump()); }

void PlayClient::sendText(const std::string& text) {
    connection->visit([&](auto& stream) {
        // A write may fail because the server has already closed the connection, as in the flood
        // test; the next read then reports how it ended.
        beast::error_code ignored;
        stream.text(true);
        stream.write(net::buffer(text), ignored);
    });
}

nlohmann::json PlayClient::next() {
    // An orderly close by the server counts as a failure too, so tests that expect one use
    // closeCode instead.
    if (const auto failure = connection->read())
        throw std::runtime_error("the connection ended: " + failure.message());
    auto message = nlohmann::json::parse(beast::buffers_to_string(connection->incoming.data()));
    connection->incoming.consume(connection->incoming.size());
    return message;
}

// Messages of other types are lost to later calls. The patience applies to each read, not to the
// whole wait.
nlohmann::json PlayClient::waitFor(const std::string& type) {
    for (;;)
        if (auto message = next(); message.at("type") == type)
            return message;
}

std::optional<int> PlayClient::closeCode() {
    for (;;) {
        const auto failure = connection->read();
        // Reported once the closing handshake is done, so the reason holds the code the server
        // sent. A connection that breaks without one gives an empty result.
        if (failure == websocket::error::closed)
            return connection->visit([](auto& stream) { return static_cast<int>(stream.reason().code); });
        if (failure)
            return std::nullopt;
        ++messagesBeforeClose;
        // The false turns off exceptions: text that is not JSON yields a discarded value, which is
        // no object and so counts as a message but not as an error.
        const auto message =
            nlohmann::json::parse(beast::buffers_to_string(connection->incoming.data()), nullptr, false);
        errorsBeforeClose += message.is_object() && message.value("type", "") == "error";
        connection->incoming.consume(connection->incoming.size());
    }
}

// Closes the TCP socket underneath without a WebSocket close frame, so the server sees a lost
// connection and not a farewell.
void PlayClient::drop() {
    connection->visit([](auto& stream) {
        beast::error_code ignored;
        beast::get_lowest_layer(stream).socket().close(ignored);
    });
}
