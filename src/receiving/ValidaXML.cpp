#include "receiving/ValidaXML.h"

#include "core/Version.h"
#include "core/screens/FlexGrid.h"
#include "core/screens/RefusedInput.h"
#include "core/screens/ScreenParts.h"
#include "core/startup/EndRun.h"
#include "platform/FailureCauses.h"
#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"
#include "platform/NamedLock.h"
#include "receiving/AvisoCompradores.h"
#include "receiving/GravaNota.h"
#include "receiving/ListaPastas.h"
#include "receiving/NotaGridModel.h"
#include "receiving/VezDaConferencia.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QScopeGuard>
#include <QStyle>
#include <QTableView>
#include <QTimer>

namespace faunora {

namespace {

constexpr int kFimDaExecucaoAutomatica = 5000;

QLabel* rotulo(QWidget* parent, const QString& nome, const QString& texto)
{
    QLabel* l = makeLabel(parent, texto, nome);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

// The file list wide enough for the name of an NF-e file (its key, "-nfe.xml") beside a scroll bar.
int larguraDaLista(const QListWidget* lista)
{
    const int nome = lista->fontMetrics().horizontalAdvance(QStringLiteral("35261212345678000190550010000070011401130013-nfe.xml"));
    const int margens = 2 * lista->frameWidth() + 4 * lista->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 8;
    return nome + margens + lista->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

QCheckBox* caixa(QWidget* parent, const QString& nome, const QString& texto, bool marcada)
{
    auto* c = new QCheckBox(texto, parent);
    c->setObjectName(nome);
    c->setChecked(marcada);
    return c;
}

} // namespace

ValidaXML::ValidaXML(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ValidaXML"));
    setAttribute(Qt::WA_DeleteOnClose);
    perguntaMover = true;
    setWindowTitle(QStringLiteral("VALIDA XML - Versão: ") + kProgramVersion.text());
    montaTela();
    if (isUnattended())
        m_notifica->setChecked(true);
    m_pastas->setPasta(pastaNfe());
    leLista();
    mostraGrade();
    if (isUnattended()) {
        if (m_arquivos->count() > 0)
            processaLista();
        m_timer->start();
    }
}

// The grid view goes before the grid it shows: closing the window still asks it for its headers.
ValidaXML::~ValidaXML()
{
    delete m_flex;
}

void ValidaXML::montaTela()
{
    resize(1300, 700);
    auto* tela = new QGridLayout(this);
    auto* cabecalho = new QVBoxLayout;
    montaRotulos(cabecalho);
    tela->addLayout(cabecalho, 0, 0, 1, 2);
    QBoxLayout* esquerda = montaColunaEsquerda();
    tela->addLayout(esquerda, 1, 0, 2, 1);
    tela->addWidget(montaGrade(), 1, 1);
    // The buttons that act on the invoice in the grid go in this row, under it.
    m_acoes = new QHBoxLayout;
    tela->addLayout(m_acoes, 2, 1);
    montaAcoes(esquerda);
    tela->setColumnStretch(1, 1);
    tela->setRowStretch(1, 1);
    tela->setColumnMinimumWidth(0, larguraDaLista(m_arquivos)); // the names of NF-e files are their 44-digit keys

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(kFimDaExecucaoAutomatica);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [] { EndRun(); });
}

QBoxLayout* ValidaXML::montaColunaEsquerda()
{
    auto* coluna = new QVBoxLayout;
    m_pastas = new ListaPastas(this);
    m_arquivos = new QListWidget(this);
    m_arquivos->setObjectName(QStringLiteral("File1"));
    m_notifica = caixa(this, QStringLiteral("CHK_NOTIFICA"), QStringLiteral("Check1"), false);
    m_notifica->setToolTip(QStringLiteral("NOTIFICA ERRO POR SMS?"));
    m_pedido = caixa(this, QStringLiteral("CHK_PEDIDO"), QStringLiteral("VERIFICA PEDIDO"), true);
    m_pisCofins = caixa(this, QStringLiteral("CHK_PISCOFINS"), QStringLiteral("GRAVA PIS / COFINS / ICMS"), true);
    QPushButton* lista = makeButton(this, QStringLiteral("cmdLista"), QStringLiteral("Processa Lista"));
    QPushButton* umDeCada = makeButton(this, QStringLiteral("cmd_umDeCada"), QStringLiteral("Processa um de cada Vez"));
    for (QWidget* w : std::initializer_list<QWidget*>{m_pastas, m_arquivos, m_notifica, m_pedido, m_pisCofins, lista, umDeCada})
        coluna->addWidget(w);
    coluna->setStretch(0, 1);
    coluna->setStretch(1, 3);
    connect(m_pastas, &ListaPastas::pastaMudou, this, [this] { leLista(); });
    connect(lista, &QPushButton::clicked, this, &ValidaXML::processaLista);
    connect(umDeCada, &QPushButton::clicked, this, &ValidaXML::processaUmDeCada);
    return coluna;
}

QTableView* ValidaXML::montaGrade()
{
    m_modelo = new NotaGridModel(&m_grade, this);
    m_flex = new QTableView(this);
    m_flex->setObjectName(QStringLiteral("Flex1"));
    m_flex->setModel(m_modelo);
    m_flex->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_flex->verticalHeader()->hide();
    for (int c = 0; c < kNotaColunas; ++c)
        if (const int largura = notaColunas()[c].width; largura != kLarguraPadrao)
            m_flex->setColumnWidth(c, twips(largura));
    fitColumnsToTitles(m_flex);
    connect(m_flex, &QTableView::doubleClicked, this, &ValidaXML::gradeClicadaDuasVezes);
    return m_flex;
}

void ValidaXML::montaRotulos(QBoxLayout* coluna)
{
    m_chave = rotulo(this, QStringLiteral("lbl_chave"), m_rotulos.chave);
    m_numero = rotulo(this, QStringLiteral("lbl_NUM"), m_rotulos.numero);
    m_cnpj = rotulo(this, QStringLiteral("LBL_CNPJ"), m_rotulos.cnpj);
    m_razaoSocial = rotulo(this, QStringLiteral("LBL_RAZAOSOCIAL"), m_rotulos.razaoSocial);
    m_destCnpj = rotulo(this, QStringLiteral("lbl_dest_cnpj"), m_rotulos.destCnpj);
    m_destRazaoSocial = rotulo(this, QStringLiteral("lbl_dest_razaosocial"), m_rotulos.destRazaoSocial);
    m_destEndereco = rotulo(this, QStringLiteral("lbl_dest_endereco"), m_rotulos.destEndereco);
    const QList<QList<QPair<QString, QLabel*>>> linhas = {
        {{QStringLiteral("Chave:"), m_chave}, {QStringLiteral("Número:"), m_numero}},
        {{QStringLiteral("Emitente:"), m_cnpj}, {QString(), m_razaoSocial}},
        {{QStringLiteral("Destinatário:"), m_destCnpj}, {QString(), m_destRazaoSocial}, {QString(), m_destEndereco}},
    };
    for (const auto& linha : linhas) {
        auto* fila = new QHBoxLayout;
        for (const auto& [titulo, l] : linha) {
            if (!titulo.isEmpty())
                fila->addWidget(makeLabel(this, titulo));
            fila->addWidget(l, 1);
        }
        coluna->addLayout(fila);
    }
}

void ValidaXML::mostraRotulos()
{
    m_chave->setText(m_rotulos.chave);
    m_numero->setText(m_rotulos.numero);
    m_cnpj->setText(m_rotulos.cnpj);
    m_razaoSocial->setText(m_rotulos.razaoSocial);
    m_destCnpj->setText(m_rotulos.destCnpj);
    m_destRazaoSocial->setText(m_rotulos.destRazaoSocial);
    m_destEndereco->setText(m_rotulos.destEndereco);
}

void ValidaXML::mostraGrade()
{
    m_modelo->atualiza();
}

void ValidaXML::limpaGrade()
{
    m_grade.limpa();
    m_arquivoDaNota.clear();
    m_lidaApos.reset();
}

QString ValidaXML::pastaListada() const
{
    return m_pastas->pasta();
}

void ValidaXML::leLista()
{
    m_arquivos->clear();
    for (const QString& nome : arquivosXml(pastaListada())) {
        auto* item = new QListWidgetItem(nome, m_arquivos);
        item->setToolTip(nome); // a name longer than a key's shows whole on hover
    }
    m_arquivos->setCurrentRow(-1);
    m_arquivos->clearSelection();
}

void ValidaXML::selecionaArquivo(const QString& nome)
{
    const QList<QListWidgetItem*> achados = m_arquivos->findItems(nome, Qt::MatchExactly);
    if (!achados.isEmpty())
        m_arquivos->setCurrentItem(achados.first());
}

QString ValidaXML::proximoNaoLido(const QStringList& lidos) const
{
    for (int i = 0; i < m_arquivos->count(); ++i)
        if (!lidos.contains(m_arquivos->item(i)->text()))
            return m_arquivos->item(i)->text();
    return QString();
}

void ValidaXML::leNaVez(const std::function<void()>& leitura)
{
    const VezDaConferencia vez(m_notifica->isChecked());
    if (!vez.tomada()) {
        MsgBox(kOutraConferencia, vbExclamation, QStringLiteral("Conferência em andamento"));
        leLista();
        return;
    }
    m_vez = &vez;
    m_gravadasNaVez.clear();
    const auto semVez = qScopeGuard([this] {
        m_vez = nullptr;
        m_gravadasNaVez.clear();
    });
    try {
        leitura();
        vez.confirma(); // a turn lost after the last file is said as well
    } catch (...) {
        // What the run left before whatever stopped it: said now, and not carried into the next run's list.
        avisaNaoLidos();
        throw;
    }
    avisaNaoLidos();
}

void ValidaXML::processaLista()
{
    if (!isUnattended()
        && MsgBox(QStringLiteral("Processar todas as notas? Isso vai demorar... "), vbYesNo + vbQuestion + vbDefaultButton2,
                  QStringLiteral("Atenção")) != vbYes)
        return;
    leNaVez([this] { leListaInteira(); });
}

void ValidaXML::leListaInteira()
{
    linhaInicialNota = 1;
    limpaGrade();
    mostraGrade();
    // Each file once: a move reads the list again, and a file that stays (refused, or not moved)
    // is not read a second time in this run.
    QStringList lidos;
    for (QString nome = proximoNaoLido(lidos); !nome.isEmpty(); nome = proximoNaoLido(lidos)) {
        lidos << nome;
        selecionaArquivo(nome);
        if (m_notifica->isChecked()) {
            linhaInicialNota = 1;
            limpaGrade();
        }
        arquivoXML = QDir(pastaListada()).filePath(nome);
        LeXmlNota();
        if (!m_notifica->isChecked()) {
            linhaInicialNota = m_grade.rows();
            mostraGrade();
            m_flex->scrollTo(m_modelo->index(m_modelo->rowCount() - 1, 0), QAbstractItemView::PositionAtTop);
        }
    }
    if (m_pisCofins->isChecked())
        atualizaTributosDoCadastro();
}

void ValidaXML::processaUmDeCada()
{
    leNaVez([this] { leUmDeCada(); });
}

void ValidaXML::leUmDeCada()
{
    perguntaMover = false;
    m_pedido->setChecked(false);
    const int inicio = std::max(m_arquivos->currentRow(), 0);
    // The names as they stand now: files moved meanwhile leave the list, the others keep their turn.
    QStringList nomes;
    for (int i = inicio; i < m_arquivos->count(); ++i)
        nomes << m_arquivos->item(i)->text();
    for (const QString& nome : nomes) {
        if (m_arquivos->findItems(nome, Qt::MatchExactly).isEmpty())
            continue;
        selecionaArquivo(nome);
        leSelecionado();
    }
}

void ValidaXML::processaSelecionado()
{
    leNaVez([this] { leSelecionado(); });
}

void ValidaXML::leSelecionado()
{
    const QListWidgetItem* selecionado = m_arquivos->currentItem();
    leUmArquivo(QDir(pastaListada()).filePath(selecionado ? selecionado->text() : QString()));
}

void ValidaXML::anotaNaoLido(const QString& motivo)
{
    const QString nome = QFileInfo(arquivoXML).fileName();
    const QString linha = nome + QStringLiteral(": ") + motivo;
    writeRunLog(QStringLiteral("Conferência de NF-e: %1 (o arquivo ficou em %2)")
                    .arg(linha, QDir::toNativeSeparators(QFileInfo(arquivoXML).absolutePath())));
    m_naoLidos << linha;
}

void ValidaXML::anotaTratado(QStringList& lista, const QString& motivo)
{
    const QString linha = QFileInfo(arquivoXML).fileName() + QStringLiteral(": ") + motivo;
    writeRunLog(QStringLiteral("Conferência de NF-e: %1 (arquivo tratado como processado)").arg(linha));
    lista << linha;
}

void ValidaXML::avisaNaoLidos()
{
    const QString quebra = QStringLiteral("\r\n");
    const std::pair<QString, QStringList*> grupos[] = {
        {QStringLiteral("Arquivos não processados (ficaram na pasta):"), &m_naoLidos},
        {QStringLiteral("Arquivos tratados por outra conferência:"), &m_porOutra},
        {QStringLiteral("Arquivos de notas que esta conferência já tinha gravado (tratados como processados):"), &m_jaGravadas},
    };
    QStringList partes;
    for (const auto& [titulo, lista] : grupos) {
        if (!lista->isEmpty())
            partes << titulo + quebra + lista->join(quebra);
        lista->clear();
    }
    if (!partes.isEmpty())
        MsgBox(partes.join(quebra + quebra), vbExclamation, QStringLiteral("Atenção"));
}

void ValidaXML::leUmArquivo(const QString& caminho)
{
    linhaInicialNota = 1;
    arquivoXML = caminho;
    limpaGrade();
    mostraGrade();
    LeXmlNota();
    if (m_pisCofins->isChecked())
        atualizaTributosDoCadastro();
}

std::optional<QByteArray> ValidaXML::conteudoDaNota()
{
    QFile arquivo(arquivoXML);
    if (!arquivo.open(QIODevice::ReadOnly)) {
        anotaNaoLido(QStringLiteral("não foi possível abrir o arquivo (%1)").arg(fileCause(arquivo)));
        return std::nullopt;
    }
    if (arquivo.size() > kMaiorNota) {
        anotaNaoLido(QStringLiteral("o arquivo é grande demais para uma nota fiscal"));
        return std::nullopt;
    }
    QByteArray conteudo = arquivo.readAll();
    if (arquivo.error() != QFileDevice::NoError) {
        anotaNaoLido(QStringLiteral("não foi possível ler o arquivo (%1)").arg(fileCause(arquivo)));
        return std::nullopt;
    }
    return conteudo;
}

void ValidaXML::LeXmlNota()
{
    // A run whose turn went stops before its next file, also where another run has moved it away.
    if (m_vez)
        m_vez->confirma();
    if (!m_lidaApos)
        m_lidaApos = marcaDaLeitura();
    if (!QFileInfo(arquivoXML).isFile()) {
        MsgBox(QStringLiteral("Não foi possível abrir o arquivo %1.").arg(QDir::toNativeSeparators(arquivoXML)));
        return;
    }
    const std::optional<QByteArray> conteudo = conteudoDaNota();
    if (!conteudo)
        return;
    const NfeLida lida = lerNfe(*conteudo, m_rotulos, NfeIgnoradas::dasConfiguracoes());
    mostraRotulos();
    switch (lida.resultado) {
    case NfeResultado::Recusada:
    case NfeResultado::NaoENota:
        anotaNaoLido(lida.motivo);
        return;
    case NfeResultado::Ignorada:
        moveNaConferencia(QString());
        return;
    case NfeResultado::Lida:
        // An invoice without items after others leaves the grid theirs.
        if (!lida.linhas.isEmpty() || m_grade.lastRow() < 1)
            m_arquivoDaNota = arquivoXML;
        m_grade.acrescenta(lida.linhas);
        ValidaItensNota();
        return;
    }
}

void ValidaXML::ValidaItensNota()
{
    m_contagem = faunora::ValidaItensNota(m_grade, linhaInicialNota, m_rotulos, m_pedido->isChecked());
    mostraGrade();
    if (!m_notifica->isChecked())
        return;
    const bool aprovada = m_contagem.retidas() == 0;
    const QString aviso = aprovada ? QString() : avisoDaNota(m_rotulos, m_contagem);
    const std::optional<int> id = gravaNaConferencia(aprovada ? kStatusAprovada : kStatusComErros);
    if (!id)
        return;
    // The file leaves the folder as soon as its invoice is recorded, before the notice waits on the
    // gateway: should this run's turn go meanwhile, the run that takes it need not read it. The notice
    // goes with the recording, which no other check can make again.
    moveNaConferencia(QStringLiteral("a nota foi gravada por esta conferência, mas outra conferência já tinha movido o "
                                     "arquivo para NFE\\Processado"));
    if (!aprovada)
        enviaAviso(aviso + linkRevisao(*id));
}

// Taken before a file is read into a cleared grid. The unattended run records only invoices never
// recorded: a file of an invoice recorded already is one an earlier check had not yet moved (its move
// waiting for a person, or failed), not a re-check, which is a person's.
int ValidaXML::marcaDaLeitura() const
{
    return isUnattended() ? 0 : ultimaGravacao();
}

int ValidaXML::GravaNota(const QString& status)
{
    const int id = faunora::GravaNota(m_grade, status, m_lidaApos.value_or(0), m_gravadasNaVez);
    m_lidaApos = id; // the grid's own recording is no other check's
    if (m_vez)
        m_gravadasNaVez.insert(id);
    return id;
}

// A refused invoice is said at once and stays unrecorded, its file in place.
std::optional<int> ValidaXML::gravaOuAvisa(const QString& status)
{
    try {
        return GravaNota(status);
    } catch (const RefusedInput& e) {
        MsgBox(QFileInfo(arquivoXML).fileName() + QStringLiteral(": ") + e.text(), vbExclamation,
               QStringLiteral("Nota não gravada"));
        return std::nullopt;
    }
}

// In a run, a refused invoice stays unrecorded, its file in place, named at the run's end; the run
// goes on.
std::optional<int> ValidaXML::gravaNaConferencia(const QString& status)
{
    if (m_vez)
        m_vez->confirma();
    try {
        return GravaNota(status);
    } catch (const GravadaPorOutra& e) {
        // Another check recorded it: the invoice is processed, and its file goes as a processed one does.
        trataComoProcessado(m_porOutra, e.text());
        return std::nullopt;
    } catch (const GravadaNestaConferencia& e) {
        // Another file of an invoice this run has just recorded goes the same way.
        trataComoProcessado(m_jaGravadas, e.text());
        return std::nullopt;
    } catch (const RefusedInput& e) {
        anotaNaoLido(e.text());
        return std::nullopt;
    }
}

void ValidaXML::trataComoProcessado(QStringList& lista, const QString& motivo)
{
    anotaTratado(lista, motivo);
    moveNaConferencia(QString());
}

bool ValidaXML::movidoPorOutra() const
{
    const QFileInfo arquivo(arquivoXML);
    return !arquivo.exists() && QFileInfo::exists(QDir(pastaProcessado()).filePath(arquivo.fileName()));
}

void ValidaXML::moveNaConferencia(const QString& seOutraMoveu)
{
    if (movidoPorOutra()) {
        leLista();
    } else {
        QString falha;
        if (MoveProcessado(&falha)) // the list read again either way
            return;
        if (!movidoPorOutra()) {
            anotaNaoLido(falha);
            return;
        }
    }
    if (!seOutraMoveu.isEmpty())
        anotaTratado(m_porOutra, seOutraMoveu);
}

void ValidaXML::enviaAviso(const QString& aviso)
{
    if (!isUnattended()
        && MsgBox(aviso + QStringLiteral("\n\r\n\rEnvia SMS?"), vbYesNo + vbQuestion, QStringLiteral("Incosistencias")) != vbYes)
        return;
    const AvisoAosCompradores envio = avisaCompradores(aviso);
    if (envio.falhas.isEmpty())
        return;
    const QString cabecalho = envio.talvezEnviado
        ? QStringLiteral("O aviso da nota %1 não foi confirmado por SMS (confirme com o comprador antes de enviar de novo):\n")
        : QStringLiteral("O aviso da nota %1 não foi enviado por SMS:\n");
    MsgBox(cabecalho.arg(m_rotulos.numero) + envio.falhas.join(u'\n'), vbExclamation, QStringLiteral("Envio SMS"));
}

bool ValidaXML::MoveProcessado(QString* falha)
{
    if (perguntaMover && !isUnattended()
        && MsgBox(QStringLiteral("Deseja Mover Arquivo para a Pasta Processado?"), vbYesNo + vbQuestion) != vbYes)
        return true;
    QString motivo;
    const bool movido = moveParaProcessado(arquivoXML, &motivo);
    if (!movido && falha)
        *falha = motivo;
    else if (!movido)
        MsgBox(motivo, vbExclamation, QStringLiteral("Mover Arquivo"));
    leLista();
    return movido;
}

void ValidaXML::gradeClicadaDuasVezes()
{
    const QModelIndex atual = m_flex->currentIndex();
    if (!atual.isValid())
        return;
    const QString texto = m_grade.text(atual.row() + 1, atual.column());
    MsgBox(texto, vbOKOnly, QString());
    QClipboard* area = QApplication::clipboard();
    area->clear();
    area->setText(texto);
}

} // namespace faunora
