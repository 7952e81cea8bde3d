/*
 * Builds one semicolon-separated file per store from viewRappi and mails it. GeraArquivosRappi
 * drives the run: arquivosDaView reads the whole view into memory, grouped by store, and then each
 * store's file is written and mailed before the next store's turn. The day is taken once at the
 * start, so file names and subjects agree even when a run passes midnight. A failed read or write
 * throws and ends the run, while an unsent mail is only logged.
 */
#include "batch/ArquivosRappi.h"

#include "core/ProcessContext.h"
#include "core/messaging/Mail.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "platform/ProgramPaths.h"
#include "platform/Settings.h"
#include "platform/Text1252.h"
#include "platform/VbFormat.h"

#include <QSqlQuery>
#include <QSqlField>
#include <QSqlRecord>
#include <stdexcept>

namespace faunora {

namespace {

// Must equal the number of names in cabecalhoRappi. Header and values are matched by position
// only, so the view's first 17 columns have to stand in the header's order.
constexpr int kCamposRappi = 17;
const QString kPastaRappi = QStringLiteral("Rappi");

struct ArquivoDaLoja {
    QString loja;
    QStringList linhas; // the header first
};

// Integer types are not decimals here, so they keep the plain form of toString().
bool ehDecimal(int tipo) { return tipo == QMetaType::Double || tipo == QMetaType::Float; }

// The rows of the view, store by store in the order of the selection.
QList<ArquivoDaLoja> arquivosDaView()
{
    CentralDb db = dbProdutos();
    // The view is the chain's own, made with the marketplace partner: the schema upgrade has no
    // definition of it to make.
    db.setOutsideObjectAdvice(QStringLiteral(
        "A visão viewRappi do banco faunoradb2 (os produtos de cada loja no marketplace de entregas) não pôde ser lida:"
        " falta a visão, uma tabela ou coluna a que ela se refere, ou a sua coluna store_id. Essa visão não é do"
        " programa, e a atualização do banco central não a cria: quem a mantém para a rede e o parceiro de entregas"
        " deve criá-la ou corrigi-la. Nenhum arquivo Rappi foi gerado."));
    // The grouping below relies on this order: a new file begins whenever store_id changes, so
    // unsorted rows would give one store several entries, all with the same file name.
    QSqlQuery q = db.query(QStringLiteral("SELECT * FROM viewRappi ORDER BY store_id"));
    const QSqlRecord colunas = q.record();
    // Only too few columns are an error; those after the seventeenth are not written.
    if (colunas.count() < kCamposRappi)
        throw std::runtime_error(QStringLiteral("A visão viewRappi tem %1 colunas; o arquivo Rappi precisa de %2.")
                                     .arg(colunas.count()).arg(kCamposRappi).toStdString());
    // The type is taken from the result's columns and not from each value, so a decimal that the
    // driver hands over as text still takes the comma form in campoRappi.
    QList<bool> decimais;
    for (int c = 0; c < kCamposRappi; ++c)
        decimais << ehDecimal(colunas.field(c).metaType().id());
    const int colunaLoja = colunas.indexOf(QStringLiteral("store_id"));
    QList<ArquivoDaLoja> arquivos;
    while (q.next()) {
        // When the result has no field named store_id, the first column serves as the store, as in
        // the header.
        const QString loja = q.value(colunaLoja < 0 ? 0 : colunaLoja).toString();
        if (arquivos.isEmpty() || arquivos.last().loja != loja)
            arquivos << ArquivoDaLoja{loja, {cabecalhoRappi()}};
        QStringList campos;
        for (int c = 0; c < kCamposRappi; ++c)
            campos << campoRappi(q.value(c), decimais[c]);
        arquivos.last().linhas << campos.join(u';');
    }
    return arquivos;
}

QString gravaArquivo(const ArquivoDaLoja& arquivo, const QDate& dia)
{
    const QString caminho = programPath(kPastaRappi + u'\\' + nomeArquivoRappi(arquivo.loja, dia));
    QString erro;
    // An empty path counts as a failure before any write is tried; erro is still empty then, and
    // the message ends after its colon.
    if (caminho.isEmpty() || !writeTextFile(caminho, arquivo.linhas, &erro))
        throw std::runtime_error(QStringLiteral("Não foi possível gravar o arquivo Rappi da loja %1: %2")
                                     .arg(arquivo.loja, erro).toStdString());
    // The header is one of the lines, hence the 1 taken off the product count.
    writeRunLog(QStringLiteral("Arquivo Rappi gravado: %1 (%2 produtos)").arg(caminho).arg(arquivo.linhas.size() - 1));
    return caminho;
}

// First the chain's digital mailbox, then the marketplace contact. A recipient whose setting is not
// set is logged once for the run and left out, so no mail of the run tries it.
QStringList destinosDosArquivos()
{
    const std::pair<QString, QString> ajustes[] = {
        {QStringLiteral("RAPPI_MAIL_CHAIN"), QStringLiteral("digital@faunora.com.br")},
        {QStringLiteral("RAPPI_MAIL_MARKETPLACE"), QString()},
    };
    QStringList destinos;
    for (const auto& [nome, padrao] : ajustes) {
        // Trimmed first, so a setting of blanks alone counts as not set.
        const QString para = setting(nome, padrao).trimmed();
        if (para.isEmpty())
            writeRunLog(QStringLiteral("Arquivos Rappi: o endereço FAUNORA_%1 não está definido; os arquivos não são"
                                       " enviados a esse destinatário.")
                            .arg(nome));
        else
            destinos << para;
    }
    return destinos;
}

void enviaArquivo(const QString& caminho, const QString& loja, const QDate& dia, const QStringList& destinos)
{
    const QString assunto = assuntoArquivoRappi(loja, dia);
    // Each recipient gets a separate mail, and a failure for one does not keep the file from the
    // next.
    for (const QString& para : destinos) {
        const SendResult enviado = EnviaEmail(para, assunto, QStringLiteral("Segue Arquivo Anexo"), caminho,
                                              QStringLiteral("Gerador de Arquivos Faunora"));
        if (!enviado)
            writeRunLog(QStringLiteral("Email %1 %2 para \"%3\": %4").arg(assunto, mailNotSentWords(enviado), para, enviado.reason));
    }
}

} // namespace

QString cabecalhoRappi()
{
    return QStringLiteral("store_id;id;gtin;name;Descrição;trademark;tipo;volume;Unidade;Peso médio;price;"
                          "Tipo de produto*;category_first_level;category_second_level;Imagem;stock;is_available");
}

QString nomeArquivoRappi(const QString& storeId, const QDate& dia)
{
    QString nome = storeId;
    // Store "12/3" on 5 March 2024 gives "12_3_05032024.CSV". Without the replacement, the slash
    // would make the name point into a subfolder.
    for (QChar& c : nome)
        if (c == u'/' || c == u'\\' || c == u':' || c.category() == QChar::Other_Control)
            c = u'_';
    return nome + u'_' + dia.toString(QStringLiteral("ddMMyyyy")) + QStringLiteral(".CSV");
}

QString assuntoArquivoRappi(const QString& storeId, const QDate& dia)
{
    // A subject is no path, so the store id stays as it is, and the date goes year first:
    // "12/3_20240305.CSV".
    return storeId + u'_' + dia.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".CSV");
}

