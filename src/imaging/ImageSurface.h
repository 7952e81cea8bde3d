#pragma once
// ImageSurface: one image held as 32-bit premultiplied pixels, with the settings that decide how it
// is drawn. Every loader writes into a surface, every encoder reads one, and every drawing, copying,
// effect and resizing operation works on one.
//
// Pixel memory: 4 bytes per pixel in the order blue, green, red, alpha, colours premultiplied by alpha,
// rows stored bottom-up with a stride of Width x 4 (never padded). Pixel (x, y), rows counted from the
// top, starts at byte (Height - 1 - y) x Width x 4 + x x 4 of BitsPointer().
//
// Colours (ColorRef) are 0x00BBGGRR. A "device context" is a DeviceContext (see DeviceContext.h).
// Loading members live in ImageSurface_Load.cpp, saving in ImageSurface_Save.cpp, text in
// ImageSurface_Text.cpp, geometry in ImageSurface_Geometry.cpp, tiling and shadows in
// ImageSurface_Shadow.cpp; the rest in ImageSurface.cpp and the drawing/effect files.
#include "imaging/ImageHelpers.h"
#include "imaging/PixelBuffer.h"

#include <QByteArray>
#include <QFont>
#include <QRegion>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QMimeData;

namespace faunora {

class DeviceContext;
class PlatformImaging;
class PngWriter;

class ImageSurface {
public:
    // Capability flags (bit values).
    enum Capability : uint32_t {
        CapAlphaBlend = 1,      // the platform blend may be used
        CapGdiPlus = 2,         // the imaging bridge is enabled
        CapNtModern = 8,        // NT family, major version 5 or later
        CapWin9xBlend = 16,     // 9x family with minor version other than 0
        CapNoGdiPlus = 32,      // the imaging bridge may not be used
        CapHalftone = 64,       // the halftone stretch mode exists
    };

    // Which way the last Render drew (for diagnostics and tests).
    enum class RenderWay { None, AlphaBlend, Bridge, Own, Rotated };

    ImageSurface();
    ~ImageSurface();
    ImageSurface(const ImageSurface&) = delete;
    ImageSurface& operator=(const ImageSurface&) = delete;

    // ---- Properties ----
    int Alpha() const { return m_alpha; }
    void setAlpha(int value) { m_alpha = value; }
    bool HighQualityInterpolation() const { return m_highQualityInterpolation; }
    void setHighQualityInterpolation(bool value) { m_highQualityInterpolation = value; }
    int ImageType() const { return m_imageType; }
    bool ManageOwnDC() const { return m_manageOwnDC; }
    void setManageOwnDC(bool value);
    bool isAlphaBlendFriendly() const { return (m_capabilities & CapAlphaBlend) != 0; }
    void setIsAlphaBlendFriendly(bool value);
    bool isGDIplusEnabled() const { return (m_capabilities & CapGdiPlus) != 0; }
    void setIsGDIplusEnabled(bool value);
    uint32_t gdiToken() const { return m_gdiToken; }
    void setGdiToken(uint32_t token);
    const QVariant& Tag() const { return m_tag; }
    void setTag(const QVariant& value) { m_tag = value; }
    bool KeepGDIplusActive() const { return m_keepGDIplusActive; }
    void setKeepGDIplusActive(bool value);
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    uint8_t* BitsPointer() { return m_bits.empty() ? nullptr : m_bits.data(); }
    const uint8_t* BitsPointer() const { return m_bits.empty() ? nullptr : m_bits.data(); }
    int scanWidth() const { return m_width * 4; }
    // Non-zero while the surface holds a bitmap; a new value for every bitmap made.
    quintptr Handle() const { return m_handle; }
    bool isZlibEnabled() const;

