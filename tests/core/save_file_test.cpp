/*
 * Pins the save file's outer form: the bytes that encoding gives, what the reader makes of sound
 * and broken bytes, and what is left on disk when a write is cut short. A record becomes JSON,
 * then, in the encoded form, an encrypted block inside two layers of Base64; the tests build such
 * files by hand as well, so writer and reader are also checked apart from each other. Failures are
 * told apart by their cause, from a missing file down to a member of the wrong type. The write
 * tests set a process-wide fault hook and the settings test changes the environment, and both put
 * these back before they end.
 */
#include "core/saves/save_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>

#include "base/log.h"
#include "core/saves/save_json.h"
#include "core/saves/save_settings.h"
#include "platform/base64.h"
#include "platform/file_io.h"
#include "platform/pbkdf2.h"
#include "platform/rijndael.h"
#include "save_test_util.h"

namespace {

using SaveTest::AsBytes;
using SaveTest::AsText;
using SaveTest::kBom;

// Taken from the constant and not from SaveSettings::Password(), so neither the environment
// variable nor an override changes what these tests encode with. It has to stand above the two
// option sets, which copy it: objects at namespace scope in one file are initialised in the order
// they are written.
const std::string kPassword(SaveSettings::kDefaultPassword);
const SaveFileOptions kEncoded{.encoded = true, .password = kPassword};
const SaveFileOptions kPlain{.encoded = false, .password = kPassword};

// Each call gives an equal, new record, so tests compare against a second call instead of keeping
// a copy. Some values carry weight: hammerTransLevel is 2, unlike the 0 of a new record, and the
// test of older files searches the JSON for exactly that member. BigBear with 0 is an entry in the
// map, which is not the same as having no entry.
PlayerDataClass SomeRecord() {
    PlayerDataClass r;
    r.money = 1e20;
    r.gem = 42;
    r.swordLevel = 17;
    r.costumeUnlocked = {true, false, false, true};
    r.altagraShopItemBought.Add("CopperIngot");
    r.abilityList = {{4, 1, false}, {2, 1, true}};
    r.abilityEffects = {1.725f, 0, 1, 1, 1, 1, 1, 0};
    r.constellationPoint.Set("Lamb", 1);
    r.constellationPoint.Set("BigBear", 0);
    r.hammerTransLevel = 2;
    return r;
}

// Returns the path so that a call can stand where a path is wanted. The stream is a temporary that
// closes at the end of its statement, so the bytes have left the stream's buffer before the path
// is handed back. Binary mode keeps line breaks as given.
std::string WriteText(const std::string& path, std::string_view text) {
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// Peels the layers with the primitives alone: the file is exactly
// BOM + Base64(salt + iv + Rijndael256(key, iv, Base64(BOM + JSON))).
TEST(SaveFileTest, EncodedLayersByteForByte) {
    const PlayerDataClass record = SomeRecord();
    // Salt and iv are handed in here, where SaveFile::Encode takes none from its caller; with both
    // fixed, the output can be compared byte for byte.
    const std::vector<std::uint8_t> salt = SaveTest::Fill(1, 32);
    const std::vector<std::uint8_t> iv = SaveTest::Fill(2, 32);
    const std::string file = SaveFile::EncodeWith(record, kPassword, salt, iv);

    ASSERT_EQ(file.substr(0, 3), kBom);
    const auto packed = Engine::Base64::Decode(std::string_view(file).substr(3));
    ASSERT_TRUE(packed);
    // 32 bytes of salt and 32 of iv come before the cipher text. The test must stop here if there
    // is no more than that: the ranges below reach to byte 64, and size() - 64 would wrap round to
    // a huge unsigned length.
    ASSERT_GT(packed->size(), 64u);
    EXPECT_EQ(std::vector<std::uint8_t>(packed->begin(), packed->begin() + 32), salt);
    EXPECT_EQ(std::vector<std::uint8_t>(packed->begin() + 32, packed->begin() + 64), iv);
    // The key is not stored; it is derived from the password and the salt at the head of the file.
    // The 1000 rounds and the 32 bytes are part of the file format: with other numbers the key
    // differs and existing saves no longer decrypt.
    const std::vector<std::uint8_t> key = Engine::Pbkdf2HmacSha1(kPassword, salt, 1000, 32);
    const std::span<const std::uint8_t> cipher(packed->data() + 64, packed->size() - 64);
    // The last argument is the block size in bytes. At 32 it is twice the block of AES, so an AES
    // routine cannot read these files, and it is why the iv takes 32 bytes too.
    const auto plain = Engine::RijndaelCbcDecrypt(key, iv, cipher, 32);
    ASSERT_TRUE(plain);
    const auto inner = Engine::Base64::Decode(AsText(*plain));
    ASSERT_TRUE(inner);
    EXPECT_EQ(AsText(*inner), std::string(kBom) + SaveJson::Write(record));
    // The same layers built independently give the same bytes.
    EXPECT_EQ(file,
              std::string(kBom) + SaveTest::Pack(Engine::Base64::Encode(AsBytes(AsText(*inner))), kPassword, salt, iv));
}

// The expected text is built without the password: with encoded off, the password in the options
// leaves no trace in the bytes.
TEST(SaveFileTest, PlainFormIsBomAndJson) {
    std::string bytes;
    ASSERT_TRUE(SaveFile::Encode(SomeRecord(), kPlain, &bytes).ok);
    EXPECT_EQ(bytes, std::string(kBom) + SaveJson::Write(SomeRecord()));
}

// Writes one record twice with the same options. The files must differ, yet both must read back as
// the record, which works because each file carries its own salt and iv and the reader needs only
// the password.
TEST(SaveFileTest, TwoSavesDifferAndBothReadBack) {
    SaveTest::TempFolder folder;
    const PlayerDataClass record = SomeRecord();
    const std::string a = folder / "a", b = folder / "b";
    ASSERT_TRUE(SaveFile::Write(a, record, kEncoded).ok);
    ASSERT_TRUE(SaveFile::Write(b, record, kEncoded).ok);
    const Engine::FileReadResult fa = Engine::ReadFile(a), fb = Engine::ReadFile(b);
    ASSERT_EQ(fa.status, Engine::FileReadStatus::Ok);
    EXPECT_NE(fa.bytes, fb.bytes);
    // Fresh salt and iv: the decoded first 64 bytes differ.
    const auto pa = Engine::Base64::Decode(std::string_view(fa.bytes).substr(3));
    // The first three bytes are the byte-order mark, which is outside the Base64 alphabet and has
    // to come off before decoding.
    const auto pb = Engine::Base64::Decode(std::string_view(fb.bytes).substr(3));
    ASSERT_TRUE(pa && pb);
    // Salt and iv are compared apart, since one comparison of all 64 bytes would pass if just one
    // of them were new for each save.
    EXPECT_NE(std::vector<std::uint8_t>(pa->begin(), pa->begin() + 32),
              std::vector<std::uint8_t>(pb->begin(), pb->begin() + 32));
    EXPECT_NE(std::vector<std::uint8_t>(pa->begin() + 32, pa->begin() + 64),
              std::vector<std::uint8_t>(pb->begin() + 32, pb->begin() + 64));
    for (const std::string& path : {a, b}) {
        const SaveReadResult read = SaveFile::Read(path, kEncoded);
        ASSERT_TRUE(read.ok()) << read.detail;
        EXPECT_EQ(*read.record, record);
    }
}

TEST(SaveFileTest, ReadsWithAndWithoutByteOrderMarks) {
    const std::string json = SaveJson::Write(SomeRecord());
    // The inner mark is part of the text given to WrapEncoded, while its last argument decides on
    // the outer one, so the first four rows cover each pairing of the two. The options are held by
    // reference, which is sound as they refer to constants at namespace scope.
    const struct {
        const char* name;
        std::string bytes;
        const SaveFileOptions& options;
    } cases[] = {
        {"both marks", SaveTest::WrapEncoded(std::string(kBom) + json, kPassword, true), kEncoded},
        {"no outer mark (a cloud copy)", SaveTest::WrapEncoded(std::string(kBom) + json, kPassword, false), kEncoded},
        {"no inner mark", SaveTest::WrapEncoded(json, kPassword, true), kEncoded},
        {"neither", SaveTest::WrapEncoded(json, kPassword, false), kEncoded},
        {"plain with a mark", std::string(kBom) + json, kPlain},
        {"plain without", json, kPlain},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SaveReadResult read = SaveFile::Decode(c.bytes, c.options);
        ASSERT_TRUE(read.ok()) << read.detail;
        EXPECT_EQ(*read.record, SomeRecord());
    }
}

TEST(SaveFileTest, OlderAndNewerFilesReadMemberByMember) {
    PlayerDataClass record = SomeRecord();
    std::string json = SaveJson::Write(record);
    // The comma in front belongs to the piece: hammerTransLevel is the last member written, so
    // cutting the member alone would leave a comma before the closing brace and the text would no
    // longer parse.
    const std::string member = ",\"hammerTransLevel\":2";
    // Guards the edit below: if the member were written otherwise, find would give npos and
    // replace would throw instead of failing with a clear message.
    ASSERT_NE(json.find(member), std::string::npos);
    const std::string older = std::string(json).replace(json.find(member), member.size(), "");
    // Position 1 is just behind the opening brace, so the added member brings its own comma at the
    // end. Its value is nested, so the reader has to skip a whole object with an array in it, not
    // just a single number.
    const std::string newer = std::string(json).insert(1, R"("futureField":{"x":[1,2]},)");

    const SaveReadResult readOlder = SaveFile::Decode(SaveTest::WrapEncoded(older, kPassword), kEncoded);
    ASSERT_TRUE(readOlder.ok()) << readOlder.detail;
    EXPECT_EQ(readOlder.record->hammerTransLevel, 0);
    // The expected record differs from the saved one in this member alone; the members that are
    // still in the older file must keep their saved values.
    record.hammerTransLevel = 0;
    EXPECT_EQ(*readOlder.record, record);

    const SaveReadResult readNewer = SaveFile::Decode(SaveTest::WrapEncoded(newer, kPassword), kEncoded);
    ASSERT_TRUE(readNewer.ok()) << readNewer.detail;
    EXPECT_EQ(*readNewer.record, SomeRecord());
}

// JSON has no number for infinity, so the writer puts out the bare word Infinity and the reader
// has to accept it. Here the value passes through encryption and both Base64 layers too.
TEST(SaveFileTest, InfinityMoneyRoundTripsThroughTheFile) {
    PlayerDataClass record;
    record.money = std::numeric_limits<double>::infinity();
    std::string bytes;
    ASSERT_TRUE(SaveFile::Encode(record, kEncoded, &bytes).ok);
    const SaveReadResult read = SaveFile::Decode(bytes, kEncoded);
    ASSERT_TRUE(read.ok()) << read.detail;
    EXPECT_EQ(read.record->money, std::numeric_limits<double>::infinity());
}

// The form is not detected; the options decide how the bytes are taken. Read as plain, the Base64
// text is no JSON document. Read as encoded, the JSON fails at once, because its opening brace is
// no Base64 character.
TEST(SaveFileTest, TheWrongFormFails) {
    std::string encoded, plain;
    ASSERT_TRUE(SaveFile::Encode(SomeRecord(), kEncoded, &encoded).ok);
    ASSERT_TRUE(SaveFile::Encode(SomeRecord(), kPlain, &plain).ok);
    EXPECT_EQ(SaveFile::Decode(encoded, kPlain).cause, SaveReadCause::JsonSyntax);
    EXPECT_EQ(SaveFile::Decode(plain, kEncoded).cause, SaveReadCause::NotBase64);
}

// A file whose last block decrypts to the given final bytes, so that the padding is
// exactly as a test wants it.
std::string WithLastPlainBlock(std::span<const std::uint8_t> block) {
    const std::vector<std::uint8_t> salt = SaveTest::Fill(3, 32), iv = SaveTest::Fill(4, 32);
    const std::vector<std::uint8_t> key = Engine::Pbkdf2HmacSha1(kPassword, salt, 1000, 32);
    const Engine::Rijndael cipher(key, 32);
    // Same order as in a real file: salt, iv, cipher text. The outer mark is left out, which the
    // reader accepts.
    std::vector<std::uint8_t> out(salt);
    out.insert(out.end(), iv.begin(), iv.end());
    std::uint8_t x[32];
    // Undoes in advance what CBC decryption does to a first block, which is to decrypt it and then
    // XOR it with the iv. Encrypting block ^ iv therefore decrypts to (block ^ iv) ^ iv, which is
    // the block as given. One block is enough, since it is both the first and the last.
    for (int i = 0; i < 32; ++i) x[i] = block[i] ^ iv[i];
    std::uint8_t y[32];
    cipher.EncryptBlock(x, y);
    out.insert(out.end(), y, y + 32);
    return Engine::Base64::Encode(out);
}

// Each row goes through SaveFile::Read and must give its own cause, no record and a message that
// is not empty. The rows follow the reader's layers from the outside in, and each is sound up to
// the layer it is meant to fail at.
TEST(SaveFileTest, EachFailureHasItsCause) {
    SaveTest::TempFolder folder;
    // The last byte of the plain text gives the pad length, which must be from 1 to 32 for a
    // 32-byte block. Here it is 0, which claims no padding at all.
    std::vector<std::uint8_t> zeroPad(32, 'A');
    zeroPad[31] = 0;
    std::vector<std::uint8_t> unevenPad(32, 'A');
    unevenPad[30] = 5;
    unevenPad[31] = 2;                          // claims two pad bytes 02 02, has 05 02
    // Its bytes are all 33, so they agree with each other and only the upper limit of 32 can
    // refuse them.
    std::vector<std::uint8_t> longPad(32, 33);  // more than a block
    const std::vector<std::uint8_t> salt = SaveTest::Fill(7, 32), iv = SaveTest::Fill(8, 32);
    std::string encodedOther;
    // A wrong key turns the last block into noise, which by chance could end in a valid pad, such
    // as a single byte of 1. The fixed salt and iv give the same noise on each run, so this row
    // cannot pass on one run and fail on another.
    encodedOther = SaveFile::EncodeWith(SomeRecord(), "another password", salt, iv);
    std::filesystem::create_directory(folder / "a-folder");

    // The lengths count bytes after Base64 decoding. 63 is one short of salt and iv; 64 holds both
    // but leaves nothing to decrypt, and counts as too short as well; 64 + 33 leaves 33 bytes,
    // which is one block of 32 and one byte over.
    const struct {
        const char* name;
        std::string bytes;  // ignored when path is set
        std::string path;
        SaveReadCause cause;
    } cases[] = {
        {"no file", "", folder / "none", SaveReadCause::FileMissing},
        {"a folder where the file should be", "", folder / "a-folder", SaveReadCause::ReadError},
        {"text that is no Base64", "\xEF\xBB\xBFnot base64!", "", SaveReadCause::NotBase64},
        {"Base64 with a line break", "QUJD\nREVG", "", SaveReadCause::NotBase64},
        {"an empty file", "", "", SaveReadCause::CipherTooShort},
        {"63 bytes", Engine::Base64::Encode(SaveTest::Fill(9, 63)), "", SaveReadCause::CipherTooShort},
        {"salt and iv but no block", Engine::Base64::Encode(SaveTest::Fill(9, 64)), "", SaveReadCause::CipherTooShort},
        {"a partial block", Engine::Base64::Encode(SaveTest::Fill(9, 64 + 33)), "", SaveReadCause::NotWholeBlocks},
        {"a pad byte of 0", WithLastPlainBlock(zeroPad), "", SaveReadCause::BadPadding},
        {"uneven pad bytes", WithLastPlainBlock(unevenPad), "", SaveReadCause::BadPadding},
        {"a pad longer than a block", WithLastPlainBlock(longPad), "", SaveReadCause::BadPadding},
        {"a wrong password", encodedOther, "", SaveReadCause::BadPadding},
        {"decrypted text that is no Base64", SaveTest::Pack("not*base64", kPassword, salt, iv), "",
         SaveReadCause::InnerNotBase64},
        {"JSON that does not parse", SaveTest::WrapEncoded("\xEF\xBB\xBF{\"gem\":", kPassword), "",
         SaveReadCause::JsonSyntax},
        {"a member of the wrong type", SaveTest::WrapEncoded(R"({"gem":"5"})", kPassword), "",
         SaveReadCause::WrongType},
        {"a document that is no object", SaveTest::WrapEncoded("[1]", kPassword), "", SaveReadCause::WrongType},
    };
    // Lives from here to the count after the loop, so it takes in the warnings of these reads and
    // none from the set-up above.
    Engine::LogCapture log;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A row with a path is read as it lies on the disk; the other rows overwrite one shared
        // file in turn.
        const std::string path = c.path.empty() ? WriteText(folder / "save", c.bytes) : c.path;
        const SaveReadResult read = SaveFile::Read(path, kEncoded);
        EXPECT_EQ(read.cause, c.cause) << SaveReadCauseName(read.cause) << ": " << read.detail;
        EXPECT_FALSE(read.record);
        EXPECT_FALSE(read.detail.empty());
    }
    // Every failure is logged as a warning, the missing file included.
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, ""), static_cast<int>(std::size(cases)));
}

