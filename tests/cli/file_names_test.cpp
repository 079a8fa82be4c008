// The real binary with argument bytes exactly as a shell passes them: a file
// name is opened and written as given, or refused, and never taken for
// another; a FIFO given as FILE is read to its end.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

struct RunResult
{
    int status = -1; // the exit status; -1 when it had to be stopped
    std::string out, err;
};

std::string ReadFile(const std::string &path)
{
    QFile file(QFile::decodeName(path.c_str()));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

void WriteFile(const std::string &path, const std::string &bytes)
{
    // Raw bytes as the name: QFile would take it for UTF-8 text.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << path;
    ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    close(fd);
}

// The names in `dir`, as bytes (QDir would read them as UTF-8), sorted.
std::vector<std::string> Names(const std::string &dir)
{
    std::vector<std::string> names;
    if (DIR *d = opendir(dir.c_str())) {
        while (const dirent *entry = readdir(d)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Runs fazorys in `dir` with these argument bytes and LC_ALL=`locale`; any
// window goes to the offscreen platform. `whileRunning` runs once it has
// started. A run that has not ended after 30 s is stopped.
RunResult RunFazorys(const std::string &dir, const std::vector<std::string> &args, const std::string &locale,
                     const std::function<void()> &whileRunning = {})
{
    std::vector<std::string> env;
    for (char **e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        if (entry.rfind("LC_ALL=", 0) != 0 && entry.rfind("QT_QPA_PLATFORM=", 0) != 0 &&
            entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("WAYLAND_DISPLAY=", 0) != 0)
            env.push_back(entry);
    }
    env.push_back("LC_ALL=" + locale);
    env.push_back("QT_QPA_PLATFORM=offscreen");
    std::vector<char *> argv{const_cast<char *>(FAZORYS_BINARY)};
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char *> envp;
    for (std::string &e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    const std::string outPath = dir + "/.stdout", errPath = dir + "/.stderr";
    const pid_t pid = fork();
    if (pid == 0) {
        const int in = open("/dev/null", O_RDONLY);
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0 || chdir(dir.c_str()) != 0)
            _exit(127);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    RunResult run;
    if (pid < 0)
        return run;
    if (whileRunning)
        whileRunning();
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            status = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (status != -1 && WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    run.out = ReadFile(outPath);
    run.err = ReadFile(errPath);
    unlink(outPath.c_str());
    unlink(errPath.c_str());
    return run;
}

const char *const kLocales[] = {"C", "C.UTF-8"};

TEST(FileNames, NamesThatAreNotUtf8AreRefusedNotReplaced)
{
    // Two Latin-1 names that differ in one byte: both would become the same
    // text with U+FFFD, and the second save would overwrite the first.
    for (const char *locale : kLocales) {
        SCOPED_TRACE(locale);
        QTemporaryDir temp;
        const std::string dir = QFile::encodeName(temp.path()).toStdString();
        WriteFile(dir + "/in.fzr", "U1 3 4 k\r\n");
        for (const std::string name : {"x\xe9.fzr", "x\xe8.fzr"}) {
            const RunResult run = RunFazorys(dir, {"--save", name, "in.fzr"}, locale);
            EXPECT_EQ(run.status, 2);
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err,
                      "fazorys: argument \"x\\x" + std::string(name[1] == '\xe9' ? "E9" : "E8") +
                          ".fzr\" is not valid UTF-8 (file names and texts must be UTF-8)\n");
        }
        EXPECT_EQ(Names(dir), std::vector<std::string>{"in.fzr"}) << "nothing written";

        // A file of that name, and one whose name is its U+FFFD reading:
        // the other file must not be read in its place, nor the window open.
        WriteFile(dir + "/y\xe9.fzr", "U1 3 4 k\r\n");
        WriteFile(dir + "/y\xef\xbf\xbd.fzr", "I1 1 1 k\r\n");
        for (const std::vector<std::string> &args :
             {std::vector<std::string>{"--listing", "y\xe9.fzr"}, std::vector<std::string>{"--export", "o\xe9.png"},
              std::vector<std::string>{"y\xe9.fzr"}, std::vector<std::string>{"--grid-step", "4\xff"}}) {
            SCOPED_TRACE(args.front());
            const RunResult run = RunFazorys(dir, args, locale);
            EXPECT_EQ(run.status, 2);
            EXPECT_EQ(run.out, "");
            EXPECT_NE(run.err.find("is not valid UTF-8"), std::string::npos) << run.err;
        }
        EXPECT_EQ(Names(dir), (std::vector<std::string>{"in.fzr", "y\xe9.fzr", "y\xef\xbf\xbd.fzr"}))
            << "nothing written";
    }
}

TEST(FileNames, Utf8NamesAreUsedAsGivenInEveryLocale)
{
    for (const char *locale : kLocales) {
        SCOPED_TRACE(locale);
        QTemporaryDir temp;
        const std::string dir = QFile::encodeName(temp.path()).toStdString();
        WriteFile(dir + "/wektory-żółć.fzr", "Uą 3 4 k\r\n");
        const RunResult run = RunFazorys(dir, {"--listing", "--save", "kopia-ę.fzr", "wektory-żółć.fzr"}, locale);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "Uą=\n(3.00,4.00)\n5.00* e^j 53.13\n");
        EXPECT_EQ(ReadFile(dir + "/kopia-ę.fzr"), "Uą 3 4 k\r\n");
    }
}

TEST(FileNames, FifoIsReadToItsEnd)
{
    QTemporaryDir temp;
    const std::string dir = QFile::encodeName(temp.path()).toStdString();
    ASSERT_EQ(mkfifo((dir + "/pipe.fzr").c_str(), 0600), 0);
    const RunResult run = RunFazorys(dir, {"--listing", "pipe.fzr"}, "C", [&] {
        // Blocks until the program opens the FIFO to read it.
        const int fd = open((dir + "/pipe.fzr").c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        const std::string bytes = "I1 -2 0 k\n";
        EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        close(fd);
    });
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "I1=\n(-2.00,0.00)\n2.00* e^j 180.00\n");
}

} // namespace
