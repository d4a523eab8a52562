/*
 * Gives each test a running headless desktop over a fresh temporary directory, with helpers that
 * read and write its files directly on the host.
 */
#include "desktop_fixture.h"

#include "desktop/core/config.h"
#include "tests/support/headless_desktop.h"

#include <fstream>
#include <sstream>
#include <sys/stat.h>

void DesktopTest::SetUp() {
    root = makeTemporaryDirectory("vesk-desk");
    ASSERT_FALSE(root.empty());
    HeadlessDesktopSettings settings;
    settings.drives = "C=" + root;
    settings.menusAndKinds = true;
    // A fatal failure inside the helper would only leave the helper; this ends SetUp as well.
    ASSERT_NO_FATAL_FAILURE(startHeadlessDesktop(settings));
}

void DesktopTest::TearDown() {
    // The desktop stops before its drive disappears.
    stopHeadlessDesktop();
    EXPECT_EQ(removeTemporaryDirectory(root), 0);
}

long DesktopTest::fileSize(const std::string& name) const {
    struct stat st;
    // -1 tells a missing file from an empty one, which fileBytes cannot.
    return stat(hostFile(name).c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

std::string DesktopTest::fileBytes(const std::string& name) const {
    std::ifstream in(hostFile(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void DesktopTest::writeFile(const std::string& name, const std::string& bytes) const {
    std::ofstream out(hostFile(name), std::ios::binary);
    out << bytes;
}

void DesktopTest::load() { loadConfiguration(); }
