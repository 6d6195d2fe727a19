#include "publisher/boot/DeviceInfo.h"

#include <algorithm>
#include <climits>

#include "engine/core/World.h"
#include "engine/data/Register.h"
#include "engine/platform/DeviceMemory.h"
#include "engine/platform/Log.h"
#include "engine/ui/UIText.h"
#include "publisher/boot/QL_PingResponce.h"

namespace {
int clampKb(long long kb) {
    return static_cast<int>(std::clamp<long long>(kb, 0, INT_MAX));
}
}  // namespace

void DeviceInfo::Start() {
    // Once at start: the figures are what the device had when the game began, and the ad
    // start-up reads them a few seconds later.
    if (!readMemory()) bh::Log::warning("[QL] device memory: " + error_ + "; the figures stay 0");
    refreshText();
}

bool DeviceInfo::readMemory() {
    bh::MemoryFigures f;
    readOk_ = world().system<bh::DeviceMemory>().read(f, &error_);
    if (!readOk_) return false;
    error_.clear();
    _memtotal = clampKb(f.totalKb);
    _memfree = clampKb(f.freeKb);
    _memavailable = clampKb(f.availableKb);
    return true;
}

void DeviceInfo::FixedUpdate() {
    // The strings change only with the ping (the figures are read once): no work, and no
    // allocation, on a step that changes nothing.
    if (QL_PingResponce::ping == shownPing_ && !finalString.empty()) return;
    refreshText();
}

void DeviceInfo::refreshText() {
    memtotal = std::to_string(_memtotal);
    memfree = std::to_string(_memfree);
    memavailable = std::to_string(_memavailable);
    shownPing_ = QL_PingResponce::ping;
    ping = std::to_string(shownPing_);
    finalString = "RAM T: " + memtotal + ",Free_RAM: " + memfree + ",Ramin_RAM: " + memavailable +
                  ",Ping:" + ping;
    if (text_ui) text_ui->text = finalString;
}

BH_REGISTER_COMPONENT(DeviceInfo) {
    using D = DeviceInfo;
    type.field("text_ui", &D::text_ui);
    type.field("memtotal", &D::memtotal);
    type.field("memfree", &D::memfree);
    type.field("memavailable", &D::memavailable);
    type.field("ping", &D::ping);
    type.field("finalString", &D::finalString);
    type.field("_memtotal", &D::_memtotal);
    type.field("_memfree", &D::_memfree);
    type.field("_memavailable", &D::_memavailable);
}
