#include "core/saves/save_writer.h"

#include <array>
#include <cstdint>
#include <utility>

#include "engine/time/main_thread_queue.h"
#include "platform/secure_random.h"

SaveWriter::SaveWriter(std::function<void()> onFinished) : onFinished_(std::move(onFinished)) {
    keys_.reserve(kKeysAhead);
    // The random source sets itself up at its first use and registers its clean-up for
    // the exit then. Used here, before this writer is complete, that clean-up runs after
    // the end of a writer that lives until the exit (the exit undoes in reverse order), so
    // the random state the thread keeps is freed with the thread.
    std::array<std::uint8_t, 1> warmUp{};
    Engine::SecureRandomBytes(warmUp);
    thread_ = std::thread([this] { Run(); });
}

SaveWriter::~SaveWriter() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void SaveWriter::PrepareKeys(const std::string& password) {
    {
        const std::lock_guard lock(mutex_);
        if (password != keysPassword_) {
            keys_.clear();
            keysPassword_ = password;
        }
        keysWanted_ = true;
    }
    wake_.notify_one();
}

std::optional<SaveKeys> SaveWriter::TakeKeys(const std::string& password) {
    std::optional<SaveKeys> keys;
    {
        const std::lock_guard lock(mutex_);
        if (password != keysPassword_) {
            keys_.clear();
            keysPassword_ = password;
        }
        keysWanted_ = true;
        if (!keys_.empty()) {
            keys = keys_.back();
            keys_.pop_back();
        }
    }
    wake_.notify_one();
    return keys;
}

void SaveWriter::Submit(Request request) {
    {
        const std::lock_guard lock(mutex_);
        ++counts_.asked;
        if (waiting_) ++counts_.replaced;
        waiting_ = std::move(request);
    }
    wake_.notify_one();
}

void SaveWriter::Wait() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !waiting_ && !writing_; });
}

std::vector<SaveWriter::Failure> SaveWriter::TakeFailures() {
    std::vector<Failure> taken;
    const std::lock_guard lock(mutex_);
    taken.swap(failures_);
    return taken;
}

void SaveWriter::ForgetLastWrite() {
    const std::lock_guard lock(mutex_);
    forget_ = true;
}

SaveWriter::Counts SaveWriter::counts() const {
    const std::lock_guard lock(mutex_);
    return counts_;
}

bool SaveWriter::NeedsKeys() const { return !stopping_ && keysWanted_ && keys_.size() < kKeysAhead; }

void SaveWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || waiting_ || NeedsKeys(); });
        // Keys first: a derivation is short beside a disk flush, and the main thread
        // derives itself when it finds none ready.
        if (NeedsKeys()) {
            const std::string password = keysPassword_;
            lock.unlock();
            std::optional<SaveKeys> keys = SaveFile::NewKeys(password);
            lock.lock();
            if (!keys) {
                // The random source failed (and logged it); the next save asks again.
                keysWanted_ = false;
            } else if (password == keysPassword_ && keys_.size() < kKeysAhead) {
                keys_.push_back(*keys);
            }
            continue;
        }
        if (!waiting_) return;  // stopping, with nothing left to write

        Request request = std::move(*waiting_);
        waiting_.reset();
        writing_ = true;
        if (forget_) {
            lastWrite_.reset();
            forget_ = false;
        }
        lock.unlock();

        const SavePipeline pipeline(request.savePath, request.backupPath, request.options);
        SaveOutcome outcome = pipeline.Write(std::move(request.bytes), request.askedAt, &lastWrite_);

        lock.lock();
        writing_ = false;
        ++counts_.finished;
        if (!outcome.ok()) {
            failures_.push_back(Failure{std::move(outcome), request.savePath.parent_path()});
            // Posted once the failure is listed, so that the main thread finds it. The
            // queue's lock is only ever taken inside this one, never the other way round.
            if (request.queue && onFinished_) request.queue->Post(onFinished_);
        }
        idle_.notify_all();
    }
}
