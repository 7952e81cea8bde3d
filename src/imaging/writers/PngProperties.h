#pragma once
// The PNG property store of an image surface: ten standard text keywords, custom keywords with their
// texts, a modification time, a background colour and the row-filter choice, plus the writers of the
// tEXt, zTXt, tIME and bKGD chunks that carry them into a saved file.
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace faunora {

class PngChunkStream;

class PngProperties {
public:
    enum Id : int {
        Title = 1, Author = 2, Description = 4, Copyright = 8, CreationTime = 16, Software = 32,
        Disclaimer = 64, Warning = 128, Source = 256, Comment = 512,
        CustomKeyword = 1024, ModificationTime = 2048, BackgroundColour = 4096, FilterChoice = 8192,
    };
    static constexpr int kMaxTextLength = 32700;
    static constexpr int kMaxKeywordLength = 79;
    // Custom texts longer than this go out compressed (zTXt).
    static constexpr int kCompressAbove = 1024;

    // True when stored. A null value, an object, an unconvertible value or a refused keyword gives
    // False and stores nothing.
    bool SetProperty(int PropertyID, const QVariant& PropertyValue, const QString& Caption_Misc);
    // True when a present property was removed (a custom keyword needs its stored spelling).
    bool RemoveProperty(int PropertyID, const QString& Caption_Misc);
    // The value, or an invalid QVariant for an ID that is not a property.
    QVariant GetProperty(int PropertyID, const QString& Caption_Misc) const;

    // What a save reads.
    int filterChoice() const { return m_filterChoice; }
    bool hasBackground() const { return (m_present & BackgroundColour) != 0; }
    // 0x00BBGGRR.
    uint32_t background() const { return m_background; }

    // Chunk writers of the save sequence. The first keyword group is title and author.
    void WriteKeywordTexts(PngChunkStream& out, bool firstGroup) const;
    void WriteTimeChunk(PngChunkStream& out) const;
    void WriteCustomTexts(PngChunkStream& out) const;
    // colourType of the image; paletteIndex: the background's palette entry (type 3 only).
    void WriteBackgroundChunk(PngChunkStream& out, int colourType, int paletteIndex) const;

    static bool IsPropertyID(int id);
    static QString NormalizeText(const QString& text);
    // Cleans in place: 0 for an empty or refused keyword, the standard ID it names, else -1.
    static int CleanKeyword(QString& keyword);
    static int StandardKeywordID(const QString& keyword);
    // The date-time that stands for "not set" (day zero: 1899-12-30 00:00:00).
    static QDateTime DayZero();

private:
    static int standardIndex(int id);
    static const char* standardKeyword(int id);
    bool setStandard(int id, const QVariant& value);
    int findCustom(const QString& keyword, Qt::CaseSensitivity cs) const;

    uint32_t m_present = 0;
    std::array<QString, 10> m_texts;
    QDateTime m_time;
    std::vector<std::pair<QString, QString>> m_custom; // keyword, text
    uint32_t m_background = 0;
    int32_t m_filterChoice = 0;
};

} // namespace faunora
