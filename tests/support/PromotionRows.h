#pragma once
// Promotion rows for tests: a fixture names only what its cases vary; the rest keeps the defaults
// of the `promocoes` table.
#include <QDate>
#include <QString>
#include <QVariant>

namespace faunora::test {

struct PromotionRow {
    QVariant codigo{};
    QString descr{};
    QString tipo{};
    QVariant arg1{}, arg2{}, arg3{};
    QDate inicio{}, fim{};
    int exibe = 1;
    QString loja{};
    QVariant cartaz = 0;
};

// Inserts the row on the central test database; returns its id.
int insertPromotion(const PromotionRow& row);

} // namespace faunora::test
