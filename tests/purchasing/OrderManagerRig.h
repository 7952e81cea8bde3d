#pragma once
// The order manager opened as a buyer meets it, with the screens it opens (the preview, the batch
// approval, the product record) replaced by a recorder: what each was handed in Parametro and what
// the preview would read of the manager at that moment. A screen recorded may run `aoMostrar`.
#include "PurchasingTest.h"

#include "platform/FileDialog.h"
#include "platform/ScreenRegistry.h"
#include "purchasing/Pedido_Valida_Arquivo.h"
#include "support/Controls.h"
#include "support/RealEvents.h"

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <functional>

namespace faunora::test {

struct TelaAberta {
    QString nome;
    QStringList parametros;            // Parametro 0 to 5 as texts
    OrderManagerChoices gerente;  // what the preview reads of the open manager
};

class OrderManagerRig : public PurchasingTest {
protected:
    void SetUp() override
    {
        PurchasingTest::SetUp();
        if (IsSkipped())
            return;
        manager.reset(); // the real manager stands behind the preview here
        for (const char* nome : {"Pedido_Valida_Grid", "Pedido_Valida_Grid_Lote", "CadastroProduto"})
            registerScreen(QLatin1String(nome), [nome](QWidget* parent) {
                auto* d = new QDialog(parent);
                d->setObjectName(QLatin1String(nome));
                return d;
            });
        setScreenShowHook([this](QWidget* tela, bool) {
            TelaAberta aberta{tela->objectName(), {}, currentOrderManagerChoices()};
            for (int i = 0; i <= 5; ++i)
                aberta.parametros << Parametro[i].toString();
            abertas << aberta;
            if (aoMostrar)
                aoMostrar(aberta);
            return true;
        });
    }
    void TearDown() override
    {
        tela.reset();
        setScreenShowHook(nullptr);
        setFileChooser(nullptr);
        registerScreens_purchasing();
        PurchasingTest::TearDown();
    }

    static void modelo(const QString& nome, const QString& email, int grupo = 0, int ativo = 1)
    {
        execProdutos("INSERT INTO pedidosModelosDiretos (modelo, email, Grupo, ativo) VALUES (?, ?, ?, ?)", {nome, email, grupo, ativo});
    }
    // One line of a saved order.
    static void linhaSalva(const QString& chave, const QString& modelo, const QString& loja, const QString& status, int codigo = 1,
                           double pedido = 1, const QString& chaveUrl = QStringLiteral("123"), const QString& local = QStringLiteral("FORNECEDOR"),
                           double estoque = 0, double giro = 0)
    {
        execProdutos("INSERT INTO TelaPedido (idTelaPedido, Modelo, Loja, status, CodLive, Pedido, ChaveURL, LocalPedido, Estoq, Giro1Mes,"
                     " TempoProjetado, Descricao) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 30, 'X')",
                     {chave, modelo, loja, status, codigo, pedido, chaveUrl, local, estoque, giro});
    }

    // The manager of the run's store, shown.
    Pedido_Valida_Arquivo* abre()
    {
        tela = std::make_unique<Pedido_Valida_Arquivo>();
        tela->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(tela.get()));
        return tela.get();
    }
    template <typename T = QWidget>
    T* controle(const char* nome)
    {
        return child<T>(tela.get(), QLatin1String(nome));
    }
    void clica(const char* nome) { clickAt(controle(nome)); }
    // A person's click (or double-click) on the list entry whose model is `modelo`.
    void clicaEntrada(QListWidget* lista, const QString& modelo, bool duplo = false)
    {
        for (int i = 0; i < lista->count(); ++i) {
            if (lista->item(i)->text().left(50).trimmed() != modelo)
                continue;
            // Near its left end: the blanks make an entry far wider than the list.
            const QRect r = lista->visualItemRect(lista->item(i));
            const QPoint ponto(r.left() + 8, r.center().y());
            duplo ? doubleClickAt(lista->viewport(), ponto) : clickAt(lista->viewport(), ponto);
            return;
        }
        ADD_FAILURE() << "no entry " << modelo.toStdString();
    }
    void clicaLinha(QTableWidget* grade, int linha, bool duplo = false)
    {
        const QPoint ponto = grade->visualItemRect(grade->item(linha, 0)).center();
        duplo ? doubleClickAt(grade->viewport(), ponto) : clickAt(grade->viewport(), ponto);
    }
    static QList<QStringList> linhasDa(const QTableWidget* grade)
    {
        QList<QStringList> linhas;
        for (int r = 0; r < grade->rowCount(); ++r) {
            QStringList l;
            for (int c = 0; c < grade->columnCount(); ++c)
                l << (grade->item(r, c) ? grade->item(r, c)->text() : QString());
            linhas << l;
        }
        return linhas;
    }
    QStringList nomesAbertos() const
    {
        QStringList nomes;
        for (const TelaAberta& a : abertas)
            nomes << a.nome;
        return nomes;
    }

    std::unique_ptr<Pedido_Valida_Arquivo> tela;
    QList<TelaAberta> abertas;
    std::function<void(const TelaAberta&)> aoMostrar;
};

} // namespace faunora::test
