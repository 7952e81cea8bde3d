// Every window that start-up, a menu, the counter or a screen opens by name is registered: a name
// spelt apart from its screen's would open nothing, without a message. The names
// are read from the sources: literals handed to the registry's openers (directly, through a named
// constant, a function returning them, or a member function that passes its text on) and the
// `screen`/`window` column of the button and key tables.
#include "platform/ScreenRegistry.h"

#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

using namespace faunora;

namespace faunora {
void registerAllScreens();
}

namespace {

const QString kOpeners = QStringLiteral("openScreenModal|openScreenModeless|createScreen|findOpenScreen");
const QString kLiteral = QStringLiteral(R"re((?:QStringLiteral\()?"([^"]*)"\)?)re");

QStringList literalsIn(const QString& text)
{
    QStringList found;
    static const QRegularExpression literal(QStringLiteral(R"re("([^"\\]*)")re"));
    for (const auto& m : literal.globalMatch(text))
        found << m.captured(1);
    return found;
}

QString withoutComments(QString text)
{
    static const QRegularExpression comment(QStringLiteral(R"re((^|[\s;{},])//[^\n]*)re"));
    return text.replace(comment, QStringLiteral("\\1"));
}

// The text from an opening brace at `open` to its closing one.
QString braced(const QString& text, qsizetype open)
{
    int depth = 0;
    for (qsizetype i = open; i < text.size(); ++i) {
        if (text[i] == u'{')
            ++depth;
        else if (text[i] == u'}' && --depth == 0)
            return text.mid(open, i - open + 1);
    }
    return text.mid(open);
}

class SourceScan {
public:
    void addFile(const QString& text)
    {
        m_files << withoutComments(text);
        static const QRegularExpression forwarder(
            QStringLiteral(R"re(\b(\w+)\(const QString& (\w+)\)\s*(?:const\s*)?\{)re"));
        for (const auto& m : forwarder.globalMatch(m_files.last())) {
            const QString body = braced(m_files.last(), m.capturedEnd() - 1);
            if (body.contains(QRegularExpression(QStringLiteral(R"re(\b(%1)\(%2\b)re").arg(kOpeners, m.captured(2)))))
                m_openers << m.captured(1);
        }
    }

    // Window names by where they were found.
    QMap<QString, QString> names() const
    {
        QMap<QString, QString> found;
        const QString openers = kOpeners + u'|' + QStringList(m_openers.cbegin(), m_openers.cend()).join(u'|');
        const QRegularExpression call(QStringLiteral(R"re(\b(?:%1)\(\s*([^,)]*\)?))re").arg(openers));
        for (const QString& text : m_files) {
            for (const auto& m : call.globalMatch(text))
                for (const QString& name : resolve(text, m.captured(1).trimmed()))
                    found.insert(name, QStringLiteral("call"));
            for (const QString& name : tableNames(text))
                found.insert(name, QStringLiteral("table"));
        }
        return found;
    }

private:
    // A literal as it stands; a constant or a function of the same file by what it holds.
    static QStringList resolve(const QString& text, const QString& argument)
    {
        const QStringList direct = literalsIn(argument);
        if (!direct.isEmpty())
            return direct;
        static const QRegularExpression identifier(QStringLiteral(R"re(^(\w+)(\(.*)?$)re"));
        const auto id = identifier.match(argument);
        if (!id.hasMatch())
            return {};
        const QRegularExpression constant(QStringLiteral(R"re(\b%1(?:\[\])?\s*=\s*%2)re").arg(id.captured(1), kLiteral));
        if (const auto c = constant.match(text); c.hasMatch())
            return {c.captured(1)};
        const QRegularExpression function(QStringLiteral(R"re(\bQString %1\([^)]*\)\s*\{)re").arg(id.captured(1)));
        if (const auto f = function.match(text); f.hasMatch())
            return literalsIn(braced(text, f.capturedEnd() - 1));
        return {};
    }

    // The `screen` or `window` column of every table whose rows are structs with that member: its
    // place among the rows' texts is its place among the struct's text members.
    static QStringList tableNames(const QString& text)
    {
        QStringList found;
        static const QRegularExpression structure(QStringLiteral(R"re(\bstruct\s*(\w*)\s*\{)re"));
        static const QRegularExpression textMember(QStringLiteral(R"re(const char\s*\*\s*(\w+)\s*;)re"));
        for (const auto& s : structure.globalMatch(text)) {
            const QString body = braced(text, s.capturedEnd() - 1);
            int column = -1, index = 0;
            for (const auto& member : textMember.globalMatch(body)) {
                if (member.captured(1) == u"screen" || member.captured(1) == u"window")
                    column = index;
                ++index;
            }
            if (column < 0)
                continue;
            const QRegularExpression array(s.captured(1).isEmpty()
                                               ? QStringLiteral(R"re(\G\s*\w+\[\]\s*=\s*\{)re")
                                               : QStringLiteral(R"re(\b%1\s+\w+\[\]\s*=\s*\{)re").arg(s.captured(1)));
            const qsizetype from = s.capturedEnd() - 1 + body.size();
            for (const auto& a : array.globalMatch(text, from)) {
                const QString rows = braced(text, a.capturedEnd() - 1);
                for (qsizetype open = rows.indexOf(u'{', 1); open > 0; ) {
                    const QString row = braced(rows, open);
                    const QStringList texts = literalsIn(row);
                    if (column < texts.size())
                        found << texts[column];
                    open = rows.indexOf(u'{', open + row.size());
                }
            }
        }
        return found;
    }

    QStringList m_files;
    QSet<QString> m_openers;
};

} // namespace

TEST(ScreenNames, EveryScreenOpenedByNameIsRegistered)
{
    registerAllScreens();
    SourceScan scan;
    QDirIterator it(QStringLiteral(FAUNORA_TEST_SOURCE_DIR "/src"), {QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(file.fileName());
        scan.addFile(QString::fromUtf8(file.readAll()));
    }
    const QMap<QString, QString> names = scan.names();
    // The scan itself still sees what it must: the counter's and the menu's tables and the calls.
    for (const char* seen : {"RECEBIMENTO_CAIXA", "frm_AgendaLoja_Vet", "TOTEM_PRECO", "GONDOLAS_ZEBRA_DIVISOR",
                             "EstoqueRapido", "AGENDAVET", "GONDOLAS_ZEBRA_DE_POR"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(seen))) << seen;
    static const QRegularExpression windowName(QStringLiteral("^[A-Za-z]\\w*$"));
    for (auto n = names.cbegin(); n != names.cend(); ++n) {
        if (!windowName.match(n.key()).hasMatch())
            continue; // "", a sentinel
        EXPECT_TRUE(screenExists(n.key()))
            << n.key().toStdString() << " (" << n.value().toStdString() << ") is not registered";
    }
}
