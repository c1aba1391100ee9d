#include "platform/file_io.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class FileIoTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "ferrowin-io-XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data());
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::string At(const std::string& name) const { return folder_ + "/" + name; }

    std::string folder_;
};

TEST_F(FileIoTest, ReadStatuses) {
    ASSERT_TRUE(Engine::WriteFileAtomically(At("f"), std::string("a\0b", 3)).ok);
    const Engine::FileReadResult ok = Engine::ReadFile(At("f"));
    EXPECT_EQ(ok.status, Engine::FileReadStatus::Ok);
    EXPECT_EQ(ok.bytes, std::string("a\0b", 3));

    EXPECT_EQ(Engine::ReadFile(At("missing")).status, Engine::FileReadStatus::Missing);
    const Engine::FileReadResult folder = Engine::ReadFile(folder_);
    EXPECT_EQ(folder.status, Engine::FileReadStatus::Error);
    EXPECT_FALSE(folder.error.empty());
    const Engine::FileReadResult large = Engine::ReadFile(At("f"), 2);
    EXPECT_EQ(large.status, Engine::FileReadStatus::Error);
    EXPECT_TRUE(large.bytes.empty());
}

TEST_F(FileIoTest, WriteCreatesFoldersAndReplacesWholeFiles) {
    const std::string path = At("x/y/save");
    ASSERT_TRUE(Engine::WriteFileAtomically(path, std::string(100000, 'a')).ok);
    ASSERT_TRUE(Engine::WriteFileAtomically(path, "short").ok);
    EXPECT_EQ(Engine::ReadFile(path).bytes, "short");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST_F(FileIoTest, AFolderThatCannotBeMadeFailsCleanly) {
    ASSERT_TRUE(Engine::WriteFileAtomically(At("plain-file"), "x").ok);
    const Engine::FileWriteResult blocked = Engine::WriteFileAtomically(At("plain-file/save"), "y");
    EXPECT_FALSE(blocked.ok);
    EXPECT_FALSE(blocked.error.empty());
    EXPECT_EQ(Engine::ReadFile(At("plain-file")).bytes, "x");
}

}  // namespace
