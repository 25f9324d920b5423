/*
 * Listens on one port, answers HTTP requests and turns an upgrade at /play into a player's
 * WebSocket. accept() starts an HttpConnection on each new socket; it reads a request, answers it
 * and reads again until the connection is to close. An allowed upgrade moves the stream into a
 * PlaySession, which passes messages to the lobby or a match. Each connection runs on its own
 * strand, so its fields need no lock and other threads reach it by posting there. The constructor
 * listens, run() drives the handlers, and destruction must wait until run() has returned.
 */
#include "Server.h"

#include "ApiReplies.h"
#include "Lobby.h"
#include "ServerMessages.h"
#include "SiteFiles.h"

#include <boost/asio/signal_set.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <deque>
#include <thread>

namespace server {
namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace net = boost::asio;
namespace ssl = net::ssl;
using tcp = net::ip::tcp;
using Request = http::request<http::string_body>;
using TlsStream = beast::ssl_stream<beast::tcp_stream>;

// Limits the body of an HTTP request too, in HttpConnection::read().
constexpr std::size_t largestMessage = 4096;           // bytes of one WebSocket message
constexpr std::size_t largestRequestHeader = 8192;     // bytes
constexpr auto requestTime = std::chrono::seconds(30); // to send a request or finish a TLS handshake
// A connection that answers no ping for this long is gone; its player's seat starts waiting then.
constexpr auto silenceTime = std::chrono::seconds(20);
constexpr std::size_t floodMessages = 20; // at most this many in any second
constexpr int refusalsBeforeClosing = 5;  // in a row
constexpr int leaderboardLength = 100;

// Chosen at compile time, because a plain tcp_stream has no async_handshake or async_shutdown to
// call.
template <class Stream> constexpr bool isTls = std::is_same_v<Stream, TlsStream>;

// "/play?x=1" gives "/play"; without a '?' find() returns npos and the whole target stays. The
// result is a view, good only while the target's text lives.
std::string_view pathOf(std::string_view target) { return target.substr(0, target.find('?')); }

} // namespace

// What the connections share. They keep plain references to it, and their pending handlers sit in
// `network`, so those handlers go while this struct is being destroyed.
struct Server::Parts {
    explicit Parts(ServerOptions serverOptions, std::unique_ptr<ResultStore> resultStore)
        : options(std::move(serverOptions)), matchThreads(options.threads, options.match.referees),
          store(std::move(resultStore)), lobby({network, matchThreads, options.match, store, counters}) {}

    // In this order, so that what the network still holds at the end (sessions, their clients and
    // matches) goes before the match threads whose timers those matches hold.
    ServerOptions options;
    ServerCounters counters;
    MatchThreads matchThreads;
    StoreWorker store;
    net::io_context network;
    // Filled before the first accept(), which picks the stream type of a new connection by whether
    // this is set.
    std::optional<ssl::context> tls;
    std::optional<SiteFiles> site;
    Lobby lobby;
    tcp::acceptor acceptor{network};
    net::signal_set signals{network};
    std::vector<std::thread> threads;

    bool originAllowed(const Request& request) const;
    void accept();
};

namespace {

// One player's WebSocket at /play: reads its messages with the protocol's limits, hands them to the lobby or
// the player's match, and sends what they answer in order.
template <class Stream>
class PlaySession final : public Peer, public std::enable_shared_from_this<PlaySession<Stream>> {
public:
    PlaySession(Stream&& stream, Server::Parts& parts) : socket(std::move(stream)), parts(parts) {}

    // With pings on, Beast sends one after half of silenceTime without traffic, 10 seconds, and
    // fails the pending read if the other half passes in silence too. A failed handshake lets go
    // of the last reference, so the session ends without the lobby having heard of it.
    void start(Request request) {
        socket.set_option(websocket::stream_base::timeout{requestTime, silenceTime, true});
        socket.async_accept(request, [self = this->shared_from_this()](beast::error_code failure) {
            if (!failure)
                self->open();
        });
    }

