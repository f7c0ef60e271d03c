// Runs the built installer as a user would: a copy of it in a folder of its own.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "folder_support.h"
#include "support/case_name.h"

namespace tvime::installer {
namespace {

using test::PrintTo;

namespace fs = std::filesystem;
using test::namesIn;
using test::permissionBits;
using test::readWholeFile;
using test::TemporaryFolder;

const fs::path builtInstaller = TVIME_TEST_INSTALLER;
const fs::path builtProgram = TVIME_TEST_PROGRAM;
const fs::path agreementSource = TVIME_TEST_AGREEMENT;

/// How to start a program for one run.
struct RunRequest {
    std::string program;
    std::string workingFolder = "/";
    std::string nameGiven{};               // argv[0]; the program's path when empty
    bool asUnprivilegedUser = false;       // switch to the user "nobody" first
    std::optional<rlim_t> fileSizeLimit{}; // bytes any one file may grow to
};

struct RunResult {
    int exitStatus = -1; // -1: did not exit normally
    std::string standardOutput;
    std::string standardError;
};

/// Drops root's rights so that permission bits hold; false when there is no such user.
bool becomeNobody() {
    const passwd* nobody = ::getpwnam("nobody");
    return nobody != nullptr && ::setgroups(0, nullptr) == 0 && ::setgid(nobody->pw_gid) == 0 &&
           ::setuid(nobody->pw_uid) == 0;
}

/// Ends the child before the program could start, saying why on its standard error.
[[noreturn]] void abandonChild(const char* why) {
    const std::string line =
        std::string("test runner: ") + why + ": " + std::strerror(errno) + "\n";
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
    ::_exit(126);
}

[[noreturn]] void execInChild(const RunRequest& request, int outFd, int errFd) {
    ::dup2(outFd, STDOUT_FILENO);
    ::dup2(errFd, STDERR_FILENO);
    if (::chdir(request.workingFolder.c_str()) != 0)
        abandonChild("cannot enter the working folder");
    if (request.fileSizeLimit) {
        const rlimit limit{*request.fileSizeLimit, *request.fileSizeLimit};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            abandonChild("cannot limit the file size");
    }
    if (request.asUnprivilegedUser && ::geteuid() == 0 && !becomeNobody())
        abandonChild("cannot become the user nobody");
    const std::string name = request.nameGiven.empty() ? request.program : request.nameGiven;
    char* const argv[] = {const_cast<char*>(name.c_str()), nullptr};
    ::execv(request.program.c_str(), argv);
    abandonChild("cannot start the program");
}

/// Appends what can be read from the pipe now; false once it is closed at the other end.
bool readAvailable(int fd, std::string& text) {
    char buffer[4096];
    const ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count < 0)
        return errno == EINTR || errno == EAGAIN;
    text.append(buffer, static_cast<std::size_t>(count));
    return count > 0;
}

/// Reads both outputs together until both are closed, so a program filling one of them never
/// waits on the other.
void readOutputs(int outFd, int errFd, RunResult& result) {
    pollfd pipes[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string* texts[2] = {&result.standardOutput, &result.standardError};
    while (pipes[0].fd >= 0 || pipes[1].fd >= 0) {
        if (::poll(pipes, 2, -1) < 0 && errno != EINTR)
            return;
        for (int i = 0; i < 2; ++i) {
            if (pipes[i].fd >= 0 && pipes[i].revents != 0 && !readAvailable(pipes[i].fd, *texts[i]))
                pipes[i].fd = -1;
        }
    }
}

/// Runs a program to its end and collects what it wrote.
RunResult runProgram(const RunRequest& request) {
    int outPipe[2];
    int errPipe[2];
    if (::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0)
        execInChild(request, outPipe[1], errPipe[1]);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    RunResult result;
    readOutputs(outPipe[0], errPipe[0], result);
    ::close(outPipe[0]);
    ::close(errPipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string installerIn(const TemporaryFolder& folder) {
    return folder / "installer";
}

void copyInstallerInto(const fs::path& folder) {
    fs::copy_file(builtInstaller, folder / "installer", fs::copy_options::overwrite_existing);
    fs::permissions(folder / "installer", fs::perms(0755));
}

const std::set<std::string> installedNames{"installer", "Tvime.exe", "Brukaravtale.txt"};

/// The two written files are the carried ones byte for byte, with their permission bits.
void expectInstalledFiles(const TemporaryFolder& folder) {
    EXPECT_EQ(namesIn(folder.path()), installedNames);
    EXPECT_TRUE(readWholeFile(folder / "Tvime.exe") == readWholeFile(builtProgram))
        << "Tvime.exe differs from " << builtProgram;
    EXPECT_TRUE(readWholeFile(folder / "Brukaravtale.txt") == readWholeFile(agreementSource))
        << "Brukaravtale.txt differs from " << agreementSource;
    EXPECT_EQ(permissionBits(folder / "Tvime.exe"), 0755u);
    EXPECT_EQ(permissionBits(folder / "Brukaravtale.txt"), 0644u);
}

void expectCleanSuccess(const RunResult& result) {
    EXPECT_EQ(result.exitStatus, 0) << result.standardError;
    EXPECT_EQ(result.standardError, "");
    EXPECT_EQ(result.standardOutput, "");
}

TEST(InstallerFixtures, CarriedFilesAreThere) {
    ASSERT_TRUE(fs::is_regular_file(builtInstaller)) << builtInstaller;
    ASSERT_TRUE(fs::is_regular_file(builtProgram)) << builtProgram;
    const std::string agreement = readWholeFile(agreementSource);
    // The agreement is kept with CR LF line ends and one byte per character.
    ASSERT_FALSE(agreement.empty());
    EXPECT_NE(agreement.find("\r\n"), std::string::npos);
    EXPECT_EQ(agreement.find("\n"), agreement.find("\r\n") + 1);
    EXPECT_EQ(agreement.find("\xC3"), std::string::npos) << "looks like UTF-8";
}

struct InstallCase {
    const char* name;
    void (*prepare)(const TemporaryFolder& folder);
};

void leaveEmpty(const TemporaryFolder&) {}

void installBefore(const TemporaryFolder& folder) {
    expectCleanSuccess(runProgram({.program = installerIn(folder)}));
}

void leaveStaleFiles(const TemporaryFolder& folder) {
    test::writeTextFile(folder / "Tvime.exe", "gamal utgåve", 0600);
    test::writeTextFile(folder / "Brukaravtale.txt", "gamal avtale, mykje lengre enn den nye",
                        0444);
}

/// What a run killed while writing left in the days before unnamed temporary files: hidden,
/// half-written temporary files beside both final names.
void leaveKilledRunsTemporaryFiles(const TemporaryFolder& folder) {
    test::writeTextFile(folder / ".Tvime.exe.k1ll3d", std::string(100000, 'x'), 0755);
    test::writeTextFile(folder / ".Brukaravtale.txt.Xy9Zq0", "halv", 0644);
}

class InstallerRun : public testing::TestWithParam<InstallCase> {};

// Started from elsewhere under another name, the installer writes into its own folder: exactly
// the two carried files, over whatever stood there under those names.
TEST_P(InstallerRun, WritesTheTwoCarriedFilesIntoItsOwnFolder) {
    TemporaryFolder folder;
    TemporaryFolder elsewhere;
    ASSERT_TRUE(folder.created() && elsewhere.created());
    copyInstallerInto(folder.path());
    GetParam().prepare(folder);

    const RunResult result = runProgram({.program = installerIn(folder),
                                         .workingFolder = elsewhere.path().string(),
                                         .nameGiven = "Tvime.exe"});

    expectCleanSuccess(result);
    expectInstalledFiles(folder);
    EXPECT_TRUE(fs::is_empty(elsewhere.path()));
}

INSTANTIATE_TEST_SUITE_P(Cases, InstallerRun,
                         testing::Values(InstallCase{"empty_folder", leaveEmpty},
                                         InstallCase{"installed_before", installBefore},
                                         InstallCase{"stale_files_present", leaveStaleFiles},
                                         InstallCase{"temporary_files_of_a_killed_run",
                                                     leaveKilledRunsTemporaryFiles}),
                         test::caseName);

/// Waits until the process ends or the time is up; gives its wait status when it ended.
std::optional<int> waitAtMost(pid_t child, std::chrono::milliseconds time) {
    const auto deadline = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child)
            return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
}

/// Starts a program on the offscreen platform, without waiting for it.
pid_t startOffscreen(const std::string& program) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return child;
}

/// Asks a started program to end, and makes sure it has.
void stop(pid_t child) {
    ::kill(child, SIGTERM);
    if (!waitAtMost(child, std::chrono::seconds(10))) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
}

// The written program starts on the offscreen platform and stays up until it is closed; while it
// runs, the installer still replaces it.
TEST(InstalledProgram, StartsStaysUpAndCanBeReplacedWhileRunning) {
    TemporaryFolder folder;
    ASSERT_TRUE(folder.created());
    copyInstallerInto(folder.path());
    expectCleanSuccess(runProgram({.program = installerIn(folder)}));

    const pid_t child = startOffscreen(folder / "Tvime.exe");
    ASSERT_GT(child, 0);
    const std::optional<int> ended = waitAtMost(child, std::chrono::seconds(1));
    if (ended) {
        EXPECT_TRUE(WIFEXITED(*ended) && WEXITSTATUS(*ended) == 0)
            << "Tvime.exe ended on its own with wait status " << *ended;
        return;
    }
    expectCleanSuccess(runProgram({.program = installerIn(folder)}));
    expectInstalledFiles(folder);
    stop(child);
}

/// A small file system mounted over a folder, in a mount namespace of this test process alone, so
/// nothing outside the test sees it; unmounted again at the end.
class SmallFileSystem {
  public:
    SmallFileSystem(const fs::path& folder, std::size_t bytes) : folder_(folder) {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            why_ = std::string("no mount namespace: ") + std::strerror(errno);
            return;
        }
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
        if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            why_ = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
    }
    ~SmallFileSystem() {
        if (mounted_)
            ::umount2(folder_.c_str(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& whyNot() const { return why_; }

  private:
    fs::path folder_;
    bool mounted_ = false;
    std::string why_;
};

/// Fills the file system holding the folder with one file until no byte more fits.
void fillUp(const fs::path& folder) {
    const int fd = ::open((folder / "fyll").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    const std::vector<char> block(64 * 1024, 'x');
    std::size_t size = block.size();
    while (size > 0) {
        const ssize_t written = ::write(fd, block.data(), size);
        if (written < 0)
            size /= 2;
    }
    ::close(fd);
}

struct FailureCase {
    const char* name;
    void (*prepare)(const TemporaryFolder& folder); // once the installer is in place
    bool onFullFileSystem;
    bool asUnprivilegedUser;
    bool withFileSizeLimit;
    const char* failingFile;
    const char* reason;
    std::set<std::string> leftBehind;
};

void makeProgramADirectory(const TemporaryFolder& folder) {
    fs::create_directory(folder / "Tvime.exe");
}

void makeAgreementADirectory(const TemporaryFolder& folder) {
    fs::create_directory(folder / "Brukaravtale.txt");
}

void makeFolderReadOnly(const TemporaryFolder& folder) {
    fs::permissions(folder.path(), fs::perms(0555));
}

/// Makes the small file system mounted over the folder read-only.
void remountReadOnly(const TemporaryFolder& folder) {
    ASSERT_EQ(::mount(nullptr, folder.path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
        << std::strerror(errno);
}

class InstallerFailure : public testing::TestWithParam<FailureCase> {};

// A file that cannot be written is named on standard error with the reason, the run fails, and
// nothing half-written is left: no temporary file, no partial file under its final name.
TEST_P(InstallerFailure, ReportsTheFileAndLeavesNothingHalfWritten) {
    const FailureCase& row = GetParam();
    TemporaryFolder folder;
    ASSERT_TRUE(folder.created());
    std::optional<SmallFileSystem> smallFileSystem;
    if (row.onFullFileSystem) {
        smallFileSystem.emplace(folder.path(), fs::file_size(builtInstaller) + 1024 * 1024);
        if (!smallFileSystem->mounted())
            GTEST_SKIP() << "a full folder cannot be simulated here: " << smallFileSystem->whyNot();
    }
    copyInstallerInto(folder.path());
    if (row.onFullFileSystem)
        fillUp(folder.path());
    if (row.prepare != nullptr)
        row.prepare(folder);
    RunRequest request{.program = installerIn(folder),
                       .asUnprivilegedUser = row.asUnprivilegedUser};
    if (row.withFileSizeLimit)
        request.fileSizeLimit = std::max<rlim_t>(1, fs::file_size(builtProgram) / 2);

    const RunResult result = runProgram(request);

    EXPECT_NE(result.exitStatus, 0);
    EXPECT_EQ(result.standardError, "Innsetting: kan ikkje skrive \"" + (folder / row.failingFile) +
                                        "\": " + row.reason + "\n");
    EXPECT_EQ(result.standardOutput, "");
    std::error_code readOnlyFileSystem;
    fs::permissions(folder.path(), fs::perms(0755), readOnlyFileSystem);
    EXPECT_EQ(namesIn(folder.path()), row.leftBehind);
    if (fs::is_directory(folder / "Tvime.exe")) {
        EXPECT_TRUE(fs::is_empty(folder / "Tvime.exe"));
    }
    if (fs::is_regular_file(folder / "Tvime.exe")) {
        EXPECT_TRUE(readWholeFile(folder / "Tvime.exe") == readWholeFile(builtProgram));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, InstallerFailure,
                         testing::Values(FailureCase{"program_name_taken_by_a_directory",
                                                     makeProgramADirectory,
                                                     false,
                                                     false,
                                                     false,
                                                     "Tvime.exe",
                                                     "det finst ei mappe med same namnet",
                                                     {"installer", "Tvime.exe"}},
                                         FailureCase{
                                             "agreement_name_taken_by_a_directory",
                                             makeAgreementADirectory,
                                             false,
                                             false,
                                             false,
                                             "Brukaravtale.txt",
                                             "det finst ei mappe med same namnet",
                                             {"installer", "Tvime.exe", "Brukaravtale.txt"}},
                                         FailureCase{"read_only_folder",
                                                     makeFolderReadOnly,
                                                     false,
                                                     true,
                                                     false,
                                                     "Tvime.exe",
                                                     "har ikkje løyve til å skrive i mappa",
                                                     {"installer"}},
                                         FailureCase{"file_size_limit_reached_mid_file",
                                                     nullptr,
                                                     false,
                                                     false,
                                                     true,
                                                     "Tvime.exe",
                                                     "fila vert større enn grensa for filstorleik",
                                                     {"installer"}},
                                         FailureCase{"full_folder",
                                                     nullptr,
                                                     true,
                                                     false,
                                                     false,
                                                     "Tvime.exe",
                                                     "ingen plass att på eininga",
                                                     {"installer", "fyll"}},
                                         FailureCase{"read_only_file_system",
                                                     remountReadOnly,
                                                     true,
                                                     false,
                                                     false,
                                                     "Tvime.exe",
                                                     "eininga er skriveverna",
                                                     {"installer", "fyll"}}),
                         test::caseName);

// Installers started at the same moment in one folder all succeed, and leave the two files whole
// and nothing else.
TEST(InstallerTogether, RunsStartedAtOnceAllSucceed) {
    TemporaryFolder folder;
    ASSERT_TRUE(folder.created());
    copyInstallerInto(folder.path());
    for (int round = 0; round < 3; ++round) {
        std::vector<RunResult> results(8);
        {
            std::vector<std::jthread> runs;
            for (RunResult& result : results)
                runs.emplace_back([&] { result = runProgram({.program = installerIn(folder)}); });
        }
        for (const RunResult& result : results)
            expectCleanSuccess(result);
        expectInstalledFiles(folder);
    }
}

/// Starts a program with its outputs on /dev/null, without waiting for it.
pid_t startSilently(const std::string& program) {
    const pid_t child = ::fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return child;
}

// A run killed at any moment leaves no temporary file and no half-written file: each of the two
// names is either absent or the whole carried file. The kills fall from before the start to after
// the end of a run.
TEST(InstallerKilled, LeavesNothingHalfWritten) {
    TemporaryFolder folder;
    ASSERT_TRUE(folder.created());
    copyInstallerInto(folder.path());
    const std::string program = readWholeFile(builtProgram);
    const std::string agreement = readWholeFile(agreementSource);
    int killedMidway = 0;
    for (int run = 0; run < 30; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        fs::remove(folder / "Tvime.exe");
        fs::remove(folder / "Brukaravtale.txt");
        const pid_t child = startSilently(installerIn(folder));
        ASSERT_GT(child, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(run * run * 100));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        killedMidway += WIFSIGNALED(status) ? 1 : 0;

        const std::set<std::string> names = namesIn(folder.path());
        EXPECT_TRUE(std::ranges::includes(installedNames, names)) << testing::PrintToString(names);
        if (names.contains("Tvime.exe")) {
            EXPECT_TRUE(readWholeFile(folder / "Tvime.exe") == program);
        }
        if (names.contains("Brukaravtale.txt")) {
            EXPECT_EQ(readWholeFile(folder / "Brukaravtale.txt"), agreement);
        }
    }
    RecordProperty("killed_before_the_end", killedMidway);
    EXPECT_GT(killedMidway, 0);
}

} // namespace
} // namespace tvime::installer
