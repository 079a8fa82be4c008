#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace fazorys {

// The command log: command lines held as one text, separated by CR LF.
// A text that ends with CR LF has no further empty line; the last line of a
// log loaded from a file may lack its line break, and keeps that form.
class CommandLog
{
public:
    // The log's text, exactly as a save writes it.
    const std::string &Text() const { return m_text; }

    // Replaces the text (already normalised to CR LF breaks).
    void SetText(std::string text);

    // Appends a line: "line CR LF" when the text is empty or ends with CR LF,
    // otherwise "CR LF line".
    void Append(std::string_view line);

    void Clear();

    // Empties the log and gives its memory back (Clear keeps it for the
    // lines to come).
    void Release();

    // The bytes the text and the line index hold on the heap, used or not.
    std::size_t HeldBytes() const
    {
        const std::size_t inPlace = std::string().capacity(); // a short text is held in the string itself
        return (m_text.capacity() > inPlace ? m_text.capacity() : 0) + m_lineStarts.capacity() * sizeof(std::size_t);
    }

    // Moves the text out and leaves the log empty.
    std::string TakeText();

    // Cuts the text back to its first `length` bytes (an earlier state of an
    // appended log).
    void Truncate(std::size_t length);

    // Adds text as it stands, breaks included (a step of the log redone).
    void AppendText(std::string_view text);

    std::size_t LineCount() const;

    // Line `index`, counted from 0, without its break; empty at or beyond the end.
    std::string_view Line(std::size_t index) const;

    // The lines, each without its break.
    std::vector<std::string> Lines() const;

private:
    void IndexLines() const;

    std::string m_text;
    // Start offsets of the lines, built when first needed.
    mutable std::vector<std::size_t> m_lineStarts;
    mutable bool m_indexed = true;
};

// The largest text the log takes, in bytes.
inline constexpr std::size_t kLogCapacity = 64u * 1024u * 1024u;

// The text of a log file's bytes. A byte-order mark tells UTF-8 or UTF-16
// (either byte order) and is no part of the text; without one each line is
// read as UTF-8 when it is valid UTF-8, and as Windows-1250 when it is not. A
// NUL character ends the text. CR LF, a lone LF and a lone CR each end a line
// and become CR LF. The text is UTF-8.
std::string LogTextFromFileBytes(std::string_view bytes);

// Turns a log file's bytes into the log's text as they arrive, so that a
// reader stops where the text ends or as soon as it cannot fit: the text of
// all the bytes given is that of LogTextFromFileBytes.
class LogFileDecoder
{
public:
    // `capacity` is the largest text taken, in bytes.
    explicit LogFileDecoder(std::size_t capacity);

    // Takes the next bytes of the file. Returns false once the text has
    // ended (at a NUL), when the rest need not be read. Throws FileError
    // "Text exceeds memo capacity" as soon as the text cannot fit. Bytes
    // given after the end are only looked at for DataAfterEnd, not kept.
    bool Add(std::string_view bytes);

    // Whether anything but zero bytes followed the NUL that ended the text
    // in the bytes given: the mark of a picture, an archive or a program
    // rather than a log, whose text would be the few bytes before its first
    // NUL. A log padded with NULs at its end is no such file.
    bool DataAfterEnd() const { return m_dataAfterEnd; }

    // The text of the bytes taken; throws FileError "Text exceeds memo
    // capacity" when it is longer than the capacity.
    std::string Finish();

    // How the bytes are written, as their first bytes tell.
    enum class Encoding {
        Unknown, // fewer than three bytes so far
        Bytes,   // UTF-8 or Windows-1250, line by line
        Utf16Le,
        Utf16Be,
    };

private:
    void FindEnd();

    std::size_t m_capacity;
    std::string m_bytes; // the bytes of the text so far, byte-order mark included
    Encoding m_encoding = Encoding::Unknown;
    std::size_t m_textStart = 0; // past the byte-order mark
    std::size_t m_scanned = 0;   // where the search for the end goes on
    bool m_ended = false;
    bool m_dataAfterEnd = false;
};

} // namespace fazorys
