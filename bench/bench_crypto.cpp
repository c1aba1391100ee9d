/*
 * Times the primitives behind a save in isolation: key derivation, the cipher each way and Base64
 * each way. Inputs are made once, before the timed loop, from fixed seeds, so every run works on
 * the same bytes and only the call itself is measured. Each result goes through DoNotOptimize,
 * since the compiler could otherwise drop work whose result is unused. All cases but the key
 * derivation also report throughput in bytes.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/base64.h"
#include "platform/pbkdf2.h"
#include "platform/rijndael.h"

// The work of one save or load: a 32-byte key from the password (1000 iterations), about
// 2 KB through Rijndael-256 CBC and through Base64 each way.

namespace {

// Keeps the low 8 bits of each mt19937 output. The same seed gives the same bytes again, which is
// how the encrypt and decrypt cases share one key, iv and plaintext.
std::vector<std::uint8_t> Random(std::size_t count, std::uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<std::uint8_t> bytes(count);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
    return bytes;
}

constexpr std::size_t kSaveBytes = 2048;

void BM_Pbkdf2Sha1Key32Iter1000(benchmark::State& state) {
    const std::string password = "wubregotmyncaxilpevqhzdorstuminbaglo";
    const auto salt = Random(32, 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Engine::Pbkdf2HmacSha1(password, salt, 1000, 32));
    }
}
BENCHMARK(BM_Pbkdf2Sha1Key32Iter1000)->Unit(benchmark::kMicrosecond);

void BM_Rijndael256CbcEncrypt2K(benchmark::State& state) {
    const auto key = Random(32, 2);
    const auto iv = Random(32, 3);
    const auto plain = Random(kSaveBytes, 4);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Engine::RijndaelCbcEncrypt(key, iv, plain, 32));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSaveBytes));
}
BENCHMARK(BM_Rijndael256CbcEncrypt2K)->Unit(benchmark::kMicrosecond);

void BM_Rijndael256CbcDecrypt2K(benchmark::State& state) {
    const auto key = Random(32, 2);
    const auto iv = Random(32, 3);
    // Encrypted once outside the loop, so only decryption is timed.
    const auto cipher = Engine::RijndaelCbcEncrypt(key, iv, Random(kSaveBytes, 4), 32);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Engine::RijndaelCbcDecrypt(key, iv, cipher, 32));
    }
    // Counts the bytes fed to the decryption, so the rate follows the ciphertext's length rather
    // than kSaveBytes.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * cipher.size()));
}
BENCHMARK(BM_Rijndael256CbcDecrypt2K)->Unit(benchmark::kMicrosecond);

void BM_Base64Encode2K(benchmark::State& state) {
    const auto bytes = Random(kSaveBytes, 5);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Engine::Base64::Encode(bytes));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSaveBytes));
}
BENCHMARK(BM_Base64Encode2K)->Unit(benchmark::kMicrosecond);

void BM_Base64Decode2K(benchmark::State& state) {
    const std::string text = Engine::Base64::Encode(Random(kSaveBytes, 5));
    for (auto _ : state) {
        benchmark::DoNotOptimize(Engine::Base64::Decode(text));
    }
    // Counts decoded bytes, not the longer text, which keeps the rate comparable with the encoding
    // case.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSaveBytes));
}
BENCHMARK(BM_Base64Decode2K)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
