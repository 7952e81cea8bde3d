/*
 * Matches a text against a wildcard pattern in two stages. The pattern is first parsed into
 * tokens, each standing for one character or for a run of them; the matcher then walks the text
 * and the tokens side by side. When case is ignored, pattern and text are folded the same way, so
 * the comparisons themselves need not know the mode.
 */
#include "platform/Like.h"

#include <vector>

namespace faunora {

namespace {

struct Token {
    enum Kind { Literal, AnyOne, Digit, AnyRun, List } kind = Literal;
    QChar ch;                                   // Literal
    std::vector<std::pair<QChar, QChar>> ranges; // List: inclusive ranges (single chars as c..c)
    bool negated = false;                        // List
};

QChar fold(QChar c, LikeCompare compare) { return compare == LikeCompare::Text ? c.toCaseFolded() : c; }

// Parses "[...]" starting after the "[" at `pos`; leaves `pos` after the "]". False when unclosed.
bool parseList(const QString& pattern, qsizetype& pos, LikeCompare compare, Token& token)
{
    token.kind = Token::List;
    if (pos < pattern.size() && pattern[pos] == u'!') {
        token.negated = true;
        ++pos;
    }
    const qsizetype start = pos;
    while (pos < pattern.size() && pattern[pos] != u']') {
        const QChar from = fold(pattern[pos], compare);
        // A "-" after the first place cannot begin a range: "[a-c-e]" is the range a to c, then
        // "-" and "e" as themselves. In "[a-]" the "]" after the dash keeps both characters
        // literal.
        const bool isRange = pattern[pos] != u'-' || pos == start;
        if (isRange && pos + 2 < pattern.size() && pattern[pos + 1] == u'-' && pattern[pos + 2] != u']') {
            token.ranges.emplace_back(from, fold(pattern[pos + 2], compare));
            pos += 3;
        } else {
            token.ranges.emplace_back(from, from);
            ++pos;
        }
    }
    if (pos >= pattern.size())
        return false;
    ++pos; // the "]"
    return true;
}

bool parse(const QString& pattern, LikeCompare compare, std::vector<Token>& tokens)
{
    qsizetype pos = 0;
    while (pos < pattern.size()) {
        Token token;
        const QChar c = pattern[pos++];
        if (c == u'*') {
            // Neighbouring stars mean the same as one, so "a**b" gives the tokens of "a*b".
            if (!tokens.empty() && tokens.back().kind == Token::AnyRun)
                continue;
            token.kind = Token::AnyRun;
        } else if (c == u'?') {
            token.kind = Token::AnyOne;
        } else if (c == u'#') {
            token.kind = Token::Digit;
        } else if (c == u'[') {
            if (!parseList(pattern, pos, compare, token))
                return false;
            // "[!]" is kept: with nothing excluded, it matches any one character.
            if (token.ranges.empty() && !token.negated)
                continue; // "[]" matches the empty text
        } else {
            token.ch = fold(c, compare);
        }
        tokens.push_back(std::move(token));
    }
    return true;
}

bool matchesOne(const Token& token, QChar c)
{
    switch (token.kind) {
    case Token::Literal: return c == token.ch;
    case Token::AnyOne: return true;
    case Token::Digit: return c >= u'0' && c <= u'9';
    case Token::List: {
        bool inList = false;
        for (const auto& [from, to] : token.ranges)
            inList = inList || (c >= from && c <= to);
        return inList != token.negated;
    }
    case Token::AnyRun: break;
    }
    return false;
}

} // namespace

bool Like(const QString& text, const QString& pattern, LikeCompare compare)
{
    std::vector<Token> tokens;
    if (!parse(pattern, compare, tokens))
        return false;

    // Greedy match with one back-track point for the last "*" (linear for these patterns).
    QString folded = text;
    for (QChar& c : folded)
        c = fold(c, compare);
    size_t t = 0;
    qsizetype i = 0;
    // The token count stands for "no star met yet".
    size_t starToken = tokens.size();
    qsizetype starText = 0;
    while (i < folded.size()) {
        if (t < tokens.size() && tokens[t].kind == Token::AnyRun) {
            // The star first takes no characters; the text position is kept so that it can take
            // more later.
            starToken = t++;
            starText = i;
        } else if (t < tokens.size() && matchesOne(tokens[t], folded[i])) {
            ++t;
            ++i;
        } else if (starToken < tokens.size()) {
            // The last star takes one more character and the tokens after it start again. For
            // "*ab" on "aab", "b" fails at the second "a", the star takes the first one, and the
            // rest matches.
            t = starToken + 1;
            i = ++starText;
        } else {
            return false;
        }
    }
    // The text is used up, so only a star can still match: "ab*" accepts "ab", while "ab?" does
    // not.
    while (t < tokens.size() && tokens[t].kind == Token::AnyRun)
        ++t;
    return t == tokens.size();
}

} // namespace faunora
