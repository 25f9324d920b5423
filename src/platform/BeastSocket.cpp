/*
 * Runs a WebSocket client connection on a worker thread and hands its results to the game as
 * queued events. Opening goes through name lookup, TCP connect, a TLS handshake when the address
 * is secure, and the WebSocket upgrade, each step started by the handler of the one before. After
 * that one read is kept pending, and writes leave one at a time from an outbox. Calls from the
 * game are posted to the worker; the inbox, under its lock, is what both threads touch. Every
 * ending goes through one function, which closes the TCP socket and queues the closing event.
 */
#include "platform/BeastSocket.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <openssl/ssl.h>
#include <thread>

namespace platform {

namespace {

namespace net = boost::asio;
namespace ssl = boost::asio::ssl;
namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;
using tcp = boost::asio::ip::tcp;

// What the worker hands the main thread, and whether the socket has closed: guarded by `lock`.
struct Inbox {
    std::mutex lock;
    std::condition_variable closing;
    std::vector<SocketEvent> events;
    bool closed = false;

    // The first Closed is the last event: whatever the worker says after it is dropped.
    void push(SocketEvent event) {
        {
            const std::lock_guard held{lock};
            if (closed)
                return;
            closed = event.kind == SocketEvent::Kind::Closed;
            events.push_back(std::move(event));
        }
        // Notified after the lock is released, so a woken waiter need not block on it. This
        // happens for every event kept, and the waiter's own condition sorts out which one
        // matters.
        closing.notify_all();
    }

