/*
 * Has the ad service fetch its configuration through libcurl from a server run by the test, and
 * checks which ads it asks for afterwards. The base fixture writes the address into the settings
 * and starts the game with a scripted ad network; two fixtures built on it add a plain and a TLS
 * server. Requests take real time beside the game's frames, so the tests run frames with short
 * sleeps until the service reports the end of its load, which it does on failure too.
 */
#include "AdServiceFixture.h"
#include "TestServer.h"
#include "platform/CurlHttpClient.h"
#include "platform/DesktopAdNetwork.h"

#include <chrono>
#include <condition_variable>
#include <gmock/gmock.h>
#include <memory>
#include <mutex>
#include <thread>

using Kestrel::AdStatus;
using platform::AdFormat;
using testing::ElementsAre;

namespace {

// The unknown key holds a list, and the document must still be accepted with it.
const std::string remoteDocument = R"({"gB": "unit/banner", "gI": "unit/full", "gR": "unit/reward",
                                       "pP": "https://example.org/privacy", "sC": 2, "unknown": [1, 2]})";

void serveDocuments(TestServer& server) {
    auto& routes = server.routes();
    routes.Get("/apps/doc.json", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(remoteDocument, "application/json");
    });
    routes.Get("/missing.json", [](const httplib::Request&, httplib::Response& response) {
        response.status = 404;
        // The body would pass as a configuration, so the status alone has to turn it away.
        response.set_content(R"({"gB": "an error page that is JSON"})", "application/json");
    });
    routes.Get("/stall.json", [&server](const httplib::Request&, httplib::Response& response) {
        server.stall();
        response.set_content(remoteDocument, "application/json");
    });
    routes.Get("/huge.json", [](const httplib::Request&, httplib::Response& response) {
        // 5 << 20 is 5,242,880 characters, five times the 1,048,576 bytes a reply may have.
        response.set_content("{\"gB\": \"" + std::string(5 << 20, 'x') + "\"}", "application/json");
    });
    routes.Get("/array.json", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("[\"gB\"]", "application/json");
    });
    routes.Get("/to-file.json", [](const httplib::Request&, httplib::Response& response) {
        // The redirect leads from http to a local file; the fetch must end without a
        // configuration.
        response.set_redirect("file:///etc/passwd");
    });
}

// The ad service fetching its configuration from a real server on 127.0.0.1 through libcurl, with the
// request's time limit cut to a second.
class RemoteConfigurationTest : public AdServiceTest {
protected:
    void startFetching(const std::string& address, platform::HttpLimits limits = {}) {
        writeSetting({{"isTesting", false}, {"isDebuging", true}, {"DataURL", address}});
        // Set after the caller's limits are taken, so it applies to them as well.
        limits.requestTimeoutMs = 1000;
        auto scriptedAds = std::make_unique<platform::ScriptedAdNetwork>();
        // The plain pointer is taken before ownership moves into the parts, and is good only as
        // long as the platform that receives them.
        ads = scriptedAds.get();
        platform::PlatformParts parts;
        parts.ads = std::move(scriptedAds);
        parts.http = std::make_unique<platform::CurlHttpClient>(limits);
        start(std::move(parts));
        service().OnInitAds += [this] { ++initialised; };
    }

    // Frames at 60 a second of wall time, until the load has ended or ten seconds have passed.
    void runUntilInitialised() {
        for (int frame = 0; frame < 600 && initialised == 0; ++frame) {
            run(1);
            // Frames alone would pass much faster than a network reply; 600 sleeps of 16 ms give
            // the request at least 9.6 seconds.
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
        run(3);
    }

    // A failed load still raises OnInitAds exactly once. Asking for an ad afterwards must not
    // reach the ad network, as there is no unit to load.
    void expectNoConfiguration() {
        EXPECT_EQ(initialised, 1);
        EXPECT_EQ(service().status(), AdStatus::NoUrl);
        EXPECT_FALSE(service().dataHolder);
        service().ShowInterstitial();
        run(5);
        EXPECT_TRUE(ads->loads.empty());
    }

    int initialised = 0;
};

// Holds the document's replies until the test lets them go, and counts the requests that came.
class ReplyGate {
public:
    // Also clears the count, so that each attempt can expect exactly one request.
    void close() {
        const std::lock_guard hold{lock};
        opened = false;
        asked = 0;
    }
    void open() {
        {
            const std::lock_guard hold{lock};
            opened = true;
        }
        // Notifies after the lock is released, so a woken thread can take it straight away.
        changed.notify_all();
    }
    void pass() {
        std::unique_lock hold{lock};
        // Counted before the wait, which lets the test see that the request has arrived while its
        // reply is still held.
        ++asked;
        // The condition covers a gate opened before the wait began and a wakeup without a cause.
        // The 30 second limit frees the server's thread if the gate is never opened.
        changed.wait_for(hold, std::chrono::seconds(30), [this] { return opened; });
    }
    int requests() {
        const std::lock_guard hold{lock};
        return asked;
    }

private:
    std::mutex lock;
    std::condition_variable changed;
    bool opened = false;
    int asked = 0;
};

class RemoteHttp : public RemoteConfigurationTest {
protected:
    RemoteHttp() : server(std::make_unique<httplib::Server>()) {
        serveDocuments(server);
        // The handler holds its own shared pointer to the gate, because it runs on a thread of the
        // server.
        server.routes().Get("/gated.json",
                            [gate = gate](const httplib::Request&, httplib::Response& response) {
                                gate->pass();
                                response.set_content(remoteDocument, "application/json");
                            });
        server.start();
    }
    // Runs before the members are destroyed, so a handler still waiting at the gate is let go
    // before the server shuts down.
    ~RemoteHttp() override { gate->open(); }

