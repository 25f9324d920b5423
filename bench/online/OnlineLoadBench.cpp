// How many matches one longdraw-server process holds. The server runs pinned to two cores, these
// protocol-level bots on the others: each pair meets in a private room, and each side launches 1 to 3 s
// after its turn begins, as a person would, asking for a rematch at each match's end so the matches stay in
// play. Bounds: every match held through the measured window with no drop, refusal or timed-out turn; the
// 99th percentile from a launch to its shot reaching both clients; then two headless bot games through the
// same server, whose game seconds over the wall seconds of their match must be at least 100.
//   online_bench [--matches N] [--seconds S]
#include "BoundReporter.h"
#include "ScratchFolder.h"

#include <algorithm>
#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <deque>
#include <fstream>
#include <iostream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <sched.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace net = boost::asio;
using tcp = net::ip::tcp;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr const char* serverCores = "0,1";
constexpr int firstClientCore = 2;
constexpr double latencyLimitMs = 50;
constexpr double speedLimit = 100;

// What every bot adds to, from any thread.
struct Tally {
    std::mutex lock;
    std::vector<double> latenciesMs;
    bool measuring = false;
    std::atomic<int> matchesStarted{0}, shots{0}, failures{0};
    std::atomic<int> inPlay{0};
    std::string firstFailure;

    void fail(const std::string& why) {
        // Only the caller that moves the count from 0 to 1 records its reason; later failures are
        // just counted. The first failure also ends main's wait for the matches to start.
        if (failures++ == 0) {
            const std::lock_guard guard{lock};
            firstFailure = why;
        }
    }
};

// The two bots of one match: the launch under way and how many of them have seen its shot.
struct Pairing {
    std::mutex lock;
    std::string code;
    Clock::time_point launchedAt;
    int sawShot = 0;
    std::function<void()> joinWhenReady; // the guest's, once the host has the room's code
};

// One client, driven by what the server sends: start() connects and says hello, read() hands each
// message to take(), and take() answers or sets the launch timer. Socket and timer share a strand
// that runs the handlers one at a time, so outgoing, random and closing need no lock. The handlers
// hold a shared_ptr to the bot, so one has to own it before start(); the Pairing and Tally must
// outlive the handlers.
class Bot : public std::enable_shared_from_this<Bot> {
public:
    Bot(net::io_context& io, Pairing& pairing, Tally& tally, bool host, std::uint32_t seed)
        : socket(net::make_strand(io)), timer(socket.get_executor()), pairing(pairing), tally(tally),
          host(host), random(seed) {}

    void start(const tcp::endpoint& server) {
        beast::get_lowest_layer(socket).async_connect(
            server, [self = shared_from_this()](beast::error_code e) {
                if (e)
                    return self->tally.fail("connect: " + e.message());
                self->socket.async_handshake("127.0.0.1", "/play", [self](beast::error_code e) {
                    if (e)
                        return self->tally.fail("handshake: " + e.message());
                    self->send({{"type", "hello"}, {"name", self->host ? "Host" : "Guest"}});
                    self->read();
                });
            });
    }

    // May be called from another bot's handler, as the guest's join is from the host's, so the
    // queue is touched only on this bot's strand. A websocket stream allows one write at a time: a
    // write starts here only if the queue was empty, and otherwise writeNext() reaches the message
    // in turn.
    void send(const json& message) {
        net::post(socket.get_executor(), [self = shared_from_this(), text = message.dump()] {
            self->outgoing.push_back(text);
            if (self->outgoing.size() == 1)
                self->writeNext();
        });
    }

    void close() {
        net::post(socket.get_executor(), [self = shared_from_this()] {
            // Set before the socket closes, so that read() takes the error that follows as the end
            // of the run and not as a failure.
            self->closing = true;
            self->timer.cancel();
            beast::error_code ignored;
            beast::get_lowest_layer(self->socket).socket().close(ignored);
        });
    }

private:
    void writeNext() {
        socket.async_write(net::buffer(outgoing.front()),
                           [self = shared_from_this()](beast::error_code e, auto) {
                               if (e)
                                   return;
                               // The message stays at the front until its write has finished,
                               // because the buffer passed to async_write points into it. A deque
                               // keeps that string in place while send() adds others behind it.
                               self->outgoing.pop_front();
                               if (!self->outgoing.empty())
                                   self->writeNext();
                           });
    }