    // Posted even when the caller is already on the strand, so texts join `outgoing` in the order
    // they were asked for. The captured `self` keeps the session alive until the handler has run.
    void send(std::string text) override {
        net::post(socket.get_executor(), [self = this->shared_from_this(), text = std::move(text)]() mutable {
            self->queue(std::move(text));
        });
    }
    void refuse(std::string message) override {
        net::post(socket.get_executor(), [self = this->shared_from_this(), message = std::move(message)] {
            self->refuseHere(message);
        });
    }
    // Reset on the strand, where refuseHere() counts, so the two need no lock or atomic.
    void accepted() override {
        net::post(socket.get_executor(), [self = this->shared_from_this()] { self->refusalsInARow = 0; });
    }
    void close() override {
        net::post(socket.get_executor(), [self = this->shared_from_this()] {
            self->closeHere(websocket::close_code::policy_error);
        });
    }

private:
    // The session owns the client, and the client gets only a weak pointer back; a shared one
    // would make a cycle that keeps both alive after the connection has gone.
    void open() {
        client = std::make_shared<Client>(this->weak_from_this());
        read();
    }

    // Reads at most one byte more than the largest message: Beast's own read_message_max closes at once
    // and resets the connection before its close frame is read, where this drains the rest and closes
    // with 1009 properly.
    void read() {
        // With 4000 bytes held the limit is 97, so 4097 is the most that can gather and one byte
        // too many is enough to tell. After such a message the limit comes to 0, which Beast takes
        // as leave to choose a size itself.
        socket.async_read_some(incoming, largestMessage + 1 - incoming.size(),
                               [self = this->shared_from_this()](beast::error_code failure, std::size_t) {
                                   self->onRead(failure);
                               });
    }

    // Each call ends in a new read or, on failure, in telling the lobby, so one read is pending at
    // a time and disconnected() is called at most once. The size is tested before
    // is_message_done(), so a complete message of 4097 bytes is refused like an unfinished one.
    // While closing, reading goes on but the bytes are dropped.
    void onRead(beast::error_code failure) {
        if (failure) {
            parts.lobby.disconnected(client);
            return;
        }
        if (closing)
            incoming.consume(incoming.size());
        else if (incoming.size() > largestMessage)
            closeHere(websocket::close_code::too_big);
        else if (socket.is_message_done()) {
            std::string text = beast::buffers_to_string(incoming.data());
            incoming.consume(incoming.size());
            take(text);
        }
        read();
    }

    // The flood test comes first, so binary and unreadable messages count towards it as well. A
    // refusal leaves the connection open until refuseHere() has counted too many. Nothing here
    // resets that count; accepted() does, called by whoever handles the message.
    void take(const std::string& text) {
        if (isFlood())
            return closeHere(websocket::close_code::policy_error);
        if (!socket.got_text())
            return refuseHere("messages are text frames");
        ReadMessage read = readClientMessage(text);
        if (!read.message)
            return refuseHere(read.refusal);
        // Read once into a local, so that the match tested below and the side passed to it come
        // from the same reading.
        const auto seat = client->seat();
        const ClientMessage& message = *read.message;
        const bool forMatch = std::holds_alternative<LaunchShot>(message) ||
                              std::holds_alternative<Rematch>(message) ||
                              std::holds_alternative<Leave>(message);
        // A shot, rematch or leave from a player without a match goes to the lobby, as the other
        // messages do.
        if (forMatch && seat.match)
            seat.match->receive(seat.side, client, std::move(*read.message));
        else
            parts.lobby.receive(client, std::move(*read.message));
    }

    // Keeps the times of the last 20 messages. The 21st is compared with the oldest: if that came
    // 0.9 seconds earlier, 21 messages fell within one second and it is a flood; at 1 second or
    // more the oldest is dropped and the window moves on. A steady clock keeps changes of the
    // system time out of it.
    bool isFlood() {
        const auto now = std::chrono::steady_clock::now();
        arrivals.push_back(now);
        if (arrivals.size() <= floodMessages)
            return false;
        const bool flood = now - arrivals.front() < std::chrono::seconds(1);
        arrivals.pop_front();
        return flood;
    }

    // The error is queued before the close, because queue() drops whatever comes once `closing` is
    // set. So the fifth refusal in a row still reaches the client, followed by the close frame.
    void refuseHere(const std::string& message) {
        queue(messages::error(message));
        if (++refusalsInARow >= refusalsBeforeClosing)
            closeHere(websocket::close_code::policy_error);
    }

    // A size of 1 after the push means no write was under way, so one is started here. Otherwise
    // onWritten() gets to the text in its turn, since Beast allows one write at a time on a
    // stream.
    void queue(std::string text) {
        if (closing)
            return;
        outgoing.push_back(std::move(text));
        if (outgoing.size() == 1)
            writeNext();
    }

    void writeNext() {
        socket.text(true);
        // The buffer points into the front text, which must therefore stay in the deque until
        // onWritten(). Adding at the back of a deque leaves references to its elements valid.
        socket.async_write(net::buffer(outgoing.front()),
                           [self = this->shared_from_this()](beast::error_code failure, std::size_t) {
                               self->onWritten(failure);
                           });
    }

