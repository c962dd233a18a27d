#pragma once
// A test with a fresh folder of its own (`dir`) under the system's temporary folder, made before
// the test and removed after it, for tests that run the game as a program or keep files.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace md::test {

class FolderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Writes `text` into `dir/name` and returns the file's path.
    std::string write(const std::string& name, const std::string& text);

    std::filesystem::path dir;
};

}  // namespace md::test
