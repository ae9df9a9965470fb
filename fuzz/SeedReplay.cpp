// SPDX-License-Identifier: GPL-3.0-or-later
// Stands in for the libFuzzer driver in the normal build: runs the target's entry point once on
// every file of the seed folders named on the command line. A broken invariant aborts, the
// sanitizers of the build report what they see, and a folder without seeds fails the run, so
// a mistyped path cannot pass as a clean replay.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int *argc, char ***argv);

namespace fs = std::filesystem;

namespace {

bool ReadSeed(const fs::path &file, std::string &bytes)
{
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s SEED-FOLDER...\n", argv[0]);
        return 2;
    }
    // Seeds are listed before the target's set-up, which may switch the locale.
    std::vector<std::pair<std::string, std::vector<fs::path>>> folders;
    for (int i = 1; i < argc; ++i) {
        std::error_code error;
        std::vector<fs::path> seeds;
        for (fs::directory_iterator it(argv[i], error), end; !error && it != end;
             it.increment(error)) {
            if (it->is_regular_file())
                seeds.push_back(it->path());
        }
        if (error || seeds.empty()) {
            std::fprintf(stderr, "%s: no seeds in %s%s%s\n", argv[0], argv[i], error ? ": " : "",
                error ? error.message().c_str() : "");
            return 1;
        }
        std::sort(seeds.begin(), seeds.end());
        folders.emplace_back(argv[i], std::move(seeds));
    }
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);

    std::string bytes;
    for (const auto &[folder, seeds] : folders) {
        for (const fs::path &seed : seeds) {
            if (!ReadSeed(seed, bytes)) {
                std::fprintf(stderr, "%s: cannot read %s\n", argv[0], seed.c_str());
                return 1;
            }
            // A buffer of exactly the seed's size, as libFuzzer passes it, so that the
            // address sanitizer sees a read past its end.
            const auto data = std::make_unique<std::uint8_t[]>(bytes.size());
            std::copy(bytes.begin(), bytes.end(), data.get());
            std::fprintf(stderr, "%s\n", seed.c_str());
            LLVMFuzzerTestOneInput(data.get(), bytes.size());
        }
        std::printf("%zu seeds from %s\n", seeds.size(), folder.c_str());
    }
    return 0;
}
