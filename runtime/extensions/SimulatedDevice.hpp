// The extensions of a simulated phone: advertising, billing and social sharing behind one queue
// of answers and, in interactive mode, one set of system screens.
#pragma once

#include "runtime/extensions/Extensions.hpp"
#include "runtime/extensions/SimulatedAdvertising.hpp"
#include "runtime/extensions/SimulatedBilling.hpp"
#include "runtime/extensions/SimulatedSocial.hpp"

namespace vimble {

class SimulatedDevice : public Extensions {
public:
    SimulatedDevice(Runtime& runtime, const ExtensionConfig& config);

    AdvertisingExtension& advertising() override { return advertising_; }
    BillingExtension& billing() override { return billing_; }
    SocialExtension& social() override { return social_; }
    void deliver() override { device_.deliver(); }
    bool takePointer(PointerAction action, Point p) override;
    bool takeKey(Key key) override;
    const SystemOverlay* overlay() const override { return device_.shownOverlay(); }
    SimulatedDevice* simulated() override { return this; }

    SimulatedAdvertising& simulatedAdvertising() { return advertising_; }
    SimulatedBilling& simulatedBilling() { return billing_; }
    SimulatedSocial& simulatedSocial() { return social_; }
    // Answers on their way to the game.
    size_t pendingAnswers() const { return device_.pending(); }

private:
    DeviceContext device_;
    SimulatedAdvertising advertising_;
    SimulatedBilling billing_;
    SimulatedSocial social_;
};

}  // namespace vimble
