#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <set>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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

/// A table whose every row is saved into a fresh temporary folder of its own.
template <typename Row> class InFreshFolder : public testing::TestWithParam<Row> {
  protected:
    void SetUp() override { ASSERT_TRUE(folder.created()); }

    TemporaryFolder folder;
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

class SaveFileReplacing : public InFreshFolder<SaveCase> {};

constexpr TemporaryKind bothKinds[] = {TemporaryKind::unnamedWherePossible, TemporaryKind::named};

const char* nameOf(TemporaryKind kind) {
    return kind == TemporaryKind::named ? "named temporary file" : "unnamed temporary file";
}

// Whatever stood there before and whatever the creation mask, the file ends up with exactly the
// new bytes and the asked-for bits, and no temporary file is left beside it, whichever way the
// bytes went.
TEST_P(SaveFileReplacing, LeavesExactlyTheNewFile) {
    const SaveCase& row = GetParam();
    const std::string path = folder / "Tvime.exe";
    for (const TemporaryKind kind : bothKinds) {
        SCOPED_TRACE(nameOf(kind));
        if (row.existingContent != nullptr)
            test::writeTextFile(path, row.existingContent, row.existingMode);

        ScopedUmask strictMask(077);
        const auto failure = saveFileReplacing(path, bytesOf(row.content), row.mode, kind);

        ASSERT_FALSE(failure.has_value()) << failure->message();
        EXPECT_EQ(readWholeFile(path), row.content);
        EXPECT_EQ(permissionBits(path), row.mode);
        EXPECT_EQ(namesIn(folder.path()), std::set<std::string>{"Tvime.exe"});
        std::filesystem::remove(path);
    }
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
    const char* reason;
};

class SaveFileReplacingFailure : public InFreshFolder<FailureCase> {};

// A failed save names the file and the reason in Nynorsk, and leaves the folder as it found it.
TEST_P(SaveFileReplacingFailure, NamesTheFileAndLeavesNothingBehind) {
    const FailureCase& row = GetParam();
    if (row.directoryToMake != nullptr)
        std::filesystem::create_directory(folder / row.directoryToMake);
    if (row.fileToMake != nullptr)
        test::writeTextFile(folder / row.fileToMake, "", 0644);
    const std::set<std::string> before = namesIn(folder.path());
    const std::string path = folder / row.target;

    for (const TemporaryKind kind : bothKinds) {
        SCOPED_TRACE(nameOf(kind));
        const auto failure = saveFileReplacing(path, bytesOf("innhald"), 0755, kind);

        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->path, path);
        EXPECT_EQ(failure->message(), "kan ikkje skrive \"" + path + "\": " + row.reason);
        EXPECT_EQ(namesIn(folder.path()), before);
        if (row.directoryToMake != nullptr) {
            EXPECT_TRUE(std::filesystem::is_empty(folder / row.directoryToMake));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveFileReplacingFailure,
                         testing::Values(FailureCase{"target_is_a_directory", "Tvime.exe",
                                                     "Tvime.exe", nullptr,
                                                     "det finst ei mappe med same namnet"},
                                         FailureCase{"folder_missing", "borte/Tvime.exe", nullptr,
                                                     nullptr, "finn ikkje mappa"},
                                         FailureCase{"folder_is_a_file", "fil/Tvime.exe", nullptr,
                                                     "fil", "ein del av stigen er ikkje ei mappe"}),
                         test::caseName);

// The reasons a user meets most are given in Nynorsk; any other keeps its number and the
// system's own words, so that it can still be looked up.
TEST(SaveFailureReason, CommonFailuresInNynorskOthersByNumber) {
    const struct {
        int error;
        std::string reason;
    } rows[] = {
        {ENOSPC, "ingen plass att på eininga"},
        {EDQUOT, "ingen plass att på eininga"},
        {EROFS, "eininga er skriveverna"},
        {EACCES, "har ikkje løyve til å skrive i mappa"},
        {EPERM, "har ikkje løyve til å byte ut fila"},
        {EBUSY, "fila er i bruk"},
        {ETXTBSY, "fila er i bruk"},
        {EFBIG, "fila vert større enn grensa for filstorleik"},
        {EIO, "inn- eller utdatafeil på eininga"},
        {EXDEV, "systemfeil " + std::to_string(EXDEV) + " (" + std::strerror(EXDEV) + ")"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(SaveFailure({"/m/Tvime.exe", row.error}).message(),
                  "kan ikkje skrive \"/m/Tvime.exe\": " + row.reason);
}

/// Holds a file open with an exclusive lock, as a run still writing its temporary file does.
class LockedFile {
  public:
    explicit LockedFile(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        locked_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
    }
    ~LockedFile() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;

    bool locked() const { return locked_; }

  private:
    int fd_;
    bool locked_ = false;
};

// Hidden temporary files a killed run left beside the file are removed by the next save; one a
// running save still holds, and names that only look alike, are left alone.
TEST(SaveFileReplacing, RemovesLeftoversOfKilledRunsOnly) {
    for (const TemporaryKind kind : bothKinds) {
        SCOPED_TRACE(nameOf(kind));
        TemporaryFolder folder;
        ASSERT_TRUE(folder.created());
        const std::set<std::string> leftovers{".Tvime.exe.AbC123", ".Tvime.exe.zzzzzz"};
        const std::set<std::string> others{".Tvime.exe.abc", "Tvime.exe.AbC123",
                                           ".Brukaravtale.txt.AbC123", ".Tvime.exe.AbC1234"};
        for (const auto& name : leftovers)
            test::writeTextFile(folder / name, "halvskriven", 0755);
        for (const auto& name : others)
            test::writeTextFile(folder / name, "anna", 0644);
        test::writeTextFile(folder / ".Tvime.exe.InUse0", "under skriving", 0600);
        const LockedFile inUse(folder / ".Tvime.exe.InUse0");
        ASSERT_TRUE(inUse.locked());

        ASSERT_FALSE(saveFileReplacing(folder / "Tvime.exe", bytesOf("ny"), 0755, kind));

        std::set<std::string> expected = others;
        expected.insert({"Tvime.exe", ".Tvime.exe.InUse0"});
        EXPECT_EQ(namesIn(folder.path()), expected);
        EXPECT_EQ(readWholeFile(folder / ".Tvime.exe.InUse0"), "under skriving");
    }
}

// Saves of the same file from many threads at once each succeed and leave one whole file; none
// takes another's temporary file for a leftover.
TEST(SaveFileReplacing, ConcurrentSavesAllSucceed) {
    for (const TemporaryKind kind : bothKinds) {
        SCOPED_TRACE(nameOf(kind));
        TemporaryFolder folder;
        ASSERT_TRUE(folder.created());
        const std::string content(256 * 1024, 'T');
        const std::string path = folder / "Tvime.exe";
        std::vector<std::optional<SaveFailure>> failures(8);
        {
            std::vector<std::jthread> savers;
            for (auto& failure : failures)
                savers.emplace_back([&] {
                    for (int round = 0; round < 10 && !failure; ++round)
                        failure = saveFileReplacing(path, bytesOf(content), 0755, kind);
                });
        }
        for (const auto& failure : failures)
            EXPECT_FALSE(failure.has_value()) << failure->message();
        EXPECT_EQ(readWholeFile(path), content);
        EXPECT_EQ(namesIn(folder.path()), std::set<std::string>{"Tvime.exe"});
    }
}

} // namespace
} // namespace tvime::installer
