#pragma once
// Visual Basic's Like operator: wildcard matching of a text against a pattern (printer names, the
// grid searches, name checks).
#include <QString>

namespace faunora {

enum class LikeCompare {
    Binary, // case matters (the default, as in the original)
    Text,   // case is ignored
};

// Pattern syntax: "*" any run of characters (also none), "?" any one character, "#" any one digit,
// "[abc]" one character of the list, "[a-z]" one character of the range, "[!...]" one character not
// in the list; "[*]", "[?]", "[#]" and "[[]" stand for the character itself, and "-" first or last
// in a list is literal. Every other character stands for itself. A pattern with an unclosed "["
// matches nothing.
bool Like(const QString& text, const QString& pattern, LikeCompare compare = LikeCompare::Binary);

} // namespace faunora
