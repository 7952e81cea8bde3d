#pragma once
// "Pedidos Disponiveis", the store's online-shop orders (the "Controle de Entregas"): a frameless
// window above all others with the open orders of the store (every store's at the head office) line
// by line, shaded by order, and the count of open orders as a badge that refreshes itself every ten
// minutes. A double-click shows an order and writes the store's answer; at the head office and at
// the online shop's store 17 it also imports the platform's workbook.
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QTableWidget;
class QTimer;

namespace faunora {

class MarcasDeDezMinutos;

class EcommercePedidos : public QWidget {
    Q_OBJECT
public:
    explicit EcommercePedidos(QWidget* parent = nullptr);
    ~EcommercePedidos() override;

    void carregaLista();       // "Atualizar", a click on the counter
    void ContaPedidos();       // the counter
    void ColorePedidos();      // the rows' shades and the state cells' colours
    void Timer1_Timer();       // every second: the count at each ten-minute mark
    void Flex_Pedidos_DblClick(); // the answer to the order of the current line

private:
    void buildControls();
    void buildGrid();
    QPushButton* button(const char* name, const char* caption, const QRect& twips);
    bool teclaDaJanela(int key);
    void ordenaSelecao();      // F6 in the list
    void importa();            // "Importar"
    void reduz();              // "Reduzir"
    void restaura();           // a double-click on the counter
    // Runs `work` with the window out of the top-most band, as every question or dialog it shows.
    void semSobrepor(const std::function<void()>& work);

    QLabel* lbl_Pedidos = nullptr;
    QTableWidget* Flex_Pedidos = nullptr;
    QTimer* Timer1 = nullptr;
    std::unique_ptr<MarcasDeDezMinutos> m_marcas;
};

// Shows the store order list modally over `host` (the collector-file screen's routine; nothing calls
// it).
void AbrePedidosEcommerce(QWidget* host);

} // namespace faunora
