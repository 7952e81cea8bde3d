#pragma once
// The process-wide values every screen and routine reads: the store of the run, the store whose books
// are being worked on, the central connection texts, the active message template and geocoding key,
// the hand-over area between screens and the access record of the last password prompt.
// Plain globals: a value written by one screen is what the next reader sees.
#include "platform/CentralDb.h"

#include <QString>
#include <QVariant>
#include <array>

namespace faunora {

// A fixed array of variant slots; an index outside the array is the caller's error and raises.
template <int N>
class SlotArea {
public:
    QVariant& operator[](int index) { return m_slots[checked(index)]; }
    const QVariant& operator[](int index) const { return m_slots[checked(index)]; }
    void clear() { m_slots.fill(QVariant()); }
    static constexpr int size() { return N; }

private:
    static size_t checked(int index);
    std::array<QVariant, N> m_slots;
};

void throwSlotOutOfRange(int index, int size);

template <int N>
size_t SlotArea<N>::checked(int index)
{
    if (index < 0 || index >= N)
        throwSlotOutOfRange(index, N);
    return size_t(index);
}

// Store context (16-bit integers in the original).
inline short numLoja = 0;          // the store this run works for; 99 is the head office
inline short lojaSelecionada = 0;  // the store whose books are being worked on
inline QString letraLoja;          // the store's command-line letter
inline QString nomeLive;           // the store's name in the ERP

// Connection texts of the two central schemas (faunoradb2, faunoradb4).
inline QString CnStringProdutos;
inline QString CnStringClientes;

inline QVariant urlSMS;            // the active text-message URL template
inline QVariant apiGoogleKey;      // the active geocoding key
inline QString caminhoBancoERP;    // the ERP's Firebird file; start-up sets it from FAUNORA_ERP_FDB
inline QVariant iGlobal;           // shared scratch index

// The hand-over area between a screen and the dialogs it opens (slots 0 to 20).
inline SlotArea<21> Parametro;
// The access record: 0 code asked, 1 granted, 2 message, 3 user label, 4 user code,
// 5 and 6 the veterinarian's name and registration number.
inline SlotArea<7> Acesso;

// Every operation on a central table takes its own session through one of these two.
inline CentralDb dbProdutos() { return CentralDb(CnStringProdutos); }
inline CentralDb dbClientes() { return CentralDb(CnStringClientes); }

// Back to the values a process starts with (tests).
void resetProcessContext();

} // namespace faunora