    std::shared_ptr<ReplyGate> gate = std::make_shared<ReplyGate>();
    TestServer server;
};

class RemoteHttps : public RemoteConfigurationTest {
protected:
    RemoteHttps()
        : certificates(TestCertificates::make(certificateFolder())),
          server(std::make_unique<httplib::SSLServer>(certificates.certificate.c_str(),
                                                      certificates.key.c_str())) {
        serveDocuments(server);
        server.start();
    }
    // Called while the members are being initialised, so it may use only the base fixture's
    // folder, which exists by then.
    std::filesystem::path certificateFolder() const {
        std::filesystem::create_directories(folder / "certificates");
        return folder / "certificates";
    }

    // Stands before the server, whose constructor is given the paths of the certificate and key
    // files.
    TestCertificates certificates;
    TestServer server;
};

} // namespace

TEST_F(RemoteHttp, TheServedDocumentConfiguresTheAdsAndAFullScreenAdAskedForAtLaunchShows) {
    startFetching(server.address("/apps/doc.json"));
    ads->loadDeliveries = 10;
    engine::LogCapture log;
    // Asked for before the configuration is there; the service remembers the wish and shows the ad
    // once it has loaded.
    service().ShowInterstitial();
    runUntilInitialised();
    run(30);
    EXPECT_THAT(lines(log), ElementsAre("Init Done!!", "Load Data......", "Banner RRR", "Interstitial RRR",
                                        "Reward RRR", "Interstitial RRR"));
    EXPECT_EQ(service().status(), AdStatus::Load);
    ASSERT_TRUE(service().dataHolder);
    EXPECT_EQ(service().dataHolder->pP, "https://example.org/privacy");
    EXPECT_EQ(ads->requested(AdFormat::Banner).front()->unit(), "unit/banner");
    // One request to show gives one ad shown, although the log has two interstitial loads.
    ASSERT_EQ(ads->shows.size(), 1u);
    EXPECT_EQ(ads->shows.front()->unit(), "unit/full");
}

TEST_F(RemoteHttp, ErrorPagesOversizedBodiesAndStrangeDocumentsLeaveTheServiceWithoutConfiguration) {
    const std::pair<const char*, const char*> cases[] = {
        {"/missing.json", "HTTP 404"},
        {"/huge.json", "The reply is larger than 1048576 bytes"},
        {"/array.json", "the configuration is not one JSON object"},
        {"/to-file.json", ""},
    };
    for (const auto& [path, toast] : cases) {
        SCOPED_TRACE(path);
        // Each case needs a new service, so the running game is dropped first and then the
        // platform beneath it.
        runtime.reset();
        platform.reset();
        // Left at 1 from the previous case, it would end the wait before this load had finished.
        initialised = 0;
        startFetching(server.address(path));
        engine::LogCapture log;
        runUntilInitialised();
        // Stops this test on a different count, because the lines are read by index below.
        ASSERT_EQ(lines(log).size(), 3u) << log.text();
        EXPECT_EQ(lines(log)[1], "Load Data......");
        EXPECT_THAT(lines(log)[2], testing::HasSubstr(toast));
        expectNoConfiguration();
    }
}

TEST_F(RemoteHttp, AStalledServerNeverHoldsTheGameAndEndsAtTheTimeout) {
    startFetching(server.address("/stall.json"));
    // These 30 frames run without sleeps. Had the request blocked them, they would have lasted
    // until the one second timeout and the load would have ended by now.
    run(30);
    EXPECT_EQ(initialised, 0) << "the frames run on while the request waits";
    EXPECT_FALSE(service().dataLoaded());
    engine::LogCapture log;
    runUntilInitialised();
    // Leaves off the first letter so that either capitalisation matches.
    EXPECT_TRUE(log.contains("imed out")) << log.text();
    expectNoConfiguration();
}

TEST_F(RemoteHttp, APlainHttpAddressOffTheLoopbackIsNeverAsked) {
    // The other tests are served over plain http from the loopback address; this host is not on
    // it, so the request is refused before it is sent.
    startFetching("http://example.org/apps/com_ridgeway_duelplay_longdraw.json");
    engine::LogCapture log;
    runUntilInitialised();
    EXPECT_TRUE(log.contains("Only https addresses are fetched")) << log.text();
    expectNoConfiguration();
}

