#pragma once
// The device profile: memory figures from the system's memory report, read once at its start
// (the ad start-up sequence compares the total with Min_RAM_For_MAX), and a read-out string of
// them with the current ping, refreshed each physics step and shown in `text_ui` when set.
#include <string>

#include "engine/core/Handle.h"
#include "game/core/QL_Singleton.h"

namespace bh {
class UIText;
}

class DeviceInfo : public QL::Singleton<DeviceInfo> {
    BH_COMPONENT(DeviceInfo)
  public:
    bh::Ref<bh::UIText> text_ui;
    std::string memtotal, memfree, memavailable, ping, finalString;
    /// Kilobytes, as the memory report gives them; 0 until the first successful read.
    int _memtotal = 0, _memfree = 0, _memavailable = 0;

    void Start() override;
    void FixedUpdate() override;

    int getTotalRam() const { return _memtotal; }
    int getFreeMemory() const { return _memfree; }
    int getMemoryAvalible() const { return _memavailable; }

    /// Reads the memory report again; false (figures kept) when it cannot be read.
    bool readMemory();
    /// Whether the last read succeeded, and why not.
    bool lastReadOk() const { return readOk_; }
    const std::string& lastError() const { return error_; }

  private:
    void refreshText();
    bool readOk_ = false;
    int shownPing_ = -1;
    std::string error_;
};
