#pragma once
// Screens that start-up, the menus and the counter already name but that are later work (the kiosk
// opt-in, online orders, reports, the batch jobs): until they are
// registered they open nothing, and the run goes on (or ends) without a message. A name leaves
// the list when its screen is registered.
#include <QSet>
#include <QString>

namespace faunora::test {

inline const QSet<QString>& laterWorkScreens()
{
    static const QSet<QString> names = {
        QStringLiteral("TOTEM_CELULAR"),                                           // kiosk opt-in
    };
    return names;
}

} // namespace faunora::test
