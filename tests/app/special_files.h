#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace fazorys::testing_support {

// Makes a FIFO at `path`.
inline void MakeFifo(const QString &path)
{
    ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0) << std::strerror(errno);
}

// A listening Unix socket bound at `path`, closed when this goes.
class SocketFile
{
public:
    explicit SocketFile(const QString &path)
    {
        m_fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        EXPECT_LT(static_cast<std::size_t>(name.size()), sizeof address.sun_path);
        std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
        EXPECT_EQ(bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0) << std::strerror(errno);
        listen(m_fd, 1);
    }
    ~SocketFile() { close(m_fd); }

private:
    int m_fd = -1;
};

// Lets a reader that is stuck opening a FIFO go on: after a delay it opens
// the FIFO for writing as soon as a reader waits, and closes it at once, so
// the reader sees an empty file. A test of code that must never block on a
// FIFO then fails by what it reads instead of hanging.
class FifoUnblocker
{
public:
    explicit FifoUnblocker(const QString &path, std::chrono::milliseconds delay = std::chrono::milliseconds(1500))
        : m_path(QFile::encodeName(path))
    {
        m_thread = std::thread([this, delay] {
            const auto start = std::chrono::steady_clock::now();
            while (!m_stop) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                if (std::chrono::steady_clock::now() - start < delay)
                    continue;
                // Without a reader this fails at once (ENXIO) and is tried again.
                const int fd = open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    close(fd);
                    return;
                }
            }
        });
    }
    ~FifoUnblocker()
    {
        m_stop = true;
        m_thread.join();
    }

private:
    QByteArray m_path;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace fazorys::testing_support