TEST_F(RemoteHttps, ACertificateNothingTrustsIsRefused) {
    // The same server and document as in the next test, but without naming the test's own
    // certificate authority.
    startFetching(server.address("/apps/doc.json", "https"));
    engine::LogCapture log;
    runUntilInitialised();
    EXPECT_TRUE(log.contains("certificate")) << log.text();
    expectNoConfiguration();
}

TEST_F(RemoteHttps, TheTestsOwnAuthorityLetsTheDocumentIn) {
    platform::HttpLimits trusting;
    trusting.certificateAuthorities = certificates.authority;
    startFetching(server.address("/apps/doc.json", "https"), trusting);
    runUntilInitialised();
    EXPECT_EQ(service().status(), AdStatus::Load);
    ASSERT_TRUE(service().dataHolder);
    EXPECT_EQ(service().dataHolder->sC, 2);
}

TEST_F(RemoteHttp, ALaunchInDebugModeFetchesTheDocumentAndAModeChoiceAtFiveSecondsShowsTheTestAd) {
    writeSetting({{"isTesting", false}, {"isDebuging", true}, {"DataURL", server.address("/apps/doc.json")}});
    platform::PlatformParts parts;
    auto scriptedDevice = std::make_unique<platform::ScriptedDevice>();
    // The simulated network is given a reference to the device, so it is made before the device's
    // pointer moves into the parts. The move hands over ownership and leaves the object where it
    // is.
    auto simulated = std::make_unique<platform::DesktopAdNetwork>(
        *scriptedDevice, platform::DesktopAdOptions{.simulated = true});
    platform::DesktopAdNetwork& network = *simulated;
    parts.device = std::move(scriptedDevice);
    parts.ads = std::move(simulated);
    parts.http = std::make_unique<platform::CurlHttpClient>();
    start(std::move(parts));
    engine::LogCapture log;
    service();
    // The app's loop at 60 frames a second of wall time; the duel button is clicked at 5 s.
    for (int frame = 0; frame < 8 * 60 && !network.covering(); ++frame) {
        // The network's time goes forward a sixtieth of a second a frame, whatever the sleep below
        // takes. Frame 300 is thus its 5 second mark, and the loop gives up at 480 frames, or 8
        // seconds.
        network.advance(1.0 / 60);
        if (frame == 5 * 60)
            service().ShowInterstitial();
        run(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // No second interstitial load is logged up to the moment the ad covers the screen: the click
    // uses the one already loaded.
    EXPECT_THAT(lines(log), ElementsAre("Init Done!!", "Load Data......", "Banner RRR", "Interstitial RRR",
                                        "Reward RRR"));
    ASSERT_TRUE(network.covering()) << "the ad loaded with the configuration shows on the click";
    EXPECT_EQ(network.covering()->unit(), "unit/full");
}

// The service is made in the first scene, asks for its document and keeps waiting for it while the next
// scene loads; the reply comes before the load, in the frame of the load or some frames after it. Every
// time, the kept service goes on to ask for its three ads.
TEST_F(RemoteHttp, TheAdsAreAskedForWhereverTheReplyFallsAroundASceneLoad) {
    // Frames from the load to the reply; -1 lets the reply in and handled before the load.
    for (const int framesAfterLoad : {-1, 0, 1, 2, 5, 30}) {
        // When the reply is handled also depends on the server's thread, so each offset is tried
        // three times.
        for (int attempt = 0; attempt < 3; ++attempt) {
            SCOPED_TRACE(testing::Message() << framesAfterLoad << " frames after, attempt " << attempt);
            runtime.reset();
            platform.reset();
            initialised = 0;
            // Closed before the service starts, or the request could slip through with its reply.
            gate->close();
            startFetching(server.address("/gated.json"));
            // As the menu's mode buttons do, before the service has its configuration.
            service().ShowInterstitial();
            // Until the request has reached the server: the service now waits for the reply.
            for (int frame = 0; frame < 600 && gate->requests() == 0; ++frame) {
                run(1);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            ASSERT_EQ(gate->requests(), 1);
            if (framesAfterLoad < 0) {
                gate->open();
                runUntilInitialised();
            }
            runtime->loadScene("Second");
            // Opened after the load is asked for but before the frame that carries it out, so the
            // reply falls around the change of scene.
            if (framesAfterLoad == 0)
                gate->open();
            run(1);
            ASSERT_EQ(runtime->activeSceneName(), "Second");
            if (framesAfterLoad > 0) {
                // No sleeps here, as the held request is still under its one second limit.
                run(framesAfterLoad);
                gate->open();
            }
            runUntilInitialised();
            EXPECT_EQ(initialised, 1);
            // Exactly one request of each kind: the scene load must neither lose the ads nor have
            // them asked for again.
            EXPECT_EQ(ads->requested(AdFormat::Banner).size(), 1u);
            EXPECT_EQ(ads->requested(AdFormat::Interstitial).size(), 1u);
            EXPECT_EQ(ads->requested(AdFormat::Rewarded).size(), 1u);
        }
    }
}
