#include "game/level/ProgressFileWriter.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include "engine/platform/DataFolder.h"

ProgressFileWriter::ProgressFileWriter(int slots) : slots_(static_cast<size_t>(slots)) {}

ProgressFileWriter::~ProgressFileWriter() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void ProgressFileWriter::post(int slot, const std::filesystem::path& folder,
                              const std::string& name, std::string& text) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        Slot& s = slots_[static_cast<size_t>(slot)];
        s.pending = true;
        if (s.folder != folder) s.folder = folder;
        s.name = name;
        s.text.swap(text);
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    }
    wake_.notify_one();
}

void ProgressFileWriter::drain() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [&] {
        if (busy_ > 0) return false;
        for (const Slot& s : slots_)
            if (s.pending) return false;
        return true;
    });
}

ProgressFileWriter::Outcome ProgressFileWriter::take(int slot) {
    std::lock_guard<std::mutex> lock(mutex_);
    Outcome out;
    std::swap(out, slots_[static_cast<size_t>(slot)].outcome);
    return out;
}

void ProgressFileWriter::run() {
    // A write (open, write, fsync, rename, directory fsync) costs the CPU a few hundred
    // microseconds. At normal priority the woken thread takes the core from the frame that
    // handed the text over, or from a later frame when the core is shared. As a batch thread
    // of the lowest priority it does not preempt the game on waking and takes a small share of
    // a busy core, yet a share that never falls to nothing, so a save always reaches the disk
    // within a few frames even when the game keeps the core busy. Best effort: where the
    // system refuses, the thread stays as it is.
    sched_param batch{};
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &batch);
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19);
    // The thread's own copies, reused: the main thread's buffers go back to it through post.
    std::filesystem::path folder;
    std::string name, text;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        size_t next = slots_.size();
        for (size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].pending) {
                next = i;
                break;
            }
        if (next == slots_.size()) {
            if (stopping_) return;
            idle_.notify_all();
            wake_.wait(lock);
            continue;
        }
        Slot& s = slots_[next];
        s.pending = false;
        if (folder != s.folder) folder = s.folder;
        name = s.name;
        text.swap(s.text);
        ++busy_;
        lock.unlock();
        const bh::FileResult r = bh::DataFolder::writeFileAtomic(folder, name, text);
        lock.lock();
        --busy_;
        Outcome& o = slots_[next].outcome;
        o.any = true;
        o.failed = !r.ok();
        if (r.ok())
            ++o.written;
        else
            o.error = r.message;
    }
}
