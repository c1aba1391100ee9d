/*
 * Checks how sound output is detected from two folders and two strings, without needing audio
 * hardware. Temporary folders take the place of the device and runtime folders, plain files act as
 * device nodes, and real Unix sockets act as sound servers. HasSoundOutput is run over a table of
 * such layouts and then with missing or unset folders, while IsPlaybackDeviceName is tested alone
 * on the naming rule.
 */
#include "platform/audio_probe.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using Engine::HasSoundOutput;
using Engine::IsPlaybackDeviceName;
using Engine::SoundOutputPlaces;

// An output stream does not create folders, so those in a name such as snd/pcmC0D0p are made
// first.
void MakeFile(const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::ofstream(path).put('x');
}

// A Unix socket bound at path, as a sound server leaves it; it stays after the close.
void MakeSocket(const fs::path& path) {
    fs::create_directories(path.parent_path());
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string text = path.string();
    // sun_path is a small fixed array. The strict comparison leaves room for the ending zero that
    // the copy below includes. A failed assertion leaves only this helper, not the calling test.
    ASSERT_LT(text.size(), sizeof(address.sun_path)) << text;
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    // bind creates the socket file. Nothing listens on it, so a true answer in these tests cannot
    // depend on a connection.
    const int bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    // close may change errno, so it is saved for the message.
    const int error = errno;
    ::close(fd);
    ASSERT_EQ(bound, 0) << text << ": " << std::strerror(error);
}

TEST(AudioProbeTest, FindsAPlaybackDeviceOrASoundServerAndNothingElse) {
    struct Case {
        const char* name;
        std::vector<std::string> files;    // under the device folder
        std::vector<std::string> sockets;  // under the runtime folder
        // Plain files under the names a socket would have, to show that the name alone is not
        // enough.
        std::vector<std::string> runtimeFiles;
        std::string driver;
        std::string pulseServer;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"nothing at all", {}, {}, {}, "", "", false},
        {"a playback device", {"snd/controlC0", "snd/pcmC0D0p"}, {}, {}, "", "", true},
        {"a second card's playback device", {"snd/pcmC1D3p"}, {}, {}, "", "", true},
        {"only capture and control nodes",
         {"snd/controlC0", "snd/pcmC0D0c", "snd/seq", "snd/timer"},
         {},
         {},
         "",
         "",
         false},
        {"a playback name outside snd", {"pcmC0D0p"}, {}, {}, "", "", false},
        {"a PulseAudio socket", {}, {"pulse/native"}, {}, "", "", true},
        {"a PipeWire socket", {}, {"pipewire-0"}, {}, "", "", true},
        {"a plain file where the socket would be", {}, {}, {"pulse/native", "pipewire-0"}, "", "", false},
        {"a driver the user chose", {}, {}, {}, "dummy", "", true},
        {"a sound server the user named", {}, {}, {}, "", "tcp:speakers.local", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempFolder devices("ferrowin-dev");
        const TempFolder runtime("ferrowin-run");
        for (const auto& f : c.files) MakeFile(devices.path() / f);
        for (const auto& f : c.runtimeFiles) MakeFile(runtime.path() / f);
        for (const auto& s : c.sockets) MakeSocket(runtime.path() / s);
        const SoundOutputPlaces places{.devices = devices.path(),
                                       .runtimeFolder = runtime.path(),
                                       .chosenDriver = c.driver,
                                       .pulseServer = c.pulseServer};
        EXPECT_EQ(HasSoundOutput(places), c.expected);
    }
}

TEST(AudioProbeTest, MissingFoldersMeanNoSoundOutput) {
    const TempFolder root;
    EXPECT_FALSE(
        HasSoundOutput({.devices = root.path() / "no-such-dev", .runtimeFolder = root.path() / "no-such-run"}));
    // An unset runtime folder is not the working folder.
    MakeSocket(root.path() / "pipewire-0");
    // With an empty runtime folder, joining "pipewire-0" gives a relative path, which would find
    // the socket just made in the working folder. That folder belongs to the whole process, so it
    // is restored; the check between is an EXPECT, which does not return early and skip the
    // restoring.
    const fs::path before = fs::current_path();
    fs::current_path(root.path());
    EXPECT_FALSE(HasSoundOutput({.devices = root.path() / "no-such-dev"}));
    fs::current_path(before);
}

// The whole name must be pcmC, digits, D, digits and p. Numbers may have several digits, as in
// pcmC12D7p, but neither may be missing, and nothing may come before or after.
TEST(AudioProbeTest, PlaybackDeviceNames) {
    for (const char* name : {"pcmC0D0p", "pcmC12D7p"}) EXPECT_TRUE(IsPlaybackDeviceName(name)) << name;
    for (const char* name :
         {"", "pcmC0D0c", "pcmC0D0", "pcmCD0p", "pcmC0Dp", "pcmC0D0p1", "pcmCxD0p", "controlC0", "xpcmC0D0p"}) {
        EXPECT_FALSE(IsPlaybackDeviceName(name)) << name;
    }
}

}  // namespace