// Simulates a crash or an error before each step of the durable write: afterwards the
// file reads back either as the old record or as the new one, never damaged, and the
// next save succeeds.
TEST(SaveFileTest, AnInterruptedSaveLeavesTheOldFileOrTheNewOne) {
    using Engine::AtomicWriteStep;
    using Engine::WriteFault;
    // Listed in the order of the write, with the rename next to last: a fault at any of the first
    // six steps must leave the old file in place. With two kinds of fault that makes 14 runs.
    const AtomicWriteStep steps[] = {AtomicWriteStep::CreateFolder,   AtomicWriteStep::OpenTemporary,
                                     AtomicWriteStep::WriteTemporary, AtomicWriteStep::SyncTemporary,
                                     AtomicWriteStep::CloseTemporary, AtomicWriteStep::Rename,
                                     AtomicWriteStep::SyncFolder};
    PlayerDataClass older = SomeRecord();
    PlayerDataClass newer = SomeRecord();
    newer.swordLevel = 18;
    newer.money = 2e20;
    for (const WriteFault fault : {WriteFault::Fail, WriteFault::Crash}) {
        for (const AtomicWriteStep step : steps) {
            SCOPED_TRACE(std::to_string(static_cast<int>(step)) + (fault == WriteFault::Crash ? " crash" : " fail"));
            // A new folder for each run, so a temporary file left by one simulated crash cannot
            // affect the next run.
            SaveTest::TempFolder folder;
            const std::string path = SaveFile::PathIn(folder / "data");
            ASSERT_TRUE(SaveFile::Write(path, older, kEncoded).ok);

            // Set only after the first save has gone through. The hook refers to the loop
            // variables, so it must be cleared before they go out of scope, and before the last
            // save of the run, which has to succeed.
            Engine::SetAtomicWriteFaultHook([&](AtomicWriteStep at) { return at == step ? fault : WriteFault::None; });
            const SaveWriteResult interrupted = SaveFile::Write(path, newer, kEncoded);
            Engine::SetAtomicWriteFaultHook(nullptr);

            // Only past the rename is the new file in place; a failed folder flush still
            // counts as a save.
            const bool renamed = step == AtomicWriteStep::SyncFolder;
            // At SyncFolder the two faults part: Fail still reports ok, while Crash reports no
            // success although the new record is already in place, as the read below shows. At the
            // other steps ok is false for both.
            EXPECT_EQ(interrupted.ok, renamed && fault == WriteFault::Fail) << interrupted.error;
            const SaveReadResult read = SaveFile::Read(path, kEncoded);
            ASSERT_TRUE(read.ok()) << read.detail;
            EXPECT_EQ(*read.record, renamed ? newer : older);
            // A failure cleans up; a crash may leave the temporary file, which the next
            // save overwrites.
            if (fault == WriteFault::Fail) {
                EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
            }

            // No fault now, but after a crash a temporary file may still lie in the folder; this
            // save must get past it and leave none behind.
            ASSERT_TRUE(SaveFile::Write(path, newer, kEncoded).ok);
            EXPECT_EQ(*SaveFile::Read(path, kEncoded).record, newer);
            EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
        }
    }
}