    // Removes the text just sent, then goes on with the next. A close asked for meanwhile waits
    // until the queue is empty. After a failed write the rest is dropped and no close frame is
    // tried.
    void onWritten(beast::error_code failure) {
        if (failure)
            return outgoing.clear();
        outgoing.pop_front();
        if (!outgoing.empty())
            writeNext();
        else if (closing)
            sendClose();
    }

    // Closes once what was queued has gone; what the client sends meanwhile is read and dropped.
    void closeHere(websocket::close_code code) {
        // The first reason stands: a later call neither changes the code nor sends a second close
        // frame.
        if (closing)
            return;
        closing = true;
        closeCode = code;
        // With a write still under way, onWritten() sends the close after the last text.
        if (outgoing.empty())
            sendClose();
    }

    void sendClose() {
        socket.async_close(closeCode, [self = this->shared_from_this()](beast::error_code) {});
    }

    websocket::stream<Stream> socket;
    Server::Parts& parts;
    std::shared_ptr<Client> client;
    beast::flat_buffer incoming;
    // The front text is the one being written; empty means no write is under way.
    std::deque<std::string> outgoing;
    std::deque<std::chrono::steady_clock::time_point> arrivals;
    int refusalsInARow = 0;
    // Once set it stays set: queue() takes no more texts and onRead() drops what arrives.
    bool closing = false;
    websocket::close_code closeCode = websocket::close_code::normal;
};

// One HTTP connection: answers the API and the site's files, and hands a WebSocket upgrade at /play to a
// PlaySession.
template <class Stream> class HttpConnection : public std::enable_shared_from_this<HttpConnection<Stream>> {
public:
    HttpConnection(Stream&& stream, Server::Parts& parts) : stream(std::move(stream)), parts(parts) {}

    // A TLS handshake that fails or takes over 30 seconds starts no read, so nothing holds the
    // connection any longer and its socket closes.
    void start() {
        if constexpr (isTls<Stream>) {
            beast::get_lowest_layer(stream).expires_after(requestTime);
            stream.async_handshake(ssl::stream_base::server,
                                   [self = this->shared_from_this()](beast::error_code failure) {
                                       if (!failure)
                                           self->read();
                                   });
        } else
            read();
    }

private:
    void read() {
        // A parser serves one message, so each request on a kept connection gets a new one.
        // `buffer` stays, as it may already hold the start of the next request.
        parser.emplace();
        parser->header_limit(largestRequestHeader);
        parser->body_limit(largestMessage);
        beast::get_lowest_layer(stream).expires_after(requestTime);
        http::async_read(stream, buffer, *parser,
                         [self = this->shared_from_this()](beast::error_code failure, std::size_t) {
                             if (!failure)
                                 self->answer(self->parser->release());
                         });
    }

    // Upgrades are settled before the method and the paths, so an upgrade to any path but /play
    // gets 404 and a plain GET of /play gets 426. `path` looks into the request's own text and
    // must not be used after the request is moved.
    void answer(Request request) {
        const std::string_view path = pathOf(request.target());
        if (websocket::is_upgrade(request)) {
            if (path != "/play")
                return reply(request, http::status::not_found, replies::failure("no WebSocket here"));
            if (!parts.originAllowed(request))
                return reply(request, http::status::forbidden,
                             replies::failure("this origin may not play here"));
            // The WebSocket stream keeps its own timeouts, set in PlaySession::start(); the
            // deadline left from reading the request would otherwise cut the game off.
            beast::get_lowest_layer(stream).expires_never();
            // The stream is moved out, so this connection must not read or write again. It goes
            // when the current handler returns.
            std::make_shared<PlaySession<Stream>>(std::move(stream), parts)->start(std::move(request));
            return;
        }
        if (request.method() != http::verb::get && request.method() != http::verb::head)
            return reply(request, http::status::method_not_allowed, replies::failure("only GET and HEAD"));
        if (path == "/api/health")
            return reply(request, http::status::ok, replies::health(parts.counters));
        if (path == "/api/leaderboard")
            return answerLeaderboard(std::move(request));
        if (path == "/play")
            return reply(request, http::status::upgrade_required, replies::failure("/play is a WebSocket"));
        if (parts.site)
            if (const auto file = parts.site->find(request.target()))
                return sendFile(request, *file);
        reply(request, http::status::not_found, replies::failure("not found"));
    }

    // The query runs as a job of the store's worker, so a slow database holds up no network
    // thread. No read is started meanwhile; reply() leads to the next one. A failing query becomes
    // a 503 with its reason.
    void answerLeaderboard(Request request) {
        parts.store.post([self = this->shared_from_this(), request = std::move(request)](ResultStore& store) {
            std::string body;
            auto status = http::status::ok;
            try {
                body = replies::leaderboard(store.leaderboard(leaderboardLength));
            } catch (const std::exception& failure) {
                status = http::status::service_unavailable;
                body = replies::failure(failure.what());
            }
            // Back to the connection's strand, since the stream may be used only there.
            net::post(self->stream.get_executor(),
                      [self, request, status, body] { self->reply(request, status, body); });
        });
    }

    // Answers with JSON, errors included. keep_alive() copies the client's wish, which write()
    // then follows through need_eof().
    void reply(const Request& request, http::status status, std::string body) {
        http::response<http::string_body> response{status, request.version()};
        response.set(http::field::content_type, "application/json");
        response.set(http::field::cache_control, "no-cache");
        response.keep_alive(request.keep_alive());
        response.body() = std::move(body);
        response.prepare_payload();
        // Cleared only after prepare_payload() has set Content-Length from the full body, so HEAD
        // reports the length that GET would send.
        if (request.method() == http::verb::head)
            response.body().clear();
        write(std::move(response));
    }

    // A file that cannot be opened, though find() named it, is answered as not found. The body is
    // read from disk while it is sent, not loaded whole first.
    void sendFile(const Request& request, const SiteFiles::File& file) {
        http::file_body::value_type body;
        beast::error_code failure;
        body.open(file.path.c_str(), beast::file_mode::scan, failure);
        if (failure)
            return reply(request, http::status::not_found, replies::failure("not found"));
        // Taken now because the body is moved into the response before head() runs.
        const auto size = body.size();
        // Generic, as HEAD answers with an empty body type and GET with a file body, and both need
        // the same fields.
        auto head = [&](auto& response) {
            response.set(http::field::content_type, file.type);
            response.set(http::field::cache_control, "no-cache");
            response.set("X-Content-Type-Options", "nosniff");
            response.content_length(size);
            response.keep_alive(request.keep_alive());
        };
        if (request.method() == http::verb::head) {
            http::response<http::empty_body> response{http::status::ok, request.version()};
            head(response);
            return write(std::move(response));
        }
        http::response<http::file_body> response{std::piecewise_construct, std::make_tuple(std::move(body)),
                                                 std::make_tuple(http::status::ok, request.version())};
        head(response);
        write(std::move(response));
    }

    // async_write() only refers to the message, so the handler shares ownership of it until the
    // write has ended. Then the connection closes if the response requires it, or reads the next
    // request.
    template <class Body> void write(http::response<Body>&& answer) {
        auto response = std::make_shared<http::response<Body>>(std::move(answer));
        http::async_write(
            stream, *response,
            [self = this->shared_from_this(), response](beast::error_code failure, std::size_t) {
                if (failure)
                    return;
                if (response->need_eof())
                    self->shutDown();
                else
                    self->read();
            });
    }

    // TLS says goodbye with its own closing message; a plain socket ends only its sending side, so
    // the client sees the end of the answer.
    void shutDown() {
        if constexpr (isTls<Stream>)
            stream.async_shutdown([self = this->shared_from_this()](beast::error_code) {});
        else {
            beast::error_code ignored;
            stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
        }
    }

    Stream stream;
    Server::Parts& parts;
    beast::flat_buffer buffer;
    std::optional<http::request_parser<http::string_body>> parser;
};

} // namespace

