/*
 * Saves into a real temporary folder and compares what lies on disk afterwards. One table holds
 * saves that must succeed, with or without an earlier file at the target; the other arranges the
 * folder so that the save must fail with a known error. Each table row builds its own folder, so
 * rows share no files. A separate test writes several megabytes to check that long content arrives
 * whole.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <set>
#include <span>
#include <string>

#include <sys/stat.h>

#include "folder_support.h"
#include "installer/save_file_replacing.h"
#include "support/case_name.h"

namespace tvime::installer {
namespace {

using test::PrintTo;

using test::namesIn;
using test::permissionBits;
using test::readWholeFile;
using test::TemporaryFolder;

// The span only views the string, which must outlive it. A temporary made from a literal in the
// call lives until that full expression ends, long enough for the save.
std::span<const unsigned char> bytesOf(const std::string& text) {
    return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

/// Sets the process's file-creation mask for one scope.
class ScopedUmask {
  public:
    // `umask` returns the mask it replaces, which the destructor puts back. The mask belongs to
    // the whole process, not to this object.
    explicit ScopedUmask(mode_t mask) : previous_(::umask(mask)) {}
    ~ScopedUmask() { ::umask(previous_); }

  private:
    mode_t previous_;
};

struct SaveCase {
    const char* name;
    const char* existingContent; // nullptr: no file there before
    // Read only when `existingContent` is set; rows without an earlier file pass 0.
    mode_t existingMode;
    // A `std::string` rather than a C string, so that a row can hold zero bytes.
    std::string content;
    mode_t mode;
};

class SaveFileReplacing : public testing::TestWithParam<SaveCase> {};

// Whatever stood there before and whatever the creation mask, the file ends up with exactly the
// new bytes and the asked-for bits, and no temporary file is left beside it.
TEST_P(SaveFileReplacing, LeavesExactlyTheNewFile) {
    const SaveCase& row = GetParam();
    TemporaryFolder folder;
    ASSERT_TRUE(folder.created());
    const std::string path = folder / "Tvime.exe";
    if (row.existingContent != nullptr)
        test::writeTextFile(path, row.existingContent, row.existingMode);

    // Set after the earlier file is written, so that file keeps its row's mode. Under 077 a file
    // merely created with 0755 would end up as 0700, which the permission check below would catch.
    ScopedUmask strictMask(077);
    const auto failure = saveFileReplacing(path, bytesOf(row.content), row.mode);

    ASSERT_FALSE(failure.has_value()) << failure->message();
    EXPECT_EQ(readWholeFile(path), row.content);
    EXPECT_EQ(permissionBits(path), row.mode);
    EXPECT_EQ(namesIn(folder.path()), std::set<std::string>{"Tvime.exe"});
}

// The first literal is split because a hex escape takes in every hex digit after it, and "E" is
// one. The length 7 is given because construction from a plain literal would stop at the zero
// byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveFileReplacing,
    testing::Values(SaveCase{"new_program_file", nullptr, 0,
                             std::string("\x7f"
                                         "ELF\0\1\2",
                                         7),
                             0755},
                    SaveCase{"new_data_file", nullptr, 0, "avtale\r\n", 0644},
                    SaveCase{"empty_file", nullptr, 0, "", 0644},
                    SaveCase{"longer_file_replaced_by_shorter", "a much longer earlier content",
                             0600, "kort", 0755},
                    SaveCase{"read_only_file_replaced", "gamal", 0444, "ny", 0644}),
    test::caseName);

TEST(SaveFileReplacing, WritesLargeContentWhole) {
    TemporaryFolder folder;
    ASSERT_TRUE(folder.created());
    // The odd 17 bytes keep the length off a round block size, and the pattern repeats every 251
    // bytes, so a lost or doubled power-of-two block would show as a mismatch.
    std::string content(3 * 1024 * 1024 + 17, '\0');
    for (std::size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>(i * 31 % 251);
    const std::string path = folder / "Tvime.exe";

    ASSERT_FALSE(saveFileReplacing(path, bytesOf(content), 0755).has_value());
    EXPECT_EQ(readWholeFile(path), content);
}

struct FailureCase {
    const char* name;
    const char* target; // inside the temporary folder
    const char* directoryToMake;
    const char* fileToMake;
    int error;
};

class SaveFileReplacingFailure : public testing::TestWithParam<FailureCase> {};

// A failed save names the file and the reason, and leaves the folder as it found it.
TEST_P(SaveFileReplacingFailure, NamesTheFileAndLeavesNothingBehind) {
    const FailureCase& row = GetParam();
    TemporaryFolder folder;
    ASSERT_TRUE(folder.created());
    if (row.directoryToMake != nullptr)
        std::filesystem::create_directory(folder / row.directoryToMake);
    if (row.fileToMake != nullptr)
        test::writeTextFile(folder / row.fileToMake, "", 0644);
    // Taken after the row's own directory or file is made, so those count as already there.
    const std::set<std::string> before = namesIn(folder.path());
    const std::string path = folder / row.target;

    const auto failure = saveFileReplacing(path, bytesOf("innhald"), 0755);

    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->path, path);
    EXPECT_EQ(failure->message(),
              "kan ikkje skrive \"" + path + "\": " + std::string(std::strerror(row.error)));
    EXPECT_EQ(namesIn(folder.path()), before);
    // In this row the target is itself the directory, which must still be there and empty.
    if (row.directoryToMake != nullptr) {
        EXPECT_TRUE(std::filesystem::is_empty(folder / row.directoryToMake));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveFileReplacingFailure,
    testing::Values(FailureCase{"target_is_a_directory", "Tvime.exe", "Tvime.exe", nullptr, EISDIR},
                    FailureCase{"folder_missing", "borte/Tvime.exe", nullptr, nullptr, ENOENT},
                    FailureCase{"folder_is_a_file", "fil/Tvime.exe", nullptr, "fil", ENOTDIR}),
    test::caseName);

} // namespace
} // namespace tvime::installer