// Neither a nor b exists at first, so the write has to create both levels. The second record is
// written as shorter text than the first, so comparing the whole file also shows that no tail of
// the old one remains.
TEST(SaveFileTest, WriteCreatesTheFolderAndReplacesTheFile) {
    SaveTest::TempFolder folder;
    const std::string path = SaveFile::PathIn(folder / "a/b");
    EXPECT_EQ(path, folder / "a/b/save");
    ASSERT_TRUE(SaveFile::Write(path, SomeRecord(), kPlain).ok);
    ASSERT_TRUE(SaveFile::Write(path, PlayerDataClass{}, kPlain).ok);
    EXPECT_EQ(Engine::ReadFile(path).bytes, std::string(kBom) + SaveJson::Write(PlayerDataClass{}));
}

// The order of precedence is override, environment variable, default. Both settings belong to the
// whole process, so the test clears the variable first and leaves neither set, or later tests
// would see another password.
TEST(SaveSettingsTest, PasswordDefaultEnvironmentAndOverride) {
    ::unsetenv(SaveSettings::kPasswordVariable);
    // Spelled out instead of compared with the constant, so a changed default fails here. Files
    // encoded with the old default could not be read with a new one.
    EXPECT_EQ(SaveSettings::Password(), "wubregotmyncaxilpevqhzdorstuminbaglo");
    ::setenv(SaveSettings::kPasswordVariable, "from-environment", 1);
    EXPECT_EQ(SaveSettings::Password(), "from-environment");
    SaveSettings::SetPasswordOverride("from-command-line");
    EXPECT_EQ(SaveSettings::Password(), "from-command-line");
    // The override wins over the variable, so it has to be lifted before the variable can be
    // checked again.
    SaveSettings::SetPasswordOverride(std::nullopt);
    ::setenv(SaveSettings::kPasswordVariable, "", 1);
    EXPECT_EQ(SaveSettings::Password(), SaveSettings::kDefaultPassword);
    ::unsetenv(SaveSettings::kPasswordVariable);
}

}  // namespace
