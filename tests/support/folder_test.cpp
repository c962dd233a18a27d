/*
 * Gives each test an empty folder named after the process and the test, and deletes it afterwards.
 */
#include "tests/support/folder_test.h"

#include <unistd.h>

#include <cctype>
#include <fstream>

namespace md::test {

void FolderTest::SetUp() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    // A parameterized test's name contains slashes, which would otherwise make nested folders.
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '-';
    dir = std::filesystem::temp_directory_path() / ("md-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
}

void FolderTest::TearDown() {
    // With an error code, a failed removal does not throw out of the teardown.
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

std::string FolderTest::write(const std::string& name, const std::string& text) {
    std::ofstream(dir / name) << text;
    return (dir / name).string();
}

}  // namespace md::test
