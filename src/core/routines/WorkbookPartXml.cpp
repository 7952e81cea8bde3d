#include "core/routines/WorkbookPartXml.h"

#include "platform/XmlDepth.h"

#include <cstring>

namespace faunora {

namespace {

// What was taken is let go once this much of it lies before the next token.
constexpr qsizetype kMantidos = 256 * 1024;

bool espaco(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

QByteArrayView semEspacoAoFim(QByteArrayView v)
{
    while (!v.isEmpty() && espaco(v.back()))
        v.chop(1);
    return v;
}

QByteArrayView nomeLocal(QByteArrayView nome)
{
    for (qsizetype i = nome.size() - 1; i >= 0; --i)
        if (nome[i] == ':')
            return nome.sliced(i + 1);
    return nome;
}

// Whether the bytes of a text hold a character XML cannot hold: a control byte but tab, line feed and
// carriage return, or U+FFFE or U+FFFF (EF BF BE, EF BF BF).
bool textoCabeNoXml(QByteArrayView v)
{
    const auto* p = reinterpret_cast<const unsigned char*>(v.data());
    for (qsizetype i = 0; i < v.size(); ++i) {
        const unsigned char c = p[i];
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
            return false;
        if (c == 0xEF && i + 2 < v.size() && p[i + 1] == 0xBF && (p[i + 2] == 0xBE || p[i + 2] == 0xBF))
            return false;
    }
    return true;
}

bool caractereXml(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
           || (c >= 0x10000 && c <= 0x10FFFF);
}

void acrescentaUtf8(QByteArray* bytes, char32_t c)
{
    char u[4];
    int n = 0;
    if (c < 0x80) {
        u[n++] = char(c);
    } else if (c < 0x800) {
        u[n++] = char(0xC0 | (c >> 6));
        u[n++] = char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        u[n++] = char(0xE0 | (c >> 12));
        u[n++] = char(0x80 | ((c >> 6) & 0x3F));
        u[n++] = char(0x80 | (c & 0x3F));
    } else {
        u[n++] = char(0xF0 | (c >> 18));
        u[n++] = char(0x80 | ((c >> 12) & 0x3F));
        u[n++] = char(0x80 | ((c >> 6) & 0x3F));
        u[n++] = char(0x80 | (c & 0x3F));
    }
    bytes->append(u, n);
}

// The character a reference ("amp", "#60", "#x3C") stands for; 0 when it is none XML knows.
char32_t referencia(QByteArrayView nome)
{
    static const struct {
        const char* nome;
        char32_t c;
    } nomeadas[] = {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto& n : nomeadas)
        if (nome == QByteArrayView(n.nome))
            return n.c;
    if (nome.size() < 2 || nome.front() != '#')
        return 0;
    const bool hexa = nome.at(1) == 'x';
    const QByteArrayView digitos = nome.sliced(hexa ? 2 : 1);
    if (digitos.isEmpty() || digitos.size() > 8)
        return 0;
    bool ok = false;
    const qulonglong c = digitos.toULongLong(&ok, hexa ? 16 : 10);
    return ok && caractereXml(char32_t(c)) && digitos.front() != '+' && digitos.front() != '-' ? char32_t(c) : 0;
}

// `v` with its references decoded, carriage returns as a reader takes them (a line end "\r\n" or "\r"
// becomes "\n"): `v` itself when it holds neither, else decoded into `bytes`; false at an unknown
// reference.
bool decodifica(QByteArrayView v, QByteArray* bytes, QByteArrayView* decodificado)
{
    const char* p = v.data();
    const char* fim = p + v.size();
    while (p != fim && *p != '&' && *p != '\r')
        ++p;
    if (p == fim) {
        *decodificado = v;
        return true;
    }
    bytes->resize(0); // keeps what it holds for the next one
    for (qsizetype i = 0; i < v.size(); ++i) {
        if (v[i] == '\r') {
            bytes->append('\n');
            if (i + 1 < v.size() && v[i + 1] == '\n')
                ++i;
        } else if (v[i] != '&') {
            bytes->append(v[i]);
        } else {
            const qsizetype fim = v.indexOf(';', i);
            const char32_t c = fim < 0 ? 0 : referencia(v.sliced(i + 1, fim - i - 1));
            if (c == 0)
                return false;
            acrescentaUtf8(bytes, c);
            i = fim;
        }
    }
    *decodificado = *bytes;
    return true;
}

// The attributes of a start tag one by one: false at their end, or at damage (then `*dano`).
bool proximoAtributo(QByteArrayView& resto, QByteArrayView* nome, QByteArrayView* valor, bool* dano)
{
    qsizetype i = 0;
    while (i < resto.size() && espaco(resto[i]))
        ++i;
    if (i == resto.size())
        return false;
    const qsizetype inicio = i;
    while (i < resto.size() && resto[i] != '=' && !espaco(resto[i]))
        ++i;
    *nome = resto.sliced(inicio, i - inicio);
    while (i < resto.size() && espaco(resto[i]))
        ++i;
    if (nome->isEmpty() || i + 1 >= resto.size() || resto[i] != '=') {
        *dano = true;
        return false;
    }
    ++i;
    while (i < resto.size() && espaco(resto[i]))
        ++i;
    const char aspa = i < resto.size() ? resto[i] : 0;
    const qsizetype fecha = aspa == '"' || aspa == '\'' ? resto.indexOf(aspa, i + 1) : -1;
    if (fecha < 0 || (fecha + 1 < resto.size() && !espaco(resto[fecha + 1]))) {
        *dano = true;
        return false;
    }
    *valor = resto.sliced(i + 1, fecha - i - 1);
    resto = resto.sliced(fecha + 1);
    return true;
}

} // namespace

XmlDaParte::XmlDaParte(std::unique_ptr<ZipArchive::Reader> membro) : m_membro(std::move(membro))
{
    m_falhou = !m_membro;
}

XmlDaParte::~XmlDaParte() = default;

XmlDaParte::Marca XmlDaParte::erro()
{
    m_falhou = true;
    return Marca::Erro;
}

// At least `fim` bytes in hand, inflating more as needed; false when the member ends before.
bool XmlDaParte::completa(qsizetype fim)
{
    while (m_bytes.size() < fim && !m_inteira && !m_falhou) {
        if (!m_membro->next(&m_pedaco))
            m_falhou = true;
        else if (m_pedaco.isEmpty())
            m_inteira = true;
        else
            m_bytes.append(m_pedaco);
    }
    return m_bytes.size() >= fim;
}

// Where `c` next stands from `de`, inflating more as needed; -1 when the member ends first.
qsizetype XmlDaParte::procura(char c, qsizetype de)
{
    for (;;) {
        const char* p = m_bytes.constData();
        if (const void* achado = de < m_bytes.size() ? std::memchr(p + de, c, size_t(m_bytes.size() - de)) : nullptr)
            return static_cast<const char*>(achado) - p;
        de = m_bytes.size();
        if (!completa(de + 1))
            return -1;
    }
}

// Skips to the end of `terminador` ("-->", "?>"); false when the member ends first.
bool XmlDaParte::salta(QByteArrayView terminador)
{
    qsizetype de = m_lido;
    for (;;) {
        const qsizetype achado = m_bytes.indexOf(terminador, de);
        if (achado >= 0) {
            m_lido = achado + terminador.size();
            return true;
        }
        de = qMax(m_lido, m_bytes.size() - terminador.size() + 1);
        if (!completa(m_bytes.size() + 1))
            return false;
    }
}

XmlDaParte::Marca XmlDaParte::proxima()
{
    if (m_falhou)
        return Marca::Erro;
    if (m_fechaVazio) { // m_nome still names it
        m_fechaVazio = false;
        fechaOUltimo();
        return Marca::Fecha;
    }
    if (m_lido > kMantidos) {
        m_bytes.remove(0, m_lido);
        m_lido = 0;
    }
    for (;;) {
        if (m_lido >= m_bytes.size() && !completa(m_lido + 1))
            return !m_falhou && m_raizFechada ? Marca::Fim : erro();
        if (m_bytes.constData()[m_lido] != '<') {
            const Marca t = texto();
            if (t != Marca::Fim) // whitespace outside the root element is passed by
                return t;
            continue;
        }
        if (m_lido + 1 >= m_bytes.size() && !completa(m_lido + 2))
            return erro();
        const char segundo = m_bytes.constData()[m_lido + 1];
        if (segundo == '?' || segundo == '!') {
            const bool comentario = segundo == '!' && completa(m_lido + 4) && m_bytes.sliced(m_lido, 4) == "<!--";
            if (segundo == '!' && !comentario)
                return erro(); // a document type or a section no workbook writer makes
            if (!salta(comentario ? QByteArrayView("-->") : QByteArrayView("?>")))
                return erro();
            continue;
        }
        return marcaDeTag();
    }
}

// A start or end tag from m_lido ('<'); a '>' inside an attribute's quotes is the attribute's.
XmlDaParte::Marca XmlDaParte::marcaDeTag()
{
    char aspa = 0;
    for (qsizetype de = m_lido + 1;;) {
        const char* p = m_bytes.constData();
        const qsizetype n = m_bytes.size();
        for (qsizetype i = de; i < n; ++i) {
            const char c = p[i];
            if (aspa)
                aspa = c == aspa ? 0 : aspa;
            else if (c == '>')
                return p[m_lido + 1] == '/' ? fecha(i) : abre(i);
            else if (c == '"' || c == '\'')
                aspa = c;
        }
        de = n;
        if (!completa(n + 1))
            return erro();
    }
}

XmlDaParte::Marca XmlDaParte::abre(qsizetype fim)
{
    if (m_raizFechada || profundidade() >= kXmlDepthLimit)
        return erro(); // a second root element, or nested past what any workbook writer nests
    const bool vazio = m_bytes.constData()[fim - 1] == '/';
    const QByteArrayView tag(m_bytes.constData() + m_lido + 1, fim - m_lido - 1 - (vazio ? 1 : 0));
    qsizetype n = 0;
    while (n < tag.size() && !espaco(tag[n]) && tag[n] != '/')
        ++n;
    if (n == 0 || (n < tag.size() && tag[n] == '/'))
        return erro();
    QByteArrayView resto = tag.sliced(n);
    Atributo a;
    bool dano = false;
    m_atributos.clear();
    while (proximoAtributo(resto, &a.nome, &a.valor, &dano))
        m_atributos.push_back(a);
    if (dano)
        return erro();
    m_inicios.push_back(m_abertos.size());
    m_abertos.append(tag.constData(), size_t(n));
    m_nome = nomeLocal(tag.first(n));
    m_fechaVazio = vazio;
    m_lido = fim + 1;
    return Marca::Abre;
}

XmlDaParte::Marca XmlDaParte::fecha(qsizetype fim)
{
    const QByteArrayView nome = semEspacoAoFim(QByteArrayView(m_bytes.constData() + m_lido + 2, fim - m_lido - 2));
    if (m_inicios.empty() || size_t(nome.size()) != m_abertos.size() - m_inicios.back()
        || std::memcmp(nome.data(), m_abertos.data() + m_inicios.back(), size_t(nome.size())) != 0)
        return erro();
    fechaOUltimo();
    m_nome = nomeLocal(nome);
    m_lido = fim + 1;
    return Marca::Fecha;
}

void XmlDaParte::fechaOUltimo()
{
    m_abertos.resize(m_inicios.back());
    m_inicios.pop_back();
    m_raizFechada = m_inicios.empty();
}

// Characters up to the next tag. Outside the root element only whitespace may stand, and is passed
// by (Fim tells the caller so); inside, a Texto.
XmlDaParte::Marca XmlDaParte::texto()
{
    qsizetype fim = procura('<', m_lido);
    if (fim < 0) {
        if (m_falhou)
            return erro();
        fim = m_bytes.size();
    }
    const QByteArrayView v(m_bytes.constData() + m_lido, fim - m_lido);
    m_lido = fim;
    if (m_inicios.empty()) {
        for (const char c : v)
            if (!espaco(c))
                return erro();
        return Marca::Fim;
    }
    if (!textoCabeNoXml(v))
        return erro();
    m_texto = v;
    return Marca::Texto;
}

QByteArrayView XmlDaParte::atributo(QByteArrayView procurado)
{
    for (const Atributo& a : m_atributos)
        if (a.nome.size() == procurado.size() && std::memcmp(a.nome.data(), procurado.data(), size_t(a.nome.size())) == 0) {
            QByteArrayView valor;
            return decodifica(a.valor, &m_decodificado, &valor) ? valor : QByteArrayView();
        }
    return {};
}

bool XmlDaParte::texto(QByteArrayView* texto) { return decodifica(m_texto, &m_decodificado, texto); }

} // namespace faunora
