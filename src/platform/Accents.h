#pragma once
// Accent removal for texts sent to outside services and written to files that expect plain letters.
#include <QString>

namespace faunora {

// Every accented Latin-1 letter becomes its plain letter (á -> a, Ç -> C, ñ -> n, ÿ -> y, Ø -> O);
// every other character is kept. The length never changes.
QString removeAccents(const QString& text);

// The system's own accent table: only the 30 letters À È à è Á É Í Ó Ú á é í ó ú Ç ç Â Ê Ô â ê ô
// Ã Ñ Õ ã ñ õ Ü ü lose their accents; other accented letters (Ì, Ö, ...) stay as they are. Geocoding
// requests and the customer map depend on exactly this table.
QString removePortugueseAccents(const QString& text);

} // namespace faunora