    // Whether the socket closed within `limit`.
    bool waitClosed(std::chrono::milliseconds limit) {
        // Returns at once if the socket has already closed; otherwise wakeups for other events go
        // back to waiting until the limit runs out, which gives false.
        std::unique_lock held{lock};
        return closing.wait_for(held, limit, [this] { return closed; });
    }
};

// What a socket destroyed while open gives its closing handshake before the worker is stopped.
constexpr std::chrono::milliseconds closingGrace{1000};

// Gives the player-facing wording for the errors expected here, and falls back to the library's
// own message for the rest. Both Beast's and Asio's timeouts read the same.
std::string describe(const beast::error_code& error) {
    if (error == beast::error::timeout || error == net::error::timed_out)
        return "the server did not answer in time";
    if (error == websocket::error::message_too_big)
        return "the server sent a message larger than the game reads";
    if (error.category() == net::error::get_ssl_category())
        return "the secure connection failed (" + error.message() + ")";
    return error.message();
}

// One connection, plain or over TLS; all its members run on the worker's thread.
template <bool secure> class Connection : public std::enable_shared_from_this<Connection<secure>> {
public:
    using Stream = std::conditional_t<secure, websocket::stream<beast::ssl_stream<beast::tcp_stream>>,
                                      websocket::stream<beast::tcp_stream>>;

    Connection(net::io_context& io, ssl::context* tls, SocketUrl url, const SocketLimits& limits,
               std::shared_ptr<Inbox> inbox)
        : resolver(io), deadline(io), stream(makeStream(io, tls)), url(std::move(url)), limits(limits),
          inbox(std::move(inbox)) {}

    void start() {
        // One deadline spans lookup, connect, TLS and upgrade together, so slow steps add up
        // against the same limit instead of each getting a fresh one.
        deadline.expires_after(std::chrono::milliseconds(limits.connectTimeoutMs));
        deadline.async_wait([self = this->shared_from_this()](beast::error_code error) {
            // Cancelling cannot recall an expiry whose handler is already queued: that one still
            // arrives without an error, so `open` is checked too. The seconds are whole ones: 2500
            // ms is reported as 2 s.
            if (!error && !self->open)
                self->fail("the server did not answer within " +
                           std::to_string(self->limits.connectTimeoutMs / 1000) + " s");
        });
        resolver.async_resolve(url.host, std::to_string(url.port),
                               [self = this->shared_from_this()](beast::error_code error,
                                                                 const tcp::resolver::results_type& found) {
                                   if (error)
                                       return self->fail("cannot find the server " + self->url.host + " (" +
                                                         describe(error) + ")");
                                   self->connectTo(found);
                               });
    }

    void send(std::string text) {
        if (done)
            return;
        outbox.push_back(std::move(text));
        // A size of 1 means nothing else is being written, so this text starts the chain. With
        // more queued, the running write's handler picks it up; before the upgrade, texts just
        // wait.
        if (open && outbox.size() == 1)
            writeNext();
    }

    void close() {
        if (done)
            return;
        // Without a finished upgrade there is no WebSocket to say goodbye on, so the attempt is
        // dropped straight away.
        if (!open)
            return fail("closed by the game");
        // Set before the handshake starts, because the pending read ends during it and must report
        // the game's own close, not a broken connection.
        closing = true;
        stream.async_close(
            websocket::close_code::normal,
            [self = this->shared_from_this()](beast::error_code) { self->fail("closed by the game"); });
    }

private:
    static Stream makeStream(net::io_context& io, ssl::context* tls) {
        // The two stream types take different constructor arguments, so the choice has to be made
        // at compile time. `tls` is null for a plain connection and is not touched there.
        if constexpr (secure)
            return Stream{io, *tls};
        else
            return Stream{io};
    }

    void connectTo(const tcp::resolver::results_type& found) {
        beast::get_lowest_layer(stream).async_connect(
            found, [self = this->shared_from_this()](beast::error_code error, const tcp::endpoint&) {
                if (error)
                    return self->fail("cannot reach " + self->url.host + ":" +
                                      std::to_string(self->url.port) + " (" + describe(error) + ")");
                if constexpr (secure)
                    self->secureHandshake();
                else
                    self->upgrade();
            });
    }

    void secureHandshake() {
        // A plain stream has no TLS layer to reach, so for it this body must be discarded at
        // compile time.
        if constexpr (secure) {
            auto& tlsStream = stream.next_layer();
            // Servers that hold several names pick the certificate by this one.
            if (!SSL_set_tlsext_host_name(tlsStream.native_handle(), url.host.c_str()))
                return fail("the secure connection could not name the host " + url.host);
            tlsStream.set_verify_mode(ssl::verify_peer);
            // A valid certificate chain alone would also accept a server certified for some other
            // name; this ties the certificate to the host that was asked for.
            tlsStream.set_verify_callback(ssl::host_name_verification(url.host));
            tlsStream.async_handshake(ssl::stream_base::client,
                                      [self = this->shared_from_this()](beast::error_code error) {
                                          if (error)
                                              return self->fail("the secure connection to " + self->url.host +
                                                                " failed (" + error.message() + ")");
                                          self->upgrade();
                                      });
        }
    }

    void upgrade() {
        // From here the WebSocket keeps its own time: the handshake's limit, then pings on a quiet line.
        beast::get_lowest_layer(stream).expires_never();
        websocket::stream_base::timeout timeouts;
        timeouts.handshake_timeout = std::chrono::milliseconds(limits.connectTimeoutMs);
        timeouts.idle_timeout = std::chrono::milliseconds(limits.idleTimeoutMs);
        timeouts.keep_alive_pings = true;
        stream.set_option(timeouts);
        stream.read_message_max(limits.maxMessageBytes);
        stream.text(true);
        const bool defaultPort = url.port == (secure ? 443 : 80);
        // An IPv6 host contains colons and gets brackets, to keep it apart from the port. The port
        // is added only when it is not the scheme's default: over TLS 443 adds nothing and 8443
        // adds ":8443", while 443 on a plain connection is written out.
        const std::string host = (url.host.find(':') != std::string::npos ? "[" + url.host + "]" : url.host) +
                                 (defaultPort ? "" : ":" + std::to_string(url.port));
        stream.async_handshake(host, url.target, [self = this->shared_from_this()](beast::error_code error) {
            if (error)
                return self->fail("the server does not take a game's connection at " + self->url.target +
                                  " (" + describe(error) + ")");
            self->open = true;
            self->deadline.cancel();
            // Queued before the first read starts, so the game sees the opening ahead of any
            // message.
            self->inbox->push({SocketEvent::Kind::Opened, {}, 0});
            self->readNext();
            if (!self->outbox.empty())
                self->writeNext();
        });
    }

    void readNext() {
        stream.async_read(incoming, [self = this->shared_from_this()](beast::error_code error, std::size_t) {
            if (error)
                return self->readFailed(error);
            // The text is copied out before the buffer is emptied; without emptying it, the next
            // message would be appended to this one.
            self->inbox->push(
                {SocketEvent::Kind::Message, beast::buffers_to_string(self->incoming.data()), 0});
            self->incoming.consume(self->incoming.size());
            self->readNext();
        });
    }

    void readFailed(const beast::error_code& error) {
        // Checked first, since after the game's own close any read error is just the expected end.
        if (closing)
            return fail("closed by the game");
        if (error == websocket::error::closed) {
            const websocket::close_reason& reason = stream.reason();
            std::string why = "the server closed the connection";
            if (!reason.reason.empty())
                why += " (" + std::string{reason.reason.c_str()} + ")";
            return fail(why, reason.code);
        }
        if (error == websocket::error::message_too_big)
            return fail(describe(error), websocket::close_code::too_big);
        fail("the connection broke (" + describe(error) + ")");
    }

    void writeNext() {
        // The stream allows one write at a time and does not copy the text, so it stays at the
        // front of the deque until the handler removes it. Appending to a deque leaves that
        // element in place.
        stream.async_write(net::buffer(outbox.front()),
                           [self = this->shared_from_this()](beast::error_code error, std::size_t) {
                               if (error)
                                   return; // the read that fails with it says why
                               self->outbox.pop_front();
                               if (!self->outbox.empty())
                                   self->writeNext();
                           });
    }

    void fail(const std::string& why, int code = 0) {
        if (done)
            return;
        // Closing the socket makes pending operations finish with errors, and their handlers may
        // come back here. The flag turns those calls away, so the first reason is the one
        // reported.
        done = true;
        deadline.cancel();
        resolver.cancel();
        beast::error_code ignored;
        beast::get_lowest_layer(stream).socket().close(ignored);
        inbox->push({SocketEvent::Kind::Closed, why, code});
    }

    tcp::resolver resolver;
    net::steady_timer deadline;
    Stream stream;
    beast::flat_buffer incoming;
    std::deque<std::string> outbox;
    SocketUrl url;
    SocketLimits limits;
    std::shared_ptr<Inbox> inbox;
    bool open = false;
    bool closing = false;
    bool done = false;
};

class BeastSocket : public OnlineSocket {
public:
    BeastSocket(const std::string& address, const SocketLimits& limits) {
        std::string why;
        const std::optional<SocketUrl> url = parseSocketUrl(address, why);
        if (!url) {
            // A bad address is reported like any other ending, through the inbox, with no worker
            // started and both connection pointers left null.
            inbox->push({SocketEvent::Kind::Closed, why, 0});
            return;
        }
        if (url->secure) {
            tls.emplace(ssl::context::tls_client);
            beast::error_code error;
            if (limits.certificateAuthorities.empty())
                tls->set_default_verify_paths(error);
            else
                tls->load_verify_file(limits.certificateAuthorities.string(), error);
            if (error) {
                inbox->push({SocketEvent::Kind::Closed,
                             "cannot read the trusted certificates (" + error.message() + ")", 0});
                return;
            }
            auto made = std::make_shared<Connection<true>>(io, &*tls, *url, limits, inbox);
            secureConnection = made;
            // Needs the shared pointer made above, since its handlers keep the connection alive
            // through shared_from_this.
            made->start();
        } else {
            auto made = std::make_shared<Connection<false>>(io, nullptr, *url, limits, inbox);
            plainConnection = made;
            made->start();
        }
        // Started last: run() returns as soon as there is no work, so the timer and the lookup
        // must already be pending. It also means the connection pointers are set before a second
        // thread exists.
        worker = std::thread([this] { io.run(); });
    }