    void read() {
        socket.async_read(incoming, [self = shared_from_this()](beast::error_code e, auto) {
            if (e) {
                if (!self->closing)
                    self->tally.fail("connection lost: " + e.message());
                return;
            }
            const json message = json::parse(beast::buffers_to_string(self->incoming.data()));
            self->incoming.consume(self->incoming.size());
            self->take(message);
            self->read();
        });
    }

    void take(const json& message) {
        const std::string type = message.at("type");
        if (type == "welcome" && host)
            send({{"type", "createRoom"}});
        else if (type == "welcome") {
            // The two bots connect independently, so the code or the guest's welcome may come
            // first. With the code there the guest joins at once; otherwise it leaves a callback
            // for the host's waiting branch. One lock over check and store keeps the code from
            // arriving between them.
            const std::lock_guard guard{pairing.lock};
            if (pairing.code.empty())
                pairing.joinWhenReady = [self = shared_from_this()] { self->join(); };
            else
                join();
        } else if (type == "waiting" && host) {
            std::function<void()> guest;
            {
                const std::lock_guard guard{pairing.lock};
                pairing.code = message.at("code");
                guest = std::move(pairing.joinWhenReady);
            }
            if (guest)
                guest();
        } else if (type == "matchStart") {
            side = message.at("side");
            // Each bot of the match handles its own matchStart, so letting only side 0 count adds
            // 1 for a match, not 2. A rematch comes through here too and raises inPlay again after
            // matchEnd lowered it.
            if (side == 0) {
                ++tally.matchesStarted;
                ++tally.inPlay;
            }
        } else if (type == "turn" && message.at("side") == side)
            launchLater();
        else if (type == "shot")
            sawShot();
        else if (type == "matchEnd") {
            if (side == 0)
                --tally.inPlay;
            send({{"type", "rematch"}});
        } else if (type == "timeout" || type == "error" || type == "opponent")
            tally.fail(message.dump());
    }

    // The code was set before either path here, under the pairing's lock.
    void join() { send({{"type", "join"}, {"code", pairing.code}}); }

    // At a person's pace: 1 to 3 s after the turn began.
    void launchLater() {
        timer.expires_after(std::chrono::milliseconds(std::uniform_int_distribution(1000, 3000)(random)));
        timer.async_wait([self = shared_from_this()](beast::error_code e) {
            if (e)
                return;
            {
                // The clock starts before send(), so the latency includes this bot's own queueing
                // and write. The count goes back to 0 for sawShot() to count this launch's two
                // arrivals.
                const std::lock_guard guard{self->pairing.lock};
                self->pairing.launchedAt = Clock::now();
                self->pairing.sawShot = 0;
            }
            self->send({{"type", "launch"},
                        {"weapon", "arrow"},
                        {"angle", std::uniform_int_distribution(25, 65)(self->random)},
                        {"power", std::uniform_int_distribution(50, 100)(self->random)}});
        });
    }

    // Called by both bots of a match; the second to arrive records the latency. A shot launched at
    // 0 ms and seen at 3 ms and 5 ms adds 5 ms. The time is read before the lock, so that waiting
    // for the other bot does not lengthen it.
    void sawShot() {
        const auto now = Clock::now();
        const std::lock_guard guard{pairing.lock};
        if (++pairing.sawShot != 2)
            return;
        ++tally.shots;
        // The pairing's lock is still held here. Code that takes both has to keep this order,
        // pairing before tally, or two threads could block each other.
        const std::lock_guard tallied{tally.lock};
        if (tally.measuring)
            tally.latenciesMs.push_back(
                std::chrono::duration<double, std::milli>(now - pairing.launchedAt).count());
    }

    websocket::stream<beast::tcp_stream> socket;
    net::steady_timer timer;
    Pairing& pairing;
    Tally& tally;
    bool host;
    int side = 0;
    std::mt19937 random;
    beast::flat_buffer incoming;
    std::deque<std::string> outgoing;
    bool closing = false;
};

