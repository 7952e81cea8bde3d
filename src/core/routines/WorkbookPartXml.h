#pragma once
// The XML of one part of a workbook this program has just written, read as tokens while its zip member
// inflates: a few bytes of the part are held at a time, never the part. It reads what a writer of
// workbooks writes (elements, attributes, texts with their references, the declaration, comments) and
// is strict where a part cut short or damaged shows: tags that do not close, an end tag that is not
// the open element's, text outside the root element, a reference it does not know, a character XML
// cannot hold, a member that fails its size or checksum. A document type is not read.
#include "platform/ZipArchive.h"

#include <QByteArray>
#include <QByteArrayView>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace faunora {

class XmlDaParte {
public:
    enum class Marca {
        Abre,  // an element starts (one written "<x/>" then gives its Fecha too)
        Fecha, // an element ends
        Texto, // characters between tags, inside the root element
        Fim,   // the part ended whole, its root element closed
        Erro,  // the part is cut short or damaged (from then on every call)
    };

    explicit XmlDaParte(std::unique_ptr<ZipArchive::Reader> membro);
    ~XmlDaParte();
    XmlDaParte(const XmlDaParte&) = delete;
    XmlDaParte& operator=(const XmlDaParte&) = delete;

    Marca proxima();
    // For Abre and Fecha: the element's name without its prefix.
    QByteArrayView nome() const { return m_nome; }
    template <size_t N>
    bool eh(const char (&nome)[N]) const
    {
        return m_nome.size() == qsizetype(N - 1) && std::memcmp(m_nome.data(), nome, N - 1) == 0;
    }
    // For Abre: the value of the attribute so named (prefix included, "xml:space"), references
    // decoded, until the next call; empty when absent.
    QByteArrayView atributo(QByteArrayView nome);
    // For Texto: the characters, references decoded (UTF-8), until the next call; false when a
    // reference is unknown.
    bool texto(QByteArrayView* texto);
    // Elements open now, the root one included.
    qsizetype profundidade() const { return qsizetype(m_inicios.size()); }

private:
    struct Atributo {
        QByteArrayView nome, valor;
    };
    bool completa(qsizetype fim);
    qsizetype procura(char c, qsizetype de);
    Marca erro();
    Marca marcaDeTag();
    Marca abre(qsizetype fim);
    Marca fecha(qsizetype fim);
    bool salta(QByteArrayView terminador);
    Marca texto();
    void fechaOUltimo();

    std::unique_ptr<ZipArchive::Reader> m_membro;
    QByteArray m_bytes;      // what was inflated and not yet taken
    QByteArray m_pedaco;     // the piece inflated last
    qsizetype m_lido = 0;    // where the next token starts in m_bytes
    bool m_inteira = false;  // the member was inflated to its end
    bool m_falhou = false;
    bool m_raizFechada = false;
    bool m_fechaVazio = false; // the element given last was written "<x/>"
    QByteArrayView m_nome, m_texto;
    std::vector<Atributo> m_atributos; // of the element given last
    std::string m_abertos;           // the names of the elements open, one after the other
    std::vector<size_t> m_inicios;   // where each starts in m_abertos
    QByteArray m_decodificado; // a value or a text whose references were decoded
};

} // namespace faunora
