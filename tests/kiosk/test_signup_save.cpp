// Saving a loyalty sign-up without its screen: the customer row of the 25 columns (a new row in
// capitals, the row of a customer registered before the sign-up began rewritten with the texts as
// typed), the NULL rules, the pets in the same transaction, the CPF, mobile number and e-mail claimed
// once when two kiosks save at the same moment, and the sign-up written as statement text into a file.
#include "core/ProcessContext.h"
#include "core/screens/RefusedInput.h"
#include "kiosk/SignUpSave.h"
#include "platform/Clock.h"
#include "platform/SqlSession.h"
#include "platform/Text1252.h"
#include "support/CoreDbTest.h"
#include "support/CpfKeyWaiting.h"
#include "support/ProgramFolder.h"

#include <QFile>
#include <gtest/gtest.h>
#include <latch>
#include <optional>
#include <thread>

using namespace faunora;
using namespace faunora::test;

namespace {

class SignUpSave_ : public CoreDbTest {
protected:
    void SetUp() override
    {
        CoreDbTest::SetUp();
        if (IsSkipped())
            return;
        truncateTables({"faunoradb4.clientes", "faunoradb4.pet_cadastro"});
        setClockForTests(QDateTime(QDate(2026, 3, 18), QTime(10, 15, 30)));
        numLoja = 5;
    }
    void TearDown() override
    {
        resetClockForTests();
        CoreDbTest::TearDown();
    }
    // A sign-up as step 1 shows it once the check has passed.
    static FichaDoCadastro ficha()
    {
        FichaDoCadastro f;
        f.nome = "Maria d'Ávila Silva";
        f.cpf = "529.982.247-25";
        f.nascimento = "15/03/1990";
        f.masculino = false;
        f.endereco = "Rua d'Ajuda";
        f.numero = "10'A";
        f.complemento = "ap 3";
        f.bairro = "Sé";
        f.cidade = "Mirassol d'Oeste";
        f.ibge = "5100201";
        f.cep = "01001-000";
        f.uf = "sp";
        f.celular = "(11)987654321";
        f.telefone = "(__)_________";
        f.email = "maria@exemplo.com";
        f.codigoOng = "UPA";
        f.usuario = "000 - TOTEM";
        return f;
    }
    // The row of a CPF (the oldest, of rows that share it), column by column, as texts ("NULL" for a NULL).
    static QMap<QString, QString> row(const QString& cpf = "52998224725")
    {
        CentralDb db = dbClientes();
        QSqlQuery q = db.query("SELECT nome, cpf, DATE_FORMAT(datanascimento, '%Y-%m-%d'), sexo, status, endereco, numero_end,"
                               " bairro, cidade, cidade_ibge, cep, uf, end_complemento, ddd, telefone, ddd_celular, celular,"
                               " tipoclassificador, classificador, email, DATE_FORMAT(datainclusao, '%Y-%m-%d %H:%i:%s'),"
                               " DATE_FORMAT(DataModificacao, '%Y-%m-%d %H:%i:%s'),"
                               " DATE_FORMAT(DataSincronia, '%Y-%m-%d %H:%i:%s'), usuario, loja FROM clientes WHERE cpf = ?"
                               " ORDER BY idcliente",
                               {cpf});
        const char* names[] = {"nome", "cpf", "datanascimento", "sexo", "status", "endereco", "numero_end", "bairro",
                               "cidade", "cidade_ibge", "cep", "uf", "end_complemento", "ddd", "telefone", "ddd_celular",
                               "celular", "tipoclassificador", "classificador", "email", "datainclusao",
                               "datamodificacao", "datasincronia", "usuario", "loja"};
        QMap<QString, QString> values;
        if (!q.next())
            return values;
        for (int i = 0; i < 25; ++i)
            values[names[i]] = q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString();
        return values;
    }
    static QList<QStringList> petRows()
    {
        CentralDb db = dbClientes();
        QSqlQuery q = db.query("SELECT cpf_cliente, tipo, raca, nome, DATE_FORMAT(nascimento, '%Y-%m-%d'),"
                               " DATE_FORMAT(data_cadastro, '%Y-%m-%d %H:%i:%s'), enabled FROM pet_cadastro ORDER BY idpet_cadastro");
        QList<QStringList> rows;
        while (q.next()) {
            QStringList r;
            for (int i = 0; i < 7; ++i)
                r << q.value(i).toString();
            rows << r;
        }
        return rows;
    }
};

TEST_F(SignUpSave_, ANewCustomerIsWrittenInCapitalsWithTheSignUpsOwnValues)
{
    gravaCadastro(ficha(), {});
    const QMap<QString, QString> r = row();
    const QMap<QString, QString> expected{
        {"nome", "MARIA DÁVILA SILVA"}, {"cpf", "52998224725"}, {"datanascimento", "1990-03-15"}, {"sexo", "1"},
        {"status", "1"}, {"endereco", "RUA DAJUDA"}, {"numero_end", "10'A"}, {"bairro", "SÉ"},
        // A city with an apostrophe is stored whole (the original statement broke on it).
        {"cidade", "MIRASSOL D'OESTE"}, {"cidade_ibge", "5100201"}, {"cep", "01001000"}, {"uf", "SP"},
        {"end_complemento", "AP 3"}, {"ddd", "NULL"}, {"telefone", "NULL"}, {"ddd_celular", "11"},
        {"celular", "987654321"}, {"tipoclassificador", "CLIENTE FIDELIDADE"}, {"classificador", "UPA"},
        {"email", "MARIA@EXEMPLO.COM"}, {"datainclusao", "2026-03-18 10:15:30"},
        {"datamodificacao", "2026-03-18 10:15:30"}, {"datasincronia", "2000-01-01 00:00:00"},
        {"usuario", "000 - TOTEM"}, {"loja", "5"}};
    EXPECT_EQ(r, expected);
}

// Where customers share the CPF (the upgrade left its unique key waiting), the oldest of them is
// rewritten and no row is added.
TEST_F(SignUpSave_, ASignUpOfACustomerRegisteredBeforeItBeganRewritesTheRowAsTyped)
{
    for (const bool shared : {false, true}) {
        SCOPED_TRACE(shared ? "customers share the CPF" : "one customer of the CPF");
        truncateTables({"faunoradb4.clientes", "faunoradb4.pet_cadastro"});
        std::optional<CpfKeyWaiting> older;
        if (shared)
            older.emplace();
        execClientes("INSERT INTO clientes (nome, cpf, classificador, datainclusao, DataSincronia, ddd, telefone, end_complemento,"
                     " ddd_celular, celular, email)"
                     " VALUES ('ANTIGA', '52998224725', 'OUTRA', '2020-01-01 08:00:00', '2026-03-01 08:00:00', '19', '32320000', 'CASA',"
                     " '11', '987654321', 'MARIA@EXEMPLO.COM')");
        if (shared)
            execClientes("INSERT INTO clientes (nome, cpf, email) VALUES ('REPETIDA', '52998224725', 'repetida@exemplo.com')");
        FichaDoCadastro f = ficha();
        f.clienteNovo = false;
        f.masculino = true;
        f.complemento = "  ";
        setClockForTests(QDateTime(QDate(2026, 3, 18), QTime(11, 0)));
        // The customer's own mobile number and e-mail are no other CPF's.
        EXPECT_EQ(gravaCadastro(f, {{"GATO", "SIAMES", "MIMI", "01/02/2020"}}), ResultadoDoCadastro::Gravado);
        const QMap<QString, QString> r = row();
        EXPECT_EQ(r["nome"], "Maria dÁvila Silva"); // apostrophes out of the name and street in both halves
        EXPECT_EQ(r["endereco"], "Rua dAjuda");
        EXPECT_EQ(r["bairro"], "Sé");
        EXPECT_EQ(r["cidade"], "Mirassol d'Oeste");
        EXPECT_EQ(r["uf"], "sp");
        EXPECT_EQ(r["email"], "maria@exemplo.com");
        EXPECT_EQ(r["sexo"], "0");
        EXPECT_EQ(r["classificador"], "UPA");
        EXPECT_EQ(r["end_complemento"], "NULL");
        EXPECT_EQ(r["ddd"], "NULL");
        EXPECT_EQ(r["telefone"], "NULL");
        EXPECT_EQ(r["datainclusao"], "2026-03-18 11:00:00");
        EXPECT_EQ(r["datasincronia"], "2000-01-01 00:00:00");
        EXPECT_EQ(dbClientes().column("SELECT nome FROM clientes ORDER BY idcliente"),
                  shared ? QStringList({"Maria dÁvila Silva", "REPETIDA"}) : QStringList{"Maria dÁvila Silva"});
        EXPECT_EQ(petRows().size(), 1);
    }
}

// The CPF entry found no customer, and when the save comes the CPF's row is there: another kiosk
// created it meanwhile (or, where the upgrade left the key waiting, two customers share it). Nothing
// of this sign-up is written over it, and no customer is added.
TEST_F(SignUpSave_, ASignUpThatFindsItsCpfRegisteredSinceItsCheckWritesNothing)
{
    for (const bool shared : {false, true}) {
        SCOPED_TRACE(shared ? "customers share the CPF" : "one customer of the CPF");
        truncateTables({"faunoradb4.clientes", "faunoradb4.pet_cadastro"});
        std::optional<CpfKeyWaiting> older;
        if (shared)
            older.emplace();
        execClientes("INSERT INTO clientes (nome, cpf, ddd_celular, celular, email, datainclusao)"
                     " VALUES ('JOAO PRIMEIRO', '52998224725', '21', '912345678', 'JOAO@EXEMPLO.COM', '2026-03-18 10:15:00')");
        if (shared)
            execClientes("INSERT INTO clientes (nome, cpf) VALUES ('JOAO REPETIDO', '52998224725')");
        FichaDoCadastro f = ficha();
        EXPECT_EQ(gravaCadastro(f, {{"CACHORRO", "POODLE", "REX", "01/02/2020"}}), ResultadoDoCadastro::CpfAcabouDeSerCadastrado);
        const QMap<QString, QString> r = row();
        EXPECT_EQ(r["nome"], "JOAO PRIMEIRO");
        EXPECT_EQ(r["celular"], "912345678");
        EXPECT_EQ(r["email"], "JOAO@EXEMPLO.COM");
        EXPECT_EQ(r["datainclusao"], "2026-03-18 10:15:00");
        EXPECT_EQ(dbClientes().scalar("SELECT count(*) FROM clientes").toInt(), shared ? 2 : 1);
        EXPECT_TRUE(petRows().isEmpty());
    }
}

// The same save tried again (the server took the first try but its answer was lost): the row it finds
// is its own, so it answers as saved and writes the pets no second time. Another save of the CPF, a
// second later, is not taken for it.
TEST_F(SignUpSave_, ASaveTriedAgainKnowsItsOwnRow)
{
    FichaDoCadastro f = ficha();
    f.momento = QDateTime(QDate(2026, 3, 18), QTime(10, 15, 30));
    const QList<PetDoCadastro> pets{{"CACHORRO", "POODLE", "REX", "01/02/2020"}};
    EXPECT_EQ(gravaCadastro(f, pets), ResultadoDoCadastro::Gravado);
    EXPECT_EQ(gravaCadastro(f, pets), ResultadoDoCadastro::Gravado);
    EXPECT_EQ(petRows().size(), 1);
    f.momento = f.momento.addSecs(1);
    EXPECT_EQ(gravaCadastro(f, pets), ResultadoDoCadastro::CpfAcabouDeSerCadastrado);
    EXPECT_EQ(petRows().size(), 1);
    EXPECT_EQ(row()["datainclusao"], "2026-03-18 10:15:30");

    // A registered customer's sign-up tried again (the answer to its commit lost after it landed)
    // writes the customer's row again and finds its own pets: they are there once.
    f.clienteNovo = false;
    f.momento = f.momento.addSecs(60);
    EXPECT_EQ(gravaCadastro(f, pets), ResultadoDoCadastro::Gravado);
    EXPECT_EQ(gravaCadastro(f, pets), ResultadoDoCadastro::Gravado);
    EXPECT_EQ(petRows().size(), 2);
}

// A mobile number or e-mail that another CPF took after step 1 was checked refuses the save; the
// step-1 check looks at every row, the save at the other CPFs' rows.
TEST_F(SignUpSave_, AMobileOrEmailAnotherCpfTookSinceTheCheckRefusesTheSave)
{
    struct Caso {
        const char* ddd;
        const char* celular;
        const char* email;
        ResultadoDoCadastro resultado;
    };
    const Caso casos[] = {
        {"11", "987654321", "OUTRO@EXEMPLO.COM", ResultadoDoCadastro::CelularDeOutroCpf},
        {"21", "987654321", "maria@EXEMPLO.com", ResultadoDoCadastro::EmailDeOutroCpf},
        {"21", "987654321", "OUTRO@EXEMPLO.COM", ResultadoDoCadastro::Gravado},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.email);
        truncateTables({"faunoradb4.clientes", "faunoradb4.pet_cadastro"});
        execClientes("INSERT INTO clientes (nome, cpf, ddd_celular, celular, email) VALUES ('OUTRO', '11144477735', ?, ?, ?)",
                     {c.ddd, c.celular, c.email});
        EXPECT_EQ(gravaCadastro(ficha(), {{"CACHORRO", "POODLE", "REX", "01/02/2020"}}), c.resultado);
        const bool gravou = c.resultado == ResultadoDoCadastro::Gravado;
        EXPECT_EQ(row().isEmpty(), !gravou);
        EXPECT_EQ(petRows().size(), gravou ? 1 : 0);
    }
}

