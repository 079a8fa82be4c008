#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace fazorys {

// `data` as raw deflate data (RFC 1951, no zlib or gzip wrapper): LZ77
// matches over the 32 KiB window, each block in fixed or dynamic Huffman
// codes, whichever is shorter.
std::string Deflate(std::string_view data);

// What Inflate made of its input.
enum class InflateStatus {
    Done,
    Malformed, // not raw deflate data, cut short, or followed by more bytes
    TooLarge,  // the data would inflate past the limit
};

struct InflateResult
{
    InflateStatus status;
    std::string data; // the whole data when Done, otherwise empty
};

// Inflates raw deflate data (stored, fixed and dynamic blocks). Any
// departure from the format is Malformed; inflating stops as soon as the
// output would pass `limit` bytes, so a small input cannot take more memory
// or time than the limit allows.
InflateResult Inflate(std::string_view deflated, std::size_t limit);

} // namespace fazorys
