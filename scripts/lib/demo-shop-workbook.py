#!/usr/bin/env python3
"""Writes the shop platform's order workbook of the demo (an .xlsx with the sheets "pedidos" and
"Itens", headers as the platform spells them) from the demo orders and lines, dated from today.

Usage: demo-shop-workbook.py ORDERS.txt LINES.txt OUT.xlsx  (tab-separated; see the files)
"""
import datetime
import sys
import zipfile
from xml.sax.saxutils import escape

from demo_rows import read_rows

# The columns of the sheet "pedidos" in the platform's order and spelling.
ORDER_COLUMNS = (
    "TIPO CODIGO codigoMarketplace passo Nome codigoCliente metodoPagamento mensagemDeStatus datapedido "
    "usouCupom codigoCupom dataEntrega email nomeDestinatario endereco numeroEndereco bairro cidade estado cep "
    "pais complementoEndereco dddTelefone telefone transportadora retiradaLoja Subtotal descontoaVista valorFrete "
    "seguroFrete valorPacote taxaJuros Total bonusutilizado parcelas dadosTransacao1 dadosTransacao2 "
    "dadosTransacao3 dadosTransacao4 dadosTransacao5 canalOrigem urlOrigem dataFaturamento CPF valorJuros "
    "valorDescontoParcela TabelaPrecoId TabelaPrecoErpId TabelaPrecoNome DescontosExternos dataEnvio armazemId "
    "metodoPagamentoId transportadoraId qtdeProdutosUnicos qtdeProdutos tipoPgto metodoPgto horaPedido"
).split()
LINE_COLUMNS = ["codigoPedido", "codigoVariante", "passoPedido", "Quantidade", "Subtotal", "PRECO"]


class Date:
    def __init__(self, day):
        self.day = day


def amount(text):
    return float(text.replace(",", ".")) if text else 0.0


def build(orders_path, lines_path):
    today = datetime.date.today()
    lines = read_rows(lines_path)
    order_rows, line_rows = [ORDER_COLUMNS], [LINE_COLUMNS]
    for (code, days, step, name, cpf, email, ddd, phone, street, number, extra, district, city, state, cep,
         pickup, freight, instalments, payment) in read_rows(orders_path):
        own = [l for l in lines if l[0] == code]
        subtotal = round(sum(int(l[2]) * amount(l[3]) for l in own), 2)
        day = today + datetime.timedelta(days=int(days))
        cells = {
            "TIPO": "PEDIDO", "CODIGO": float(code), "passo": step, "Nome": name, "codigoCliente": "C" + cpf[:5],
            "metodoPagamento": payment, "mensagemDeStatus": step, "datapedido": Date(day), "usouCupom": "Nao",
            "dataEntrega": Date(day + datetime.timedelta(days=3)), "email": email, "nomeDestinatario": name,
            "endereco": street, "numeroEndereco": number, "bairro": district, "cidade": city, "estado": state,
            "cep": cep, "pais": "Brasil", "complementoEndereco": extra, "dddTelefone": ddd, "telefone": phone,
            "transportadora": "" if pickup else "Entrega Faunora", "retiradaLoja": pickup, "Subtotal": subtotal,
            "descontoaVista": 0.0, "valorFrete": freight, "seguroFrete": 0.0, "valorPacote": 0.0, "taxaJuros": 0.0,
            "Total": round(subtotal + amount(freight), 2), "bonusutilizado": 0.0, "parcelas": float(instalments),
            "canalOrigem": "site", "urlOrigem": "https://loja.faunora.local", "CPF": cpf, "valorJuros": 0.0,
            "valorDescontoParcela": 0.0, "TabelaPrecoId": "1", "TabelaPrecoErpId": "1", "TabelaPrecoNome": "Site",
            "DescontosExternos": 0.0, "armazemId": "1", "metodoPagamentoId": "1", "transportadoraId": "1",
            "qtdeProdutosUnicos": float(len(own)), "qtdeProdutos": float(sum(int(l[2]) for l in own)),
            "tipoPgto": payment, "metodoPgto": payment, "horaPedido": "10:30",
        }
        order_rows.append([cells.get(c, "") for c in ORDER_COLUMNS])
        for _, product, quantity, price in own:
            line_rows.append([code, float(product), step, float(quantity),
                              round(int(quantity) * amount(price), 2), amount(price)])
    return order_rows, line_rows


def column_name(index):
    name = ""
    index += 1
    while index:
        index, rest = divmod(index - 1, 26)
        name = chr(65 + rest) + name
    return name


def cell_xml(ref, value):
    if isinstance(value, Date):
        serial = (value.day - datetime.date(1899, 12, 30)).days
        return f'<c r="{ref}" s="1"><v>{serial}</v></c>'
    if isinstance(value, float):
        return f'<c r="{ref}"><v>{value:g}</v></c>'
    if value == "":
        return ""
    return f'<c r="{ref}" t="inlineStr"><is><t xml:space="preserve">{escape(value)}</t></is></c>'


def sheet_xml(rows):
    body = []
    for r, row in enumerate(rows, start=1):
        cells = "".join(cell_xml(f"{column_name(c)}{r}", v) for c, v in enumerate(row))
        body.append(f'<row r="{r}">{cells}</row>')
    return ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
            '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>'
            + "".join(body) + "</sheetData></worksheet>")


PARTS = {
    "[Content_Types].xml":
        '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
        '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
        '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
        '<Default Extension="xml" ContentType="application/xml"/>'
        '<Override PartName="/xl/workbook.xml" '
        'ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
        '<Override PartName="/xl/styles.xml" '
        'ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>'
        '<Override PartName="/xl/worksheets/sheet1.xml" '
        'ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
        '<Override PartName="/xl/worksheets/sheet2.xml" '
        'ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/></Types>',
    "_rels/.rels":
        '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
        '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        '<Relationship Id="rId1" Target="xl/workbook.xml" '
        'Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument"/></Relationships>',
    "xl/workbook.xml":
        '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
        '<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
        'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>'
        '<sheet name="pedidos" sheetId="1" r:id="rId1"/><sheet name="Itens" sheetId="2" r:id="rId2"/>'
        '</sheets></workbook>',
    "xl/_rels/workbook.xml.rels":
        '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
        '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        '<Relationship Id="rId1" Target="worksheets/sheet1.xml" '
        'Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet"/>'
        '<Relationship Id="rId2" Target="worksheets/sheet2.xml" '
        'Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet"/>'
        '<Relationship Id="rId3" Target="styles.xml" '
        'Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles"/></Relationships>',
    "xl/styles.xml":
        '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
        '<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
        '<fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts>'
        '<fills count="1"><fill><patternFill patternType="none"/></fill></fills>'
        '<borders count="1"><border/></borders><cellStyleXfs count="1"><xf numFmtId="0"/></cellStyleXfs>'
        '<cellXfs count="2"><xf numFmtId="0" xfId="0"/><xf numFmtId="14" xfId="0" applyNumberFormat="1"/>'
        '</cellXfs></styleSheet>',
}


def main(orders_path, lines_path, out_path):
    order_rows, line_rows = build(orders_path, lines_path)
    with zipfile.ZipFile(out_path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, text in PARTS.items():
            z.writestr(name, text)
        z.writestr("xl/worksheets/sheet1.xml", sheet_xml(order_rows))
        z.writestr("xl/worksheets/sheet2.xml", sheet_xml(line_rows))


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
