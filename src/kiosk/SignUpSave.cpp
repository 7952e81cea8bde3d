#include "kiosk/SignUpSave.h"

#include "core/ProcessContext.h"
#include "core/routines/CustomerByCpf.h"
#include "core/routines/FieldCheck.h"
#include "platform/Clock.h"
#include "platform/NamedLock.h"
#include "platform/ProgramPaths.h"
#include "platform/SqlSession.h"
#include "platform/Text1252.h"
#include "platform/VbFormat.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <optional>

namespace faunora {

namespace {

// One column of the customer row: the value of the insert half (written in capitals) and that of the
// update half (as typed), with the field's name as the screen shows it.
struct ColunaDoCliente {
    const char* coluna;
    const char* campo; // UTF-8
    QVariant insercao;
    QVariant atualizacao;
};

QString semApostrofo(QString s) { return s.remove(QLatin1Char('\'')); }

QVariant emMaiusculas(const QVariant& valor)
{
    return valor.typeId() == QMetaType::QString && !valor.isNull() ? QVariant(valor.toString().toUpper()) : valor;
}

// A text column whose value is NULL when the trimmed text is empty.
QVariant ouNulo(const QString& digitado, const QString& valor) { return digitado.trimmed().isEmpty() ? QVariant() : QVariant(valor); }

QString dataIso(const QString& ddmmaaaa)
{
    const QDate data = dataDoCadastro(ddmmaaaa);
    return data.isValid() ? data.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

// Sign-ups at every kiosk take their turns by this lock from the look at the mobile number and e-mail
// to the commit; a turn lasts a split second, so a wait this long means a kiosk that hangs.
const QString kVezDoCadastro = QStringLiteral("faunoradb4.clientes.cadastro");
constexpr int kEsperaDaVezS = 15;

QString momentoComoTexto(const QDateTime& momento)
{
    return (momento.isValid() ? momento : Agora()).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// The 25 columns in the order the statement names them; apostrophes are taken out of the name and the
// street in both halves, of the district and the complement in the insert half.
QList<ColunaDoCliente> colunasDoCliente(const FichaDoCadastro& f)
{
    const TelefoneDoCadastro celular = telefoneDoCadastro(f.celular);
    const TelefoneDoCadastro telefone = telefoneDoCadastro(f.telefone);
    // A phone left blank stores NULL in both its columns.
    const QVariant dddTelefone = telefone.numero.isEmpty() ? QVariant() : QVariant(telefone.ddd);
    const QVariant numeroTelefone = textOrNull(telefone.numero);
    const QVariant dataNascimento = textOrNull(dataIso(f.nascimento));
    const QString cpf = digitosDoCpf(f.cpf);
    const QString cep = f.cep.left(5) + f.cep.mid(6, 3);
    const QString agora = momentoComoTexto(f.momento);
    const int sexo = f.masculino ? 0 : 1;
    return {
        {"NOME", "Nome", semApostrofo(f.nome), semApostrofo(f.nome)},
        {"CPF", "CPF", cpf, cpf},
        {"DATANASCIMENTO", "Nascimento", dataNascimento, dataNascimento},
        {"SEXO", "Sexo", sexo, sexo},
        {"STATUS", "Status", 1, 1},
        {"ENDERECO", "Endereço", semApostrofo(f.endereco), semApostrofo(f.endereco)},
        {"NUMERO_END", "Número", f.numero, f.numero},
        {"BAIRRO", "Bairro", semApostrofo(f.bairro), f.bairro},
        {"CIDADE", "Cidade", f.cidade, f.cidade},
        {"CIDADE_IBGE", "Cidade", f.ibge, f.ibge},
        {"CEP", "CEP", cep, cep},
        {"UF", "UF", f.uf, f.uf},
        {"END_COMPLEMENTO", "Complemento", ouNulo(f.complemento, semApostrofo(f.complemento)),
         ouNulo(f.complemento, f.complemento)},
        {"DDD", "Telefone", dddTelefone, dddTelefone},
        {"TELEFONE", "Telefone", numeroTelefone, numeroTelefone},
        {"DDD_CELULAR", "Celular", celular.ddd, celular.ddd},
        {"CELULAR", "Celular", celular.numero, celular.numero},
        {"TIPOCLASSIFICADOR", "Classificação", QStringLiteral("CLIENTE FIDELIDADE"), QStringLiteral("CLIENTE FIDELIDADE")},
        {"CLASSIFICADOR", "ONG", f.codigoOng, f.codigoOng},
        {"EMAIL", "Email", ouNulo(f.email, f.email), ouNulo(f.email, f.email)},
        {"DATAINCLUSAO", "Data", agora, agora},
        {"DATAMODIFICACAO", "Data", agora, agora},
        {"DATASINCRONIA", "Data", QStringLiteral("2000-01-01 00:00:00"), QStringLiteral("2000-01-01 00:00:00")},
        {"USUARIO", "Usuário", f.usuario, f.usuario},
        {"LOJA", "Loja", int(numLoja), int(numLoja)},
    };
}

// The customer row's statement parts: the insert half's values in capitals, the update half's as typed
// (a customer already registered is rewritten with them), every one checked against its column.
CustomerRows linhaDoCliente(SqlSession& db, const QList<ColunaDoCliente>& colunas)
{
    CustomerRows c;
    QVariantList insercao;
    QStringList atualizacoes;
    QList<FieldValue> conferir;
    for (const ColunaDoCliente& coluna : colunas) {
        const QString nome = QString::fromLatin1(coluna.coluna);
        const QString campo = QString::fromUtf8(coluna.campo);
        c.columns << nome;
        atualizacoes << nome + QStringLiteral(" = ?");
        insercao << emMaiusculas(coluna.insercao);
        c.updateValues << coluna.atualizacao;
        conferir << FieldValue{nome, insercao.last(), campo} << FieldValue{nome, coluna.atualizacao, campo};
    }
    checkFields(db, QStringLiteral("clientes"), conferir);
    c.values = placeholders(c.columns.size());
    c.update = atualizacoes.join(QStringLiteral(", "));
    c.rows << insercao;
    return c;
}

// Whether the CPF's row is the one this save's insert writes (the same name, mobile, store and
// inclusion moment): a try of this save whose answer the server dropped had already put it in, with
// its pets.
bool ehDesteCadastro(SqlSession& db, const CustomerRows& c)
{
    static const QStringList identidade = {QStringLiteral("CPF"), QStringLiteral("NOME"), QStringLiteral("DATAINCLUSAO"),
                                           QStringLiteral("DDD_CELULAR"), QStringLiteral("CELULAR"), QStringLiteral("LOJA")};
    QStringList condicoes;
    QVariantList valores;
    for (const QString& coluna : identidade) {
        condicoes << coluna + QStringLiteral(" = ?");
        valores << c.rows.first().at(c.columns.indexOf(coluna));
    }
    return db.scalar(QStringLiteral("SELECT count(*) FROM clientes WHERE ") + condicoes.join(QStringLiteral(" AND ")), valores)
               .toLongLong() > 0;
}

bool contatoCadastrado(SqlSession& db, QString condicao, QVariantList valores, const QString& excetoCpf)
{
    if (!excetoCpf.isEmpty()) {
        condicao += QStringLiteral(" AND cpf <> ?");
        valores << excetoCpf;
    }
    return db.scalar(QStringLiteral("SELECT count(*) AS registros FROM clientes WHERE ") + condicao, valores).toLongLong() > 0;
}

// The mobile number or e-mail of the sign-up, taken by another CPF since step 1 was checked.
std::optional<ResultadoDoCadastro> contatoDeOutroCpf(SqlSession& db, const FichaDoCadastro& f)
{
    const QString cpf = digitosDoCpf(f.cpf);
    const TelefoneDoCadastro celular = telefoneDoCadastro(f.celular);
    if (!celular.numero.isEmpty() && celularJaCadastrado(db, celular.ddd, celular.numero, cpf))
        return ResultadoDoCadastro::CelularDeOutroCpf;
    if (!f.email.trimmed().isEmpty() && emailJaCadastrado(db, f.email, cpf))
        return ResultadoDoCadastro::EmailDeOutroCpf;
    return std::nullopt;
}

// The pets this very save wrote (under its moment), found by the save tried again after the answer to
// its commit was lost: a registered customer's row is written again as it stands, its pets not.
bool petsDestaGravacao(SqlSession& db, const QString& cpf, const QDateTime& momento)
{
    return momento.isValid()
        && db.scalar(QStringLiteral("SELECT 1 FROM pet_cadastro WHERE cpf_cliente = ? AND data_cadastro = ? LIMIT 1"),
                     {cpf, momentoComoTexto(momento)})
               .isValid();
}

QString petLinhaDoArquivo(const QString& codigo, const PetDoCadastro& pet)
{
    const QString nascimento = dataDoCadastro(pet.nascimento).toString(QStringLiteral("dd.MM.yyyy"));
    // The first value is the target's own key: NULL lets it number the row.
    return QStringLiteral("Insert Into ZPET_CADASTRO Values (NULL,'%1', '%2','%3', '%4', '%5 00:00 ', '%6 00:00 ')")
        .arg(Format(codigo, QStringLiteral("0000000")), pet.tipo, pet.raca, pet.nome, nascimento,
             Hoje().toString(QStringLiteral("dd.MM.yyyy")));
}

} // namespace

QDate dataDoCadastro(const QString& ddmmaaaa) { return QDate::fromString(ddmmaaaa, QStringLiteral("dd/MM/yyyy")); }

QString digitosDoCpf(const QString& cpf) { return QString(cpf).remove(QLatin1Char('.')).remove(QLatin1Char('-')); }

TelefoneDoCadastro telefoneDoCadastro(const QString& mascarado)
{
    const QString numero = mascarado.mid(4, mascarado.mid(12, 1) == QLatin1String("_") ? 8 : 9);
    if (numero.isEmpty() || numero.endsWith(QLatin1Char('_')))
        return {mascarado.mid(1, 2), QString()};
    return {mascarado.mid(1, 2), numero};
}

void SalvaPets(SqlSession& db, const QString& cpf, const QList<PetDoCadastro>& pets, const QDateTime& momento)
{
    if (pets.isEmpty())
        return;
    const QString agora = momentoComoTexto(momento);
    QVariantList valores;
    QList<FieldValue> conferir;
    for (const PetDoCadastro& pet : pets) {
        const QVariantList linha{cpf, pet.tipo.toUpper(), pet.raca.toUpper(), pet.nome.toUpper(),
                                 textOrNull(dataIso(pet.nascimento)), agora};
        conferir << FieldValue{QStringLiteral("tipo"), linha[1], QStringLiteral("Tipo do pet")}
                 << FieldValue{QStringLiteral("raca"), linha[2], QStringLiteral("Raça do pet")}
                 << FieldValue{QStringLiteral("nome"), linha[3], QStringLiteral("Nome do pet")};
        valores << linha;
    }
    checkFields(db, QStringLiteral("pet_cadastro"), conferir);
    db.execute(QStringLiteral("INSERT INTO pet_cadastro (cpf_cliente, tipo, raca, nome, nascimento, data_cadastro) VALUES ")
                   + placeholders(pets.size(), QStringLiteral("(?, ?, ?, ?, ?, ?)")),
               valores);
}

bool celularJaCadastrado(SqlSession& db, const QString& ddd, const QString& numero, const QString& excetoCpf)
{
    return contatoCadastrado(db, QStringLiteral("ddd_celular = ? AND celular = ?"), {ddd, numero}, excetoCpf);
}

bool emailJaCadastrado(SqlSession& db, const QString& email, const QString& excetoCpf)
{
    return contatoCadastrado(db, QStringLiteral("EMAIL = ?"), {email}, excetoCpf);
}

ResultadoDoCadastro gravaCadastro(const FichaDoCadastro& ficha, const QList<PetDoCadastro>& pets)
{
    CentralDb db = dbClientes();
    const CustomerRows cliente = linhaDoCliente(db, colunasDoCliente(ficha));
    const NamedLock vez(db, kVezDoCadastro, kEsperaDaVezS, QStringLiteral("Cadastro do totem"));
    // A save that met another computer's write of its CPF, where the customers have no unique key on
    // it yet, is made once more and finds that customer.
    return retryAfterDeadlock([&] {
        Transaction transacao(db);
        if (const std::optional<ResultadoDoCadastro> outro = contatoDeOutroCpf(db, ficha))
            return *outro;
        if (!ficha.clienteNovo)
            writeCustomersByCpf(db, cliente);
        else if (!insertNewCustomer(db, cliente))
            return ehDesteCadastro(db, cliente) ? ResultadoDoCadastro::Gravado : ResultadoDoCadastro::CpfAcabouDeSerCadastrado;
        if (!petsDestaGravacao(db, digitosDoCpf(ficha.cpf), ficha.momento))
            SalvaPets(db, digitosDoCpf(ficha.cpf), pets, ficha.momento);
        // The look at the mobile number and e-mail held only while the turn did.
        vez.confirm();
        transacao.commit();
        return ResultadoDoCadastro::Gravado;
    });
}

bool SALVA_DADOS(const QString& codigo, const QString& instrucao, const QList<PetDoCadastro>& pets)
{
    static const QRegularExpression nomeSimples(QStringLiteral("^[^\\\\/:*?\"<>|]+$"));
    const QString nome = codigo.trimmed();
    if (!nomeSimples.match(nome).hasMatch() || nome == QLatin1String(".") || nome == QLatin1String(".."))
        return false;
    if (!ensureProgramFolder(QStringLiteral("FIDELIDADE")))
        return false;
    QStringList linhas{instrucao};
    for (const PetDoCadastro& pet : pets)
        linhas << petLinhaDoArquivo(nome, pet);
    return writeTextFile(programPath(QStringLiteral("FIDELIDADE\\") + nome + QStringLiteral(".TXT")), linhas);
}

} // namespace faunora