// Two kiosks save at the same moment, each on a connection of its own: of one CPF signed up with two
// names and phones, exactly one creates the customer and its pet, the other is told, also where the
// upgrade left the CPF's unique key waiting; of two CPFs with one mobile number, exactly one is saved.
TEST_F(SignUpSave_, TwoKiosksSavingAtOnceClaimEachCpfAndMobileOnce)
{
    FichaDoCadastro primeira = ficha();
    FichaDoCadastro segunda = ficha();
    segunda.nome = "Joana Souza";
    segunda.celular = "(21)912345678";
    segunda.email = "joana@exemplo.com";
    FichaDoCadastro outroCpf = ficha();
    outroCpf.cpf = "111.444.777-35";
    outroCpf.email = "outra@exemplo.com";
    struct Corrida {
        const char* oQue;
        FichaDoCadastro fichas[2];
        ResultadoDoCadastro perdedor;
        bool chaveEspera;
    };
    const Corrida corridas[] = {
        {"one CPF", {primeira, segunda}, ResultadoDoCadastro::CpfAcabouDeSerCadastrado, false},
        {"one CPF, its key waiting", {primeira, segunda}, ResultadoDoCadastro::CpfAcabouDeSerCadastrado, true},
        {"one mobile", {primeira, outroCpf}, ResultadoDoCadastro::CelularDeOutroCpf, false},
    };
    for (const Corrida& corrida : corridas) {
        std::optional<CpfKeyWaiting> older;
        if (corrida.chaveEspera)
            older.emplace();
        for (int rodada = 0; rodada < 4; ++rodada) {
            SCOPED_TRACE(corrida.oQue);
            truncateTables({"faunoradb4.clientes", "faunoradb4.pet_cadastro"});
            ResultadoDoCadastro resultados[2];
            std::latch largada(2);
            std::thread totens[2];
            for (int k = 0; k < 2; ++k)
                totens[k] = std::thread([&, k] {
                    const PetDoCadastro pet{"CACHORRO", "POODLE", k == 0 ? "REX" : "TOBY", "01/02/2020"};
                    largada.arrive_and_wait();
                    resultados[k] = gravaCadastro(corrida.fichas[k], {pet});
                });
            for (std::thread& t : totens)
                t.join();
            const int vencedor = resultados[0] == ResultadoDoCadastro::Gravado ? 0 : 1;
            ASSERT_EQ(resultados[vencedor], ResultadoDoCadastro::Gravado);
            EXPECT_EQ(resultados[1 - vencedor], corrida.perdedor);
            EXPECT_EQ(dbClientes().scalar("SELECT count(*) FROM clientes").toInt(), 1);
            EXPECT_EQ(row(digitosDoCpf(corrida.fichas[vencedor].cpf))["nome"],
                      QString(corrida.fichas[vencedor].nome).remove('\'').toUpper());
            const QList<QStringList> pets = petRows();
            ASSERT_EQ(pets.size(), 1);
            EXPECT_EQ(pets[0][3], vencedor == 0 ? "REX" : "TOBY");
        }
    }
}

