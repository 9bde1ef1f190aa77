/*
 * Tells the game how the machine is connected, how much memory it has and which platform it runs
 * on. Each of these queries looks first in one shared set of overrides and works out a real answer
 * only when its entry there is empty. For reachability the system's address entries are folded
 * into one record per interface, then judged by a function that sees only those records and so can
 * be run on made-up lists. Nothing locks the overrides, so set them while no other thread is
 * asking.
 */
#include "engine/device/Device.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <unistd.h>

#include <map>
#include <optional>

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace eng::Device {

namespace {

// An empty optional means "not overridden", so 0 MB or an empty platform name still counts as an
// answer.
struct Overrides {
    std::optional<NetworkReachability> reachability;
    std::optional<int> memoryMB;
    std::optional<std::string> platform;
};
Overrides g_overrides;

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

bool StartsWithAny(std::string_view s, std::initializer_list<std::string_view> prefixes) {
    for (auto p : prefixes)
        if (StartsWith(s, p)) return true;
    return false;
}

// Bridges and virtual links of containers and VMs are up on many machines with no network at all.
bool IsVirtual(std::string_view name) {
    return StartsWithAny(name, {"docker", "veth", "virbr", "br-", "vmnet", "vboxnet"});
}

bool IsMobileData(std::string_view name) {
    return StartsWithAny(name, {"wwan", "rmnet", "ccmni", "ppp"});
}

bool IsRoutable(const sockaddr* addr) {
    // getifaddrs leaves the address null for an interface that has none.
    if (!addr) return false;
    if (addr->sa_family == AF_INET) return true;
    if (addr->sa_family == AF_INET6) {
        const auto* a6 = reinterpret_cast<const sockaddr_in6*>(addr);
        return !IN6_IS_ADDR_LINKLOCAL(&a6->sin6_addr) && !IN6_IS_ADDR_LOOPBACK(&a6->sin6_addr);
    }
    return false;
}

}  // namespace

NetworkReachability ClassifyInterfaces(const std::vector<InterfaceInfo>& interfaces) {
    bool carrier = false;
    for (const InterfaceInfo& i : interfaces) {
        if (!i.up || i.loopback || !i.hasRoutableAddress || IsVirtual(i.name)) continue;
        // The first wired or Wi-Fi interface settles the answer, while mobile data is only
        // remembered: wwan0 followed by eth0 gives the local area network, wwan0 alone the carrier
        // network.
        if (!IsMobileData(i.name)) return NetworkReachability::ReachableViaLocalAreaNetwork;
        carrier = true;
    }
    return carrier ? NetworkReachability::ReachableViaCarrierDataNetwork : NetworkReachability::NotReachable;
}

std::vector<InterfaceInfo> ListInterfaces() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return {};
    // getifaddrs gives one entry per address; fold them per interface.
    std::map<std::string, InterfaceInfo> byName;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_name) continue;
        InterfaceInfo& info = byName[a->ifa_name];
        info.name = a->ifa_name;
        info.up = (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING);
        info.loopback = (a->ifa_flags & IFF_LOOPBACK) != 0;
        // Or-ed over the entries, since one interface can appear with a packet, an IPv4 and a
        // link-local IPv6 address, and a later unroutable one must not undo an earlier hit.
        info.hasRoutableAddress = info.hasRoutableAddress || IsRoutable(a->ifa_addr);
    }
    freeifaddrs(list);
    std::vector<InterfaceInfo> out;
    for (auto& [name, info] : byName) out.push_back(std::move(info));
    return out;
}

NetworkReachability Reachability() {
    if (g_overrides.reachability) return *g_overrides.reachability;
    return ClassifyInterfaces(ListInterfaces());
}

int SystemMemoryMB() {
    if (g_overrides.memoryMB) return *g_overrides.memoryMB;
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    // Widened before multiplying because long may have 32 bits: 2097152 pages of 4096 bytes are
    // 8589934592 bytes, giving 8192.
    return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

std::string Platform() {
    if (g_overrides.platform) return *g_overrides.platform;
#if defined(__ANDROID__)
    return "Android";
#elif defined(__APPLE__)
#if TARGET_OS_IPHONE
    return "IPhonePlayer";
#else
    return "OSX";
#endif
#elif defined(__linux__)
    return "Linux";
#elif defined(_WIN32)
    return "WindowsPlayer";
#else
    return "Unknown";
#endif
}

void OverrideReachability(NetworkReachability value) {
    g_overrides.reachability = value;
}
void OverrideSystemMemoryMB(int megabytes) {
    g_overrides.memoryMB = megabytes;
}
void OverridePlatform(std::string_view name) {
    g_overrides.platform = std::string(name);
}
void ClearOverrides() {
    g_overrides = {};
}

}  // namespace eng::Device