// The server as a child process on its own two cores, its port read from the line it prints.
class ServerProcess {
public:
    // The shell prints its own process id, and exec keeps that id through taskset to the server,
    // so pid names the server and not a shell around it. The next line read is the server's own;
    // the number after its last colon is the port, which the system picks because port 0 was asked
    // for.
    ServerProcess(const std::filesystem::path& data) {
        const std::string command = "echo $$; exec taskset -c " + std::string{serverCores} + " " +
                                    LONGDRAW_SERVER + " --listen 127.0.0.1:0 --threads 2 --assets " +
                                    LONGDRAW_ASSETS + " --data-dir '" + data.string() + "'";
        out = ::popen(command.c_str(), "r");
        char line[512] = {};
        if (!out || std::fscanf(out, "%d\n", &pid) != 1 || !std::fgets(line, sizeof line, out))
            throw std::runtime_error("longdraw-server did not start");
        const std::string serving = line;
        port = static_cast<unsigned short>(std::stoi(serving.substr(serving.rfind(':') + 1)));
    }
    // pclose waits for the child to exit, so the signal has to come first; otherwise this would
    // wait on a server that is still running.
    ~ServerProcess() {
        ::kill(pid, SIGTERM);
        ::pclose(out);
    }

    // Resident kilobytes now.
    long residentKb() const {
        std::ifstream status{"/proc/" + std::to_string(pid) + "/status"};
        // A line holding VmRSS: 51200 kB gives 51200, as stol skips the leading blanks and stops
        // at the unit.
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmRSS:", 0) == 0)
                return std::stol(line.substr(6));
        return 0;
    }

    int pid = 0;
    unsigned short port = 0;

private:
    FILE* out = nullptr;
};

// Threads and child processes started later inherit this mask, so main calls it before making the
// bots' threads and the bot games. With two cores or fewer the set would be empty, and the mask is
// left alone.
void pinToClientCores() {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    const unsigned count = std::thread::hardware_concurrency();
    for (unsigned core = firstClientCore; core < count; ++core)
        CPU_SET(core, &cores);
    if (count > firstClientCore)
        ::sched_setaffinity(0, sizeof cores, &cores);
}

// Sorts a copy and takes the value at share times size, rounded down and held to the last index:
// 200 values and a share of 1.0 give 200, brought back to 199, the worst. No samples give 1e9, so
// a run without shots exceeds the latency limit instead of meeting it.
double percentile(std::vector<double> values, double share) {
    if (values.empty())
        return 1e9;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(share * values.size()))];
}

struct BotGame {
    double gameSeconds = 0, wallSeconds = 0;
};

// Two headless bot games through the server: the game seconds of the host's duel and the wall seconds from
// its match's start to its end, as its report shows them.
BotGame playBotGames(const ScratchFolder& scratch, unsigned short port) {
    const std::string url = "ws://127.0.0.1:" + std::to_string(port) + "/play";
    const auto run = [&](const std::string& who) {
        const auto folder = scratch / who;
        return std::string{LONGDRAW} + " --headless --bot --online " + url + " --quick --name " + who +
               " --prefs '" + (folder / "prefs").string() + "' --report '" +
               (folder / "report.json").string() + "' >/dev/null 2>&1";
    };
    // std::system returns only when its game has exited, so one game gets a thread of its own and
    // the two can play each other. The join comes before the checks below can throw, as destroying
    // a joinable thread ends the program.
    std::thread other([&] { std::system(run("Second").c_str()); });
    std::system(run("First").c_str());
    other.join();
    std::ifstream in{scratch / "First" / "report.json"};
    const json report = json::parse(in, nullptr, false);
    if (report.is_discarded() || report.at("online").at("result").is_null())
        throw std::runtime_error("the headless bot game did not finish its match");
    BotGame game{report.at("timeSinceLevelLoad"), 0};
    double start = 0, end = 0;
    for (const json& line : report.at("online").at("history")) {
        const std::string what = line.at("what");
        if (what.rfind("match ", 0) == 0)
            start = line.at("seconds");
        if (what.rfind("the match ended", 0) == 0)
            end = line.at("seconds");
    }
    game.wallSeconds = end - start;
    return game;
}

} // namespace

