/*
 * Turns the collector's count grid into a semicolon-separated text file for one stock operation
 * and writes it under the program folder. arquivoERP only composes: the operation type decides the
 * folder, the name and which grid columns go out in which order. Its result goes to
 * gravaArquivoERP, which creates the folder if needed and refuses to replace a file that already
 * exists. Names carry the time only to the minute, so that refusal can happen in normal use.
 */
#include "receiving/ArquivosERP.h"

#include "platform/ProgramPaths.h"
#include "platform/Text1252.h"

#include <QDir>
#include <QRegularExpression>

namespace faunora {

namespace {

const QString kDeposito = QStringLiteral("Deposito");

// A piece of a file name: no folder separator may lead the file elsewhere.
QString pedacoDoNomeERP(QString texto)
{
    return texto.remove(u'/').remove(u'\\');
}

// A cell as one field: a ";" or a line break inside it would start another field or line.
QString campoDoArquivo(const QString& texto)
{
    // Each of the three characters becomes one space, so a CR LF pair leaves two.
    static const QRegularExpression quebras(QStringLiteral("[;\r\n]"));
    return QString(texto).replace(quebras, QStringLiteral(" "));
}

// An 11-character code gets a leading zero when asked, so "12345678901" goes out as
// "012345678901"; other lengths stay as they are.
QString codigoDoArquivo(const QString& codigo, bool com12)
{
    return com12 && codigo.size() == 11 ? u'0' + codigo : codigo;
}

// The fields of one grid row, by column; the code first and with the 11-character rule when asked.
QString linhaDosCampos(const QStringList& celulas, const QList<int>& colunas, bool codigoCom12)
{
    QStringList campos;
    // value(c) gives an empty text for a cell the row lacks, so the number of fields stays the
    // same on each line.
    for (int c : colunas)
        campos << campoDoArquivo(c == kCodigo ? codigoDoArquivo(celulas.value(c), codigoCom12) : celulas.value(c));
    return campos.join(u';');
}

QString prefixoDoArquivo(const QDateTime& agora, const QString& tipo)
{
    return agora.toString(QStringLiteral("yy-MM-dd")) + u'_' + agora.toString(QStringLiteral("hh-mm")) + u'_' + tipo + u'_';
}

ArquivoERP arquivoDeInventario(const GradeContagem& g, const EscolhasColetor& e, const QDateTime& agora, const QString& nome)
{
    ArquivoERP a;
    // Any origin containing the word goes to the DEPOSITO folder, whereas the other operations ask
    // for the exact name. An empty folder means the program folder itself.
    a.pasta = e.origem.contains(kDeposito) ? QStringLiteral("DEPOSITO") : QString();
    a.nome = prefixoDoArquivo(agora, QStringLiteral("INV")) + pedacoDoNomeERP(nome) + QStringLiteral("_.csv");
    a.linhas << QStringLiteral("CODIGO;DESCR;QUANT");
    const QList<QStringList> linhas = g.textos();
    // Row 0 is the grid's own header, replaced by the fixed heading above. An empty grid gives a
    // file with that heading alone.
    for (qsizetype r = 1; r < linhas.size(); ++r)
        a.linhas << linhaDosCampos(linhas[r], {kCodigo, kProduto, kQtdade}, true);
    return a;
}

// The entry, transfer and sale files: every row from the header row on.
ArquivoERP arquivoDeMovimento(const GradeContagem& g, const QString& pasta, const QString& tipo, const QString& fim,
                     const QList<int>& colunas, bool codigoCom12, const QDateTime& agora)
{
    ArquivoERP a;
    a.pasta = pasta;
    a.nome = prefixoDoArquivo(agora, tipo) + pedacoDoNomeERP(g.origem) + u'_' + pedacoDoNomeERP(g.destino) + fim;
    for (const QStringList& linha : g.textos())
        a.linhas << linhaDosCampos(linha, colunas, codigoCom12);
    return a;
}

} // namespace

ArquivoERP arquivoERP(const GradeContagem& grade, const EscolhasColetor& escolhas, const QDateTime& agora,
                      const QString& nomeInventario)
{
    // Chooses between the two entry folders and the two transfer folders; sales have a single one.
    const bool doDeposito = escolhas.origem == kDeposito;
    switch (escolhas.tipo) {
    case TipoOperacao::Inventario:
        return arquivoDeInventario(grade, escolhas, agora, nomeInventario);
    case TipoOperacao::Entrada:
        // The entry file carries kQtdNF, which the transfer and sale files leave out.
        return arquivoDeMovimento(grade, doDeposito ? QStringLiteral("DEPOSITO\\CSV_ENTRADA") : QStringLiteral("CSV_ENTRADA"),
                         QStringLiteral("ENTRA"), QStringLiteral(".csv"),
                         {kCodigo, kQtdade, kCusto, kProduto, kPreco, kTR, kQtdNF, kNCM}, true, agora);
    case TipoOperacao::Transferencia:
        return arquivoDeMovimento(grade, doDeposito ? QStringLiteral("DEPOSITO\\CSV_TRANSF") : QStringLiteral("CSV_TRANSF"),
                         QStringLiteral("TRANS"), QStringLiteral("_CFOP_5409.csv"),
                         {kCodigo, kQtdade, kCusto, kProduto, kPreco, kTR, kNCM}, true, agora);
    // Leaves the switch for the return below, where the codes go out without the leading zero.
    case TipoOperacao::Venda:
        break;
    }
    return arquivoDeMovimento(grade, QStringLiteral("CSV_VENDA"), QStringLiteral("VENDA"), QStringLiteral("_CFOP_5405.csv"),
                     {kCodigo, kQtdade, kCusto, kProduto, kPreco, kTR, kNCM}, false, agora);
}

// Gives back the full path in the system's own notation, or an empty text with the reason in
// motivo, which must point to a text.
QString gravaArquivoERP(const ArquivoERP& arquivo, QString* motivo)
{
    // The empty folder of an inventory outside the deposit needs no creation.
    if (!arquivo.pasta.isEmpty() && !ensureProgramFolder(arquivo.pasta)) {
        *motivo = QStringLiteral("a pasta %1 não pôde ser criada").arg(arquivo.pasta);
        return {};
    }
    const QString caminho = QDir(programPath(arquivo.pasta)).filePath(arquivo.nome);
    bool tomado = false;
    if (!writeNewTextFile(caminho, arquivo.linhas, motivo, &tomado)) {
        // Only a name already taken gets this explanation; after any other failure the reason from
        // writeNewTextFile stands.
        if (tomado)
            *motivo = QStringLiteral("outra exportação deste minuto já gerou um arquivo com este nome, que fica como está; gere de novo "
                                     "quando o minuto virar");
        return {};
    }
    return QDir::toNativeSeparators(caminho);
}

} // namespace faunora
