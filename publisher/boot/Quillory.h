#pragma once
// The publisher root. It lives for the whole run (its object survives scene loads, and the boot
// scene hangs every long-lived publisher component under it) and links the end of the remote
// configuration fetch, through tracking consent, to the start of the ads. A second copy (a boot
// scene loaded again) removes itself when it is created.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/seq/Sequence.h"
#include "publisher/boot/ImpURLs.h"

namespace QL {

class Quillory : public bh::Component {
    BH_COMPONENT_NAMED(Quillory, "QL.Quillory")
  public:
    /// The one live publisher root.
    static inline bh::Ref<Quillory> Instance;

    ImpURLs impURLs;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// The configuration is settled: ask for tracking consent. The configuration client calls
    /// it once per run.
    void InitStart();
    static void ATT_IOS();
    /// Starts the ad networks (subscribed to the end of tracking consent).
    void InitializeAllAdNetWorks();
    /// InitStart after 3 seconds; nothing starts it.
    bh::Sequence _Start();
    void ShowRateUsIfApplicable() {}

    /// Times InitStart ran in this run.
    int initStartCount() const { return initStartCount_; }
    int adNetworkStarts() const { return adNetworkStarts_; }

  private:
    int consentToken_ = 0;
    int initStartCount_ = 0;
    int adNetworkStarts_ = 0;
};

}  // namespace QL