    // ---- Loading (ImageSurface_Load.cpp) ----
    bool LoadPicture_File(const QString& FileName, int iconCx = 32, int iconCy = 32, bool SaveFormat = false,
                          int iconBitDepth = 32);
    bool LoadPicture_Stream(const QByteArray& inStream, int iconCx = 32, int iconCy = 32, int streamStart = 0,
                            int streamLength = 0, bool SaveFormat = false, int iconBitDepth = 32);
    // ResIndex and ResSection are numbers or texts; resource names resolve in Qt's resource system.
    bool LoadPicture_Resource(const QVariant& ResIndex, const QVariant& ResSection, QObject* resourceOwner = nullptr,
                              int iconCx = 32, int iconCy = 32, int streamStart = 0, int streamLength = 0,
                              int iconBitDepth = 32);
    bool LoadPicture_StdPicture(const Picture* Picture);
    bool LoadPicture_ByHandle(const Picture& Handle);
    bool LoadPicture_ClipBoard();
    bool LoadPicture_DropedFiles(const QMimeData* DragDrop_DataObject, int FileIndex = 1, int iconCx = 32,
                                 int iconCy = 32, bool SaveFormat = false, int iconBitDepth = 32);
    bool LoadPicture_PastedFiles(int FileIndex = 1, int iconCx = 32, int iconCy = 32, bool SaveFormat = false,
                                 int iconBitDepth = 32, int* FileCount = nullptr);
    bool LoadPicture_FromOrignalFormat(int iconCx = 32, int iconCy = 32, int iconBitDepth = 32);
    bool GetOrginalFormat(QByteArray& outStream) const;
    // One entry per icon directory entry: width, height, bit depth, colour count.
    int SourceIconSizes(std::vector<std::array<int32_t, 4>>& sizeArray);
    bool GetDroppedFileNames(const QMimeData* OLEDragDrop_DataObject);
    // ListOfFiles[0] is file 1.
    int GetPastedFileNames(QStringList& ListOfFiles);

    // ---- Display sizing and drawing ----
    void ScaleImage(int destWidth, int destHeight, int& newWidth, int& newHeight, int ScaleMode = 1) const;
    bool Render(DeviceContext* destinationDC, int destX = 0, int destY = 0, int destWidth = 0, int destHeight = 0,
                int SrcX = 0, int SrcY = 0, int srcWidth = 0, int srcHeight = 0, int Opacity = 100, bool Blend = true,
                bool SetHalfTone = true, ImageSurface* destHostSurface = nullptr, int grayScale = -1,
                float LightAdjustment = 0, float Angle = 0, bool CenterOnDestXY = false);
    RenderWay lastRenderWay() const { return m_lastRenderWay; }

    // ---- Pixel access, masks, regions and copies (ImageSurface_Load.cpp side) ----
    // Colour (0x00BBGGRR) of (X, Y), rows from the top, or -1 outside the image.
    int32_t GetPixel(int X, int Y, int& AlphaValue, bool asPreMultiplied = false) const;
    // Address of the written pixel, or nullptr when nothing was written.
    uint8_t* SetPixel(int X, int Y, ColorRef Color, int AlphaValue = 255, bool isPreMultiplied = false);
    // as2dArray only describes the shape (rows of row-length bytes); the bytes are the same.
    bool GetSurfaceBits(QByteArray& outStream, bool as2dArray = true, bool asBGRformat = true, bool as32bpp = true,
                        bool asWordAligned = true, bool asBottomUp = true, int X = 0, int Y = 0, int Width = 0,
                        int Height = 0, bool asPreMultiplied = true) const;
    bool SetSurfaceBits(const QByteArray& inStream, bool isBGRformat = true, bool is32bpp = true,
                        bool isWordAligned = true, bool isBottomUp = true, int dstX = 0, int dstY = 0, int dstWidth = 0,
                        int dstHeight = 0);
    bool GetAlphaMask(QByteArray& outStream, bool as2dArray = true, bool asWordAligned = true, bool asBottomUp = true,
                      int X = 0, int Y = 0, int Width = 0, int Height = 0) const;
    // Empty region when refused.
    QRegion CreateRegion(int Style, int xOffset = 0, int yOffset = 0);
    // targetSurface may be empty: it then receives a new surface.
    void CopyImageTo(std::unique_ptr<ImageSurface>& targetSurface, int newWidth = 0, int newHeight = 0,
                     bool CopyOriginalFormat = false);

    // ---- Device context and lifetime ----
    DeviceContext* LoadSurfaceInDC(bool bLoad);
    bool InitializeSurface(int Width, int Height);
    void DestroySurface();
    void EraseSurface();
    bool CreateCheckerBoard(int CheckerSize = 12, ColorRef FirstColor = 0xFFFFFF, ColorRef SecondColor = 0xC0C0C0);

    // ---- Text (ImageSurface_Text.cpp) ----
    bool DrawText_stdFont(const QFont& theFont, const QString& theText, int Alignment = 0, int destX = 0,
                          int destY = 0, int destWidth = 0, int destHeight = 0, ColorRef ForeColor = 0,
                          int32_t BackColor = -1, int Opacity = 100, int grayScale = -1, float Angle = 0,
                          bool CenterOnDestXY = false);
    bool DrawText_hFont(const QFont& theFontHandle, const QString& theText, int Alignment = 0, int destX = 0,
                        int destY = 0, int destWidth = 0, int destHeight = 0, ColorRef ForeColor = 0,
                        int32_t BackColor = -1, int Opacity = 100, int grayScale = -1, float Angle = 0,
                        bool CenterOnDestXY = false);