    ~BeastSocket() override {
        close();
        // An open socket gets up to 1000 ms for its closing handshake; one that has ended already
        // does not wait. Stopping the context then makes run() return even with operations
        // pending, so the join can finish.
        inbox->waitClosed(closingGrace);
        io.stop();
        if (worker.joinable())
            worker.join();
    }
    BeastSocket(const BeastSocket&) = delete;
    BeastSocket& operator=(const BeastSocket&) = delete;

    void send(const std::string& text) override {
        // The text is captured by value because the task runs later, when the caller's string may
        // be gone.
        onWorker([text](auto& connection) { connection.send(text); });
    }

    std::vector<SocketEvent> drain() override {
        const std::lock_guard held{inbox->lock};
        // Takes the whole batch in order and leaves an empty list, holding the lock only for the
        // swap.
        return std::exchange(inbox->events, {});
    }

    void close() override {
        onWorker([](auto& connection) { connection.close(); });
    }

private:
    template <class Task> void onWorker(Task task) {
        // At most one pointer is set; with neither, after a failed construction, the task is
        // dropped. Tasks take `auto&` so the same one fits both connection types, and the captured
        // pointer keeps the connection alive until it has run.
        if (plainConnection)
            net::post(io, [connection = plainConnection, task] { task(*connection); });
        else if (secureConnection)
            net::post(io, [connection = secureConnection, task] { task(*connection); });
    }

    // Before the io context, which destroys the connections that use it.
    std::optional<ssl::context> tls;
    net::io_context io{1};
    // Shared with the connection, because handlers still pending in the io context can keep a
    // connection alive after this member is gone.
    std::shared_ptr<Inbox> inbox = std::make_shared<Inbox>();
    std::shared_ptr<Connection<false>> plainConnection;
    std::shared_ptr<Connection<true>> secureConnection;
    std::thread worker;
};

} // namespace

// Returns without waiting for the server: success and failure both arrive later through drain().
// The connection copies the limits, so the socket does not depend on this connector staying alive.
std::unique_ptr<OnlineSocket> BeastSocketConnector::connect(const std::string& url) {
    return std::make_unique<BeastSocket>(url, limits);
}

} // namespace platform