// A request without an Origin header, as programs other than browsers send, passes. Listed origins
// must match character for character, scheme and port included.
bool Server::Parts::originAllowed(const Request& request) const {
    const std::string_view origin = request[http::field::origin];
    if (origin.empty())
        return true;
    for (const auto& allowed : options.allowedOrigins)
        if (origin == allowed)
            return true;
    const auto scheme = origin.find("://");
    const std::string_view host = request[http::field::host];
    return scheme != std::string_view::npos && !host.empty() && origin.substr(scheme + 3) == host;
}

// The new socket gets a strand of its own, which the connection's handlers then run on, one at a
// time whatever the number of threads. A failed accept is skipped and the next one is started as
// long as the acceptor is open.
void Server::Parts::accept() {
    acceptor.async_accept(net::make_strand(network), [this](beast::error_code failure, tcp::socket socket) {
        if (!failure) {
            if (tls)
                std::make_shared<HttpConnection<TlsStream>>(TlsStream{std::move(socket), *tls}, *this)
                    ->start();
            else
                std::make_shared<HttpConnection<beast::tcp_stream>>(beast::tcp_stream{std::move(socket)},
                                                                    *this)
                    ->start();
        }
        if (acceptor.is_open())
            accept();
    });
}

Server::Server(ServerOptions options, std::unique_ptr<ResultStore> store)
    : parts(std::make_unique<Parts>(std::move(options), std::move(store))) {
    // The parameter has been moved from, so the options are read from `parts` from here on.
    const ServerOptions& chosen = parts->options;
    if (chosen.site) {
        try {
            parts->site.emplace(*chosen.site);
        } catch (const std::runtime_error& failure) {
            throw StartError(failure.what());
        }
    }
    if (chosen.tls) {
        auto& context = parts->tls.emplace(ssl::context::tls_server);
        // Leaves TLS 1.2 and later.
        context.set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 |
                            ssl::context::no_sslv3 | ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1);
        beast::error_code failure;
        context.use_certificate_chain_file(chosen.tls->certificate.string(), failure);
        if (failure)
            throw StartError("--tls-cert: cannot use " + chosen.tls->certificate.string() + ": " +
                             failure.message());
        context.use_private_key_file(chosen.tls->key.string(), ssl::context::pem, failure);
        if (failure)
            throw StartError("--tls-key: cannot use " + chosen.tls->key.string() + ": " + failure.message());
    }
    const std::string where = chosen.address + ":" + std::to_string(chosen.port);
    beast::error_code failure;
    const auto address = net::ip::make_address(chosen.address, failure);
    if (failure)
        throw StartError("--listen: \"" + chosen.address + "\" is not an IP address");
    const tcp::endpoint endpoint{address, chosen.port};
    auto& acceptor = parts->acceptor;
    // The steps share one error code and each runs only if those before it succeeded, so the
    // message below tells of the first failure.
    acceptor.open(endpoint.protocol(), failure);
    if (!failure)
        acceptor.set_option(net::socket_base::reuse_address(true), failure);
    if (!failure)
        acceptor.bind(endpoint, failure);
    if (!failure)
        acceptor.listen(net::socket_base::max_listen_connections, failure);
    if (failure)
        throw StartError("cannot listen on " + where + ": " + failure.message());
    // Asks port() rather than the options, because with port 0 the system picks one while binding.
    // An IPv6 address needs brackets to part it from the port: "::1" and 8765 give "[::1]:8765".
    const std::string reachedAt = !chosen.publicAddress.empty() ? chosen.publicAddress
                                  : address.is_v6() ? "[" + chosen.address + "]:" + std::to_string(port())
                                                    : chosen.address + ":" + std::to_string(port());
    const std::string served = (chosen.tls ? "wss://" : "ws://") + reachedAt + "/play";
    // Rooms left under this address by a process that ended without dropping them are gone with it.
    parts->store.post([served](ResultStore& rooms) { rooms.dropRoomsOf(served); });
    // The clean-up is queued before this and before accept(), so no client can have opened a room
    // under the address by then.
    parts->lobby.serveAt(served);
    parts->accept();
}

// The worker is finished while `network` still exists, as a leaderboard job posts its answer
// there. `store` is declared before `network` and would otherwise outlive it.
Server::~Server() {
    stop();
    parts->matchThreads.stop();
    parts->store.finish();
}

unsigned short Server::port() const { return parts->acceptor.local_endpoint().port(); }

// The calling thread serves too, so 4 threads means 3 started here and 1 starts none. Once the
// others are joined no network handler is running.
void Server::run() {
    for (int thread = 1; thread < parts->options.threads; ++thread)
        parts->threads.emplace_back([this] { parts->network.run(); });
    parts->network.run();
    for (auto& thread : parts->threads)
        thread.join();
    parts->threads.clear();
}

// Handlers still queued are not run. The context is not restarted anywhere here, so a later run()
// returns at once.
void Server::stop() { parts->network.stop(); }

void Server::stopOnSignals() {
    parts->signals.add(SIGINT);
    parts->signals.add(SIGTERM);
    // Runs as an ordinary handler on a network thread, so it takes effect only while run() is
    // serving and is free of the limits on real signal handlers. A failure means the wait was
    // cancelled.
    parts->signals.async_wait([this](beast::error_code failure, int) {
        if (!failure)
            stop();
    });
}

} // namespace server
