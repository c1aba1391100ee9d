#include "platform/pbkdf2.h"

// SHA1_Init/Update/Final/Transform are deprecated in OpenSSL 3 in favour of EVP, but EVP
// has no call that runs one compression on a saved state, and its per-call overhead is
// what makes PKCS5_PBKDF2_HMAC several times slower than the compression itself.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/sha.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

namespace Engine {
namespace {

constexpr std::size_t kBlockBytes = 64;
constexpr std::size_t kDigestBytes = 20;

using Digest = std::array<std::uint8_t, kDigestBytes>;

void StoreBigEndian(std::uint32_t w, std::uint8_t* p) {
    p[0] = static_cast<std::uint8_t>(w >> 24);
    p[1] = static_cast<std::uint8_t>(w >> 16);
    p[2] = static_cast<std::uint8_t>(w >> 8);
    p[3] = static_cast<std::uint8_t>(w);
}

void StoreState(const SHA_CTX& ctx, std::uint8_t* out) {
    StoreBigEndian(ctx.h0, out);
    StoreBigEndian(ctx.h1, out + 4);
    StoreBigEndian(ctx.h2, out + 8);
    StoreBigEndian(ctx.h3, out + 12);
    StoreBigEndian(ctx.h4, out + 16);
}

void CopyState(const SHA_CTX& from, SHA_CTX& to) {
    to.h0 = from.h0;
    to.h1 = from.h1;
    to.h2 = from.h2;
    to.h3 = from.h3;
    to.h4 = from.h4;
}

// HMAC-SHA1 with the states after the key's ipad and opad blocks kept, so that the MAC of
// a 20-byte message costs two compressions of a single, already padded block (Chain).
class HmacSha1 {
public:
    explicit HmacSha1(std::string_view password) {
        std::array<std::uint8_t, kBlockBytes> key{};
        if (password.size() > kBlockBytes) {
            SHA1(reinterpret_cast<const unsigned char*>(password.data()), password.size(), key.data());
        } else {
            std::memcpy(key.data(), password.data(), password.size());
        }
        std::array<std::uint8_t, kBlockBytes> pad{};
        for (std::size_t i = 0; i < kBlockBytes; ++i) {
            pad[i] = key[i] ^ 0x36;
        }
        SHA1_Init(&inner_);
        SHA1_Update(&inner_, pad.data(), pad.size());
        for (std::size_t i = 0; i < kBlockBytes; ++i) {
            pad[i] = key[i] ^ 0x5C;
        }
        SHA1_Init(&outer_);
        SHA1_Update(&outer_, pad.data(), pad.size());
    }

    // The MAC of a followed by b, through the ordinary padded update.
    Digest Mac(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) const {
        Digest digest;
        SHA_CTX ctx = inner_;
        SHA1_Update(&ctx, a.data(), a.size());
        SHA1_Update(&ctx, b.data(), b.size());
        SHA1_Final(digest.data(), &ctx);
        ctx = outer_;
        SHA1_Update(&ctx, digest.data(), digest.size());
        SHA1_Final(digest.data(), &ctx);
        return digest;
    }

    const SHA_CTX& inner() const { return inner_; }
    const SHA_CTX& outer() const { return outer_; }

private:
    SHA_CTX inner_{};
    SHA_CTX outer_{};
};

// One block of the derived key: U(1) = MAC(salt || index), U(i) = MAC(U(i-1)), and the sum
// (XOR) of all U.
class Chain {
public:
    explicit Chain(const HmacSha1& hmac) : hmac_(&hmac) {
        // The padded block of a 20-byte message that follows one 64-byte block: the
        // message, 0x80, zeros, and the length in bits (84 * 8) in the last bytes.
        block_[kDigestBytes] = 0x80;
        StoreBigEndian(static_cast<std::uint32_t>((kBlockBytes + kDigestBytes) * 8), block_.data() + kBlockBytes - 4);
    }

    void Start(const Digest& first) {
        std::memcpy(block_.data(), first.data(), kDigestBytes);
        sum_ = first;
    }

    void Step() {
        CopyState(hmac_->inner(), work_);
        SHA1_Transform(&work_, block_.data());
        StoreState(work_, block_.data());
        CopyState(hmac_->outer(), work_);
        SHA1_Transform(&work_, block_.data());
        StoreState(work_, block_.data());
        for (std::size_t k = 0; k < kDigestBytes; ++k) {
            sum_[k] ^= block_[k];
        }
    }

    const Digest& sum() const { return sum_; }

private:
    const HmacSha1* hmac_;
    SHA_CTX work_{};
    std::array<std::uint8_t, kBlockBytes> block_{};
    Digest sum_{};
};

}  // namespace

std::vector<std::uint8_t> Pbkdf2HmacSha1(std::string_view password, std::span<const std::uint8_t> salt, int iterations,
                                         std::size_t keyBytes) {
    const HmacSha1 hmac(password);
    // The key's 20-byte blocks are independent chains. Running them in lock step lets the
    // processor overlap their compressions, each of which on its own is bound by latency.
    const std::size_t blocks = (keyBytes + kDigestBytes - 1) / kDigestBytes;
    std::vector<Chain> chains(blocks, Chain(hmac));
    for (std::size_t b = 0; b < blocks; ++b) {
        std::array<std::uint8_t, 4> index;
        StoreBigEndian(static_cast<std::uint32_t>(b + 1), index.data());
        chains[b].Start(hmac.Mac(salt, index));
    }
    for (int i = 1; i < iterations; ++i) {
        for (Chain& chain : chains) {
            chain.Step();
        }
    }
    std::vector<std::uint8_t> key(keyBytes);
    for (std::size_t b = 0; b < blocks; ++b) {
        const std::size_t offset = b * kDigestBytes;
        std::copy_n(chains[b].sum().begin(), std::min(kDigestBytes, keyBytes - offset),
                    key.begin() + static_cast<std::ptrdiff_t>(offset));
    }
    return key;
}

}  // namespace Engine
