#pragma once
// Run-time switches of the image library. The platform imaging service (our bridge over Qt's readers,
// writers and QPainter) is on by default, as on a store's desktop; FAUNORA_IMAGING_BRIDGE=0 turns it
// off so that the library's own readers, writers and drawing serve. zlib is linked, but the library
// can be told to behave as if it were missing, so that the paths "without zlib" stay testable.

namespace faunora {

// True unless FAUNORA_IMAGING_BRIDGE is "0" or a test turned it off (a test's choice wins).
bool imagingBridgeAvailable();
void setImagingBridgeAvailable(bool available);

// True unless a test turned zlib off.
bool zlibAvailable();
void setZlibAvailable(bool available);

// Back to the defaults (environment for the bridge, zlib on).
void resetImagingSwitches();

// Sets both switches for the life of one scope and puts the previous values back.
class ImagingSwitchScope {
public:
    ImagingSwitchScope(bool bridge, bool zlib);
    ~ImagingSwitchScope();
    ImagingSwitchScope(const ImagingSwitchScope&) = delete;
    ImagingSwitchScope& operator=(const ImagingSwitchScope&) = delete;

private:
    bool m_bridge;
    bool m_zlib;
};

} // namespace faunora
