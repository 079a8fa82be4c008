// The link's inflater against zlib's on a 1 MB log: both read the same raw
// deflate data, once as our deflate writes it and once as zlib's best.
#include "codec/deflate.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <stdexcept>
#include <string>

namespace {

using namespace fazorys;

// A log of about 1 MB of typical commands.
const std::string &Log()
{
    // Built once, on the first call, so every benchmark works on the same bytes.
    static const std::string log = [] {
        std::string out;
        // The formulas vary the text without random numbers: k = 25 gives "u U5 236,25 205". The
        // last line may carry the size a little past 1,000,000.
        for (int k = 0; out.size() < 1'000'000; ++k)
            out += "u U" + std::to_string(k % 20) + " " + std::to_string(230 + k * 7 % 13) + "," +
                std::to_string(k % 100) + " " + std::to_string(k * 37 % 360) + "\r\n";
        return out;
    }();
    return log;
}

// Compresses in a single call: deflateBound sizes the output for the worst case, and total_out
// then tells where to cut off the unused tail.
std::string ZlibDeflate(const std::string &data)
{
    z_stream stream{};
    // Negative window bits mean raw deflate, without zlib's header and checksum, in a 32 KB
    // window; ZlibInflate has to pass a matching value.
    deflateInit2(&stream, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END)
        throw std::runtime_error("zlib did not deflate");
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// The size must be the exact inflated length: a smaller one ends in the exception, a larger one
// leaves NULs at the end of the result.
std::string ZlibInflate(const std::string &deflated, std::size_t size)
{
    std::string out(size, '\0');
    z_stream stream{};
    inflateInit2(&stream, -15);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(deflated.data()));
    stream.avail_in = static_cast<uInt>(deflated.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    if (inflate(&stream, Z_FINISH) != Z_STREAM_END)
        throw std::runtime_error("zlib did not inflate");
    inflateEnd(&stream);
    return out;
}

const std::string &Deflated(bool zlib)
{
    // Both streams are made on the first call, whichever is asked for. The benchmarks call this
    // before their loops, so no compression is timed.
    static const std::string ours = Deflate(Log()), theirs = ZlibDeflate(Log());
    return zlib ? theirs : ours;
}

void BM_InflateOurs(benchmark::State &state)
{
    const std::string &deflated = Deflated(state.range(0) != 0);
    for (auto _ : state) {
        InflateResult result = Inflate(deflated, Log().size());
        if (result.status != InflateStatus::Done || result.data != Log())
            state.SkipWithError("not the log");
        benchmark::DoNotOptimize(result);
    }
    // Counts inflated bytes, not compressed ones, so the rates compare directly even where the two
    // streams differ in length.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Log().size()));
}
BENCHMARK(BM_InflateOurs)->ArgName("zlib_data")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_InflateZlib(benchmark::State &state)
{
    const std::string &deflated = Deflated(state.range(0) != 0);
    for (auto _ : state) {
        std::string result = ZlibInflate(deflated, Log().size());
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Log().size()));
}
BENCHMARK(BM_InflateZlib)->ArgName("zlib_data")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
