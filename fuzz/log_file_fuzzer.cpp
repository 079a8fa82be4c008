// The bytes of a log file read from a file by ReadLogFile, the reader the
// window and the command line use: its pieces, its encoding detection and its
// capacity limit agree with the reading rules.
//
// The file lives in memory (memfd) and is opened by its /proc path, as a
// regular file of that name would be.
#include "log_text_checks.h"

#include "app/log_file.h"
#include "model/command_log.h"
#include "text/errors.h"

#include <QString>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <sys/mman.h>
#include <unistd.h>

namespace {

using namespace fazorys;
using namespace fazorys::fuzzing;

class MemoryFile
{
public:
    MemoryFile()
        : m_fd(memfd_create("fazorys-log", MFD_CLOEXEC))
        , m_path(QStringLiteral("/proc/self/fd/%1").arg(m_fd))
    {
        if (m_fd < 0)
            std::abort();
    }
    const QString &path() const { return m_path; }

    void Fill(std::string_view bytes)
    {
        if (ftruncate(m_fd, 0) != 0)
            std::abort();
        for (std::size_t at = 0; at < bytes.size();) {
            const ssize_t n = pwrite(m_fd, bytes.data() + at, bytes.size() - at, static_cast<off_t>(at));
            if (n <= 0)
                std::abort();
            at += static_cast<std::size_t>(n);
        }
    }

private:
    int m_fd;
    QString m_path;
};

// The text ReadLogFile gives for `bytes`, or "" with `tooLarge` set.
std::string Read(MemoryFile &file, std::string_view bytes, std::size_t capacity, bool &tooLarge)
{
    file.Fill(bytes);
    tooLarge = false;
    try {
        return ReadLogFile(file.path(), capacity, LogSource::RegularFileOnly);
    } catch (const FileError &e) {
        if (std::string_view(e.what()) != "Text exceeds memo capacity")
            std::abort(); // a regular file in memory always opens and reads
        tooLarge = true;
        return {};
    }
}

// UTF-8 text as UTF-16 with its byte-order mark, in either byte order.
std::string Utf16WithMark(const std::string &text, bool bigEndian)
{
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    bytes.reserve(2 + 2 * text.size());
    const auto put = [&](char32_t unit) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        bytes.push_back(bigEndian ? high : low);
        bytes.push_back(bigEndian ? low : high);
    };
    for (std::size_t i = 0; i < text.size();) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        const std::size_t length = b0 < 0x80 ? 1 : b0 < 0xE0 ? 2 : b0 < 0xF0 ? 3 : 4;
        char32_t cp = length == 1 ? b0 : b0 & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += length;
        if (cp >= 0x10000) {
            put(0xD800 + ((cp - 0x10000) >> 10));
            put(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            put(cp);
        }
    }
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static MemoryFile file;
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    bool tooLarge = false;

    // The reader agrees with the rules, and the text has their form.
    const std::string text = Read(file, bytes, kLogCapacity, tooLarge);
    if (tooLarge || text != LogTextFromFileBytes(bytes))
        std::abort();
    CheckLogText(bytes, text);

    // The capacity is exact: the text fits a capacity of its own size and
    // not one byte less, however early the reader stops reading.
    if (Read(file, bytes, text.size(), tooLarge) != text || tooLarge)
        std::abort();
    if (!text.empty()) {
        Read(file, bytes, text.size() - 1, tooLarge);
        if (!tooLarge)
            std::abort();
    }

    // A UTF-8 mark in front changes nothing; the same text written as
    // UTF-16 with its mark reads back as itself.
    if (!StartsWithByteOrderMark(bytes)) {
        if (Read(file, "\xEF\xBB\xBF" + std::string(bytes), kLogCapacity, tooLarge) != text || tooLarge)
            std::abort();
    }
    for (const bool bigEndian : {false, true}) {
        if (Read(file, Utf16WithMark(text, bigEndian), kLogCapacity, tooLarge) != text || tooLarge)
            std::abort();
    }
    return 0;
}