QString campoRappi(const QVariant& valor, bool colunaDecimal)
{
    if (valor.isNull() || !valor.isValid())
        return QString();
    QString texto;
    const int tipo = valor.typeId();
    if (colunaDecimal || ehDecimal(tipo))
        texto = CStr(valor.toDouble());
    else if (tipo == QMetaType::QDate || tipo == QMetaType::QDateTime || tipo == QMetaType::QTime)
        texto = Format(valor);
    else
        texto = valor.toString();
    // Done after the formatting, so that it covers every kind of value. Each character is replaced
    // singly: a CR LF pair becomes two blanks, and the length stays the same.
    for (QChar& c : texto)
        if (c == u';' || c == u'\r' || c == u'\n')
            c = u' ';
    return texto;
}

int GeraArquivosRappi()
{
    const QDate dia = Hoje();
    const QList<ArquivoDaLoja> arquivos = arquivosDaView();
    // Leaves before the folder is made and the recipients are read, so an empty view creates
    // nothing.
    if (arquivos.isEmpty())
        return 0;
    if (!ensureProgramFolder(kPastaRappi))
        throw std::runtime_error(QStringLiteral("Não foi possível criar a pasta %1.").arg(programPath(kPastaRappi)).toStdString());
    const QStringList destinos = destinosDosArquivos();
    // The file is written while the mail's arguments are evaluated, so it exists before EnviaEmail
    // is given its path. If a write throws, earlier stores already have their file and had their
    // mails tried, and later ones get neither.
    for (const ArquivoDaLoja& arquivo : arquivos)
        enviaArquivo(gravaArquivo(arquivo, dia), arquivo.loja, dia, destinos);
    return int(arquivos.size());
}

} // namespace faunora
