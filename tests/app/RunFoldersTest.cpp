#include "RunFolders.h"

#include "ScopedEnvironment.h"
#include "TestFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Screenshots go to the Pictures folder the desktop names, else the data folder; a run given one folder
// keeps them there whatever the desktop says.
TEST(RunFolders, ScreenshotsGoToThePicturesFolderOnlyForTheDesktopGame) {
    const fs::path folder = testFolder();
    const fs::path tools = folder / "bin";
    const fs::path pictures = folder / "home" / "Pictures";
    fs::create_directories(tools);
    ScopedEnvironment environment;
    environment.set("HOME", (folder / "home").string());
    environment.set("XDG_DATA_HOME", (folder / "data").string());
    environment.set("XDG_STATE_HOME", (folder / "state").string());
    environment.set("PATH", tools.string());
    const RunFolders desktop = RunFolders::desktop({"longdraw"});
    const RunFolders given = RunFolders::inOne(folder / "given");

    EXPECT_EQ(desktop.screenshots(), folder / "data" / "longdraw") << "no xdg-user-dir";
    std::ofstream{tools / "xdg-user-dir"} << "#!/bin/sh\necho " << pictures.string() << "\n";
    ::chmod((tools / "xdg-user-dir").c_str(), 0755);
    EXPECT_EQ(desktop.screenshots(), pictures);
    EXPECT_EQ(given.screenshots(), folder / "given");
    EXPECT_EQ(given.log(), folder / "given");
}

} // namespace
