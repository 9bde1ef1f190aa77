/*
 * Checks how a list of network interfaces is reduced to one kind of reachability, and that
 * overrides replace the system's answers until they are cleared. The first test uses made-up lists
 * and does not depend on the machine, while the second asks the real system. Overrides are static
 * state, so that test clears them before its first reading and again near its end.
 */
#include "engine/device/Device.h"

#include <gtest/gtest.h>

using namespace eng;
using Reach = NetworkReachability;

TEST(Device, InterfacesClassifiedIntoReachability) {
    using I = Device::InterfaceInfo;
    // The flags after the name tell whether the interface is up, is a loopback and has an address.
    const I lo{"lo", true, true, true};
    const I eth{"eth0", true, false, true};
    const I wifi{"wlp2s0", true, false, true};
    // mobile, rmnet and docker carry the same flags as eth, so the name alone has to tell them
    // apart.
    const I mobile{"wwan0", true, false, true};
    const I rmnet{"rmnet_data0", true, false, true};
    const I docker{"docker0", true, false, true};
    const I ethDown{"eth0", false, false, true};
    const I ethNoAddress{"enp3s0", true, false, false};
    struct Case {
        const char* what;
        std::vector<I> interfaces;
        Reach expected;
    };
    // The last case lists mobile data first, so simply taking the first usable interface would
    // fail it.
    const Case cases[] = {
        {"nothing", {}, Reach::NotReachable},
        {"loopback only", {lo}, Reach::NotReachable},
        {"cable down or without address", {lo, ethDown, ethNoAddress}, Reach::NotReachable},
        {"container bridge is not a network", {lo, docker}, Reach::NotReachable},
        {"ethernet", {lo, eth}, Reach::ReachableViaLocalAreaNetwork},
        {"wi-fi", {wifi}, Reach::ReachableViaLocalAreaNetwork},
        {"mobile data", {lo, rmnet}, Reach::ReachableViaCarrierDataNetwork},
        {"wi-fi wins over mobile data", {mobile, wifi}, Reach::ReachableViaLocalAreaNetwork},
    };
    for (const Case& c : cases) EXPECT_EQ(Device::ClassifyInterfaces(c.interfaces), c.expected) << c.what;
}

TEST(Device, SystemAnswersAndOverrides) {
    Device::ClearOverrides();
    const int memory = Device::SystemMemoryMB();
    EXPECT_GT(memory, 0);
#ifdef __linux__
    EXPECT_EQ(Device::Platform(), "Linux");
    bool sawLoopback = false;
    // The list must include the loopback; leaving it out of account is up to ClassifyInterfaces.
    for (const auto& i : Device::ListInterfaces()) sawLoopback |= i.loopback;
    EXPECT_TRUE(sawLoopback);
#endif

    Device::OverrideReachability(Reach::NotReachable);
    Device::OverrideSystemMemoryMB(512);
    Device::OverridePlatform("Android");
    EXPECT_EQ(Device::Reachability(), Reach::NotReachable);
    EXPECT_EQ(Device::SystemMemoryMB(), 512);
    EXPECT_EQ(Device::Platform(), "Android");
    Device::OverrideReachability(Reach::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(Device::Reachability(), Reach::ReachableViaCarrierDataNetwork);

    Device::ClearOverrides();
    EXPECT_EQ(Device::SystemMemoryMB(), memory);
    // The real answer varies by machine, so it is compared with a classification of the interfaces
    // present now.
    EXPECT_EQ(Device::Reachability(), Device::ClassifyInterfaces(Device::ListInterfaces()));
}
