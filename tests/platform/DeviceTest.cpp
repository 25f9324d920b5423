#include "engine/Log.h"
#include "platform/DesktopDevice.h"
#include "platform/ScriptedDevice.h"

#include <gtest/gtest.h>
#include <vector>

TEST(DesktopDevice, OpensOnlyWebAddresses) {
    struct Case {
        const char* address;
        bool opens;
    };
    const Case cases[] = {
        {"https://example.org/privacy", true},
        {"http://example.org", true},
        {"HTTPS://Example.org/a?b=c", true},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"file:///etc/passwd", false},
        {"market://details?id=com.example", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--flag", false},
        {"-https://example.org", false},
        {"", false},
    };
    for (const Case& given : cases)
        EXPECT_EQ(platform::isWebAddress(given.address), given.opens) << given.address;
}

TEST(DesktopDevice, RefusesOtherAddressesWithALogLine) {
    platform::DesktopDevice device;
    engine::LogCapture log;
    EXPECT_FALSE(device.openAddress("file:///etc/passwd"));
    EXPECT_TRUE(log.contains("only http and https")) << log.text();
}

TEST(DesktopDevice, NamesTheAppAndSharesThroughTheLog) {
    platform::DesktopDevice device;
    EXPECT_EQ(device.productName(), "Long Draw");
    EXPECT_FALSE(device.applicationIdentifier().empty());
    EXPECT_FALSE(device.isAndroid());
    engine::LogCapture log;
    device.shareText("subject", "Beat my score", "Share your high score");
    EXPECT_TRUE(log.contains("Beat my score")) << log.text();
    device.toast("a toast", false);
    EXPECT_TRUE(log.contains("a toast\n"));
}

TEST(Device, PassesEveryFocusReportOnAndKeepsTheLast) {
    platform::ScriptedDevice device;
    std::vector<bool> heard;
    device.setFocusListener([&](bool focus) { heard.push_back(focus); });
    EXPECT_TRUE(device.hasFocus());
    for (const bool focus : {true, false, true, false})
        device.reportFocus(focus);
    EXPECT_EQ(heard, (std::vector<bool>{true, false, true, false}));
    EXPECT_FALSE(device.hasFocus());
}
