/*
 * Works out what a grooming package costs, writes its bill, and builds the customer's message and
 * the contract picture's path. Amounts are whole cents until the bill is written, so the discount
 * is rounded only once. The bill carries the package key, which is how the payment check and the
 * clean-up get from the bill to its visits.
 */
#include "packages/PackageBill.h"

#include "platform/LocalDb.h"
#include "platform/ProgramPaths.h"

#include <array>

namespace faunora {

namespace {

const QString kPastaDosContratos = QStringLiteral("pacote");

QString soDigitos(const QString& texto)
{
    QString digitos;
    for (const QChar c : texto)
        if (c >= u'0' && c <= u'9')
            digitos += c;
    return digitos;
}

QString nomeCurtoNoPacote(int loja)
{
    static const std::array<const char*, 11> nomes = {"A.Real",  "Cascata", "Ipezal",  "Velmora",   "Girassol", "Serrana",
                                                      "Tarvina", "Cerrado", "Recanto", "Bosquinho", "Pomarina"};
    // The range is checked before the cast, since a negative number would become a huge index.
    return loja >= 0 && loja < int(nomes.size()) ? QString::fromLatin1(nomes[size_t(loja)]) : QString();
}

} // namespace

TotaisDoPacote totaisDoPacote(Cents servicos, int visitas, Cents fretePorVisita)
{
    TotaisDoPacote t;
    t.servicos = servicos;
    t.frete = visitas * fretePorVisita;
    // Adding 5 before the whole division rounds half up: four visits with services of 18005 cents
    // give 18010 / 10 = 1801. With freight of 1000 a visit the total is 18005 - 1801 + 4000 =
    // 20204.
    t.desconto = visitas >= kVisitasComDesconto ? (servicos + 5) / 10 : 0;
    t.total = servicos - t.desconto + t.frete;
    return t;
}

QString nomeDaFatura(const QString& nome, const QString& raca, const QDateTime& fechamento)
{
    return QStringLiteral("_PACOTE - %1 - %2 - %3").arg(nome, raca, fechamento.toString(QStringLiteral("HH:mm:ss")));
}

qint64 FaturaPacote(const FaturaDoPacote& f)
{
    const double total = double(f.total) / 100;
    LocalDb db(QStringLiteral("HISTORICO_CLINICO"));
    // The clean-up finds overdue bills by the -1, the '9CV9' and the "_PACOTE - " name prefix, and
    // compares VAC_DATA as ISO text, so a change to one of these must be made in PackagePayments
    // too.
    db.execute(QStringLiteral("INSERT INTO VACINAS (PET_CODIGO, VAC_DATA, VAC_HORA, VAC_CODIGO, VAC_DESCRICAO, VAC_VALOR, "
                              "VAC_QTD, VAC_TOTAL, VAC_AVISAR, VAC_AVISADO, VAC_FATURADO, VAC_PAGO, VAC_USUARIO, "
                              "CLIENTE_NOME, CLIENTE_CPF, CLIENTE_TELEFONE, VAC_FATURADO_USUARIO) "
                              "VALUES (-1, ?, ?, '9CV9', 'PACOTE BANHO/TOSA/TRANSP', ?, 1, ?, 0, 'S', 0, 0, ?, ?, '', ?, ?)"),
               {f.fechamento.date().toString(Qt::ISODate), f.fechamento.time().toString(QStringLiteral("HH:mm:ss")), total,
                total, f.usuario, nomeDaFatura(f.nome, f.raca, f.fechamento), f.celular, f.chave});
    // SQLite keeps this id per connection, so it must be read on the same session before another
    // insert.
    return db.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
}

QString mensagemDoPacote(const QList<LinhaDoPacote>& visitas, const QString& total, int loja)
{
    QStringList linhas{QStringLiteral("Faunora-PACOTE")};
    for (const LinhaDoPacote& v : visitas)
        linhas << v.dia.toString(QStringLiteral("dd/MM")) + QStringLiteral("-") + v.hora + QStringLiteral(" - ") + v.servico;
    linhas << QStringLiteral("Valor:") + total;
    linhas << QStringLiteral("Faunora-") + nomeCurtoNoPacote(loja);
    return linhas.join(QChar(13));
}

QString arquivoDoContrato(const QString& fone, const QString& celular, const QDateTime& fechamento)
{
    if (!ensureProgramFolder(kPastaDosContratos))
        return QString();
    // The time is written with dashes because Windows does not allow a colon in a file name.
    const QString nome = soDigitos(fone) + QStringLiteral("-") + soDigitos(celular) + QStringLiteral("-") +
                         fechamento.toString(QStringLiteral("dd-MM-yy-HH-mm-ss")) + QStringLiteral(".BMP");
    return programPath(kPastaDosContratos + QStringLiteral("\\") + nome);
}

} // namespace faunora
