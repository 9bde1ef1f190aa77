#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// What the game asks of the device. Every answer can be overridden (tests, --offline).
namespace Device {

// From the system's network interfaces (see ClassifyInterfaces), unless overridden.
NetworkReachability Reachability();
// Physical memory in MiB, unless overridden.
int SystemMemoryMB();
// "Linux", "Android", "OSX", "IPhonePlayer", "WindowsPlayer" or "Unknown", unless overridden.
std::string Platform();

void OverrideReachability(NetworkReachability value);
void OverrideSystemMemoryMB(int megabytes);
void OverridePlatform(std::string_view name);
void ClearOverrides();

struct InterfaceInfo {
    std::string name;
    bool up = false;  // administratively up and with a link (IFF_UP and IFF_RUNNING)
    bool loopback = false;
    bool hasRoutableAddress = false;  // an IPv4 address, or an IPv6 address that is not link-local
};
// The rule used by Reachability(): interfaces that are loopback, down, without a routable address, or
// virtual (docker*, veth*, virbr*, br-*, vmnet*, vboxnet*) do not count. Mobile-data interfaces
// (wwan*, rmnet*, ccmni*, ppp*) give the carrier network; any other counting interface (ethernet,
// Wi-Fi) gives the local area network, which wins when both are present.
NetworkReachability ClassifyInterfaces(const std::vector<InterfaceInfo>& interfaces);
// The system's interfaces, one entry per interface name.
std::vector<InterfaceInfo> ListInterfaces();

}  // namespace Device

}  // namespace eng
