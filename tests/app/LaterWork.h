#pragma once
// Screens that start-up, the menus and the counter already name but that are later work: until they
// are registered they open nothing, and the run goes on (or ends) without a message. A name leaves
// the list when its screen is registered (none is left now).
#include <QSet>
#include <QString>

namespace faunora::test {

inline const QSet<QString>& laterWorkScreens()
{
    static const QSet<QString> names;
    return names;
}

} // namespace faunora::test
