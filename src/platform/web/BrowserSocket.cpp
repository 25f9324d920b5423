/*
 * Connects the game to a server through the browser's own WebSocket. The browser calls the static
 * callbacks, which find their socket through the user pointer and add to `events`; the game takes
 * these away in drain(). Both the server's close and the game's own end in closedBecause(), which
 * records the reason once. `open` stays set after a close, so `closed` has to be checked as well.
 */
#include "platform/web/BrowserSocket.h"

#include <emscripten/emscripten.h>
#include <emscripten/websocket.h>

namespace platform {

namespace {

class BrowserSocket : public OnlineSocket {
public:
    // Failing here does not throw: the socket starts out closed, and the first drain reports why.
    // The parsed parts are not kept, since the browser reads the address itself.
    BrowserSocket(const std::string& url, const SocketLimits& limits)
        : limits(limits), startedMs(emscripten_get_now()) {
        std::string why;
        if (!parseSocketUrl(url, why)) {
            closedBecause(why, 0);
            return;
        }
        EmscriptenWebSocketCreateAttributes attributes;
        emscripten_websocket_init_create_attributes(&attributes);
        attributes.url = url.c_str();
        handle = emscripten_websocket_new(&attributes);
        // Zero means no handle everywhere else in the class, so an error result is turned into it
        // before anything can use it as a real one.
        if (handle <= 0) {
            handle = 0;
            closedBecause("the browser could not open a connection to " + url, 0);
            return;
        }
        // Setting the callbacks after the socket is made loses nothing, as the browser delivers
        // events only once this code has returned to its event loop.
        emscripten_websocket_set_onopen_callback(handle, this, onOpen);
        emscripten_websocket_set_onmessage_callback(handle, this, onMessage);
        emscripten_websocket_set_onerror_callback(handle, this, onError);
        emscripten_websocket_set_onclose_callback(handle, this, onClose);
    }

    // The callbacks hold a bare pointer to this object, so the handle must not outlive it. For the
    // same reason the socket cannot be copied.
    ~BrowserSocket() override { release(); }
    BrowserSocket(const BrowserSocket&) = delete;
    BrowserSocket& operator=(const BrowserSocket&) = delete;

    void send(const std::string& text) override {
        // Text sent before the connection opens is dropped, not kept for later, so the game has to
        // wait for Opened.
        if (open && !closed)
            emscripten_websocket_send_utf8_text(handle, text.c_str());
    }

    std::vector<SocketEvent> drain() override {
        // No timer runs, so the connection wait is checked only here and a game that stops
        // draining never sees it expire. Closing before the exchange puts the Closed event into
        // this same batch.
        if (!open && !closed && emscripten_get_now() - startedMs > limits.connectTimeoutMs)
            closeBecause("the server did not answer within " +
                             std::to_string(limits.connectTimeoutMs / 1000) + " s",
                         0);
        return std::exchange(events, {});
    }

    void close() override { closeBecause("closed by the game", 1000); }

private:
    static EM_BOOL onOpen(int, const EmscriptenWebSocketOpenEvent*, void* self) {
        auto& socket = *static_cast<BrowserSocket*>(self);
        socket.open = true;
        socket.events.push_back({SocketEvent::Kind::Opened, {}, 0});
        return EM_TRUE;
    }

    static EM_BOOL onMessage(int, const EmscriptenWebSocketMessageEvent* event, void* self) {
        auto& socket = *static_cast<BrowserSocket*>(self);
        if (socket.closed)
            return EM_TRUE;
        // A text message's bytes end with a terminating zero that is not part of it.
        const std::uint32_t length =
            event->isText && event->numBytes > 0 ? event->numBytes - 1 : event->numBytes;
        // The limit counts text without the terminator: with 4096, a text reported as 4097 bytes
        // still passes.
        if (length > socket.limits.maxMessageBytes)
            socket.closeBecause("the server sent a message larger than the game reads", 1009);
        else if (!event->isText)
            socket.closeBecause("the server sent a message that is not text", 1003);
        else
            socket.events.push_back({SocketEvent::Kind::Message,
                                     std::string(reinterpret_cast<const char*>(event->data), length), 0});
        return EM_TRUE;
    }

    static EM_BOOL onError(int, const EmscriptenWebSocketErrorEvent*, void*) {
        // The browser tells nothing more; the close that follows ends the socket.
        return EM_TRUE;
    }

    static EM_BOOL onClose(int, const EmscriptenWebSocketCloseEvent* event, void* self) {
        auto& socket = *static_cast<BrowserSocket*>(self);
        // `open` tells a lost connection from one that was never made.
        std::string why = socket.open ? "the server closed the connection" : "cannot reach the server";
        if (event->reason[0])
            why += std::string{" ("} + event->reason + ")";
        // 1005 (no code given) and 1006 (broken off) are made up on the browser's side and never
        // sent by a server, so both become 0. A server's 1008 passes through unchanged.
        socket.closedBecause(why, event->code == 1005 || event->code == 1006 ? 0 : event->code);
        return EM_TRUE;
    }

    // Ends the socket from this side.
    void closeBecause(const std::string& why, unsigned short code) {
        if (closed)
            return;
        if (handle)
            emscripten_websocket_close(handle, code == 1009 || code == 1003 ? code : 1000, "");
        closedBecause(why, code);
        release();
    }

    void closedBecause(const std::string& why, int code) {
        // The first reason stands, and a second Closed event is never added.
        if (closed)
            return;
        closed = true;
        events.push_back({SocketEvent::Kind::Closed, why, code});
    }

    void release() {
        if (handle)
            emscripten_websocket_delete(handle);
        // Clearing the handle makes a second call harmless, as when the destructor runs after
        // closeBecause().
        handle = 0;
    }

    SocketLimits limits;
    double startedMs;
    EMSCRIPTEN_WEBSOCKET_T handle = 0;
    std::vector<SocketEvent> events;
    bool open = false;
    bool closed = false;
};

} // namespace

// Each socket copies the limits, so changing them later affects only sockets made afterwards.
std::unique_ptr<OnlineSocket> BrowserSocketConnector::connect(const std::string& url) {
    return std::make_unique<BrowserSocket>(url, limits);
}

} // namespace platform
