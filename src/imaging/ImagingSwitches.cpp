/*
 * Holds the two process-wide switches and the scope object that sets them for a while. An override
 * for the bridge, once set, hides the environment variable until resetImagingSwitches() drops it.
 */
#include "imaging/ImagingSwitches.h"

#include <QByteArray>
#include <optional>

namespace faunora {

namespace {

std::optional<bool> g_bridgeOverride;
bool g_zlib = true;

bool bridgeFromEnvironment()
{
    // Unset reads as empty and so means on; only "0", with or without surrounding blanks, means
    // off.
    return qgetenv("FAUNORA_IMAGING_BRIDGE").trimmed() != "0";
}

} // namespace

bool imagingBridgeAvailable() { return g_bridgeOverride ? *g_bridgeOverride : bridgeFromEnvironment(); }
void setImagingBridgeAvailable(bool available) { g_bridgeOverride = available; }
bool zlibAvailable() { return g_zlib; }
void setZlibAvailable(bool available) { g_zlib = available; }

void resetImagingSwitches()
{
    g_bridgeOverride.reset();
    g_zlib = true;
}

ImagingSwitchScope::ImagingSwitchScope(bool bridge, bool zlib)
    : m_bridge(imagingBridgeAvailable()), m_zlib(zlibAvailable())
{
    setImagingBridgeAvailable(bridge);
    setZlibAvailable(zlib);
}

ImagingSwitchScope::~ImagingSwitchScope()
{
    setImagingBridgeAvailable(m_bridge);
    setZlibAvailable(m_zlib);
}

} // namespace faunora
