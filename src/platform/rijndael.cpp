#include "platform/rijndael.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <stdexcept>

namespace Engine {
namespace {

// State and round keys are held as columns of four bytes in a 32-bit word, row 0 in the
// high byte, so that a column loads from memory in big-endian order. One round of
// SubBytes, ShiftRows and MixColumns is then four table look-ups per column (T-tables).

constexpr std::uint8_t XTime(std::uint8_t x) {
    return static_cast<std::uint8_t>((x << 1) ^ ((x & 0x80) != 0 ? 0x1B : 0x00));
}

// Multiplication in GF(2^8) modulo x^8 + x^4 + x^3 + x + 1.
constexpr std::uint8_t Mul(std::uint8_t a, std::uint8_t b) {
    std::uint8_t product = 0;
    while (b != 0) {
        if ((b & 1) != 0) {
            product ^= a;
        }
        a = XTime(a);
        b >>= 1;
    }
    return product;
}

constexpr std::uint32_t RotateRight(std::uint32_t w, int bits) { return (w >> bits) | (w << (32 - bits)); }

constexpr std::uint32_t Column(std::uint8_t r0, std::uint8_t r1, std::uint8_t r2, std::uint8_t r3) {
    return (std::uint32_t{r0} << 24) | (std::uint32_t{r1} << 16) | (std::uint32_t{r2} << 8) | r3;
}

struct Tables {
    std::uint8_t sbox[256];
    std::uint8_t inverseSbox[256];
    // encrypt[k][x]: column k of MixColumns times S(x); decrypt[k][x]: the same for
    // InvMixColumns and the inverse S-box. Table k is table 0 rotated by k bytes.
    std::uint32_t encrypt[4][256];
    std::uint32_t decrypt[4][256];
};

// Built at compile time from the field arithmetic rather than typed in as constants.
constexpr Tables MakeTables() {
    Tables t{};
    // Powers and logarithms of the generator 3 give the multiplicative inverse.
    std::uint8_t power[256]{};
    std::uint8_t log[256]{};
    std::uint8_t x = 1;
    for (int i = 0; i < 255; ++i) {
        power[i] = x;
        log[x] = static_cast<std::uint8_t>(i);
        x = Mul(x, 3);
    }
    for (int i = 0; i < 256; ++i) {
        const std::uint8_t inverse = i == 0 ? 0 : power[(255 - log[i]) % 255];
        // The affine map: b ^ rotl(b,1) ^ rotl(b,2) ^ rotl(b,3) ^ rotl(b,4) ^ 0x63.
        std::uint8_t s = inverse;
        for (int k = 1; k <= 4; ++k) {
            s ^= static_cast<std::uint8_t>((inverse << k) | (inverse >> (8 - k)));
        }
        s ^= 0x63;
        t.sbox[i] = s;
        t.inverseSbox[s] = static_cast<std::uint8_t>(i);
    }
    for (int i = 0; i < 256; ++i) {
        const std::uint8_t s = t.sbox[i];
        const std::uint8_t v = t.inverseSbox[i];
        const std::uint32_t e = Column(Mul(s, 2), s, s, Mul(s, 3));
        const std::uint32_t d = Column(Mul(v, 14), Mul(v, 9), Mul(v, 13), Mul(v, 11));
        for (int k = 0; k < 4; ++k) {
            t.encrypt[k][i] = k == 0 ? e : RotateRight(e, 8 * k);
            t.decrypt[k][i] = k == 0 ? d : RotateRight(d, 8 * k);
        }
    }
    return t;
}

constexpr Tables kTables = MakeTables();

std::uint32_t Load(const std::uint8_t* p) { return Column(p[0], p[1], p[2], p[3]); }

// Where 32-bit word i of a byte block starts.
constexpr std::ptrdiff_t WordOffset(int i) { return std::ptrdiff_t{4} * i; }

void Store(std::uint32_t w, std::uint8_t* p) {
    p[0] = static_cast<std::uint8_t>(w >> 24);
    p[1] = static_cast<std::uint8_t>(w >> 16);
    p[2] = static_cast<std::uint8_t>(w >> 8);
    p[3] = static_cast<std::uint8_t>(w);
}

std::uint8_t Byte(std::uint32_t w, int row) { return static_cast<std::uint8_t>(w >> (24 - 8 * row)); }

std::uint32_t SubWord(std::uint32_t w) {
    return Column(kTables.sbox[Byte(w, 0)], kTables.sbox[Byte(w, 1)], kTables.sbox[Byte(w, 2)],
                  kTables.sbox[Byte(w, 3)]);
}

std::uint32_t InvMixColumn(std::uint32_t w) {
    // The decrypt tables hold InvMixColumns after the inverse S-box; undo that S-box first.
    const auto& d = kTables.decrypt;
    const auto& s = kTables.sbox;
    return d[0][s[Byte(w, 0)]] ^ d[1][s[Byte(w, 1)]] ^ d[2][s[Byte(w, 2)]] ^ d[3][s[Byte(w, 3)]];
}

// How far ShiftRows moves row 1..3 to the left for Nb columns.
template <int Nb>
constexpr int Shift(int row) {
    if constexpr (Nb == 8) {
        return row == 1 ? 1 : (row == 2 ? 3 : 4);
    } else {
        return row;
    }
}

// ShiftRows gives column j the row-r byte of column j + Shift(r); InvShiftRows, that of
// column j - Shift(r).
template <int Nb>
constexpr int Ahead(int j, int row) {
    return (j + Shift<Nb>(row)) % Nb;
}

template <int Nb>
constexpr int Behind(int j, int row) {
    return (j + Nb - Shift<Nb>(row)) % Nb;
}

template <int Nb>
void EncryptColumns(const std::uint32_t* rk, int rounds, const std::uint8_t* in, std::uint8_t* out) {
    const auto& te = kTables.encrypt;
    std::uint32_t s[Nb];
    std::uint32_t t[Nb];
    for (int j = 0; j < Nb; ++j) {
        s[j] = Load(in + WordOffset(j)) ^ rk[j];
    }
    for (int round = 1; round < rounds; ++round) {
        rk += Nb;
        for (int j = 0; j < Nb; ++j) {
            t[j] = te[0][Byte(s[j], 0)] ^ te[1][Byte(s[Ahead<Nb>(j, 1)], 1)] ^ te[2][Byte(s[Ahead<Nb>(j, 2)], 2)] ^
                   te[3][Byte(s[Ahead<Nb>(j, 3)], 3)] ^ rk[j];
        }
        std::memcpy(s, t, sizeof s);
    }
    rk += Nb;
    const auto& sbox = kTables.sbox;
    for (int j = 0; j < Nb; ++j) {
        const std::uint32_t w = Column(sbox[Byte(s[j], 0)], sbox[Byte(s[Ahead<Nb>(j, 1)], 1)],
                                       sbox[Byte(s[Ahead<Nb>(j, 2)], 2)], sbox[Byte(s[Ahead<Nb>(j, 3)], 3)]);
        Store(w ^ rk[j], out + WordOffset(j));
    }
}

template <int Nb>
void DecryptColumns(const std::uint32_t* rk, int rounds, const std::uint8_t* in, std::uint8_t* out) {
    const auto& td = kTables.decrypt;
    std::uint32_t s[Nb];
    std::uint32_t t[Nb];
    for (int j = 0; j < Nb; ++j) {
        s[j] = Load(in + WordOffset(j)) ^ rk[j];
    }
    for (int round = 1; round < rounds; ++round) {
        rk += Nb;
        for (int j = 0; j < Nb; ++j) {
            t[j] = td[0][Byte(s[j], 0)] ^ td[1][Byte(s[Behind<Nb>(j, 1)], 1)] ^ td[2][Byte(s[Behind<Nb>(j, 2)], 2)] ^
                   td[3][Byte(s[Behind<Nb>(j, 3)], 3)] ^ rk[j];
        }
        std::memcpy(s, t, sizeof s);
    }
    rk += Nb;
    const auto& inv = kTables.inverseSbox;
    for (int j = 0; j < Nb; ++j) {
        const std::uint32_t w = Column(inv[Byte(s[j], 0)], inv[Byte(s[Behind<Nb>(j, 1)], 1)],
                                       inv[Byte(s[Behind<Nb>(j, 2)], 2)], inv[Byte(s[Behind<Nb>(j, 3)], 3)]);
        Store(w ^ rk[j], out + WordOffset(j));
    }
}

bool ValidSize(std::size_t bytes) { return bytes == 16 || bytes == 24 || bytes == 32; }

void CheckIv(std::span<const std::uint8_t> iv, int blockBytes) {
    if (iv.size() != static_cast<std::size_t>(blockBytes)) {
        throw std::invalid_argument("Rijndael CBC: the iv must be one block long");
    }
}

}  // namespace

Rijndael::Rijndael(std::span<const std::uint8_t> key, int blockBytes) : blockBytes_(blockBytes) {
    if (!ValidSize(key.size()) || blockBytes < 0 || !ValidSize(static_cast<std::size_t>(blockBytes))) {
        throw std::invalid_argument("Rijndael: key and block must be 16, 24 or 32 bytes");
    }
    const int nk = static_cast<int>(key.size()) / 4;
    const int nb = blockBytes / 4;
    rounds_ = std::max(nk, nb) + 6;
    const int words = nb * (rounds_ + 1);

    std::uint32_t* w = encryptKeys_.data();
    for (int i = 0; i < nk; ++i) {
        w[i] = Load(key.data() + WordOffset(i));
    }
    // Round constants are successive powers of x; a 32-byte block with a 16-byte key
    // needs 29 of them, far past the ten AES lists.
    std::uint8_t roundConstant = 1;
    for (int i = nk; i < words; ++i) {
        std::uint32_t temp = w[i - 1];
        if (i % nk == 0) {
            temp = SubWord((temp << 8) | (temp >> 24)) ^ (std::uint32_t{roundConstant} << 24);
            roundConstant = XTime(roundConstant);
        } else if (nk > 6 && i % nk == 4) {
            temp = SubWord(temp);
        }
        w[i] = w[i - nk] ^ temp;
    }

    for (int round = 0; round <= rounds_; ++round) {
        const std::uint32_t* from = encryptKeys_.data() + static_cast<std::ptrdiff_t>(rounds_ - round) * nb;
        std::uint32_t* to = decryptKeys_.data() + static_cast<std::ptrdiff_t>(round) * nb;
        const bool outer = round == 0 || round == rounds_;
        for (int j = 0; j < nb; ++j) {
            to[j] = outer ? from[j] : InvMixColumn(from[j]);
        }
    }
}

void Rijndael::EncryptBlock(const std::uint8_t* in, std::uint8_t* out) const {
    switch (blockBytes_) {
        case 16:
            EncryptColumns<4>(encryptKeys_.data(), rounds_, in, out);
            break;
        case 24:
            EncryptColumns<6>(encryptKeys_.data(), rounds_, in, out);
            break;
        default:
            EncryptColumns<8>(encryptKeys_.data(), rounds_, in, out);
            break;
    }
}

void Rijndael::DecryptBlock(const std::uint8_t* in, std::uint8_t* out) const {
    switch (blockBytes_) {
        case 16:
            DecryptColumns<4>(decryptKeys_.data(), rounds_, in, out);
            break;
        case 24:
            DecryptColumns<6>(decryptKeys_.data(), rounds_, in, out);
            break;
        default:
            DecryptColumns<8>(decryptKeys_.data(), rounds_, in, out);
            break;
    }
}

std::vector<std::uint8_t> RijndaelCbcEncrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                                             std::span<const std::uint8_t> plain, int blockBytes) {
    const Rijndael rijndael(key, blockBytes);
    CheckIv(iv, blockBytes);
    const auto block = static_cast<std::size_t>(blockBytes);
    // PKCS #7 always pads, a whole block when the text already fills its last one.
    const std::size_t pad = block - plain.size() % block;
    std::vector<std::uint8_t> out(plain.size() + pad, static_cast<std::uint8_t>(pad));
    std::copy(plain.begin(), plain.end(), out.begin());

    const std::uint8_t* previous = iv.data();
    for (std::size_t offset = 0; offset < out.size(); offset += block) {
        std::uint8_t* b = out.data() + offset;
        for (std::size_t i = 0; i < block; ++i) {
            b[i] ^= previous[i];
        }
        rijndael.EncryptBlock(b, b);
        previous = b;
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> RijndaelCbcDecrypt(std::span<const std::uint8_t> key,
                                                            std::span<const std::uint8_t> iv,
                                                            std::span<const std::uint8_t> cipher, int blockBytes,
                                                            CbcError* error) {
    const Rijndael rijndael(key, blockBytes);
    CheckIv(iv, blockBytes);
    const auto fail = [error](CbcError reason) -> std::optional<std::vector<std::uint8_t>> {
        if (error != nullptr) {
            *error = reason;
        }
        return std::nullopt;
    };
    const auto block = static_cast<std::size_t>(blockBytes);
    if (cipher.empty() || cipher.size() % block != 0) {
        return fail(CbcError::NotWholeBlocks);
    }

    std::vector<std::uint8_t> out(cipher.size());
    const std::uint8_t* previous = iv.data();
    for (std::size_t offset = 0; offset < cipher.size(); offset += block) {
        std::uint8_t* b = out.data() + offset;
        rijndael.DecryptBlock(cipher.data() + offset, b);
        for (std::size_t i = 0; i < block; ++i) {
            b[i] ^= previous[i];
        }
        previous = cipher.data() + offset;
    }

    // The last byte n must be 1..block and the last n bytes must all equal n. Only the
    // last block is looked at, so no index leaves the buffer whatever n is.
    const std::uint8_t pad = out.back();
    bool valid = pad >= 1 && pad <= block;
    for (std::size_t i = 0; i < block; ++i) {
        if (i < pad && out[out.size() - 1 - i] != pad) {
            valid = false;
        }
    }
    if (!valid) {
        return fail(CbcError::BadPadding);
    }
    out.resize(out.size() - pad);
    if (error != nullptr) {
        *error = CbcError::None;
    }
    return out;
}

}  // namespace Engine