TEST_F(SignUpSave_, PhonesComplementAndEmailFollowTheirNullRulesAndAnEmptyNumberStaysEmpty)
{
    struct Case {
        const char* numero;
        const char* telefone;
        const char* complemento;
        const char* email;
        const char* ddd;
        const char* numeroGravado;
        const char* complementoGravado;
        const char* emailGravado;
    };
    const Case cases[] = {
        {"", "(__)_________", "", "a@b.com.br", "NULL", "NULL", "NULL", "A@B.COM.BR"}, // untouched phone, no complement
        {"1", "(19)32321234_", "  ", "a@b.com.br", "19", "32321234", "NULL", "A@B.COM.BR"}, // 8 digits and one blank
        {"S/N", "(19)932321234", "FUNDOS", "  ", "19", "932321234", "FUNDOS", "NULL"},
    };
    for (const Case& c : cases) {
        truncateTables({"faunoradb4.clientes"});
        FichaDoCadastro f = ficha();
        f.numero = *c.numero ? QString::fromLatin1(c.numero) : QString(); // an untouched box may give a null text
        f.telefone = c.telefone;
        f.complemento = c.complemento;
        f.email = c.email;
        gravaCadastro(f, {});
        const QMap<QString, QString> r = row();
        EXPECT_EQ(r["ddd"], c.ddd) << c.telefone;
        EXPECT_EQ(r["telefone"], c.numeroGravado) << c.telefone;
        EXPECT_EQ(r["end_complemento"], c.complementoGravado) << c.telefone;
        EXPECT_EQ(r["email"], c.emailGravado) << c.telefone;
        EXPECT_EQ(r["numero_end"], c.numero) << c.telefone;
    }
}

