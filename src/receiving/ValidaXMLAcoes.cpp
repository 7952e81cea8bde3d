// The buyer's actions on the invoice in the grid of `ValidaXML`: the single files ("Abrir Arquivo",
// "Processa Selecionado"), the export, the catalogue updates, "NOTIFICA" and "PROCESSADO", and the
// supplier sheet that no control starts.
#include "receiving/ValidaXML.h"

#include "core/ProcessContext.h"
#include "core/messaging/TextMessages.h"
#include "core/screens/ScreenParts.h"
#include "platform/FileDialog.h"
#include "platform/MsgBox.h"
#include "platform/Settings.h"
#include "platform/Text1252.h"
#include "platform/Workbook.h"
#include "receiving/AtualizaCadastro.h"
#include "receiving/AvisoCompradores.h"
#include "receiving/ExportaNota.h"
#include "receiving/FornecedorPlanilha.h"
#include "receiving/GravaNota.h"

#include <QBoxLayout>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QSet>

namespace faunora {

namespace {

const QString kTituloNotificacao = QStringLiteral("Envio Notificação");

// Shared ending of the cost, IPI and NCM updates. The update runs while the last argument of this
// call is being evaluated, so by the time the box opens the work is over and the box only reports
// it. A single refused row is enough to turn the plain OK box into a warning.
void fechaAtualizacao(const QString& mensagem, const QString& titulo, const QList<LinhaRecusada>& recusadas)
{
    MsgBox(mensagemComRecusas(mensagem, recusadas), recusadas.isEmpty() ? vbOKOnly : vbExclamation, titulo);
}

// What the buyer is told when the notice did not surely go out; the run log says which case it was.
QString envioFalhou(const SendResult& envio, const QString& celular, const QString& numeroNota)
{
    // A failed send has two endings. When the message may have gone, the buyer is told to confirm
    // with the recipient first, because a blind repeat could deliver the notice twice; in the
    // other case the text says plainly that nothing was sent.
    if (settleFailedSend(envio, QStringLiteral("Notificação da nota %1 a %2").arg(numeroNota, celular))
        == FailedSend::MayHaveGone)
        return QStringLiteral("O servidor de mensagens não confirmou o envio (%1). A notificação pode ter sido enviada: "
                              "confirme com o destinatário antes de enviar de novo.")
            .arg(envio.reason);
    return QStringLiteral("A notificação não foi enviada: %1").arg(envio.reason);
}

} // namespace

void ValidaXML::montaAcoes(QBoxLayout* esquerda)
{
    // One row per button: object name, caption and the method a click runs. The order of the rows
    // is the order on the screen, and the captions are decoded as UTF-8 below, so an accented
    // caption must be stored in that encoding.
    const QList<std::tuple<const char*, const char*, void (ValidaXML::*)()>> botoes = {
        {"cmd_Avulso", "Abrir Arquivo", &ValidaXML::abreArquivo},
        {"cmd_proximo", "Processa Selecionado", &ValidaXML::processaSelecionado},
        {"Command1", "Exporta Excel", &ValidaXML::ExportaCSV},
        {"CMD_NOTIFICA", "NOTIFICA", &ValidaXML::notifica},
        {"CMD_PROCESSADO", "PROCESSADO", &ValidaXML::processado},
        {"CMD_ATUALIZA_CUSTO", "ATUALIZA CUSTO", &ValidaXML::atualizaCustoDaNota},
        {"CMD_ATUALIZA_IPI", "ATUALIZA IPI", &ValidaXML::atualizaIpiDaNota},
        {"CMD_ATUALIZA_NCM", "ATUALIZA NCM", &ValidaXML::atualizaNcmDaNota},
        {"cmd_PISCOFINS", "CST PIS/COFINS/vCredICMS", &ValidaXML::atualizaTributosDoCadastro},
    };
    for (const auto& [nome, texto, acao] : botoes) {
        QPushButton* b = makeButton(this, QString::fromLatin1(nome), QString::fromUtf8(texto));
        // The member pointer is copied into the lambda, since the list it comes from is local and
        // gone before the first click.
        connect(b, &QPushButton::clicked, this, [this, acao] { (this->*acao)(); });
        // The two buttons that read a single file go into the column the caller passes; the others
        // go into m_acoes, which must therefore exist before this method runs.
        const bool umArquivo = acao == &ValidaXML::abreArquivo || acao == &ValidaXML::processaSelecionado;
        (umArquivo ? esquerda : m_acoes)->addWidget(b);
        // A gap follows the export and another follows PROCESSADO, which leaves three groups: the
        // export alone, NOTIFICA with PROCESSADO, and the four catalogue updates.
        if (acao == &ValidaXML::ExportaCSV || acao == &ValidaXML::processado)
            m_acoes->addSpacing(16); // export, the invoice's record, the catalogue
    }
    m_acoes->addStretch(1);
}

void ValidaXML::abreArquivo()
{
    const QString escolhido = chooseOpenFile(this, {false, QStringLiteral("Abrir Arquivo"), programFolder(), QString(),
                                                    QStringLiteral("Notas fiscais (*.xml *.XML)")});
    if (escolhido.isEmpty())
        return;
    // The reading is handed to leNaVez as a closure that carries its own copy of the path, so it
    // doesn't depend on this method's local variable.
    leNaVez([this, escolhido] { leUmArquivo(escolhido); });
}

void ValidaXML::ExportaCSV()
{
    const QString arquivo = chooseSaveFile(this,
                                           {true, QStringLiteral("Exporta Excel"), programFolder(),
                                            nomeDaExportacao(m_rotulos.chave), QStringLiteral("*.CSV")},
                                           QStringLiteral("CSV"));
    if (arquivo.isEmpty())
        return;
    QString erro;
    // The export writes the grid as it stands and says nothing on success; only a failed write
    // opens a box, with the reason that writeTextFile put in erro.
    if (!writeTextFile(arquivo, linhasDaExportacao(m_grade), &erro))
        MsgBox(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(QDir::toNativeSeparators(arquivo), erro),
               vbExclamation, QStringLiteral("Exporta Excel"));
}

void ValidaXML::atualizaCustoDaNota()
{
    // The answer decides only whether the sale price follows. Answering no still updates the
    // costs, and the question has no third button for giving up.
    const bool venda = MsgBox(QStringLiteral("Atualiza preço de venda também?"), vbYesNo + vbQuestion,
                              QStringLiteral("AtualizaCusto"))
        == vbYes;
    fechaAtualizacao(QStringLiteral("Custos Atualizados com Sucesso"), QStringLiteral("Atualiza Custo"),
                     atualizaCusto(m_grade, venda));
}

void ValidaXML::atualizaIpiDaNota()
{
    fechaAtualizacao(QStringLiteral("Aliq. IPI Atualizados com Sucesso"), QStringLiteral("Atualiza IPI"),
                     atualizaIpi(m_grade));
}

void ValidaXML::atualizaNcmDaNota()
{
    fechaAtualizacao(QStringLiteral("NCM Atualizados com Sucesso"), QStringLiteral("Atualiza NCM"), atualizaNcm(m_grade));
}

void ValidaXML::atualizaTributosDoCadastro()
{
    // Unlike the other three updates, this one opens no box: each refused row becomes a line in
    // the run log, and a pass without refusals leaves no message at all.
    for (const LinhaRecusada& r : atualizaTributos(m_grade))
        writeRunLog(QStringLiteral("CST PIS/COFINS/vCredICMS: não gravada: ") + r.texto());
}

bool ValidaXML::umaNotaSo(const QString& acao)
{
    // Row 0 holds the titles, so the count starts at row 1. Three rows with keys A, A and B give
    // two distinct keys and the action is refused. An empty grid gives none and passes, so a
    // caller that needs a row has to test for it, as notifica does.
    QSet<QString> chaves;
    for (int r = 1; r <= m_grade.lastRow(); ++r)
        chaves.insert(m_grade.text(r, kChave));
    if (chaves.size() <= 1)
        return true;
    MsgBox(QStringLiteral("A grade tem %1 notas. %2 age sobre uma nota só: leia a nota com \"Abrir Arquivo\" ou "
                          "\"Processa Selecionado\" e tente de novo.")
               .arg(chaves.size())
               .arg(acao),
           vbExclamation, acao);
    return false;
}

void ValidaXML::notifica()
{
    if (m_grade.lastRow() < 1) {
        MsgBox(QStringLiteral("Não há nota na grade para notificar."), vbExclamation, kTituloNotificacao);
        return;
    }
    if (!umaNotaSo(QStringLiteral("NOTIFICA")))
        return;
    const QString digitado = InputBox(QStringLiteral("Digite o Celular do Destinatario"), QStringLiteral("Envio SMS"));
    // Cancelling and typing only blanks end the same way, silently and before anything is
    // recorded.
    if (digitado.trimmed().isEmpty())
        return;
    const std::optional<QString> celular = celularDigitado(digitado);
    if (!celular) {
        MsgBox(QStringLiteral("Celular inválido: \"%1\". Digite o DDD e o número (10 ou 11 dígitos).").arg(digitado),
               vbExclamation, QStringLiteral("Envio SMS"));
        return;
    }
    QString aviso = avisoDaNota(m_rotulos, m_contagem);
    // The invoice is recorded before the message goes out, because the review link needs the id
    // this returns. Without an id nothing is sent; if the send fails afterwards, the record with
    // its error status remains.
    const std::optional<int> id = gravaOuAvisa(kStatusComErros);
    if (!id)
        return;
    aviso += linkRevisao(*id);
    const SendResult envio = EnviaSMS(*celular, aviso, envioImediato(), QStringLiteral("00:00"));
    if (envio)
        MsgBox(QStringLiteral("NOTIFICACAO ENVIADA VIA SMS!"), vbOKOnly, kTituloNotificacao);
    else
        MsgBox(envioFalhou(envio, *celular, m_rotulos.numero), vbExclamation, kTituloNotificacao);
}

void ValidaXML::processado()
{
    // The order matters: with more than one invoice in the grid nothing is recorded, and the file
    // is moved only once the approval has been recorded. The second test asks whether an id came
    // back, not what its value is.
    if (!umaNotaSo(QStringLiteral("PROCESSADO")) || !gravaOuAvisa(kStatusAprovada))
        return;
    // The file moved is that of the invoice the grid shows, which is not the file read last when that
    // one did not parse; the check may also have moved it already (recording switched on).
    if (m_arquivoDaNota.isEmpty() || !QFileInfo(m_arquivoDaNota).isFile())
        return;
    // MoveProcessado takes no argument, so the file is named through arquivoXML just before the
    // call.
    arquivoXML = m_arquivoDaNota;
    MoveProcessado();
}

void ValidaXML::AtualizaFornecedorPlanilha()
{
    const QString arquivo = chooseOpenFile(this, {false, QStringLiteral("Planilha de Fornecedores"), programFolder(),
                                                  QString(), QStringLiteral("Planilhas (*.xls *.xlsx *.XLS *.XLSX)")});
    if (arquivo.isEmpty())
        return;
    // Declared outside the try so that the rows outlive the workbook, which goes out of scope
    // before gravaFornecedores runs. A WorkbookError halfway through the sheet returns before that
    // call.
    PlanilhaFornecedores lida;
    CentralDb db = dbProdutos();
    try {
        const Workbook livro = Workbook::open(arquivo);
        lida = lePlanilhaFornecedores(db, livro.sheet(QStringLiteral("Sheet")),
                                      [this](const QString& progresso) { setWindowTitle(progresso); });
    } catch (const WorkbookError& e) {
        MsgBox(e.text(), vbExclamation, QStringLiteral("Planilha de Fornecedores"));
        return;
    }
    gravaFornecedores(db, lida.linhas);
    QString mensagem = QStringLiteral("Atualização concluida!");
    // Refused rows don't stop the others: they are listed under the closing message, one per line,
    // and turn the box into a warning.
    if (!lida.recusadas.isEmpty())
        mensagem += QStringLiteral("\r\n\r\nLinhas não gravadas:\r\n") + lida.recusadas.join(QStringLiteral("\r\n"));
    MsgBox(mensagem, lida.recusadas.isEmpty() ? vbOKOnly : vbExclamation);
}

} // namespace faunora
