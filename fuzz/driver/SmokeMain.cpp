// Runs a fuzz target without libFuzzer, for CI: every file of the seed corpus,
// then a fixed number of deterministic mutations of them (flips, cuts,
// insertions, splices). A crash or a sanitizer report fails the run.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CORPUS_DIR [--runs N]\n", argv[0]);
        return 2;
    }
    long runs = 2000;
    // The scan stops one short of the last argument so that argv[i + 1] exists. A trailing --runs
    // with no number is ignored and the default of 2000 stays.
    for (int i = 2; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--runs") runs = std::stol(argv[i + 1]);
    std::vector<std::vector<uint8_t>> seeds;
    for (const auto& e : std::filesystem::directory_iterator(argv[1])) {
        std::ifstream in(e.path(), std::ios::binary);
        seeds.emplace_back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // The mutation loop picks a seed with rng() % seeds.size(), which would divide by zero on an
    // empty list.
    if (seeds.empty()) {
        std::fprintf(stderr, "no seeds in %s\n", argv[1]);
        return 2;
    }
    for (const auto& s : seeds) LLVMFuzzerTestOneInput(s.data(), s.size());
    std::mt19937 rng(12345);
    for (long r = 0; r < runs; ++r) {
        std::vector<uint8_t> in = seeds[rng() % seeds.size()];
        int edits = 1 + static_cast<int>(rng() % 8);
        for (int k = 0; k < edits; ++k) {
            // Drawn again for each edit because the one before may have changed the length. An
            // empty input gives 0, still a valid position for the two inserting cases.
            size_t at = in.empty() ? 0 : rng() % in.size();
            switch (rng() % 5) {
            case 0: if (!in.empty()) in[at] ^= static_cast<uint8_t>(1u << (rng() % 8)); break;
            case 1: if (!in.empty()) in[at] = static_cast<uint8_t>(rng()); break;
            // Keeps the bytes before the position: cutting 10 bytes at 4 leaves 4, and at 0 leaves
            // none, which is why the cases that write in[at] test for empty.
            case 2: in.resize(at); break;
            case 3: in.insert(in.begin() + static_cast<long>(at), static_cast<uint8_t>(rng())); break;
            default: {
                const auto& other = seeds[rng() % seeds.size()];
                if (other.empty()) break;
                size_t from = rng() % other.size();
                // The piece is 1 to 32 bytes but stops at the end of the other seed: from = 7 in a
                // 10-byte seed gives at most 3.
                size_t len = std::min<size_t>(other.size() - from, 1 + rng() % 32);
                in.insert(in.begin() + static_cast<long>(at), other.begin() + static_cast<long>(from),
                          other.begin() + static_cast<long>(from + len));
            }
            }
        }
        LLVMFuzzerTestOneInput(in.data(), in.size());
    }
    std::printf("%zu seeds and %ld mutations ran clean\n", seeds.size(), runs);
    return 0;
}