TEST_F(SignUpSave_, ThePetsGoInOrderUnderTheCpfKeptAsText)
{
    FichaDoCadastro f = ficha();
    f.cpf = "012.345.678-90";
    const QList<PetDoCadastro> pets{{"CACHORRO", "POODLE", "REX", "01/02/2020"},
                                    {"GATO", "siames", "mimi", "29/02/2024"},
                                    {"PEIXE", "BETTA", "NEMO", "31/12/2030"}};
    gravaCadastro(f, pets);
    const QList<QStringList> expected{
        {"01234567890", "CACHORRO", "POODLE", "REX", "2020-02-01", "2026-03-18 10:15:30", "1"},
        {"01234567890", "GATO", "SIAMES", "MIMI", "2024-02-29", "2026-03-18 10:15:30", "1"},
        {"01234567890", "PEIXE", "BETTA", "NEMO", "2030-12-31", "2026-03-18 10:15:30", "1"},
    };
    EXPECT_EQ(petRows(), expected);
    // The pets join their owner, as the central appointment book finds them.
    EXPECT_EQ(dbClientes().scalar("SELECT count(*) FROM pet_cadastro p JOIN clientes c ON p.cpf_cliente = c.cpf").toInt(), 3);
}

TEST_F(SignUpSave_, AValueThatDoesNotFitWritesNeitherTheCustomerNorThePets)
{
    FichaDoCadastro f = ficha();
    try {
        gravaCadastro(f, {{"CACHORRO", "POODLE", QString(61, u'X'), "01/02/2020"}});
        FAIL() << "a pet name of 61 characters was taken";
    } catch (const RefusedInput& recusa) {
        EXPECT_EQ(recusa.text(), "Nome do pet: texto acima do limite de 60 caracteres");
    }
    EXPECT_TRUE(row().isEmpty());
    EXPECT_TRUE(petRows().isEmpty());

    f.bairro = QString(81, u'B'); // as a postal-code service might fill it
    EXPECT_THROW(gravaCadastro(f, {}), RefusedInput);
    EXPECT_TRUE(row().isEmpty());
}