int main(int argc, char** argv) {
    int matches = 1000;
    double seconds = 30;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--matches")
            matches = std::stoi(argv[i + 1]);
        else if (option == "--seconds")
            seconds = std::stod(argv[i + 1]);
    }
    try {
        ScratchFolder scratch{"longdraw-online-bench"};
        // Declared after the scratch folder and so destroyed before it: the server is stopped
        // before the folder that holds its data goes.
        ServerProcess server{scratch / "server"};
        pinToClientCores();
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        // Taken before any bot connects, as the base of the memory figure: 40000 kB idle and a
        // peak of 140000 kB with 1000 matches print 100 kB a match.
        const long idleKb = server.residentKb();

        Tally tally;
        net::io_context io;
        // Keeps io.run() from returning at once, as the threads start before the first bot has
        // given them work.
        auto work = net::make_work_guard(io);
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([&io] { io.run(); });
        // Sized once and never grown, since every bot keeps a reference to its pairing.
        std::deque<Pairing> pairings(matches);
        std::vector<std::shared_ptr<Bot>> bots;
        const tcp::endpoint endpoint{net::ip::make_address("127.0.0.1"), server.port};
        for (int m = 0; m < matches; ++m)
            for (const bool host : {true, false}) {
                bots.push_back(std::make_shared<Bot>(io, pairings[m], tally, host, 2 * m + host));
                bots.back()->start(endpoint);
            }
        const auto rampUntil = Clock::now() + std::chrono::seconds(60);
        while (tally.matchesStarted < matches && tally.failures == 0 && Clock::now() < rampUntil)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::printf("%d matches started, %d failures%s%s\n", tally.matchesStarted.load(),
                    tally.failures.load(), tally.failures ? ": " : "", tally.firstFailure.c_str());

        {
            const std::lock_guard guard{tally.lock};
            tally.measuring = true;
        }
        const int shotsBefore = tally.shots;
        long peakKb = 0;
        int leastInPlay = matches;
        const auto measuredFrom = Clock::now();
        while (Clock::now() - measuredFrom < std::chrono::duration<double>(seconds)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            peakKb = std::max(peakKb, server.residentKb());
            // A sampled low point: a match between its end and its rematch's start counts as not
            // in play.
            leastInPlay = std::min(leastInPlay, tally.inPlay.load());
        }
        const double window = std::chrono::duration<double>(Clock::now() - measuredFrom).count();
        std::vector<double> latencies;
        {
            const std::lock_guard guard{tally.lock};
            tally.measuring = false;
            latencies = tally.latenciesMs;
        }
        const int shots = tally.shots - shotsBefore;
        // Every connection that dropped, was refused or let a turn run out, and every match that never began.
        const int notHeld = tally.failures + std::max(0, matches - tally.matchesStarted.load());
        // Faults and samples are already taken, so whatever the closing connections set off is not
        // counted. Closing, resetting work and joining go in this order: io.run() returns only
        // once no pending handler and no work guard is left.
        for (const auto& bot : bots)
            bot->close();
        work.reset();
        for (auto& thread : threads)
            thread.join();
        bots.clear();

        const BotGame game = playBotGames(scratch, server.port);
        std::printf("%d matches for %.1f s: %d shots (%.0f a second), %d to %d matches between their start "
                    "and end at once\n",
                    matches, window, shots, shots / window, leastInPlay, matches);
        std::printf("launch to both outcomes: median %.2f ms, 99th percentile %.2f ms, worst %.2f ms\n",
                    percentile(latencies, 0.5), percentile(latencies, 0.99), percentile(latencies, 1.0));
        std::printf("server resident memory: idle %.1f MB, under load %.1f MB, %.0f kB a match\n",
                    idleKb / 1024.0, peakKb / 1024.0, static_cast<double>(peakKb - idleKb) / matches);
        std::printf("headless bot game: %.1f game seconds in %.3f wall seconds of its match: %.0f times real "
                    "time\n",
                    game.gameSeconds, game.wallSeconds, game.gameSeconds / game.wallSeconds);
        // The speed is turned round to fit an upper bound: at least 100 game seconds a wall second
        // is the same as at most 1 wall second per 100. A match of 250 game seconds in 2 wall
        // seconds gives 0.8.
        const bool ok = printFigures({
            {"faults among " + std::to_string(matches) + " matches (drops, refusals, lost turns)",
             static_cast<double>(notHeld), 0},
            {"99th percentile, launch to its outcome at both clients (ms)", percentile(latencies, 0.99),
             latencyLimitMs},
            {"bot game's wall seconds per 100 game seconds", 100 * game.wallSeconds / game.gameSeconds,
             100 / speedLimit},
        });
        return ok ? 0 : 1;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "online_bench: %s\n", failure.what());
        return 2;
    }
}
