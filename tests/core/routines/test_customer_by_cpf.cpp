// The writes that mean "this customer or a new one", on a customer table with its unique key on the
// CPF and on one the upgrade left with the older plain key (customers sharing a CPF): the same rows
// come out, a known CPF's oldest customer takes the update, a new CPF gets one customer however many
// rows name it, and two computers writing one new CPF at once write one customer.
#include "core/routines/CustomerByCpf.h"
#include "platform/CentralDb.h"
#include "platform/SqlSession.h"
#include "support/CoreDbTest.h"
#include "support/CpfKeyWaiting.h"
#include "support/TwoComputers.h"

#include <QStringList>
#include <atomic>
#include <cstdio>
#include <gtest/gtest.h>
#include <optional>

using namespace faunora;
using namespace faunora::test;

namespace {

class CustomerByCpf : public CoreDbTest {
protected:
    void SetUp() override
    {
        CoreDbTest::SetUp();
        if (IsSkipped())
            return;
        truncateTables({"faunoradb4.clientes"});
    }
    // Rows of name, CPF and e-mail; a known CPF's customer takes the e-mail alone.
    static CustomerRows customers(const QList<QStringList>& rows)
    {
        CustomerRows c{{"nome", "cpf", "email"}, "?, ?, ?", "email = VALUES(email)", {}, {}};
        for (const QStringList& r : rows)
            c.rows << QVariantList{r[0], r[1], r[2]};
        return c;
    }
    // Writes in a transaction of its own, tried once more after a deadlock; the number of tries.
    static int writeAlone(const CustomerRows& rows)
    {
        CentralDb db(testCnStringClientes());
        int tries = 0;
        retryAfterDeadlock([&] {
            ++tries;
            Transaction t(db);
            writeCustomersByCpf(db, rows);
            t.commit();
        });
        return tries;
    }
    static QStringList table()
    {
        return rowsProdutos("SELECT nome, cpf, email FROM faunoradb4.clientes ORDER BY idcliente");
    }
};

} // namespace

// Two customers of one CPF stand only where the key waits; everything else comes out the same: the
// oldest of them takes the last row's e-mail, a new CPF is written from its first row and takes its
// last row's e-mail (a trailing blank is the same CPF to the column, dots and a hyphen another), and
// a new customer is refused for a known CPF.
TEST_F(CustomerByCpf, RowsComeOutAsTheUniqueKeyWritesThemWhetherOrNotItWaits)
{
    for (const bool waits : {false, true}) {
        SCOPED_TRACE(waits ? "the key waits" : "the key is there");
        truncateTables({"faunoradb4.clientes"});
        std::optional<CpfKeyWaiting> older;
        if (waits)
            older.emplace();
        execClientes("INSERT INTO clientes (nome, cpf, email) VALUES ('ANA', '11144477735', 'ana@velho')");
        if (waits)
            execClientes("INSERT INTO clientes (nome, cpf, email) VALUES ('ANA DE NOVO', '11144477735', 'outra@velho')");
        writeAlone(customers({{"Ana 1", "11144477735", "ana@1"},
                              {"Bia", "52998224725", "bia@1"},
                              {"Ana 2", "11144477735", "ana@2"},
                              {"Bia 2", "52998224725 ", "bia@2"},
                              {"Bia pontuada", "529.982.247-25", "bia@3"},
                              {"Bia 3", "52998224725", "bia@4"}}));
        QStringList expected{"ANA|11144477735|ana@2"};
        if (waits)
            expected << "ANA DE NOVO|11144477735|outra@velho";
        expected << "Bia|52998224725|bia@4"
                 << "Bia pontuada|529.982.247-25|bia@3";
        EXPECT_EQ(table(), expected);

        CentralDb db(testCnStringClientes());
        EXPECT_FALSE(insertNewCustomer(db, customers({{"Caio", "11144477735", "caio@1"}})));
        EXPECT_FALSE(insertNewCustomer(db, customers({{"Caio", "52998224725 ", "caio@1"}})));
        EXPECT_TRUE(insertNewCustomer(db, customers({{"Caio", "39053344705", "caio@1"}})));
        EXPECT_EQ(table(), expected << "Caio|39053344705|caio@1");
    }
}

// Without the key, two computers writing one new CPF at the same moment both look before either
// writes: the server lets one of them through and ends the other's transaction, which, tried again,
// finds the first one's customer. Each round ends with one customer, the e-mail of the one that went
// second.
TEST_F(CustomerByCpf, TwoComputersWritingOneNewCpfAtOnceWithoutTheKeyWriteOneCustomer)
{
    CpfKeyWaiting older;
    std::atomic<int> triedAgain = 0;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        truncateTables({"faunoradb4.clientes"});
        const QString cpf = QStringLiteral("5299822472%1").arg(round % 10);
        atTheSameMoment([&](int c) {
            if (writeAlone(customers({{QStringLiteral("COMPUTADOR %1").arg(c), cpf, QStringLiteral("c%1@x").arg(c)}})) > 1)
                ++triedAgain;
        });
        const QStringList rows = table();
        ASSERT_EQ(rows.size(), 1) << rows.join('\n').toStdString();
        const QStringList row = rows[0].split('|');
        EXPECT_EQ(row[1], cpf);
        EXPECT_NE(row[0].right(1), row[2].mid(1, 1)) << "the second writer's e-mail on the first one's customer";
    }
    std::printf("rounds in which a computer's write was tried again after a deadlock: %d of 12\n", triedAgain.load());
}
