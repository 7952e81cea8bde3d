#include "clinic/rtf/RtfFields.h"

#include <QList>

namespace faunora {

namespace {

struct FieldArgument {
    QString text;
    bool isSwitch = false;
};

// The words of an instruction: a quoted one may hold blanks, and \" and \\ for a quote and a
// backslash; an unquoted one that starts with a backslash is a switch (\l).
QList<FieldArgument> fieldArguments(const QString& instruction)
{
    QList<FieldArgument> arguments;
    for (qsizetype i = 0; i < instruction.size();) {
        if (instruction[i].isSpace()) {
            ++i;
            continue;
        }
        FieldArgument argument;
        if (instruction[i] == u'"') {
            for (++i; i < instruction.size() && instruction[i] != u'"'; ++i) {
                if (instruction[i] == u'\\' && i + 1 < instruction.size() && (instruction[i + 1] == u'\\' || instruction[i + 1] == u'"'))
                    ++i;
                argument.text += instruction[i];
            }
            ++i; // the closing quote
        } else {
            argument.isSwitch = instruction[i] == u'\\';
            for (; i < instruction.size() && !instruction[i].isSpace(); ++i)
                argument.text += instruction[i];
        }
        arguments << argument;
    }
    return arguments;
}

} // namespace

QString rtfFieldLink(const QString& instruction)
{
    const QList<FieldArgument> arguments = fieldArguments(instruction);
    if (arguments.isEmpty() || arguments[0].text.compare(QLatin1String("HYPERLINK"), Qt::CaseInsensitive) != 0)
        return QString();
    QString address, bookmark;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& text = arguments[i].text;
        if (!arguments[i].isSwitch) {
            if (address.isEmpty())
                address = text;
        } else if (text.compare(QLatin1String("\\l"), Qt::CaseInsensitive) == 0 && i + 1 < arguments.size()) {
            bookmark = arguments[++i].text;
        } else if (text.compare(QLatin1String("\\o"), Qt::CaseInsensitive) == 0 || text.compare(QLatin1String("\\t"), Qt::CaseInsensitive) == 0) {
            ++i; // a tip or a target window: not the address
        }
    }
    return bookmark.isEmpty() ? address : address + u'#' + bookmark;
}

} // namespace faunora
