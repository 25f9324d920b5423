/*
 * Checks how the config, data, state and Pictures folders are worked out from the environment and
 * from the xdg-user-dir tool. The cases set the variables first and then ask the engine, since the
 * answer depends on what is set at that moment. For Pictures, a small shell script in a test
 * folder stands in for the tool, so the desktop of the machine running the tests has no say.
 */
#include "engine/DesktopFolders.h"

#include "ScopedEnvironment.h"
#include "TestFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Each XDG variable unset, empty, relative (ignored, as the XDG rules say) or absolute; HOME
// unset falls back to the password database's home folder.
TEST(DesktopFolders, FollowTheXdgVariablesAndIgnoreRelativeOnes) {
    struct Case {
        const char* what;
        std::optional<std::string> value; // for all three variables
        std::optional<std::string> home;
        const char* config;
        const char* data;
        const char* state;
    };
    const Case cases[] = {
        {"unset", std::nullopt, "/home/ann", "/home/ann/.config/longdraw", "/home/ann/.local/share/longdraw",
         "/home/ann/.local/state/longdraw"},
        {"empty", "", "/home/ann", "/home/ann/.config/longdraw", "/home/ann/.local/share/longdraw",
         "/home/ann/.local/state/longdraw"},
        {"relative", "xdg/here", "/home/ann", "/home/ann/.config/longdraw", "/home/ann/.local/share/longdraw",
         "/home/ann/.local/state/longdraw"},
        {"absolute", "/xdg", "/home/ann", "/xdg/longdraw", "/xdg/longdraw", "/xdg/longdraw"},
        {"empty HOME too", std::nullopt, "", nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        // Made anew for each case, before any variable is set, so every case sets up its own HOME
        // and XDG values.
        ScopedEnvironment environment;
        environment.set("HOME", c.home);
        for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
            environment.set(variable, c.value);
        const engine::DesktopFolders folders = engine::DesktopFolders::of({"longdraw"});
        // Without a usable HOME the result depends on the account running the test, so just its
        // shape is checked: an absolute config path, and data ending in share/longdraw.
        if (!c.config) {
            EXPECT_TRUE(folders.config.is_absolute()) << c.what << ": " << folders.config;
            EXPECT_EQ(folders.data.parent_path().filename(), "share") << c.what;
            continue;
        }
        EXPECT_EQ(folders.config, fs::path{c.config}) << c.what;
        EXPECT_EQ(folders.data, fs::path{c.data}) << c.what;
        EXPECT_EQ(folders.state, fs::path{c.state}) << c.what;
    }
}

// Each variable is read on its own: one set leaves the others at their defaults.
TEST(DesktopFolders, ReadEachVariableOnItsOwn) {
    ScopedEnvironment environment;
    // One variable of each kind: config unset, data absolute, state relative. Only data leaves the
    // home folder.
    environment.set("HOME", "/home/ann");
    environment.set("XDG_CONFIG_HOME", std::nullopt);
    environment.set("XDG_DATA_HOME", "/data");
    environment.set("XDG_STATE_HOME", "state");
    const engine::DesktopFolders folders = engine::DesktopFolders::of({"longdraw"});
    EXPECT_EQ(folders.config, fs::path{"/home/ann/.config/longdraw"});
    EXPECT_EQ(folders.data, fs::path{"/data/longdraw"});
    EXPECT_EQ(folders.state, fs::path{"/home/ann/.local/state/longdraw"});
}

// What `xdg-user-dir PICTURES` answers decides; an answer that names no Pictures folder of its own, or no
// answer at all, is none.
TEST(PicturesFolder, IsWhatXdgUserDirAnswersWhenItNamesAFolderOfItsOwn) {
    const fs::path folder = testFolder();
    const fs::path tools = folder / "bin";
    fs::create_directories(tools);
    const fs::path home = folder / "home";
    fs::create_directories(home);
    struct Case {
        const char* what;
        std::optional<std::string> script; // the tool's body; nullopt: no such tool
        fs::path expected;
    };
    // Not called "Pictures", so a guess at the usual name would fail. The test never creates it
    // either, so the directory check below shows that picturesFolder() did.
    const fs::path pictures = home / "Bilder";
    const Case cases[] = {
        {"a Pictures folder, made if missing", "echo " + pictures.string(), pictures},
        {"no tool", std::nullopt, {}},
        {"the home folder: none set", "echo " + home.string() + "/", {}},
        {"a relative answer", "echo Pictures", {}},
        {"a failing tool", "echo " + pictures.string() + "; exit 3", {}},
        {"an empty answer", "true", {}},
    };
    ScopedEnvironment environment;
    environment.set("HOME", home.string());
    // With this folder alone on PATH, an installed xdg-user-dir cannot be found. The scripts still
    // work, as /bin/sh is named by its full path and echo, exit and true are built into the shell.
    environment.set("PATH", tools.string());
    for (const Case& c : cases) {
        // Clears the script of the case before, so the case without a tool really has none.
        // Removing a file that is not there is no error.
        fs::remove(tools / "xdg-user-dir");
        if (c.script) {
            // The unnamed stream closes at the end of this statement, so the script is complete on
            // disk before it is made executable and run.
            std::ofstream{tools / "xdg-user-dir"} << "#!/bin/sh\n" << *c.script << "\n";
            ::chmod((tools / "xdg-user-dir").c_str(), 0755);
        }
        EXPECT_EQ(engine::picturesFolder(), c.expected) << c.what;
        EXPECT_TRUE(c.expected.empty() || fs::is_directory(c.expected)) << c.what;
    }
}

} // namespace
