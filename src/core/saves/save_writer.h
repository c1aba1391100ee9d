#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/saves/save_file.h"
#include "core/saves/save_pipeline.h"
#include "platform/local_date.h"

namespace Engine {
class MainThreadQueue;
}  // namespace Engine

// The one thread that puts saves on the disk, so that the frame never waits for it. The
// main thread encodes a record and submits the bytes; the thread reads them back, keeps
// the backup and writes durably, one save at a time, in the order asked. A save asked
// for while another waits replaces it: the newest record wins, and at most one save is in
// flight and one waiting. Between saves the thread makes the next salt, iv and key ahead
// of time, so that the main thread's encoding needs no derivation.
//
// Every member is called from one thread (the main thread); the worker shares only what
// the mutex guards. Outcomes stay with the writer until the main thread takes them.
class SaveWriter {
public:
    struct Request {
        std::filesystem::path savePath;
        std::filesystem::path backupPath;
        SaveFileOptions options;  // to read the new bytes back and the current file
        std::string bytes;
        // When the save was asked for: names a current file that no longer reads (the
        // writer never reads the clock, which tests replace on the main thread).
        Engine::LocalDateTime askedAt;
        // Told through onFinished when the save failed; null without a running frame loop.
        std::shared_ptr<Engine::MainThreadQueue> queue;
    };

    // A failed save, for the main thread to report.
    struct Failure {
        SaveOutcome outcome;
        std::filesystem::path folder;
    };

    struct Counts {
        std::uint64_t asked = 0;     // saves submitted
        std::uint64_t replaced = 0;  // saves dropped while waiting, for a newer one
        std::uint64_t finished = 0;  // saves that went through the pipeline (written or failed)
    };

    // onFinished is posted to a failed save's queue, so that it runs on the main thread
    // at the next frame; it is expected to call TakeFailures.
    explicit SaveWriter(std::function<void()> onFinished = {});
    // Writes what was asked before stopping.
    ~SaveWriter();
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    // Asks for sets for the password to be made ahead; a set made for another password
    // is dropped.
    void PrepareKeys(const std::string& password);
    // A set made ahead for the password, if one is ready; each set is handed out once.
    // Also asks for the next one.
    std::optional<SaveKeys> TakeKeys(const std::string& password);

    void Submit(Request request);
    // Returns when every save submitted so far has gone through (or was replaced).
    void Wait();
    // The failures since the last call, oldest first.
    std::vector<Failure> TakeFailures();
    // Forgets what the last save wrote, so that the next one reads the current file (the
    // caller is about to read or move the files itself).
    void ForgetLastWrite();

    Counts counts() const;

private:
    static constexpr std::size_t kKeysAhead = 2;

    void Run();
    bool NeedsKeys() const;

    const std::function<void()> onFinished_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;  // work for the thread
    std::condition_variable idle_;  // a save went through
    std::optional<Request> waiting_;
    bool writing_ = false;
    bool stopping_ = false;
    bool forget_ = false;
    std::string keysPassword_;
    bool keysWanted_ = false;
    std::vector<SaveKeys> keys_;
    std::vector<Failure> failures_;
    Counts counts_;

    // The thread's own: never touched by the main thread.
    std::optional<WrittenSave> lastWrite_;

    std::thread thread_;  // last: started once everything above exists
};