    // ---- Saving (ImageSurface_Save.cpp) ----
    bool SaveToFile_Bitmap(const QString& FileName, bool KeepPreMultipliedPixels = false,
                           ColorRef TransparentFillColor = 0, bool PromptOverwrite = true);
    bool SaveToFile_PNG(const QString& FileName, bool PromptOverwrite = true);
    bool SaveToFile_JPG(const QString& FileName, int Quality = 70, ColorRef TransparentFillColor = 0,
                        bool PromptOverwrite = true);
    bool SaveToFile_GIF(const QString& FileName, bool UseAdaptivePalette = true, int OpaquenessTolerance = 128,
                        bool PromptOverwrite = true);
    bool SaveToFile_TGA(const QString& FileName, bool Compress = false, bool ReduceBitDepth = false,
                        bool AllowPreMultipliedPixels = false, bool PromptOverwrite = true);
    bool SaveToStream_Bitmap(QByteArray& outStream, bool KeepPreMultipliedPixels = false,
                             ColorRef TransparentFillColor = 0);
    bool SaveToStream_PNG(QByteArray& outStream);
    bool SaveToStream_JPG(QByteArray& outStream, int Quality = 70);
    bool SaveToStream_GIF(QByteArray& outStream, bool UseAdaptivePalette = true, int OpaquenessTolerance = 128);
    bool SaveToStream_TGA(QByteArray& outStream, bool Compress = false, bool ReduceBitDepth = false,
                          bool AllowPreMultipliedPixels = false);
    // A null PropertyValue stands for a value left out.
    bool PngPropertySet(int PropertyID, const QVariant& PropertyValue = QVariant(),
                        const QString& Caption_Misc = QString());
    QVariant PngPropertyGet(int PropertyID, const QString& Caption_Misc = QString()) const;

    // ---- Resize, trim, mirror, swap (ImageSurface_Geometry.cpp) ----
    bool Resize(int newWidth, int newHeight);
    bool TrimImage(bool UpdateSurface, int Method, int& X, int& Y, int& Width, int& Height);
    bool MirrorImage(bool MirrorAxisX, bool MirrorAxisY);
    void SwapSurfaces(ImageSurface* SwapFromSurface);

    // ---- Tiling and drop shadows (ImageSurface_Shadow.cpp) ----
    bool TileImage(DeviceContext* destinationDC, int destX, int destY, int destWidth, int destHeight,
                   int TileWidth = 0, int TileHeight = 0, int ColumnGap = 0, int RowGap = 0, bool StaggerRows = false,
                   bool FlipAlternateTilesX = false, bool FlipAlternateTilesY = false, int Opacity = 100,
                   int grayScale = -1, float LightAdjustment = 0);
    std::unique_ptr<ImageSurface> CreateDropShadow(int blurDepth = 4, ColorRef Color = 0xC0C0C0);
    bool RenderDropShadow_JIT(DeviceContext* hDC, int X, int Y, int blurDepth = 4, ColorRef Color = 0xC0C0C0,
                              int Opacity = 50, float LightAdjustment = 0, ImageSurface* destHostSurface = nullptr);

    // ---- Colour effects ----
    bool MakeGrayScale(int Formula);
    bool MakeImageInverse();
    bool MakeTransparent(ColorRef TransparentColor, bool Revert = false);
    bool MakeLighterDarker(float Percent);
    bool BlendToColor(ColorRef BlendColor, int BlendOpacity = 33);

    // ---- Imaging-service tokens ----
    uint32_t CreateGDIplusToken();
    bool DestroyGDIplusToken(uint32_t Token);