TEST_F(SignUpSave_, SalvaDadosWritesTheStatementAndThePetsIntoAFileOfTheCode)
{
    TempProgramFolder folder;
    const QList<PetDoCadastro> pets{{"CACHORRO", "POODLE", "REX", "01/02/2020"}, {"GATO", "SIAMES", "MIMI", "15/06/2021"}};
    ASSERT_TRUE(SALVA_DADOS(" 1234 ", "INSERT INTO CLIENTES VALUES ('JOÃO')", pets));
    QFile file(folder.filePath("FIDELIDADE/1234.TXT"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(bytes, toWindows1252("INSERT INTO CLIENTES VALUES ('JOÃO')\r\n"
                                   "Insert Into ZPET_CADASTRO Values (NULL,'0001234', 'CACHORRO','POODLE', 'REX', '01.02.2020 00:00 ', '18.03.2026 00:00 ')\r\n"
                                   "Insert Into ZPET_CADASTRO Values (NULL,'0001234', 'GATO','SIAMES', 'MIMI', '15.06.2021 00:00 ', '18.03.2026 00:00 ')\r\n"));
    for (const char* code : {"", "..", "../x", "a\\b", "a/b"})
        EXPECT_FALSE(SALVA_DADOS(code, "X", pets)) << code;
}

} // namespace
