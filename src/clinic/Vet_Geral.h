#pragma once
// The clinic's main screen (mode "J"): one client of the clinic file with the client's pets, the
// current pet with its weights, items and clinical history, the client and pet panels edited under
// the clinic codes, and the row of buttons that open the other clinic screens with the pet's code.
#include "clinic/PetSummary.h"

#include <QHash>
#include <QWidget>
#include <memory>
#include <optional>

class QGroupBox;
class QVBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace faunora {

class RecordSet;
class RecordSetModel;
class TwoModeEditing;

class Vet_Geral : public QWidget {
    Q_OBJECT
public:
    explicit Vet_Geral(QWidget* parent = nullptr);
    ~Vet_Geral() override;

    // The summary of the current pet: items, weights and history text.
    void AtualizaPet();
    // The current client's pets again, the first one current.
    void CarregaPets();

    int currentClientCode() const; // 0 while none (or a new client not yet saved)
    int currentPetCode() const;    // the pet code field; 0 when the client has no pet
    bool isEditing() const { return m_editing; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Panel { Client, Pet };

    // Building
    QGroupBox* buildClientPanel();
    QGroupBox* buildPetPanel();
    QGroupBox* buildPetList();
    QGroupBox* buildItems();
    QGroupBox* buildHistory();
    QGroupBox* buildNavigation();
    void addFields(Panel panel, QGroupBox* frame, QVBoxLayout* column);

    // Clients
    void showClient(std::optional<int> code);
    void fillClientBoxes();
    void onClienteNovo();
    void onClienteAlterar();
    void onClienteSalvar();
    void onClienteCancel();
    void startClientEditing(int code, bool adding);

    // Pets
    void loadPets(std::optional<int> petToShow);
    void showPet();
    void onPetNovo();
    void onPetAlterar();
    void onPetSalvar();
    bool writePet(const std::optional<QString>& newWeight);
    void onPetCancel();
    void startPetEditing();
    void endEditing(Panel panel);
    void discardPending();

    // Fields
    QWidget* field(Panel panel, int index) const;
    QString fieldText(Panel panel, int index) const;
    void upperCaseFields(Panel panel);
    void storeFields(Panel panel, RecordSet& record);
    void setOtherPanelsEnabled(Panel edited, bool enabled);
    void showHint(QWidget* focused);
    void checkBirthDate(QWidget* box);

    // Summary
    void reloadItems(bool whileFiltering);
    void reloadWeights();
    ItemOrder itemOrder() const;

    // Navigation and the two double-click entries
    void onBuscar();
    void onReceituario();
    void onHistorico();
    void onVacinas();
    void onExames();
    void onFotografico();
    void onAgenda();
    void onPgto();
    void onFichas();
    void onAgendaVet();
    void onCadastroVet();
    void onFinalizar();
    void onAddItem();
    void onAddHistory();
    void handOverPet();

    std::unique_ptr<RecordSet> m_client, m_pets, m_items, m_weights;
    RecordSetModel* m_petModel = nullptr;
    RecordSetModel* m_itemModel = nullptr;
    RecordSetModel* m_weightModel = nullptr;
    TwoModeEditing* m_clientModes = nullptr;
    TwoModeEditing* m_petModes = nullptr;
    QHash<QString, QWidget*> m_fields; // "CL(n)" and "PET(n)"
    QHash<QWidget*, QString> m_hints;
    QHash<QString, QGroupBox*> m_frames;
    QLabel* m_clientStatus = nullptr;
    QLabel* m_petStatus = nullptr;
    QTableView* m_petGrid = nullptr;
    QTableView* m_itemGrid = nullptr;
    QTableView* m_weightGrid = nullptr;
    QRadioButton* m_orders[3] = {};
    QLineEdit* m_filter = nullptr;
    QPlainTextEdit* m_history = nullptr;

    bool m_editing = false;
    bool m_newRecord = false;
    struct NewPet {
        int pet = 0;
        int client = 0;
    };
    std::optional<NewPet> m_newPet;        // the row written by pet "Novo" and its owner, until saved or dropped
    std::optional<double> m_weightBaseline;
    int m_previousClient = 0;              // shown again when a new client is cancelled
};

} // namespace faunora
