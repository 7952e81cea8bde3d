#pragma once
// The program's own version: three numbers, major, minor and revision. The menus show it in their
// captions and the version check compares it with the central table `versao`.
#include <QString>
#include <compare>

namespace faunora {

struct ProgramVersion {
    int major = 0;
    int minor = 0;
    int revision = 0;

    // Ordered as one version: major first, then minor, then revision.
    auto operator<=>(const ProgramVersion&) const = default;
    QString text() const { return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(revision); }
};

inline constexpr ProgramVersion kProgramVersion{FAUNORA_VERSION_MAJOR, FAUNORA_VERSION_MINOR,
                                                FAUNORA_VERSION_REVISION};

} // namespace faunora