    // ---- Library-internal (for the library's own classes only) ----
    void SetImageType(int code) { m_imageType = code; }
    void StoreSourceBytes(const QByteArray& bytes) { m_sourceCopy = bytes; }
    const QByteArray& sourceBytes() const { return m_sourceCopy; }
    // Raw copies between the surface and the codecs' interchange buffer (no premultiplication or
    // analysis: the pixel values are copied as they are; rows flip between top-down and bottom-up).
    bool CopyFromPixelBuffer(const PixelBuffer& buffer);
    PixelBuffer CopyToPixelBuffer() const;
    // Bounds-checked pixel address, rows counted from the top; nullptr outside the image.
    uint8_t* pixelAddress(int x, int y);
    const uint8_t* pixelAddress(int x, int y) const;
    uint32_t capabilityFlags() const { return m_capabilities; }
    void setCapabilityFlags(uint32_t flags) { m_capabilities = flags; }
    bool hasOwnDC() const { return m_ownDC != nullptr; }
    bool isSelectedInDC() const { return m_bitmapSelected; }
    // The kept bridge, or nullptr.
    PlatformImaging* keptBridge() { return m_keptBridge.get(); }
    // The kept bridge, else a new one in 'scratch' (kept instead when KeepGDIplusActive is True).
    PlatformImaging& bridgeForCall(std::unique_ptr<PlatformImaging>& scratch);

    // Scales the source rectangle into outBlock (no host) or over all of host's pixels.
    bool ResamplePixels(DeviceContext* destinationDC, PixelBlock& outBlock, PixelBlock& srcBlock, ImageSurface* host,
                        int SrcX, int SrcY, int srcWidth, int srcHeight, int destX, int destY, int& destWidth,
                        int& destHeight, float& LightAdjustment);
    // Mirrors and/or flips the source rectangle as the signs of destWidth/destHeight say.
    bool MirrorPixels(int& SrcX, int& SrcY, int srcWidth, int srcHeight, int& destWidth, int& destHeight,
                      PixelBlock& outBlock, ImageSurface* host, float& LightAdjustment);
    // Copy mode (host given): block becomes the lightened rectangle X, Y, W, H of host's pixels.
    // In-place mode (no host): the whole block is changed.
    void AdjustLightness(ImageSurface* host, float LightAdjustment, PixelBlock& block, int& X, int& Y, int& W, int& H);
    bool BlendToDC(DeviceContext* destinationDC, PixelBlock& block, int SrcX, int SrcY, int destX, int destY,
                   int destWidth, int destHeight, int opacityByte, ImageSurface* host, int grayScale,
                   float LightAdjustment);
    bool RenderRotated(DeviceContext* destinationDC, float Angle, int destX, int destY, int destWidth, int destHeight,
                       int SrcX, int SrcY, int srcWidth, int srcHeight, int opacityPercent, ImageSurface* host,
                       int grayScale, float LightAdjustment);

private:
    struct LoadRequest;     // defined with the loaders
    bool LoadFromSource(LoadRequest& request);
    bool PrepareSaveFile(const QString& FileName, bool PromptOverwrite);
    bool DrawTextCore(const QFont& font, const QString& theText, int Alignment, int destX, int destY, int destWidth,
                      int destHeight, ColorRef ForeColor, int32_t BackColor, int Opacity, int grayScale, float Angle,
                      bool CenterOnDestXY);

    void createOwnDC();
    void deleteOwnDC();
    void dropKeptBridge();
    // The kept bridge, else a new one in 'scratch' (never starts keeping one).
    PlatformImaging& keptOrScratchBridge(std::unique_ptr<PlatformImaging>& scratch);
    bool renderViaPlatformBlend(DeviceContext* dc, ImageSurface* host, int destX, int destY, int destWidth,
                                int destHeight, int SrcX, int SrcY, int srcWidth, int srcHeight, int opacityByte,
                                bool SetHalfTone);

    // Fields, in the record's order.
    QVariant m_tag;
    std::shared_ptr<PngWriter> m_pngProperties;     // the PNG property store; none until first set
    bool m_highQualityInterpolation = false;
    quintptr m_handle = 0;
    std::vector<uint8_t> m_bits;                    // bottom-up BGRA, premultiplied
    int m_height = 0;
    int m_width = 0;
    std::unique_ptr<DeviceContext> m_ownDC;
    bool m_bitmapSelected = false;                  // the "previous bitmap" field is non-zero
    uint32_t m_capabilities = 0;
    int m_imageType = -1;
    bool m_manageOwnDC = false;
    int m_alpha = 0;
    uint32_t m_gdiToken = 0;
    QByteArray m_sourceCopy;
    // Shared so that a bridge call that ends up destroying the pixels (and so dropping the kept bridge)
    // can keep its own object alive until it returns.
    std::shared_ptr<PlatformImaging> m_keptBridge;
    bool m_keepGDIplusActive = false;
    RenderWay m_lastRenderWay = RenderWay::None;
};

} // namespace faunora
