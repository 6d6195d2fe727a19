#pragma once
// Writes progress files off the main thread. A write is whole-file-or-nothing and flushed to
// the disk (DataFolder::writeFileAtomic), which takes about a millisecond; the game hands each
// file's latest text over and goes on. One slot per file: a text handed over while the one
// before is still waiting replaces it, so a burst of changes costs one write. The thread starts
// with the first text and ends with the writer, after the last text handed over is written.
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class ProgressFileWriter {
  public:
    explicit ProgressFileWriter(int slots);
    ~ProgressFileWriter();
    ProgressFileWriter(const ProgressFileWriter&) = delete;
    ProgressFileWriter& operator=(const ProgressFileWriter&) = delete;

    /// Hands `text` over for `name` in `folder`; `text` comes back with an older buffer in it (no
    /// allocation once the buffers have grown).
    void post(int slot, const std::filesystem::path& folder, const std::string& name,
              std::string& text);
    /// Waits until every text handed over has been written (or has failed).
    void drain();

    /// The outcome of the writes of a slot finished since the last call.
    struct Outcome {
        int written = 0;      // whole files written
        bool failed = false;  // the last finished write failed
        bool any = false;     // any write finished
        std::string error;    // why it failed
    };
    Outcome take(int slot);

  private:
    struct Slot {
        bool pending = false;
        std::filesystem::path folder;
        std::string name;
        std::string text;
        Outcome outcome;
    };
    void run();

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::vector<Slot> slots_;
    int busy_ = 0;  // writes taken out and not finished
    bool stopping_ = false;
    std::thread thread_;
};
